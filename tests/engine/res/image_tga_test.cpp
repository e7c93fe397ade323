// The TGA decoder and writer, on files built here byte by byte.
#include "engine/res/image.h"

#include "fixtures.h"
#include "image_test_helpers.h"

#include <gtest/gtest.h>

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        // Each int is narrowed to one char, so values above 127 such as 128 or 255 become that
        // byte.
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// A 3 x 2 picture stored bottom row first, as blue, green, red (, alpha).
const std::vector<uint8_t> kTopFirstRgba = {
    10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33, // top row
    40, 41, 42, 43, 50, 51, 52, 53, 60, 61, 62, 63, // bottom row
};

std::string StoredPixel(const std::vector<uint8_t>& rgba, size_t pixel, bool alpha) {
    const uint8_t* p = rgba.data() + pixel * 4;
    // Writes channels 2, 1, 0 and then, if asked, the fourth, e.g. pixel 0 (10 11 12 13) is stored
    // as 12 11 10 13.
    std::string stored = {static_cast<char>(p[2]), static_cast<char>(p[1]),
                          static_cast<char>(p[0])};
    if (alpha) {
        stored += static_cast<char>(p[3]);
    }
    return stored;
}

// The raw pixel data of kTopFirstRgba, bottom row first.
std::string RawPixels(bool alpha) {
    std::string stored;
    // Pixels 3-5, the lower row of kTopFirstRgba, come first, then 0-2.
    for (size_t pixel : {3, 4, 5, 0, 1, 2}) {
        stored += StoredPixel(kTopFirstRgba, pixel, alpha);
    }
    return stored;
}

// Gives kTopFirstRgba in its own order with every fourth byte dropped when there is no alpha, e.g.
// 10 11 12 20 21 22 …, which is what the decoder should return.
std::vector<uint8_t> Expected(bool alpha) {
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < kTopFirstRgba.size(); ++i) {
        if (alpha || i % 4 != 3) {
            expected.push_back(kTopFirstRgba[i]);
        }
    }
    return expected;
}

} // namespace

TEST(TgaDecoder, SixteenBitPixelsSpreadFiveBitsPerChannel) {
    struct Case {
        uint16_t value;
        std::vector<uint8_t> rgb;
    };
    // Each five-bit field is shifted up by three: 31 << 3 = 248 and 1 << 3 = 8. The top bit
    // (0x8000) adds nothing, and the result is always 24-bit.
    const Case cases[] = {
        {0x7C00, {248, 0, 0}},     {0x03E0, {0, 248, 0}}, {0x001F, {0, 0, 248}},
        {0xFFFF, {248, 248, 248}}, {0x8000, {0, 0, 0}},   {0x0421, {8, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TImage image;
        // One 16-bit word after a header with default size; the three output bytes show that this
        // is a single pixel.
        ASSERT_TRUE(LoadBytes(image, "p.tga", TgaHeader({.bpp = 16}) + Word16(c.value)));
        EXPECT_EQ(image.GetBpp(), 24);
        EXPECT_EQ(Pixels(image), c.rgb);
    }
}

TEST(TgaDecoder, TrueColourIsReorderedAndFlipped) {
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        const uint8_t bpp = alpha ? 32 : 24;
        TImage image;
        ASSERT_TRUE(LoadBytes(image, "p.tga",
                              TgaHeader({.width = 3, .height = 2, .bpp = bpp}) + RawPixels(alpha)));
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(image.GetBpp(), bpp);
        // Both the channel order and the bottom-up row order are undone, giving kTopFirstRgba
        // back.
        EXPECT_EQ(Pixels(image), Expected(alpha));
    }
}

TEST(TgaDecoder, IdentificationAndColourMapAreSkipped) {
    const TgaHeaderFields fields = {
        .width = 3, .height = 2, .idLength = 5, .mapLength = 3, .mapEntryBits = 24};
    TImage image;
    // A 5-byte identification and a 3-entry 24-bit colour map are declared, yet the pixels decode
    // as in the plain file, so the decoder steps over both before reading pixels.
    ASSERT_TRUE(LoadBytes(image, "p.tga", TgaHeader(fields) + RawPixels(false)));
    EXPECT_EQ(Pixels(image), Expected(false));
}

TEST(TgaDecoder, GreyKeepsEightBits) {
    TImage image;
    ASSERT_TRUE(
        LoadBytes(image, "p.tga",
                  TgaHeader({.type = 3, .width = 2, .height = 2, .bpp = 8}) + Bytes({1, 2, 3, 4})));
    EXPECT_EQ(image.GetBpp(), 8);
    // Stored rows 1 2 (bottom) and 3 4 (top) come back top first. Grey bytes are not spread into
    // three channels.
    EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{3, 4, 1, 2}));
}

