// The game's window icon, drawn by the program itself (an egg of the Fern Valley).
#pragma once

#include <cstdint>

constexpr int32_t APP_ICON_SIZE = 32;

// Fills size x size pixels, 0xAARRGGBB, rows top first.
void DrawAppIcon(uint32_t pixels[APP_ICON_SIZE * APP_ICON_SIZE]);
