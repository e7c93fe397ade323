// The PNG decoder and writer, against files made and read here with libpng.
#include "engine/res/image.h"

#include "fixtures.h"
#include "image_test_helpers.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <tuple>

namespace {

struct PngSpec {
    uint32_t width = 1;
    uint32_t height = 1;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    // Each row must hold exactly the stored bytes of one row, and rows needs one entry per line of
    // height.
    std::vector<std::string> rows = {}; // as stored: packed samples, 16-bit ones big-endian
    std::vector<png_color> palette = {};
    std::string paletteAlpha = {};        // tRNS of a palette image
    const png_color_16* transparent = {}; // tRNS of a grey or colour image
    int interlace = PNG_INTERLACE_NONE;
};

// Write callback: the std::string handed over as libpng's io pointer collects each block of
// output.
void AppendToString(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Output goes to memory, so libpng's flush request has nothing to do.
void NoFlush(png_structp) {}

bool WritePngTo(png_structp png, png_infop info, const PngSpec& spec, std::string& out,
                std::vector<png_bytep>& rows) {
    // libpng long-jumps here on any error, which turns the failure into a false return.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, &out, AppendToString, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType, spec.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PLTE is written only when a palette is given; the palette colour type needs one.
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    // Alpha bytes per palette entry. Entries past the last given byte stay opaque, as the
    // palette-with-transparency case expects (255 for index 2).
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, reinterpret_cast<png_const_bytep>(spec.paletteAlpha.data()),
                     static_cast<int>(spec.paletteAlpha.size()), nullptr);
    }
    // The single-colour form of tRNS for grey and colour images; the pointer must outlive the
    // write.
    if (spec.transparent != nullptr) {
        png_set_tRNS(png, info, nullptr, 0, spec.transparent);
    }
    png_write_info(png, info);
    // png_write_image reads one pointer per row, so rows must have as many entries as the height.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

std::string EncodePng(const PngSpec& spec) {
    std::string out;
    // Working copies give libpng non-const row pointers, and they stay alive until the write is
    // finished.
    std::vector<std::string> copies = spec.rows;
    std::vector<png_bytep> rows;
    for (std::string& row : copies) {
        rows.push_back(reinterpret_cast<png_bytep>(row.data()));
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // EXPECT_TRUE is used because ASSERT_TRUE cannot be used in a function that returns a value.
    // After a failure out may hold a partial file, which the calling test then sees rejected.
    EXPECT_TRUE(WritePngTo(png, info, spec, out, rows)) << "the test's PNG could not be written";
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// A 5 x 5 colour picture whose every byte differs, for round trips and cuts.
PngSpec Gradient(int colourType) {
    PngSpec spec{.width = 5, .height = 5, .colourType = colourType};
    // Only RGBA has 4 channels; any other colour type passed here gets 3.
    const int channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 5 * channels; ++x) {
            // The largest byte is the last one of row 4 in RGBA: 4 * 40 + 19 * 3 + 1 = 218, which
            // still fits in a byte.
            row += static_cast<char>(y * 40 + x * 3 + 1);
        }
        spec.rows.push_back(row);
    }
    return spec;
}

// The rows concatenated in order, which is what Pixels should return for an 8-bit image decoded
// straight.
std::vector<uint8_t> RowBytes(const std::vector<std::string>& rows) {
    std::vector<uint8_t> bytes;
    for (const std::string& row : rows) {
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

// Rewrites a chunk's CRC after its data was changed; at is the offset of its length field.
void FixCrc(std::string& file, size_t at, size_t dataLength) {
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC. The CRC covers the
    // type and the data, so it starts at +4 over dataLength + 4 bytes and is stored big-endian at
    // +8 + dataLength.
    const auto* start = reinterpret_cast<const Bytef*>(file.data() + at + 4);
    const uLong crc = crc32(0, start, static_cast<uInt>(dataLength + 4));
    for (int i = 0; i < 4; ++i) {
        file[at + 8 + dataLength + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    }
}

std::string WithSize(std::string file, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        // IHDR comes right after the 8-byte signature, so its data starts at byte 16: the width at
        // 16..19 and the height at 20..23, both big-endian.
        file[16 + i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
        file[20 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
    }
    // The header's data is 13 bytes long, so after the change its CRC still matches and only the
    // size is wrong.
    FixCrc(file, 8, 13);
    return file;
}

// The png_color_16 fields are index, red, green, blue and gray, so this is grey 0x80 and the next
// is pure red.
const png_color_16 kTransparentGrey = {0, 0, 0, 0, 0x80};
const png_color_16 kTransparentRed = {0, 0xFF, 0, 0, 0};

} // namespace

TEST(PngDecoder, EveryKindBecomesTwentyFourOrThirtyTwoBits) {
    struct Case {
        const char* what;
        PngSpec spec;
        int32_t bpp;
        std::vector<uint8_t> pixels;
    };
    const std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    // Worked cases: the 4-bit row 0x21 0x00 holds indices 2, 1, 0, high nibble first. The 2-bit
    // 0x1B is 00 01 10 11, scaled to 0, 85, 170, 255. The 1-bit 0xA0 is 1 0 1, giving white,
    // black, white. 16-bit samples keep only their high byte.
    const std::vector<Case> cases = {
        {"grey",
         {.width = 3, .colourType = PNG_COLOR_TYPE_GRAY, .rows = {Bytes({0, 7, 255})}},
         24,
         {0, 0, 0, 7, 7, 7, 255, 255, 255}},
        {"palette",
         {.width = 3,
          .colourType = PNG_COLOR_TYPE_PALETTE,
          .rows = {Bytes({2, 0, 1})},
          .palette = palette},
         24,
         {70, 80, 90, 10, 20, 30, 40, 50, 60}},
        {"colour", {.width = 2, .rows = {Bytes({1, 2, 3, 4, 5, 6})}}, 24, {1, 2, 3, 4, 5, 6}},
        {"colour and alpha",
         {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .rows = {Bytes({1, 2, 3, 4})}},
         32,
         {1, 2, 3, 4}},
        {"16-bit colour",
         {.bitDepth = 16, .rows = {Bytes({0xFF, 0xFF, 0x12, 0x12, 0, 0})}},
         24,
         {0xFF, 0x12, 0}},
        {"16-bit colour and alpha",
         {.bitDepth = 16,
          .colourType = PNG_COLOR_TYPE_RGB_ALPHA,
          .rows = {Bytes({0x80, 0x80, 0, 0, 0xFF, 0xFF, 0x40, 0x40})}},
         32,
         {0x80, 0, 0xFF, 0x40}},
        {"16-bit grey",
         {.width = 2,
          .bitDepth = 16,
          .colourType = PNG_COLOR_TYPE_GRAY,
          .rows = {Bytes({0x33, 0x33, 0xFF, 0xFF})}},
         24,
         {0x33, 0x33, 0x33, 0xFF, 0xFF, 0xFF}},
        {"4-bit palette",
         {.width = 3,
          .bitDepth = 4,
          .colourType = PNG_COLOR_TYPE_PALETTE,
          .rows = {Bytes({0x21, 0x00})},
          .palette = palette},
         24,
         {70, 80, 90, 40, 50, 60, 10, 20, 30}},
        {"1-bit grey",
         {.width = 3, .bitDepth = 1, .colourType = PNG_COLOR_TYPE_GRAY, .rows = {Bytes({0xA0})}},
         24,
         {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        {"2-bit grey",
         {.width = 4, .bitDepth = 2, .colourType = PNG_COLOR_TYPE_GRAY, .rows = {Bytes({0x1B})}},
         24,
         {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
        {"grey and alpha",
         {.width = 2, .colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .rows = {Bytes({9, 200, 60, 0})}},
         32,
         {9, 9, 9, 200, 60, 60, 60, 0}},
        {"palette with transparency",
         {.width = 3,
          .colourType = PNG_COLOR_TYPE_PALETTE,
          .rows = {Bytes({0, 1, 2})},
          .palette = palette,
          .paletteAlpha = Bytes({0, 128})},
         32,
         {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255}},
        {"colour with a transparent colour",
         {.width = 2, .rows = {Bytes({0xFF, 0, 0, 0xFF, 0, 1})}, .transparent = &kTransparentRed},
         32,
         {0xFF, 0, 0, 0, 0xFF, 0, 1, 255}},
        {"grey with a transparent grey",
         {.width = 2,
          .colourType = PNG_COLOR_TYPE_GRAY,
          .rows = {Bytes({0x80, 0x81})},
          .transparent = &kTransparentGrey},
         32,
         {0x80, 0x80, 0x80, 0, 0x81, 0x81, 0x81, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImage image;
        ASSERT_TRUE(LoadBytes(image, "p.png", EncodePng(c.spec)));
        EXPECT_EQ(image.GetWidth(), static_cast<int32_t>(c.spec.width));
        EXPECT_EQ(image.GetHeight(), static_cast<int32_t>(c.spec.height));
        // Opaque kinds decode to 24 bits; kinds with an alpha channel or any tRNS decode to 32
        // bits.
        EXPECT_EQ(image.GetBpp(), c.bpp);
        EXPECT_EQ(Pixels(image), c.pixels);
    }
}

TEST(PngDecoder, InterlacedEqualsPlain) {
    for (int colourType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
        SCOPED_TRACE(colourType);
        PngSpec spec = Gradient(colourType);
        TImage plain;
        ASSERT_TRUE(LoadBytes(plain, "p.png", EncodePng(spec)));
        // The same rows written again with Adam7 interlacing, so the two files differ only in
        // their layout.
        spec.interlace = PNG_INTERLACE_ADAM7;
        TImage interlaced;
        ASSERT_TRUE(LoadBytes(interlaced, "i.png", EncodePng(spec)));
        // The plain decode must equal the stored bytes, so the interlaced one, compared with it,
        // is checked against them as well.
        EXPECT_EQ(Pixels(plain), RowBytes(spec.rows));
        EXPECT_EQ(Pixels(interlaced), Pixels(plain));
    }
}

TEST(PngDecoder, EveryCutOfAFileIsRejected) {
    const std::string file = EncodePng(Gradient(PNG_COLOR_TYPE_RGB_ALPHA));
    // Every prefix from empty up to one byte short of the whole file, so even a file missing only
    // the end of its IEND chunk must fail.
    for (size_t length = 0; length < file.size(); ++length) {
        TImage image;
        EXPECT_FALSE(LoadBytes(image, "p.png", file.substr(0, length))) << length;
        EXPECT_TRUE(image.IsEmpty()) << length;
    }
}

TEST(PngDecoder, MalformedFilesGiveFalse) {
    const std::string good = EncodePng(Gradient(PNG_COLOR_TYPE_RGB));
    std::string badSignature = good;
    // Byte 1 of the signature is altered, which leaves every chunk intact.
    badSignature[1] = 'Q';
    std::string badHeaderCrc = good;
    // Byte 29 is the first byte of the IHDR CRC: 8 bytes of signature, 4 of length, 4 of type and
    // 13 of data come before it.
    badHeaderCrc[29] = static_cast<char>(badHeaderCrc[29] ^ 1);
    std::string badColourType = good;
    // Byte 25 is the colour type, 9 bytes into the IHDR data. The CRC is fixed, so only the value
    // 5, which PNG does not define, is wrong.
    badColourType[25] = 5;
    FixCrc(badColourType, 8, 13);
    // The image data chunk follows the 33 bytes of signature and header; its zlib stream
    // starts 8 bytes in.
    ASSERT_EQ(good.substr(37, 4), "IDAT");
    std::string badData = good;
    // Bytes 43..49 lie past the two-byte zlib header at 41..42, so the header still parses and
    // only the compressed data is damaged.
    for (size_t i = 43; i < 50; ++i) {
        badData[i] = static_cast<char>(0xFF);
    }
    // The IDAT length word at 33..36, read big-endian.
    const uint32_t dataLength = (uint32_t{static_cast<uint8_t>(good[33])} << 24) |
                                (uint32_t{static_cast<uint8_t>(good[34])} << 16) |
                                (uint32_t{static_cast<uint8_t>(good[35])} << 8) |
                                static_cast<uint8_t>(good[36]);
    // The CRC is fixed so that only zlib, not the chunk checksum, can find the damage.
    FixCrc(badData, 33, dataLength);
    // Drops the whole IDAT chunk, its 12 framing bytes and its data, leaving signature, IHDR and
    // what follows. This removes all image data only if the file has a single IDAT.
    const std::string noData = good.substr(0, 33) + good.substr(33 + 12 + dataLength);
    // A text chunk after the image data that claims 2 GB: refused before libpng allocates what
    // it claims (a fuzzed file made the decoder ask for 1.9 GB).
    std::string hugeChunk = good.substr(0, 33 + 12 + dataLength) + Bytes({0x75, 0x00, 0x00, 0x0b}) +
                            "tEXtTitle" + good.substr(33 + 12 + dataLength);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"signature", badSignature},
        {"header checksum", badHeaderCrc},
        {"colour type 5", badColourType},
        {"damaged zlib stream", badData},
        {"no image data", noData},
        {"a chunk longer than the file", hugeChunk},
        {"zero width", WithSize(good, 0, 5)},
        // Within libpng's own limits but far beyond what a picture here may take.
        {"20000 x 20000", WithSize(good, 20000, 20000)},
        {"1 x 100000000", WithSize(good, 1, 100000000)},
        {"beyond libpng's limits", WithSize(good, 0x7FFFFFFF, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImage image;
        EXPECT_FALSE(LoadBytes(image, "p.png", c.bytes));
        // Every rejected file must also leave the image empty.
        EXPECT_TRUE(image.IsEmpty());
    }
}

namespace {

struct SavedPng {
    // -1 stays when ReadInfo never got as far as the header.
    int colourType = -1;
    int bitDepth = 0;
    std::vector<std::tuple<std::string, std::string, int>> texts; // key, text, compression
};

// Fills saved from the file's header and text chunks; false on any libpng error.
bool ReadInfo(png_structp png, png_infop info, FILE* file, SavedPng& saved) {
    // Any libpng error long-jumps here and yields false, leaving saved only partly filled.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    // PNG_TRANSFORM_IDENTITY reads without conversion, so the colour type and bit depth are those
    // stored in the file.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    saved.colourType = png_get_color_type(png, info);
    saved.bitDepth = png_get_bit_depth(png, info);
    png_textp texts = nullptr;
    // The text entries point into the info struct's storage, so each one is copied into
    // std::string before that struct is destroyed.
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        saved.texts.emplace_back(texts[i].key, texts[i].text, texts[i].compression);
    }
    return true;
}

SavedPng ReadBackWithLibpng(const std::string& path) {
    SavedPng saved;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot open " << path;
        return saved;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // EXPECT rather than ASSERT, so the handles are still destroyed and the file closed on
    // failure.
    EXPECT_TRUE(ReadInfo(png, info, file, saved)) << "libpng could not read " << path;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return saved;
}

} // namespace

TEST(PngWriter, WritesTheDepthsColourTypeAndThreeTexts) {
    TempDir dir;
    struct Case {
        int32_t bpp;
        int colourType;
    };
    // Saving maps 32 bits to RGBA, 24 to RGB and 8 to grey, each at 8 bits per sample.
    for (const Case& c : {Case{32, PNG_COLOR_TYPE_RGB_ALPHA}, Case{24, PNG_COLOR_TYPE_RGB},
                          Case{8, PNG_COLOR_TYPE_GRAY}}) {
        SCOPED_TRACE(c.bpp);
        TImage image;
        ASSERT_TRUE(image.Create(7, 3, c.bpp));
        // Fills every byte of each pitch-wide row with i * 11, which wraps modulo 256, so
        // neighbouring bytes differ.
        for (int32_t i = 0; i < image.GetPitch() * 3; ++i) {
            image.GetData()[i] = static_cast<uint8_t>(i * 11);
        }
        // The full path is also what the writer stores as the Title text.
        const std::string path = dir.Path() + "/Foto000.png";
        ASSERT_TRUE(image.Save(path.c_str()));

        const SavedPng saved = ReadBackWithLibpng(path);
        EXPECT_EQ(saved.colourType, c.colourType);
        EXPECT_EQ(saved.bitDepth, 8);
        using Text = std::tuple<std::string, std::string, int>;
        const std::vector<Text> expected = {
            {"Title", path, PNG_TEXT_COMPRESSION_NONE},
            {"Author", "Zam", PNG_TEXT_COMPRESSION_NONE},
            {"Description", "This image file was generated by the Zam lib for packing surfaces",
             PNG_TEXT_COMPRESSION_zTXt},
        };
        EXPECT_EQ(saved.texts, expected);

        TImage loaded;
        ASSERT_TRUE(LoadBytes(loaded, "back.png", dir.Read("Foto000.png")));
        // A grey file is read back as 24-bit, so the middle channel of each of the 7 * 3 = 21
        // pixels is compared with the saved grey byte.
        if (c.bpp == 8) {
            ASSERT_EQ(loaded.GetBpp(), 24);
            for (int32_t i = 0; i < 21; ++i) {
                EXPECT_EQ(loaded.GetData()[i * 3 + 1], image.GetData()[i]);
            }
        } else {
            EXPECT_EQ(loaded.GetBpp(), c.bpp);
            EXPECT_EQ(Pixels(loaded), Pixels(image));
        }
    }
}

TEST(PngWriter, RefusesDepthsItCannotWrite) {
    TempDir dir;
    TImage image;
    // A 16-bit image can be created but not saved.
    ASSERT_TRUE(image.Create(2, 2, 16));
    EXPECT_FALSE(image.Save((dir.Path() + "/sixteen.png").c_str()));
    // The failed Save must leave no file behind; reading a missing file gives an empty string.
    EXPECT_TRUE(dir.Read("sixteen.png").empty());
}
