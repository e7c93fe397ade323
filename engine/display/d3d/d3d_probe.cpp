// The Direct3D probe and its place among the configuration's probes.
#include "engine/display/d3d/d3d_probe.h"

#include "engine/core/error.h"
#include "engine/platform/probes.h"

namespace {

constexpr int32_t SMALLEST_USEFUL_TEXTURE = 256;

} // namespace

void getDirect3DSupport(TDirect3DSupport& out, int32_t width, int32_t height, TD3DSystem& system) {
    out = TDirect3DSupport{};
    if (!system.initialize()) {
        throw TError(ERR_DEVICE, "D3DX");
    }
    for (const TD3DVideoMode& mode : system.getVideoModes()) {
        if (mode.width != width || mode.height != height) {
            continue;
        }
        if (mode.bpp == 32) {
            out.mode32 = true;
        } else if (mode.bpp == 16) {
            out.mode16 = true;
        }
    }
    TD3DCaps caps;
    if (ChooseDevice(system, caps) >= 0 && caps.maxTextureWidth >= SMALLEST_USEFUL_TEXTURE &&
        caps.maxTextureHeight >= SMALLEST_USEFUL_TEXTURE) {
        out.renders32 = caps.rendersBits(32);
        out.renders16 = caps.rendersBits(16);
    }
}

void InstallDirect3DProbe(TPlatformProbes& probes) {
    probes.SetDeviceProbe([](TConfigPlatform::Direct3DSupport& support) {
        TD3DSystem system;
        TDirect3DSupport found;
        try {
            getDirect3DSupport(found, 640, 480, system);
        } catch (const TError&) {
            return; // no video system: no device, and the platform's modes stand
        }
        support.d3d32 = found.renders32;
        support.d3d16 = found.renders16;
        // Full screen scales the picture into the desktop's own mode, so the platform's
        // answer stands; an exact mode of that size only adds to it.
        support.mode32 = support.mode32 || found.mode32;
        support.mode16 = support.mode16 || found.mode16;
    });
}
