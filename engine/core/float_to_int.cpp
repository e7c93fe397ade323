// Saturating float to int conversions.
#include "engine/core/float_to_int.h"

#include <cmath>

int32_t TruncToInt(float value) {
    // Written negated so that NaN, which fails every comparison, lands here; NaN becomes 0, and
    // anything at or below -2^31 becomes INT32_MIN.
    if (!(value > -2147483648.0f)) { // also NaN
        return std::isnan(value) ? 0 : INT32_MIN;
    }
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

int32_t FloorToInt(float value) {
    return TruncToInt(std::floor(value));
}
