// TColor: the colour every drawing operation takes; alpha exactly 1.0 means opaque.
#pragma once

struct TColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool isOpaque() const { return a == 1.0f; }
};
