/*
 * Checks the software blitter's pixel-format helpers and its blend kernels. TPixelFormat is tested
 * first: masks are turned into a layout code with shifts and losses, colours are packed into
 * pixels, and pixels are unpacked back to bytes. The blend rule is then fixed with 5-6-5, 5-5-5
 * and generic-layout values worked by hand. After that, the SSE2 and AVX2 tables from
 * GetBlendKernels are compared byte for byte with the scalar table, both on single spans and on
 * pitched rectangles of rows. The inputs are random pixels, alphas, keys and opacity maps, so any
 * difference in tail handling shows up as a mismatch.
 */
#include "blit_fixtures.h"

#include "engine/display/software/blend_kernels.h"
#include "engine/display/software/pixel_format.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

// In these cases redShift is the position of the red mask's lowest bit, and greenLoss is eight
// minus the width of the green mask. 0x07E0 holds six bits, so its loss is 2. 0x03E0 holds five
// bits, so its loss is 3. A full byte loses nothing. A layout that is valid but is neither 5-6-5
// nor 5-5-5 gets the GENERIC code, in either byte order.
TEST(PixelFormat, MasksGiveShiftsLossesAndCodes) {
    struct Case {
        int32_t bits;
        uint32_t red, green, blue;
        bool valid;
        int32_t code, redShift, greenLoss;
    };
    const Case cases[] = {
        {16, 0xF800, 0x07E0, 0x001F, true, TPixelFormat::RGB565, 11, 2},
        {16, 0x7C00, 0x03E0, 0x001F, true, TPixelFormat::RGB555, 10, 3},
        {32, 0xFF0000, 0xFF00, 0xFF, true, TPixelFormat::GENERIC, 16, 0},
        {24, 0xFF, 0xFF00, 0xFF0000, true, TPixelFormat::GENERIC, 0, 0},
        {16, 0xF800, 0x0FE0, 0x001F, false, 0, 0, 0},  // overlapping masks
        {16, 0xF0F0, 0x0700, 0x000F, false, 0, 0, 0},  // a mask with a hole
        {32, 0x1FF0000, 0xFF00, 0xFF, false, 0, 0, 0}, // nine bits of red
        {12, 0xF00, 0x0F0, 0x00F, false, 0, 0, 0},     // no such depth
        {16, 0xF0000, 0x07E0, 0x001F, false, 0, 0, 0}, // beyond the pixel
    };
    for (const Case& c : cases) {
        TPixelFormat format;
        // The red mask is printed in hex so that a failing row of the table can be identified.
        EXPECT_EQ(TPixelFormat::FromMasks(c.bits, c.red, c.green, c.blue, format), c.valid)
            << std::hex << c.red;
        if (c.valid) {
            EXPECT_EQ(format.code, c.code);
            EXPECT_EQ(format.redShift, c.redShift);
            EXPECT_EQ(format.greenLoss, c.greenLoss);
        }
    }
    TPixelFormat format;
    // ForDepth takes only a depth, without masks: 16 gives the 5-6-5 layout and 24 is refused.
    EXPECT_FALSE(TPixelFormat::ForDepth(24, format));
    EXPECT_TRUE(TPixelFormat::ForDepth(16, format));
    EXPECT_EQ(format.code, TPixelFormat::RGB565);
}

// A channel is scaled by 255 and the fraction is dropped. For example, 0.5 gives 127, and 127
// packs into 5-6-5 as red 127>>3 = 15, green 127>>2 = 31 and blue 15, which makes 0x7800 | 0x03E0
// | 0x000F = 0x7BEF.
TEST(PixelFormat, ColoursBecomePixelsByTruncation) {
    struct Case {
        TColor colour;
        uint32_t rgb565;
        uint32_t xrgb;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, 0xFFFF, 0xFFFFFF},
        {{0.5f, 0.5f, 0.5f, 1.0f}, 0x7BEF, 0x7F7F7F}, // 127 each
        {{0.0f, 1.0f, 0.0f, 1.0f}, 0x07E0, 0x00FF00},
        {{2.0f, -1.0f, 0.0f, 1.0f}, 0xF800, 0xFF0000}, // held to 0..1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TPixelFormat::Rgb565().ColourToPixel(c.colour), c.rgb565);
        EXPECT_EQ(TPixelFormat::Xrgb8888().ColourToPixel(c.colour), c.xrgb);
    }
    // Read back, a full channel is full and the top bits repeat.
    uint8_t r = 0, g = 0, b = 0;
    TPixelFormat::Rgb565().Unpack(0xFFFF, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    // Each field is shifted up and its own top bits fill the low bits. Red 16<<3 = 0x80 plus 16>>2
    // = 4 gives 0x84. Green 32<<2 = 0x80 plus 32>>4 = 2 gives 0x82.
    TPixelFormat::Rgb565().Unpack(0x8410, r, g, b); // 16, 32, 16
    EXPECT_EQ(r, 0x84);
    EXPECT_EQ(g, 0x82);
}

