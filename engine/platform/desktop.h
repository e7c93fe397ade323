// What the platform tells about the desktop, and the message box that works with or without it.
#pragma once

#include <cstdint>

// The desktop's current mode; depth is bytes per pixel x 8. Outputs may be null and are left
// untouched when the mode cannot be read.
void getDesktopMode(int32_t* width, int32_t* height, int32_t* bitsPerPixel);

// One OK button, no owner window. The text also goes to standard error, so that a run without a
// display still says why it stopped; no dialog is opened under a headless video driver.
void ShowMessageBox(const char* text, const char* caption);
