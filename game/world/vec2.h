// TVec2: the two-real vector that positions, velocities and collision normals are made of.
#pragma once

#include <cmath>

struct TVec2 {
    float x = 0.0f;
    float y = 0.0f;

    TVec2() = default;
    TVec2(float x, float y) : x(x), y(y) {}

    TVec2 operator+(const TVec2& o) const { return {x + o.x, y + o.y}; }
    TVec2 operator-(const TVec2& o) const { return {x - o.x, y - o.y}; }
    TVec2 operator*(float s) const { return {x * s, y * s}; }
    TVec2& operator+=(const TVec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    TVec2& operator-=(const TVec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    TVec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Component-wise product: the scaling into an ellipse's unit-circle space.
    TVec2 Scaled(const TVec2& o) const { return {x * o.x, y * o.y}; }
    float Dot(const TVec2& o) const { return x * o.x + y * o.y; }
    float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }
    // (y, -x): a segment drawn left to right gets a normal pointing up the screen.
    TVec2 Perpendicular() const { return {y, -x}; }
    // Returns the length; a vector of length 1e-9 or less becomes zero.
    float Normalize() {
        const float length = Length();
        if (length <= 1e-9f) {
            x = 0.0f;
            y = 0.0f;
            return length;
        }
        x /= length;
        y /= length;
        return length;
    }
    TVec2 Normalized() const {
        TVec2 v = *this;
        v.Normalize();
        return v;
    }
};
