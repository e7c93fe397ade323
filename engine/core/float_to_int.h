// Floats to ints for pixel positions: saturating, so that a far-out or NaN value (a wild
// reading, a broken file) can never make the conversion undefined.
#pragma once

#include <cstdint>

// Truncates toward zero; NaN gives 0, values beyond the int range its ends.
int32_t TruncToInt(float value);
// The same, rounding down: the profile segment under a point left of x = 0 is found by it (a
// truncation would pick the segment to its right when a corner lies between).
int32_t FloorToInt(float value);
