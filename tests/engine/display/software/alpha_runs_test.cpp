/*
 * Tests the run coding of an opacity map, in which each row becomes runs of clear (0), solid (255)
 * and mixed pixels, and the blits that use it. RunsOf reads a coded row back as a vector of runs,
 * and Row builds a row from stretches of one value. The tests check in turn how short runs merge
 * and how mixed runs widen to whole vector steps, how runs are cut to a span, and how the longest
 * solid stretch of each row is cut to a rectangle. They end by comparing blitAlphaMap bit for bit
 * against a per-pixel rule across pixel layouts, SIMD levels, opacity patterns, placements and
 * mirroring.
 */
#include "blit_fixtures.h"

#include "engine/display/software/alpha_runs.h"
#include "engine/display/software/blend_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The defaulted equality lets whole vectors of runs be compared with EXPECT_EQ.
struct TRun {
    TAlphaRuns::Kind kind;
    int32_t x;
    int32_t count;
    bool operator==(const TRun&) const = default;
};

// eachRun reports the runs of row y cut to the span x1..x2, in order from the left.
std::vector<TRun> RunsOf(const TAlphaRuns& runs, int32_t y, int32_t x1, int32_t x2) {
    std::vector<TRun> out;
    runs.eachRun(y, x1, x2, [&](TAlphaRuns::Kind kind, int32_t x, int32_t count) {
        out.push_back({kind, x, count});
    });
    return out;
}

// A row made of stretches of one opacity value.
std::vector<uint8_t> Row(std::initializer_list<std::pair<int32_t, uint8_t>> stretches) {
    // For example {{2, 0}, {1, 255}} gives 0, 0, 255.
    std::vector<uint8_t> row;
    for (const auto& [count, value] : stretches) {
        row.insert(row.end(), static_cast<size_t>(count), value);
    }
    return row;
}

constexpr auto C = TAlphaRuns::CLEAR;
constexpr auto S = TAlphaRuns::SOLID;
constexpr auto M = TAlphaRuns::MIXED;

} // namespace

TEST(AlphaRuns, RowsBecomeClearSolidAndMixedRuns) {
    struct Case {
        const char* what;
        std::vector<uint8_t> row;
        std::vector<TRun> expected;
        // A step of 1 leaves mixed runs at their own length.
        int32_t step = 1;
    };
    const Case cases[] = {
        {"all clear", Row({{40, 0}}), {{C, 0, 40}}},
        {"all solid", Row({{40, 255}}), {{S, 0, 40}}},
        {"single clear pixel", Row({{1, 0}}), {{C, 0, 1}}},
        {"single solid pixel", Row({{1, 255}}), {{S, 0, 1}}},
        {"single mixed pixel", Row({{1, 128}}), {{M, 0, 1}}},
        {"long runs keep their kind",
         Row({{20, 0}, {3, 1}, {20, 255}, {2, 254}, {16, 0}}),
         {{C, 0, 20}, {M, 20, 3}, {S, 23, 20}, {M, 43, 2}, {C, 45, 16}}},
        {"short runs beside mixed ones join them",
         Row({{15, 0}, {1, 9}, {5, 255}, {1, 9}, {30, 255}}),
         {{M, 0, 22}, {S, 22, 30}}},
        {"short runs with no mixed neighbour stay",
         Row({{3, 0}, {2, 255}, {3, 0}}),
         {{C, 0, 3}, {S, 3, 2}, {C, 5, 3}}},
        // With vector steps of 4 pixels mixed runs grow to whole steps, at least two.
        {"a short mixed run takes from its right",
         Row({{20, 0}, {3, 1}, {20, 255}}),
         {{C, 0, 20}, {M, 20, 8}, {S, 28, 15}},
         4},
        {"at the row's end from its left", Row({{20, 255}, {2, 99}}), {{S, 0, 14}, {M, 14, 8}}, 4},
        {"up to a whole step",
         Row({{16, 0}, {9, 100}, {16, 0}}),
         {{C, 0, 16}, {M, 16, 12}, {C, 28, 13}},
         4},
        {"a row too short stays as it is", Row({{3, 50}}), {{M, 0, 3}}, 4},
        {"swallowing a neighbour joins the next mixed run",
         Row({{3, 100}, {16, 255}, {2, 100}}),
         {{M, 0, 21}},
         8},
    };
    for (const Case& c : cases) {
        TAlphaRuns runs;
        const auto width = static_cast<int32_t>(c.row.size());
        // The rows lie back to back, so the row length is passed again after the height of 1.
        runs.build(c.row.data(), width, 1, width, c.step);
        // matches is true only for the width and height the coding was built for; see its false
        // cases in the next test.
        ASSERT_TRUE(runs.matches(width, 1)) << c.what;
        EXPECT_EQ(RunsOf(runs, 0, 0, width), c.expected) << c.what;
        // Whether the coding holds each kind is worked out from the expected runs, so one case
        // list checks both.
        bool clear = false, solid = false, mixed = false;
        for (const TRun& run : c.expected) {
            clear = clear || run.kind == C;
            solid = solid || run.kind == S;
            mixed = mixed || run.kind == M;
        }
        EXPECT_EQ(runs.hasClear(), clear) << c.what;
        EXPECT_EQ(runs.hasSolid(), solid) << c.what;
        EXPECT_EQ(runs.hasMixed(), mixed) << c.what;
    }
}

