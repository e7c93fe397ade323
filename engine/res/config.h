// TConfig: the display settings kept in "system.cfg", and their detection from the machine.
#pragma once

#include "engine/core/text_string.h"

#include <cstdint>

class TFileSystem;

// What the detection needs to know of the machine, and the message box it may show. The
// platform layer implements it; tests pass their own values and capture the messages.
class TConfigPlatform {
public:
    struct Direct3DSupport {
        bool d3d32 = false;  // a hardware device with 256 x 256 textures rendering at 32 bpp
        bool d3d16 = false;  // the same at 16 bpp
        bool mode32 = false; // the display offers 640 x 480 at 32 bpp
        bool mode16 = false; // the same at 16 bpp
    };

    virtual ~TConfigPlatform() = default;
    virtual int32_t GetDesktopBpp() = 0;
    // Whole megabytes, or -1 when it cannot be measured. Measured once and remembered.
    virtual int32_t GetVideoMemoryMB() = 0;
    // Measured once and remembered.
    virtual int32_t GetCpuMHz() = 0;
    virtual Direct3DSupport ProbeDirect3D() = 0;
    virtual void ShowMessage(const char* text, const char* caption) = 0;
};

class TConfig {
public:
    int32_t render = 3; // a RenderMode: 0 DDraw, 1 Software, 2 OpenGL, 3 D3D
    int32_t bpp = 32;
    bool fullScreen = true;
    bool verticalSync = false;
    TString fileName = "system.cfg";

    // Reads fileName through files; a missing file is detected silently, a faulty one is
    // reported in one message box and then detected. Never throws.
    void Load(TFileSystem& files, TConfigPlatform& platform);
    // Rewrites the file whole; a file that cannot be created is silently left alone.
    void Save() const;
    void DetectBestSettings(TConfigPlatform& platform);
};
