// The Direct3D probe with which the configuration's detection decides whether to propose
// render mode D3D.
#pragma once

#include "engine/display/d3d/d3d_device.h"

#include <cstdint>

class TPlatformProbes;

struct TDirect3DSupport {
    bool renders32 = false; // the chosen device takes 32-bit textures
    bool renders16 = false; // the same at 16 bits
    bool mode32 = false;    // a video mode of the asked size exists at 32 bits per pixel
    bool mode16 = false;    // the same at 16 bits
};

// Fills out for a width x height picture: the video modes of exactly that size are always
// reported; the device flags only when a device qualifies and takes textures of at least
// 256 x 256. TError code 4 "D3DX" when the video system cannot start.
void getDirect3DSupport(TDirect3DSupport& out, int32_t width, int32_t height, TD3DSystem& system);

// Makes probes answer the configuration's Direct3D question from this machine's devices at
// 640 x 480. The video modes it finds are added to those the platform already offers.
void InstallDirect3DProbe(TPlatformProbes& probes);
