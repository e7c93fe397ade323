// Coding an alpha map into runs: first the plain runs of each row, then short clear or solid
// runs beside mixed pixels are folded into the mixed run around them.
#include "engine/display/software/alpha_runs.h"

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
    rowStart.clear();
    codedWidth = 0;
    codedHeight = 0;
    anyClear = false;
    anySolid = false;
    anyMixed = false;
}

void TAlphaRuns::add(Kind kind, int32_t length) {
    if (runs.size() > rowStart.back() && (runs.back() & 3u) == kind) {
        runs.back() += static_cast<uint32_t>(length) << 2;
    } else {
        runs.push_back(static_cast<uint32_t>(length) << 2 | kind);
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
        for (const auto& [kind, length] : coded) {
            add(kind, length);
        }
    }
    rowStart.push_back(static_cast<uint32_t>(runs.size()));
}
