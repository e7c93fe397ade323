// TAlphaRuns: an alpha map coded row by row as runs of clear (opacity 0), solid (opacity 255)
// and mixed pixels, so that a blit skips what is clear, copies what is solid and blends only the
// rest. Scenery pictures are large and mostly clear or solid; blending them pixel by pixel is
// most of a frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TAlphaRuns {
public:
    enum Kind : uint32_t { CLEAR = 0, SOLID = 1, MIXED = 2 };

    // Clear or solid stretches shorter than this that touch mixed pixels join the mixed run:
    // the blend loops handle 0 and 255 themselves, and a short run costs more in calls than it
    // saves.
    static constexpr int32_t SHORTEST_RUN = 16;
    // Walking runs costs a call per run; the vector loops test eight or sixteen pixels at a
    // time for clear and solid ones. Runs pay on pictures whose runs are this long on average,
    // drawn at least WORTH_WIDTH pixels wide; small or busy sprites blend faster as a whole.
    static constexpr int64_t WORTH_AVERAGE = 64;
    static constexpr int32_t WORTH_WIDTH = 64;

    // Codes rows of width opacity bytes, pitch bytes apart. Forgets any previous coding. step is
    // the pixels of one step of the vector blend loops (1 when there are none): mixed runs are
    // made whole steps long where the row allows, so that no pixel is blended one at a time.
    void build(const uint8_t* opacity, int32_t width, int32_t height, ptrdiff_t pitch,
               int32_t step = 1);
    void reset();

    // The coding describes a picture of this size.
    bool matches(int32_t width, int32_t height) const {
        return width == codedWidth && height == codedHeight &&
               rowStart.size() == static_cast<size_t>(height) + 1;
    }
    bool hasClear() const { return anyClear; }
    bool hasSolid() const { return anySolid; }
    bool hasMixed() const { return anyMixed; }
    size_t runCount() const { return runs.size(); }
    // Pixels per run over the whole picture.
    int64_t averageRun() const {
        return runs.empty() ? 0
                            : int64_t{codedWidth} * codedHeight / static_cast<int64_t>(runs.size());
    }

    // The runs of a row from the one that holds a given column on: codes (length << 2 | kind)
    // and the columns they start at, up to end.
    struct TRowRuns {
        const uint32_t* code;
        const int32_t* start;
        const uint32_t* end;
    };
    // Row y from the run holding column x. Pictures packed side by side share rows, so this
    // searches rather than walks from the row's first run.
    TRowRuns rowFrom(int32_t y, int32_t x) const {
        const size_t first = rowStart[static_cast<size_t>(y)];
        const size_t last = rowStart[static_cast<size_t>(y) + 1];
        const int32_t* starts = runStart.data();
        size_t i = first;
        if (first != last) {
            i = static_cast<size_t>(std::upper_bound(starts + first, starts + last, x) - starts) -
                1;
        }
        return {runs.data() + i, starts + i, runs.data() + last};
    }
    static Kind CodeKind(uint32_t code) { return static_cast<Kind>(code & 3u); }
    static int32_t CodeLength(uint32_t code) { return static_cast<int32_t>(code >> 2); }

    // A stretch of columns, x2 exclusive; empty when x1 >= x2.
    struct TStretch {
        int32_t x1 = 0;
        int32_t x2 = 0;
    };
    // The longest solid run of each row of a rectangle of the coding (columns x1 to x2, rows y1
    // to y2, both cut to the coding), cut to those columns: one stretch per row from y1. Worked
    // out on the first request for a rectangle and kept with the coding, since a picture is
    // drawn from the same rectangle frame after frame.
    const TStretch* longestSolid(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

    // Calls piece(kind, x, count) for each run of row y cut to the columns x1 to x2 (x2
    // exclusive), left to right. x1 and x2 must lie within the row.
    template <typename Piece>
    void eachRun(int32_t y, int32_t x1, int32_t x2, Piece piece) const {
        TRowRuns row = rowFrom(y, x1);
        for (; row.code != row.end && *row.start < x2; ++row.code, ++row.start) {
            const int32_t x = *row.start;
            const int32_t next = x + CodeLength(*row.code);
            const int32_t from = x < x1 ? x1 : x;
            const int32_t to = next < x2 ? next : x2;
            if (from < to) {
                piece(CodeKind(*row.code), from, to - from);
            }
        }
    }

private:
    void add(Kind kind, int32_t x, int32_t length);

    std::vector<uint32_t> runs;     // per run: length << 2 | kind
    std::vector<int32_t> runStart;  // per run: the column it starts at
    std::vector<uint32_t> rowStart; // index of each row's first run; one more for the end
    int32_t codedWidth = 0;
    int32_t codedHeight = 0;
    struct TSolidRows {
        int32_t x1, y1, x2, y2;
        std::vector<TStretch> rows;
    };
    // Rectangles asked of longestSolid; forgotten when the coding changes or when too many.
    mutable std::vector<TSolidRows> solidRows;
    bool anyClear = false;
    bool anySolid = false;
    bool anyMixed = false;
};
