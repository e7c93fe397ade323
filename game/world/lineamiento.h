// TLineamiento: a piecewise-linear profile (the floor and the camera limits of a map).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TScriptReader;

class TLineamiento {
public:
    // Reads "Lineamiento : count { (x, y) ... }", replacing any previous points. A negative
    // count is TError 9 with errorText. Points are stored as they are read, so a count larger
    // than the points written ends at the reader's end-of-input error, not in a huge buffer.
    void Read(TScriptReader& reader, const char* errorText = "Lineamiento");
    void Clear();
    // Appends a point (profiles built by the program rather than read).
    void AddPoint(int32_t x, int32_t y);
    // The i with xs[i] <= x < xs[i + 1] for x inside the profile; 0 left of it.
    int32_t Segment(int32_t x) const;
    // The height at x; 0 where no segment lies right of the found point.
    int32_t HeightAt(int32_t x) const;
    int32_t FirstX() const { return count > 0 ? xs[0] : 0; }
    int32_t LastX() const { return count > 0 ? xs[static_cast<size_t>(count - 1)] : 0; }

    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
    int32_t count = 0;
};
