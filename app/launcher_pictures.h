// The launcher's two pictures as PNG bytes, built into the program (the pack is not open yet).
#pragma once

#include <cstddef>
#include <cstdint>

extern const uint8_t LAUNCHER_TOP_PNG[];
extern const size_t LAUNCHER_TOP_PNG_SIZE;
extern const uint8_t LAUNCHER_BANNER_PNG[];
extern const size_t LAUNCHER_BANNER_PNG_SIZE;