TEST(TgaDecoder, RunLengthEqualsRaw) {
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        const uint8_t bpp = alpha ? 32 : 24;
        // A literal packet of two pixels, a repeat packet of one, a literal packet of three.
        std::string packets = Bytes({1}) + StoredPixel(kTopFirstRgba, 3, alpha) +
                              StoredPixel(kTopFirstRgba, 4, alpha) + Bytes({128}) +
                              StoredPixel(kTopFirstRgba, 5, alpha) + Bytes({2});
        for (size_t pixel : {0, 1, 2}) {
            packets += StoredPixel(kTopFirstRgba, pixel, alpha);
        }
        TImage raw;
        TImage packed;
        ASSERT_TRUE(LoadBytes(raw, "r.tga",
                              TgaHeader({.width = 3, .height = 2, .bpp = bpp}) + RawPixels(alpha)));
        ASSERT_TRUE(
            LoadBytes(packed, "c.tga",
                      TgaHeader({.type = 10, .width = 3, .height = 2, .bpp = bpp}) + packets));
        EXPECT_EQ(packed.GetBpp(), raw.GetBpp());
        EXPECT_EQ(Pixels(packed), Pixels(raw));
    }
}

TEST(TgaDecoder, RunLengthRepeatsAcrossRows) {
    // One repeat packet of six pixels covers both rows.
    TImage image;
    ASSERT_TRUE(
        LoadBytes(image, "p.tga",
                  TgaHeader({.type = 10, .width = 3, .height = 2}) + Bytes({128 + 5, 1, 2, 3})));
    std::vector<uint8_t> expected;
    for (int pixel = 0; pixel < 6; ++pixel) {
        expected.insert(expected.end(), {3, 2, 1});
    }
    EXPECT_EQ(Pixels(image), expected);
}

