// The PCX decoder, on files built here byte by byte.
#include "engine/res/image.h"

#include "image_test_helpers.h"

#include <gtest/gtest.h>

namespace {

struct PcxHeaderFields {
    int planes = 1;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int bytesPerLine = 2;
    int manufacturer = 10, version = 5, encoding = 1, bitsPerPixel = 8;
};

std::string PcxHeader(const PcxHeaderFields& f) {
    std::string header(128, '\0');
    header[0] = static_cast<char>(f.manufacturer);
    header[1] = static_cast<char>(f.version);
    header[2] = static_cast<char>(f.encoding);
    header[3] = static_cast<char>(f.bitsPerPixel);
    header.replace(4, 8, Word16(f.xMin) + Word16(f.yMin) + Word16(f.xMax) + Word16(f.yMax));
    header[65] = static_cast<char>(f.planes);
    header.replace(66, 2, Word16(f.bytesPerLine));
    return header;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// Entry i is (i, i + 100, 255 - i), with a marker byte that is not the usual 12.
std::string MarkerAndPalette(int marker) {
    std::string palette(1, static_cast<char>(marker));
    for (int i = 0; i < 256; ++i) {
        palette += Bytes({i, (i + 100) & 0xFF, 255 - i});
    }
    return palette;
}

std::vector<uint8_t> Colours(std::initializer_list<int> indices) {
    std::vector<uint8_t> rgb;
    for (int i : indices) {
        rgb.insert(rgb.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>((i + 100) & 0xFF),
                               static_cast<uint8_t>(255 - i)});
    }
    return rgb;
}

} // namespace

TEST(PcxDecoder, IndexedRunsFlowIntoTheNextRow) {
    // 3 x 2, four bytes per line: row 0 is 1, 2, then a run of four 7s that fills column 2,
    // the padding byte and the first two columns of row 1; then 200 (coded as a run of one,
    // since it has both top bits set) and the padding.
    const std::string data = Bytes({1, 2, 0xC4, 7, 0xC1, 200, 0});
    for (int marker : {12, 0, 0xFF}) {
        SCOPED_TRACE(marker);
        TImage image;
        ASSERT_TRUE(LoadBytes(image, "p.pcx",
                              PcxHeader({.xMax = 2, .yMax = 1, .bytesPerLine = 4}) + data +
                                  MarkerAndPalette(marker)));
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(image.GetBpp(), 24);
        EXPECT_EQ(Pixels(image), Colours({1, 2, 7, 7, 7, 200}));
    }
}

TEST(PcxDecoder, WindowMayStartAnywhere) {
    // xMin -2 to xMax 0 and yMin 5 to yMax 5: 3 x 1.
    TImage image;
    ASSERT_TRUE(
        LoadBytes(image, "p.pcx",
                  PcxHeader({.xMin = -2, .yMin = 5, .xMax = 0, .yMax = 5, .bytesPerLine = 3}) +
                      Bytes({4, 5, 6}) + MarkerAndPalette(12)));
    EXPECT_EQ(Pixels(image), Colours({4, 5, 6}));
}

TEST(PcxDecoder, ThreePlanesGoToRedGreenBlueAndRunsStopAtTheRowEnd) {
    // 2 x 3, two bytes per line per plane. Row 1 is a run of eight 0x77: six fill the row and
    // the other two are dropped, so row 2 starts fresh.
    const std::string data =
        Bytes({10, 20, 30, 40, 50, 60}) + Bytes({0xC8, 0x77}) + Bytes({1, 2, 3, 4, 5, 6});
    TImage image;
    ASSERT_TRUE(LoadBytes(
        image, "p.pcx", PcxHeader({.planes = 3, .xMax = 1, .yMax = 2, .bytesPerLine = 2}) + data));
    EXPECT_EQ(image.GetBpp(), 24);
    EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{10, 30, 50, 20, 40, 60, 0x77, 0x77, 0x77, 0x77,
                                                   0x77, 0x77, 1, 3, 5, 2, 4, 6}));
}

TEST(PcxDecoder, PaddingOfEachPlaneIsDropped) {
    // 1 x 1 with two bytes per line: the second byte of each plane is padding.
    TImage image;
    ASSERT_TRUE(
        LoadBytes(image, "p.pcx",
                  PcxHeader({.planes = 3, .bytesPerLine = 2}) + Bytes({9, 99, 8, 98, 7, 97})));
    EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{9, 8, 7}));
}

TEST(PcxDecoder, MalformedFilesGiveFalse) {
    const std::string palette = MarkerAndPalette(12);
    const std::string planes = Bytes({1, 2, 3, 4, 5, 6});
    // Without its marker byte, which would otherwise be read as the missing image data.
    const std::string paletteOnly = palette.substr(1);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"header cut short", PcxHeader({}).substr(0, 127)},
        {"manufacturer", PcxHeader({.manufacturer = 11}) + Bytes({1, 1}) + palette},
        {"version 3", PcxHeader({.version = 3}) + Bytes({1, 1}) + palette},
        {"not run-length coded", PcxHeader({.encoding = 0}) + Bytes({1, 1}) + palette},
        {"4 bits per pixel", PcxHeader({.bitsPerPixel = 4}) + Bytes({1, 1}) + palette},
        {"two planes", PcxHeader({.planes = 2}) + Bytes({1, 1, 1, 1})},
        {"four planes", PcxHeader({.planes = 4}) + std::string(8, '\1')},
        {"bytes per line below width", PcxHeader({.xMax = 4, .bytesPerLine = 2}) + palette},
        {"negative bytes per line", PcxHeader({.bytesPerLine = -2}) + Bytes({1, 1}) + palette},
        {"zero bytes per line", PcxHeader({.bytesPerLine = 0}) + palette},
        {"xMax before xMin", PcxHeader({.xMin = 5, .xMax = 3}) + Bytes({1, 1}) + palette},
        {"yMax before yMin", PcxHeader({.yMin = 1, .yMax = -1}) + Bytes({1, 1}) + palette},
        {"too short for its palette", PcxHeader({}) + Bytes({1, 1}) + palette.substr(0, 700)},
        {"indexed data ends early",
         PcxHeader({.yMax = 1}) + Bytes({1, 1, 1}) + paletteOnly}, // 3 of 4 bytes
        {"run count is the last byte", PcxHeader({}) + Bytes({1, 0xC1}) + paletteOnly},
        {"plane data ends early", PcxHeader({.planes = 3}) + planes.substr(0, 5)},
        {"plane run count is the last byte",
         PcxHeader({.planes = 3}) + Bytes({1, 2, 3, 4, 5, 0xC1})},
        {"32767 x 65535", PcxHeader({.xMin = -16384,
                                     .yMin = -32768,
                                     .xMax = 16382,
                                     .yMax = 32766,
                                     .bytesPerLine = 32767}) +
                              Bytes({0xFF, 1}) + palette},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImage image;
        EXPECT_FALSE(LoadBytes(image, "p.pcx", c.bytes));
        EXPECT_TRUE(image.IsEmpty());
    }
}