TEST(AlphaRuns, ClippedRowsAreCutAtTheEdges) {
    const std::vector<uint8_t> row = Row({{20, 0}, {20, 255}, {20, 100}});
    TAlphaRuns runs;
    // No step is given, so mixed runs keep their coded length.
    runs.build(row.data(), 60, 1, 60);
    struct Case {
        int32_t x1, x2;
        std::vector<TRun> expected;
    };
    const Case cases[] = {
        {0, 60, {{C, 0, 20}, {S, 20, 20}, {M, 40, 20}}},
        {5, 25, {{C, 5, 15}, {S, 20, 5}}},
        {20, 40, {{S, 20, 20}}},            // exactly one run
        {39, 41, {{S, 39, 1}, {M, 40, 1}}}, // one pixel either side of an edge
        {59, 60, {{M, 59, 1}}},
        {30, 30, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunsOf(runs, 0, c.x1, c.x2), c.expected) << c.x1 << ".." << c.x2;
    }
    EXPECT_FALSE(runs.matches(61, 1));
    EXPECT_FALSE(runs.matches(60, 2));
}

// The frame queue asks for the longest solid run of each row of a picture's rectangle, once
// per rectangle: the answer must be cut to the rectangle and follow a new coding.
TEST(AlphaRuns, LongestSolidRunsAreCutToTheRectangleAndFollowTheCoding) {
    const std::vector<uint8_t> rows[] = {
        Row({{20, 255}, {20, 0}, {30, 255}}), // two solid runs, the second longer
        Row({{70, 100}}),                     // none
        Row({{10, 0}, {60, 255}}),
    };
    std::vector<uint8_t> opacity;
    for (const std::vector<uint8_t>& row : rows) {
        opacity.insert(opacity.end(), row.begin(), row.end());
    }
    TAlphaRuns runs;
    // Row 0 has solid 0..20 and 40..70, row 1 has none, and row 2 has 10..70.
    runs.build(opacity.data(), 70, 3, 70);
    struct Case {
        TRect rect;
        std::vector<std::pair<int32_t, int32_t>> expected; // per row from the rectangle's top
    };
    const Case cases[] = {
        {{0, 0, 70, 3}, {{40, 70}, {0, 0}, {10, 70}}},
        {{0, 0, 35, 3}, {{0, 20}, {0, 0}, {10, 35}}}, // the longer run is outside
        {{15, 0, 45, 1}, {{15, 20}}},                 // cut at both sides: the longer piece
        {{-10, 2, 500, 9}, {{10, 70}}},               // cut to the coding
    };
    for (const Case& c : cases) {
        const TAlphaRuns::TStretch* found =
            runs.longestSolid(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // An empty stretch, with x1 not below x2, means the row has no solid pixel in the
            // rectangle.
            const bool none = found[i].x1 >= found[i].x2;
            const std::pair<int32_t, int32_t> stretch =
                none ? std::pair{0, 0} : std::pair{found[i].x1, found[i].x2};
            EXPECT_EQ(stretch, c.expected[i]) << c.rect.x1 << ".." << c.rect.x2 << " row " << i;
        }
    }
    // Asked again after the map changed: the new coding's runs.
    std::fill(opacity.begin(), opacity.end(), uint8_t{255});
    // After rebuilding, row 1 is solid 0..70. The answer reflects the new coding, not the one
    // asked for before.
    runs.build(opacity.data(), 70, 3, 70);
    const TAlphaRuns::TStretch* found = runs.longestSolid(0, 0, 70, 3);
    EXPECT_EQ(found[1].x1, 0);
    EXPECT_EQ(found[1].x2, 70);
}

