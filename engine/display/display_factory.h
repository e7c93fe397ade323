// createDisplay: the one place that chooses the display backend for a render mode.
#pragma once

#include "engine/display/display.h"
#include "engine/input/input_devices.h"

#include <memory>

// Modes 0-3 build their backend (which throws TError on failure); mode 10 throws TError code 1;
// any other value gives null. Input devices left empty are the platform's own.
std::unique_ptr<TDisplay> createDisplay(TFileSystem& fileSystem, const char* title, int32_t width,
                                        int32_t height, int32_t bpp, bool fullScreen, int32_t mode,
                                        TInputDevices devices = {});