TEST(TgaDecoder, RunLengthEndings) {
    // 2 x 2 with the default depth, which takes 3-byte pixels, so four pixels are wanted.
    const std::string header = TgaHeader({.type = 10, .width = 2, .height = 2});
    // Eight zero bytes, a signature text and a NUL form trailing data after the last pixel, which
    // must not be read as more packets.
    const std::string footer = std::string(8, '\0') + "TRUEVISION-XFILE." + '\0';
    struct Case {
        const char* what;
        std::string packets;
        bool decoded;
        std::vector<uint8_t> pixels;
    };
    // 131 repeats 4 pixels, exactly enough, while 132 asks for 5. The literal case asks for 2 + 3
    // = 5. Each cut-off case ends inside a pixel's bytes. Rows fill bottom first, so a short
    // stream leaves the top row zero, and a refused file gives no pixels at all.
    const std::vector<Case> cases = {
        {"exact", Bytes({131, 1, 2, 3}), true, {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
        {"repeat overruns by one", Bytes({132, 1, 2, 3}), false, {}},
        {"literal overruns", Bytes({1, 1, 2, 3, 1, 2, 3, 2, 1, 2, 3, 1, 2, 3, 1, 2, 3}), false, {}},
        {"footer after the last pixel",
         Bytes({131, 1, 2, 3}) + footer,
         true,
         {3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}},
        // The top row was never described; it is blank rather than leftover memory.
        {"fewer pixels than the header",
         Bytes({129, 1, 2, 3}),
         true,
         {0, 0, 0, 0, 0, 0, 3, 2, 1, 3, 2, 1}},
        {"repeat pixel cut off", Bytes({129, 1, 2}), false, {}},
        {"literal pixels cut off", Bytes({2, 1, 2, 3, 4, 5, 6}), false, {}},
        {"no packets at all", "", true, std::vector<uint8_t>(12, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImage image;
        EXPECT_EQ(LoadBytes(image, "p.tga", header + c.packets), c.decoded);
        EXPECT_EQ(Pixels(image), c.pixels);
    }
}

TEST(TgaDecoder, MalformedFilesGiveFalse) {
    const std::string pixel = Bytes({1, 2, 3});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // An 18-byte header is needed. Colour-mapped types 1 and 9 are refused. Run-length takes only
    // 24 or 32 bits, true colour also takes 16 but not 8 or 15, and grey takes only 8. Zero sizes,
    // short pixel data, sections that run past the end and huge sizes are refused as well.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"header cut short", TgaHeader({}).substr(0, 17)},
        {"colour-mapped type", TgaHeader({.type = 1, .bpp = 8}) + Bytes({0})},
        {"run-length colour-mapped type", TgaHeader({.type = 9, .bpp = 8}) + Bytes({0})},
        {"run-length 16 bits", TgaHeader({.type = 10, .bpp = 16}) + Bytes({0, 0, 0})},
        {"run-length 8 bits", TgaHeader({.type = 10, .bpp = 8}) + Bytes({0, 0})},
        {"true colour 8 bits", TgaHeader({.bpp = 8}) + Bytes({0})},
        {"true colour 15 bits", TgaHeader({.bpp = 15}) + Bytes({0, 0})},
        {"grey 16 bits", TgaHeader({.type = 3, .bpp = 16}) + Bytes({0, 0})},
        {"zero width", TgaHeader({.width = 0}) + pixel},
        {"zero height", TgaHeader({.height = 0}) + pixel},
        {"raw pixels cut short", TgaHeader({.width = 2}) + pixel},
        {"grey pixels cut short", TgaHeader({.type = 3, .width = 3, .bpp = 8}) + Bytes({1, 2})},
        {"identification past the end", TgaHeader({}).replace(0, 1, "\xFF") + pixel},
        {"colour map past the end", TgaHeader({}).replace(5, 3, Bytes({0xFF, 0xFF, 32})) + pixel},
        {"65535 x 65535 x 32", TgaHeader({.width = 65535, .height = 65535, .bpp = 32}) + pixel},
        {"run-length 65535 x 65535",
         TgaHeader({.type = 10, .width = 65535, .height = 65535}) + Bytes({255, 1, 2, 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImage image;
        EXPECT_FALSE(LoadBytes(image, "p.tga", c.bytes));
        // Every refusal leaves the image without a buffer.
        EXPECT_TRUE(image.IsEmpty());
    }
}

TEST(TgaWriter, WritesA32BitBottomUpFile) {
    TempDir dir;
    TImage image;
    ASSERT_TRUE(image.Create(3, 2, 24));
    std::vector<uint8_t> rgb = Expected(false);
    // Expected(false) is kTopFirstRgba without its fourth bytes, top row first, in the buffer's
    // own channel order.
    std::copy(rgb.begin(), rgb.end(), image.GetData());
    const std::string path = dir.Path() + "/shot.tga";
    ASSERT_TRUE(image.Save(path.c_str()));

    // A 24-bit buffer is opaque (alpha 255), blue-green-red order, bottom row first.
    std::vector<uint8_t> rgbaOpaque = kTopFirstRgba;
    for (size_t i = 3; i < rgbaOpaque.size(); i += 4) {
        rgbaOpaque[i] = 255;
    }
    // The writer's header must match the one TgaHeader builds for 3 x 2 at 32 bits byte for byte,
    // followed by the pixels bottom row first, each with alpha 255.
    std::string expected = TgaHeader({.width = 3, .height = 2, .bpp = 32});
    for (size_t pixel : {3, 4, 5, 0, 1, 2}) {
        expected += StoredPixel(rgbaOpaque, pixel, true);
    }
    EXPECT_EQ(dir.Read("shot.tga"), expected);
}

TEST(TgaWriter, RoundTripsEveryDepth) {
    TempDir dir;
    struct Case {
        int32_t bpp;
        int32_t loadedBpp;
    };
    // Every depth is written at 32 bits, so each loads back as 32.
    for (const Case& c : {Case{32, 32}, Case{24, 32}, Case{8, 32}}) {
        SCOPED_TRACE(c.bpp);
        TImage image;
        ASSERT_TRUE(image.Create(5, 4, c.bpp));
        for (int32_t i = 0; i < image.GetPitch() * 4; ++i) {
            // The narrowing to uint8_t wraps i * 7 + 1 modulo 256, so the bytes vary across the
            // whole buffer.
            image.GetData()[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        const std::string path = dir.Path() + "/round.tga";
        ASSERT_TRUE(image.Save(path.c_str()));
        TImage loaded;
        ASSERT_TRUE(LoadBytes(loaded, "round.tga", dir.Read("round.tga")));
        ASSERT_EQ(loaded.GetBpp(), c.loadedBpp);
        ASSERT_EQ(loaded.GetWidth(), 5);
        ASSERT_EQ(loaded.GetHeight(), 4);
        for (int32_t pixel = 0; pixel < 20; ++pixel) {
            const uint8_t* from = image.GetData() + pixel * (c.bpp / 8);
            const uint8_t* back = loaded.GetData() + pixel * 4;
            const bool grey = c.bpp == 8;
            EXPECT_EQ(back[0], from[0]) << pixel;
            // An 8-bit grey value comes back in all three colour channels.
            EXPECT_EQ(back[1], grey ? from[0] : from[1]) << pixel;
            EXPECT_EQ(back[2], grey ? from[0] : from[2]) << pixel;
            // Alpha survives only from a 32-bit source; otherwise it is 255.
            EXPECT_EQ(back[3], c.bpp == 32 ? from[3] : 255) << pixel;
        }
    }
}

TEST(TgaWriter, RefusesWhatTheHeaderCannotHold) {
    TempDir dir;
    TImage wide;
    // A width of 65536 does not fit the TGA header's 16-bit width field.
    ASSERT_TRUE(wide.Create(65536, 1, 24));
    EXPECT_FALSE(wide.Save((dir.Path() + "/wide.tga").c_str()));
    TImage sixteen;
    ASSERT_TRUE(sixteen.Create(2, 2, 16));
    EXPECT_FALSE(sixteen.Save((dir.Path() + "/sixteen.tga").c_str()));
    // The refused write must leave no bytes at wide.tga.
    EXPECT_TRUE(dir.Read("wide.tga").empty());
}