namespace {

// The plain per-pixel rule, one pixel at a time with its own clipping: the picture every run
// coded blit must give.
void ReferenceAlphaMapBlit(const TBlitSurface& source, TBlitSurface& target, int32_t x, int32_t y,
                           const TRect& srcRect) {
    // Source rows and columns are clamped to the picture. Each target pixel must fall inside both
    // the source's clip rectangle and the target.
    const TAlphaMap& map = *source.getAlphaMap();
    const TRect& clip = source.getClipRect();
    for (int32_t sy = std::max(srcRect.y1, 0); sy < std::min(srcRect.y2, source.getHeight());
         ++sy) {
        for (int32_t sx = std::max(srcRect.x1, 0); sx < std::min(srcRect.x2, source.getWidth());
             ++sx) {
            // The target position moves by the source offset. With x = 9 and srcRect.x1 = -4, the
            // first source column, 0, lands at 9 + 0 + 4 = 13.
            const int32_t dx = x + sx - srcRect.x1;
            const int32_t dy = y + sy - srcRect.y1;
            if (dx < std::max(clip.x1, 0) || dx >= std::min(clip.x2, target.getWidth()) ||
                dy < std::max(clip.y1, 0) || dy >= std::min(clip.y2, target.getHeight())) {
                continue;
            }
            const uint32_t o = map.Row(sy)[sx];
            const uint32_t s = source.getPixel(sx, sy);
            // Opacity 255 copies, 0 leaves the target alone, and anything else is blended in the
            // source's pixel format.
            if (o == 255) {
                target.setPixel(dx, dy, s);
            } else if (o != 0) {
                target.setPixel(dx, dy,
                                BlendPixel(target.getPixel(dx, dy), s, o, source.getFormat()));
            }
        }
    }
}

// The screen is small, so placements can cross each edge.
constexpr int32_t SCREEN_W = 200;
constexpr int32_t SCREEN_H = 60;

enum class TPattern { CLEAR, SOLID, SPRITE, RANDOM, STRIPES, ONE_PIXEL };

// Random pixels (the key value among them) under an opacity pattern.
std::unique_ptr<TBlitSurface> MakePicture(TDDrawScreen& screen, int32_t w, int32_t h,
                                          TPattern pattern, std::mt19937& random) {
    // Pixels are random, so the blit output depends on every one.
    auto picture = MakeSurface(screen, w, h, 0);
    auto map = std::make_unique<TAlphaMap>();
    map->width = w;
    map->height = h;
    map->opacity.resize(static_cast<size_t>(w) * h);
    for (int32_t py = 0; py < h; ++py) {
        for (int32_t px = 0; px < w; ++px) {
            // About one pixel in seven takes the fixed value, so keyed pixels occur among the
            // rest.
            picture->setPixel(px, py,
                              random() % 7 == 0 ? 0x07E0u : static_cast<uint32_t>(random()));
            uint8_t o = 0;
            // edge is the distance to the nearest border.
            const int32_t edge = std::min({px, py, w - 1 - px, h - 1 - py});
            switch (pattern) {
            case TPattern::CLEAR:
                o = 0;
                break;
            case TPattern::SOLID:
                o = 255;
                break;
            case TPattern::SPRITE: // solid inside, a soft rim, clear corners
                // Pixels 3 or more from the border are solid, except near the top-left corner
                // where px + py < 4 is clear. Distances 0, 1 and 2 give 40, 100 and 160.
                o = edge >= 3 ? 255 : (px + py < 4 ? 0 : static_cast<uint8_t>(60 * edge + 40));
                break;
            case TPattern::RANDOM: {
                const uint32_t pick = random() % 3;
                o = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(random());
                break;
            }
            case TPattern::STRIPES: // long runs of each kind, their edges moving per row
                // Bands 40 pixels wide run along px + py and cycle clear, solid, then 77. For
                // example px + py = 85 is band 2, which gives 77.
                o = ((px + py) / 40) % 3 == 0 ? 0 : ((px + py) / 40) % 3 == 1 ? 255 : 77;
                break;
            case TPattern::ONE_PIXEL:
                o = static_cast<uint8_t>(random());
                break;
            }
            map->opacity[static_cast<size_t>(py) * w + px] = o;
        }
    }
    // The picture takes ownership of the map.
    picture->setAlphaMap(std::move(map));
    return picture;
}

} // namespace

