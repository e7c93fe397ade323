// TTransform: placement of a surface by a 3 x 3 matrix applied to row vectors, with a tint.
#pragma once

#include "engine/display/color.h"

struct TTransform {
    TColor colour{1.0f, 1.0f, 1.0f, 1.0f};
    // Row by row: x' = x*m[0][0] + y*m[1][0] + m[2][0], y' = x*m[0][1] + y*m[1][1] + m[2][1].
    float matrix[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    void apply(float x, float y, float& outX, float& outY) const {
        outX = x * matrix[0][0] + y * matrix[1][0] + matrix[2][0];
        outY = x * matrix[0][1] + y * matrix[1][1] + matrix[2][1];
    }
};