// The expected values follow (d*(256-a) + s*a) >> 8 in each field. For white over black at 128,
// red is 31*128>>8 = 15 and green is 63*128>>8 = 31, giving 0x7BEF. At 255, red becomes 30 and
// green 62, giving 0xF7DE. At 0 the destination is kept.
TEST(BlendRule, ChannelsStayInsideTheirFields) {
    struct Case {
        uint32_t d, s, alpha, expected;
    };
    // 5-6-5 through every loop: white over black and black over green at 128.
    const Case cases565[] = {
        {0x0000, 0xFFFF, 128, 0x7BEF},
        {0x07E0, 0x0000, 128, 0x03E0},
        {0x0000, 0xFFFF, 255, 0xF7DE}, // 255 still blends: one step short of white
        {0x1234, 0xFFFF, 0, 0x1234},
    };
    // All three levels must give the same hand-worked pixels, so the vector bodies and the scalar
    // tails follow the same rule.
    for (TSimdLevel level : {TSimdLevel::SCALAR, TSimdLevel::SSE2, TSimdLevel::AVX2}) {
        const TBlendKernels& loops = GetBlendKernels(level);
        for (const Case& c : cases565) {
            // Enough pixels for the vector body and a scalar tail.
            std::vector<uint16_t> dst(37, static_cast<uint16_t>(c.d));
            const std::vector<uint16_t> src(37, static_cast<uint16_t>(c.s));
            loops.constantAlpha565(dst.data(), src.data(), 37, c.alpha);
            for (uint16_t pixel : dst) {
                // ASSERT ends the case at the first wrong pixel, so one bad blend does not report
                // all 37 pixels.
                ASSERT_EQ(pixel, c.expected) << SimdLevelName(level) << " d=" << c.d;
            }
        }
    }
    // The same rule for 5-5-5 and for a layout only the generic loop serves.
    uint16_t d555 = 0x03E0;
    const uint16_t s555 = 0;
    ConstantAlpha555(&d555, &s555, 1, 128, false, 0);
    EXPECT_EQ(d555, 0x01E0); // 31 - 16 = 15 in green, nothing in red
    TPixelFormat bgr;
    // These masks put red in the low byte. That layout is neither 5-6-5 nor 5-5-5, so the generic
    // loop is the one that serves it.
    ASSERT_TRUE(TPixelFormat::FromMasks(24, 0xFF, 0xFF00, 0xFF0000, bgr));
    uint8_t d24[3] = {0, 0, 0};
    const uint8_t s24[3] = {255, 255, 255};
    ConstantAlphaGeneric(d24, s24, 1, 128, false, 0, bgr);
    // 255*128>>8 = 127 in both outer bytes, whichever way the masks are ordered.
    EXPECT_EQ(d24[0], 127);
    EXPECT_EQ(d24[2], 127);
}

