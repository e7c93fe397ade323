// Float to int conversions for pixels: exact inside the range, held at its ends outside it.
#include "engine/core/float_to_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FloatToInt, TruncatesAndFloorsAndSaturates) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int32_t trunc;
        int32_t floor;
    };
    const Case cases[] = {
        {0.0f, 0, 0},
        {2.75f, 2, 2},
        {-2.75f, -2, -3},
        {-0.5f, 0, -1},
        {3e9f, INT32_MAX, INT32_MAX},
        {-3e9f, INT32_MIN, INT32_MIN},
        {inf, INT32_MAX, INT32_MAX},
        {-inf, INT32_MIN, INT32_MIN},
        {std::nanf(""), 0, 0},
        {2147483520.0f, 2147483520, 2147483520}, // the largest float below 2^31
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToInt(c.value), c.trunc) << c.value;
        EXPECT_EQ(FloorToInt(c.value), c.floor) << c.value;
    }
}
