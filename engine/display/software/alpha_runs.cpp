// Coding an alpha map into runs: first the plain runs of each row, then short clear or solid
// runs beside mixed pixels are folded into the mixed run around them.
#include "engine/display/software/alpha_runs.h"

#include <algorithm>
#include <utility>

namespace {

TAlphaRuns::Kind KindOf(uint8_t opacity) {
    if (opacity == 0) {
        return TAlphaRuns::CLEAR;
    }
    return opacity == 255 ? TAlphaRuns::SOLID : TAlphaRuns::MIXED;
}

// Pixels a mixed run needs from its neighbours to fill whole steps of the vector loops.
int32_t Shortfall(int32_t length, int32_t step) {
    if (step <= 1) {
        return 0;
    }
    return length < 2 * step ? 2 * step - length : (step - length % step) % step;
}

// Grows every mixed run of a row to whole vector steps (at least two) by taking pixels from the
// clear and solid runs beside it, so the blend loops never finish a run pixel by pixel. The
// loops treat opacity 0 and 255 by the same rule as the runs do, so the picture is the same.
void GrowMixedRuns(std::vector<std::pair<TAlphaRuns::Kind, int32_t>>& row, int32_t step) {
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i].first != TAlphaRuns::MIXED) {
            continue;
        }
        for (int32_t need = Shortfall(row[i].second, step); need > 0;
             need = Shortfall(row[i].second, step)) {
            size_t from = i + 1; // the right neighbour first, then the left one
            if (from >= row.size()) {
                if (i == 0) {
                    break; // the run is the whole row
                }
                from = i - 1;
            }
            if (row[from].first == TAlphaRuns::MIXED) {
                row[i].second += row[from].second;
                row[from].second = 0;
            } else {
                const int32_t taken = need < row[from].second ? need : row[from].second;
                row[i].second += taken;
                row[from].second -= taken;
            }
            if (row[from].second == 0) {
                row.erase(row.begin() + static_cast<ptrdiff_t>(from));
                if (from < i) {
                    --i;
                }
            }
        }
    }
}

} // namespace

void TAlphaRuns::reset() {
    runs.clear();
    runStart.clear();
    solidRows.clear();
    rowStart.clear();
    codedWidth = 0;
    codedHeight = 0;
    anyClear = false;
    anySolid = false;
    anyMixed = false;
}

void TAlphaRuns::add(Kind kind, int32_t x, int32_t length) {
    if (runs.size() > rowStart.back() && (runs.back() & 3u) == kind) {
        runs.back() += static_cast<uint32_t>(length) << 2;
    } else {
        runs.push_back(static_cast<uint32_t>(length) << 2 | kind);
        runStart.push_back(x);
    }
    anyClear = anyClear || kind == CLEAR;
    anySolid = anySolid || kind == SOLID;
    anyMixed = anyMixed || kind == MIXED;
}

void TAlphaRuns::build(const uint8_t* opacity, int32_t width, int32_t height, ptrdiff_t pitch,
                       int32_t step) {
    reset();
    if (opacity == nullptr || width <= 0 || height <= 0) {
        return;
    }
    codedWidth = width;
    codedHeight = height;
    rowStart.reserve(static_cast<size_t>(height) + 1);
    std::vector<std::pair<Kind, int32_t>> plain;
    std::vector<std::pair<Kind, int32_t>> coded;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = opacity + pitch * y;
        plain.clear();
        for (int32_t x = 0; x < width;) {
            const Kind kind = KindOf(row[x]);
            int32_t end = x + 1;
            while (end < width && KindOf(row[end]) == kind) {
                ++end;
            }
            plain.emplace_back(kind, end - x);
            x = end;
        }
        coded.clear();
        for (size_t i = 0; i < plain.size(); ++i) {
            Kind kind = plain[i].first;
            const bool besideMixed = (i > 0 && plain[i - 1].first == MIXED) ||
                                     (i + 1 < plain.size() && plain[i + 1].first == MIXED);
            if (kind != MIXED && plain[i].second < SHORTEST_RUN && besideMixed) {
                kind = MIXED;
            }
            if (!coded.empty() && coded.back().first == kind) {
                coded.back().second += plain[i].second;
            } else {
                coded.emplace_back(kind, plain[i].second);
            }
        }
        GrowMixedRuns(coded, step);
        rowStart.push_back(static_cast<uint32_t>(runs.size()));
        int32_t x = 0;
        for (const auto& [kind, length] : coded) {
            add(kind, x, length);
            x += length;
        }
    }
    rowStart.push_back(static_cast<uint32_t>(runs.size()));
}

const TAlphaRuns::TStretch* TAlphaRuns::longestSolid(int32_t x1, int32_t y1, int32_t x2,
                                                     int32_t y2) const {
    // A few pictures share a coding (an atlas page); more rectangles than this means they
    // are not the same frame after frame.
    constexpr size_t KEPT = 256;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, codedWidth);
    y2 = std::min(y2, codedHeight);
    for (const TSolidRows& known : solidRows) {
        if (known.x1 == x1 && known.y1 == y1 && known.x2 == x2 && known.y2 == y2) {
            return known.rows.data();
        }
    }
    if (solidRows.size() >= KEPT) {
        solidRows.clear();
    }
    TSolidRows& made = solidRows.emplace_back();
    made = {x1, y1, x2, y2, {}};
    made.rows.resize(static_cast<size_t>(std::max(y2 - y1, 0)));
    for (int32_t y = y1; y < y2 && x1 < x2; ++y) {
        TStretch& longest = made.rows[static_cast<size_t>(y - y1)];
        eachRun(y, x1, x2, [&](Kind kind, int32_t x, int32_t count) {
            if (kind == SOLID && count > longest.x2 - longest.x1) {
                longest = {x, x + count};
            }
        });
    }
    return made.rows.data();
}