// Every vector loop against the plain loop on random pixels, alphas and keys, at lengths that
// leave every possible tail. Exact: the vector loops rebuild the full products.
TEST(BlendRule, VectorLoopsMatchThePlainLoopExactly) {
    // The seed is fixed, so a failing count and level can be reproduced exactly.
    std::mt19937 random(7);
    auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
    const TBlendKernels& plain = GetBlendKernels(TSimdLevel::SCALAR);
    for (TSimdLevel level : {TSimdLevel::SSE2, TSimdLevel::AVX2}) {
        const TBlendKernels& fast = GetBlendKernels(level);
        // Count 0 passes empty vectors, whose data() may be null, so each kernel must leave memory
        // alone when it has zero pixels.
        for (int32_t count = 0; count < 70; ++count) {
            std::vector<uint32_t> s32(count), d32(count);
            std::vector<uint16_t> s16(count), d16(count);
            std::vector<uint8_t> opacity(count);
            for (int32_t i = 0; i < count; ++i) {
                // 32-bit pixels keep a zero top byte. 16-bit pixels use every bit, so all three
                // 5-6-5 fields receive random values.
                s32[i] = random() & 0xFFFFFF;
                d32[i] = random() & 0xFFFFFF;
                s16[i] = static_cast<uint16_t>(random());
                d16[i] = static_cast<uint16_t>(random());
                // Runs of 0 and 255 as sprites have, and everything in between.
                const uint8_t pick = byte();
                // About a quarter of the opacities are 0 and a quarter are 255. The rest are
                // random bytes, which can also hit 0 or 255.
                opacity[i] = pick < 64 ? 0 : (pick < 128 ? 255 : byte());
            }
            // The key is copied from a real source pixel, so the keyed loops meet at least one
            // match once the span is long enough. Shorter spans fall back to a key of 0.
            const uint32_t key32 = count > 3 ? s32[3] : 0;
            const uint32_t key16 = count > 5 ? s16[5] : 0;
            // The alphas cover both ends, the values on either side of half, and a value that is
            // neither.
            for (uint32_t alpha : {0u, 1u, 127u, 128u, 200u, 255u}) {
                // Both copies start from the same destination, and they are reset before the keyed
                // run, so every kernel blends onto identical pixels.
                auto a32 = d32, b32 = d32;
                plain.constantAlpha32(a32.data(), s32.data(), count, alpha);
                fast.constantAlpha32(b32.data(), s32.data(), count, alpha);
                ASSERT_EQ(a32, b32) << SimdLevelName(level) << " " << count;
                a32 = b32 = d32;
                plain.constantAlphaKeyed32(a32.data(), s32.data(), count, alpha, key32);
                fast.constantAlphaKeyed32(b32.data(), s32.data(), count, alpha, key32);
                ASSERT_EQ(a32, b32);
                auto a16 = d16, b16 = d16;
                plain.constantAlpha565(a16.data(), s16.data(), count, alpha);
                fast.constantAlpha565(b16.data(), s16.data(), count, alpha);
                ASSERT_EQ(a16, b16);
                a16 = b16 = d16;
                plain.constantAlphaKeyed565(a16.data(), s16.data(), count, alpha, key16);
                fast.constantAlphaKeyed565(b16.data(), s16.data(), count, alpha, key16);
                ASSERT_EQ(a16, b16);
            }
            // The alpha-map and keyed-copy kernels take no constant alpha, so each runs once per
            // count, outside the alpha loop.
            auto a32 = d32, b32 = d32;
            plain.alphaMap32(a32.data(), s32.data(), opacity.data(), count);
            fast.alphaMap32(b32.data(), s32.data(), opacity.data(), count);
            ASSERT_EQ(a32, b32) << SimdLevelName(level) << " " << count;
            a32 = b32 = d32;
            plain.keyedCopy32(a32.data(), s32.data(), count, key32);
            fast.keyedCopy32(b32.data(), s32.data(), count, key32);
            ASSERT_EQ(a32, b32);
            auto a16 = d16, b16 = d16;
            plain.alphaMap565(a16.data(), s16.data(), opacity.data(), count);
            fast.alphaMap565(b16.data(), s16.data(), opacity.data(), count);
            ASSERT_EQ(a16, b16);
            a16 = b16 = d16;
            plain.keyedCopy16(a16.data(), s16.data(), count, key16);
            fast.keyedCopy16(b16.data(), s16.data(), count, key16);
            ASSERT_EQ(a16, b16);
        }
    }
}

// Opacity 0 must leave the destination whole, including its 0xAB top byte. 255 must copy the
// source exactly. 128 blends to 255*128>>8 = 127 per channel, and the expected top byte is zero.
TEST(BlendRule, AlphaMapSkipsCopiesAndBlends) {
    const uint32_t s = 0xFFFFFF;
    const uint8_t opacity[3] = {0, 255, 128};
    for (TSimdLevel level : {TSimdLevel::SCALAR, TSimdLevel::SSE2, TSimdLevel::AVX2}) {
        // Nine copies of the three cases so the vector bodies see them too.
        std::vector<uint32_t> dst(27, 0xAB000000), src(27, s);
        std::vector<uint8_t> map(27);
        for (size_t i = 0; i < map.size(); ++i) {
            map[i] = opacity[i % 3];
        }
        GetBlendKernels(level).alphaMap32(dst.data(), src.data(), map.data(), 27);
        for (size_t i = 0; i < dst.size(); ++i) {
            const uint32_t expected = i % 3 == 0 ? 0xAB000000 : (i % 3 == 1 ? s : 0x7F7F7F);
            ASSERT_EQ(dst[i], expected) << SimdLevelName(level) << " " << i;
        }
    }
}

