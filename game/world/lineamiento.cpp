// The profile block reader, the segment search and the height interpolation.
#include "game/world/lineamiento.h"

#include "engine/core/error.h"
#include "engine/res/script_reader.h"

#include <algorithm>
#include <cstdlib>

void TLineamiento::Clear() {
    xs.clear();
    ys.clear();
    count = 0;
}

void TLineamiento::AddPoint(int32_t x, int32_t y) {
    xs.push_back(x);
    ys.push_back(y);
    // count always equals the size of xs, and ys has the same size.
    count = static_cast<int32_t>(xs.size());
}

void TLineamiento::Read(TScriptReader& reader, const char* errorText) {
    Clear();
    reader.Expect("Lineamiento");
    reader.Expect(":");
    const int32_t wanted = reader.ReadInt();
    // The count is checked before any point is read; points are then appended one at a time.
    if (wanted < 0) {
        throw TError(ERR_BAD_DATA, errorText != nullptr ? errorText : "");
    }
    reader.Advance();
    reader.Expect("{");
    for (int32_t i = 0; i < wanted; ++i) {
        reader.Expect("(");
        const int32_t x = reader.ReadInt();
        reader.Advance();
        reader.Expect(",");
        const int32_t y = reader.ReadInt();
        reader.Advance();
        reader.Expect(")");
        AddPoint(x, y);
    }
    reader.Expect("}");
}

// A binary search that expects xs in ascending order. For xs {0, 100, 200}: x = 150 gives 1, x =
// -5 gives 0, and x = 300 gives 2, the last point. Fewer than two points return count / 2, which
// is 0.
int32_t TLineamiento::Segment(int32_t x) const {
    int32_t lo = 0;
    int32_t hi = count;
    int32_t mid = count / 2;
    if (count - 1 < 1) {
        return mid;
    }
    do {
        const int32_t at = xs[static_cast<size_t>(mid)];
        if (x > at) {
            lo = mid;
        } else if (x == at) {
            return mid;
        } else {
            hi = mid;
        }
        mid = (lo + hi) / 2;
    } while (lo < hi - 1);
    return mid;
}

// Linear interpolation on segment i, truncated toward zero. With (0, 10) and (100, 30), x = 25
// gives (10*75 + 30*25) / 100 = 15. A point left of the profile uses segment 0, so the height
// there is extrapolated.
int32_t TLineamiento::HeightAt(int32_t x) const {
    const int32_t i = Segment(x);
    if (i < 0 || i + 1 >= count) {
        return 0;
    }
    const auto at = static_cast<size_t>(i);
    const int64_t x0 = xs[at];
    const int64_t x1 = xs[at + 1];
    const int64_t y0 = ys[at];
    const int64_t y1 = ys[at + 1];
    const int64_t d = x1 - x0;
    int64_t height = 0;
    // Equal or decreasing x on a segment gives the mean of its two heights.
    if (d <= 0) {
        height = (y0 + y1) / 2;
    } else if (std::max({std::abs(y0), std::abs(y1), d, std::abs(x - x0), std::abs(x1 - x)}) <
               (int64_t{1} << 30)) {
        height = (y0 * (x1 - x) + y1 * (x - x0)) / d;
    } else {
        // Far-out coordinates in a map must not overflow into undefined arithmetic.
        const long double exact =
            (static_cast<long double>(y0) * static_cast<long double>(x1 - x) +
             static_cast<long double>(y1) * static_cast<long double>(x - x0)) /
            static_cast<long double>(d);
        height = static_cast<int64_t>(std::clamp<long double>(exact, INT32_MIN, INT32_MAX));
    }
    // Both branches end inside the int32 range before narrowing.
    height = std::clamp<int64_t>(height, INT32_MIN, INT32_MAX);
    return static_cast<int32_t>(height);
}