// Run-coded blits against the per-pixel rule, bit for bit: every layout and loop level, pictures
// clear, solid, sprite-like, random and striped, placed inside, across every screen edge and
// with source rectangles reaching outside the picture, plain and mirrored.
TEST(AlphaRuns, BlitsMatchThePlainPerPixelRule) {
    struct Layout {
        const char* name;
        TPixelFormat format;
    };
    TPixelFormat generic24;
    // FromMasks reports whether the masks make a usable format. Both built formats are asserted
    // before use.
    ASSERT_TRUE(TPixelFormat::FromMasks(24, 0xFF, 0xFF00, 0xFF0000, generic24));
    TPixelFormat rgb555;
    ASSERT_TRUE(TPixelFormat::FromMasks(16, 0x7C00, 0x03E0, 0x001F, rgb555));
    const Layout layouts[] = {{"32", TPixelFormat::Xrgb8888()},
                              {"565", TPixelFormat::Rgb565()},
                              {"555", rgb555},
                              {"24", generic24}};
    struct Shape {
        TPattern pattern;
        int32_t w, h;
    };
    // Wide pictures with long runs are drawn by their runs, small or busy ones by the plain
    // loop as a whole; both must give the rule's picture.
    const Shape shapes[] = {
        {TPattern::CLEAR, 30, 9},    {TPattern::SOLID, 130, 9},   {TPattern::SPRITE, 141, 23},
        {TPattern::SPRITE, 41, 23},  {TPattern::RANDOM, 137, 11}, {TPattern::STRIPES, 190, 13},
        {TPattern::ONE_PIXEL, 1, 1},
    };
    struct Place {
        int32_t x, y;
        TRect src; // x2/y2 of 0 stand for the picture's size
    };
    // Placements cover the inside of the screen, each edge, far off screen, and source rectangles
    // that reach past the picture or start at negative coordinates.
    const Place places[] = {
        {10, 10, {0, 0, 0, 0}},  {-7, 5, {0, 0, 0, 0}},    {150, 3, {0, 0, 0, 0}},
        {4, -3, {0, 0, 0, 0}},   {2, 50, {0, 0, 0, 0}},    {-300, 0, {0, 0, 0, 0}},
        {12, 6, {3, 2, 119, 8}}, {9, 9, {-4, -2, 111, 5}}, {0, 0, {5, 1, 500, 300}},
        {199, 59, {0, 0, 0, 0}}, {-70, 20, {0, 0, 0, 0}},  {30, 30, {60, 0, 70, 9}},
    };
    // A fixed seed makes every run draw the same pixels.
    std::mt19937 random(2024);
    for (const Layout& layout : layouts) {
        // Each layout is drawn at scalar, SSE2 and the detected level. The detected level can
        // repeat one of the others.
        for (TSimdLevel level : {TSimdLevel::SCALAR, TSimdLevel::SSE2, DetectSimdLevel()}) {
            auto screen = MakeScreen(layout.format, SCREEN_W, SCREEN_H);
            screen->setSimdLevel(level);
            for (const Shape& shape : shapes) {
                auto picture = MakePicture(*screen, shape.w, shape.h, shape.pattern, random);
                auto mirrored = picture->clone();
                ASSERT_NE(mirrored, nullptr);
                // The mirrored clone keeps its own opacity map, so both directions are checked.
                mirrored->mirrorHorizontally();
                for (const TBlitSurface* source : {picture.get(), mirrored.get()}) {
                    for (const Place& place : places) {
                        TRect src = place.src;
                        if (src.x2 == 0) {
                            src = {0, 0, shape.w, shape.h};
                        }
                        // Random target pixels make any write where opacity is 0 show up as a
                        // difference.
                        auto actual = MakeSurface(*screen, SCREEN_W, SCREEN_H, 0);
                        for (int32_t py = 0; py < SCREEN_H; ++py) {
                            for (int32_t px = 0; px < SCREEN_W; ++px) {
                                actual->setPixel(px, py, static_cast<uint32_t>(random()));
                            }
                        }
                        // Both sides start from identical targets, so only the blit can make them
                        // differ.
                        auto expected = actual->clone();
                        // blitAlphaMap is called through a non-const pointer while the loop holds
                        // const ones.
                        ASSERT_EQ(const_cast<TBlitSurface*>(source)->blitAlphaMap(*actual, place.x,
                                                                                  place.y, src),
                                  BLIT_OK);
                        ReferenceAlphaMapBlit(*source, *expected, place.x, place.y, src);
                        // The comparison covers whole rows including their pitch, for all 60 rows.
                        const size_t bytes = static_cast<size_t>(actual->getPitch()) * SCREEN_H;
                        EXPECT_EQ(std::memcmp(actual->getPixels(), expected->getPixels(), bytes), 0)
                            << layout.name << " " << SimdLevelName(level) << " pattern "
                            << static_cast<int>(shape.pattern)
                            << (source == mirrored.get() ? " mirrored" : "") << " at " << place.x
                            << "," << place.y;
                    }
                }
            }
        }
    }
}