// The row kernels (rectangles of rows with their pitches, as the blitters call them) and the
// byte copy, against the plain loop at every short width, so that each kind of row tail is met:
// the pictures must be identical, top bytes and the pixels beside the rectangle included.
TEST(BlendRule, RowKernelsMatchThePlainLoopExactly) {
    std::mt19937 random(99);
    const TBlendKernels& plain = GetBlendKernels(TSimdLevel::SCALAR);
    // A full row of 32-bit pixels is 320 bytes, which is the upper bound of the copyRows widths
    // below.
    constexpr int32_t PITCH = 80; // pixels per row: copies of up to 320 bytes, long and short
    constexpr int32_t HEIGHT = 5;
    std::vector<uint32_t> s32(PITCH * HEIGHT), d32(PITCH * HEIGHT);
    std::vector<uint16_t> s16(PITCH * HEIGHT), d16(PITCH * HEIGHT);
    std::vector<uint8_t> opacity(PITCH * HEIGHT);
    for (size_t i = 0; i < opacity.size(); ++i) {
        // Full 32-bit random values are used here, so the top bytes take part in the comparison.
        s32[i] = static_cast<uint32_t>(random());
        d32[i] = static_cast<uint32_t>(random());
        s16[i] = static_cast<uint16_t>(random());
        d16[i] = static_cast<uint16_t>(random());
        // Runs of clear and solid opacity among random values, and some keyed pixels.
        const uint32_t pick = random() % 4;
        opacity[i] = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<uint8_t>(random());
        // About one source pixel in five is set to pure green in both layouts, which is the key
        // given to the kernels below.
        if (random() % 5 == 0) {
            s32[i] = 0x0000FF00u;
            s16[i] = 0x07E0u;
        }
    }
    for (TSimdLevel level : {TSimdLevel::SSE2, TSimdLevel::AVX2}) {
        const TBlendKernels& fast = GetBlendKernels(level);
        // When the width is below PITCH, the untouched rest of every row is compared as well, so a
        // kernel that overruns its rectangle fails.
        for (int32_t width = 0; width <= PITCH; ++width) {
            // Pixel pitches are given in bytes (PITCH times the bytes per pixel). The opacity map
            // holds one byte per pixel, so its pitch is PITCH.
            auto rows = [&](void* dst, const void* src, int32_t bytes) {
                return TBlitRows{static_cast<uint8_t*>(dst),
                                 PITCH * bytes,
                                 static_cast<const uint8_t*>(src),
                                 PITCH * bytes,
                                 opacity.data(),
                                 PITCH,
                                 width,
                                 HEIGHT};
            };
            // Each row pairs the scalar kernel with the vector kernel of the same job, so both
            // receive one TBlitRows and one set of arguments.
            const TRowsKernel jobs32[][2] = {
                {plain.constantAlphaRows32, fast.constantAlphaRows32},
                {plain.constantAlphaKeyedRows32, fast.constantAlphaKeyedRows32},
                {plain.alphaMapRows32, fast.alphaMapRows32},
                {plain.keyedCopyRows32, fast.keyedCopyRows32},
            };
            for (size_t job = 0; job < std::size(jobs32); ++job) {
                auto expected = d32, actual = d32;
                // Both kernels get the same two trailing arguments. The second one equals the
                // pixels injected as keys above.
                jobs32[job][0](rows(expected.data(), s32.data(), 4), 77, 0x0000FF00u);
                jobs32[job][1](rows(actual.data(), s32.data(), 4), 77, 0x0000FF00u);
                ASSERT_EQ(expected, actual)
                    << SimdLevelName(level) << " 32-bit kernel " << job << " width " << width;
            }
            const TRowsKernel jobs16[][2] = {
                {plain.constantAlphaRows565, fast.constantAlphaRows565},
                {plain.constantAlphaKeyedRows565, fast.constantAlphaKeyedRows565},
                {plain.alphaMapRows565, fast.alphaMapRows565},
                {plain.keyedCopyRows16, fast.keyedCopyRows16},
            };
            for (size_t job = 0; job < std::size(jobs16); ++job) {
                auto expected = d16, actual = d16;
                jobs16[job][0](rows(expected.data(), s16.data(), 2), 200, 0x07E0u);
                jobs16[job][1](rows(actual.data(), s16.data(), 2), 200, 0x07E0u);
                ASSERT_EQ(expected, actual)
                    << SimdLevelName(level) << " 16-bit kernel " << job << " width " << width;
            }
        }
        // copyRows counts its width in bytes and reads no opacity, so the map is null with pitch
        // 0. Only the destination pointer changes between the two runs.
        for (int32_t width = 0; width <= PITCH * 4; ++width) {
            TBlitRows into{nullptr,   PITCH * 4, reinterpret_cast<const uint8_t*>(s32.data()),
                           PITCH * 4, nullptr,   0,
                           width,     HEIGHT};
            auto expected = d32, actual = d32;
            into.dst = reinterpret_cast<uint8_t*>(expected.data());
            plain.copyRows(into, 0, 0);
            into.dst = reinterpret_cast<uint8_t*>(actual.data());
            fast.copyRows(into, 0, 0);
            ASSERT_EQ(expected, actual) << SimdLevelName(level) << " copy of " << width << " bytes";
        }
    }
}
