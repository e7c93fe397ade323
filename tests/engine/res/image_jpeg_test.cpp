// The JPEG decoder, on files compressed here with libjpeg.
#include "engine/res/image.h"

#include "image_test_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>

namespace {

// The defaults give a 64 x 48 RGB baseline image, the size that Quadrants and the pixel checks in
// the tests assume.
struct JpegSpec {
    int width = 64;
    int height = 48;
    int components = 3;
    int quality = 95;
    bool progressive = false;
    size_t markerSize = 0; // an APP15 marker of this size, which the decoder must skip
    // Colour of a pixel (grey images use the first value).
    std::function<std::array<uint8_t, 3>(int, int)> colour = {};
};

// Compresses into a buffer that libjpeg allocates through jpeg_mem_dest. The standard error
// manager is used, whose fatal handler ends the process, so the spec must describe an image
// libjpeg accepts.
std::string EncodeJpeg(const JpegSpec& spec) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(spec.width);
    info.image_height = static_cast<JDIMENSION>(spec.height);
    info.input_components = spec.components;
    // Only a count of 3 is treated as RGB; any other count is encoded as greyscale.
    info.in_color_space = spec.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, spec.quality, TRUE);
    if (spec.progressive) {
        jpeg_simple_progression(&info);
    }
    // The marker is written after jpeg_start_compress and before the first scanline, the window
    // libjpeg allows for extra markers.
    jpeg_start_compress(&info, TRUE);
    if (spec.markerSize > 0) {
        const std::string marker(spec.markerSize, 'x');
        jpeg_write_marker(&info, JPEG_APP0 + 15, reinterpret_cast<const JOCTET*>(marker.data()),
                          static_cast<unsigned int>(marker.size()));
    }
    // One row buffer is reused for every scanline. colour is called once per pixel, so every spec
    // passed here must set it.
    std::vector<JSAMPLE> row(static_cast<size_t>(spec.width * spec.components));
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < spec.width; ++x) {
            const auto rgb = spec.colour(x, y);
            for (int c = 0; c < spec.components; ++c) {
                // For grey only component 0 is copied, so a grey image takes the red value of the
                // colour.
                row[static_cast<size_t>(x * spec.components + c)] = rgb[static_cast<size_t>(c)];
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied out before the libjpeg buffer is released with free, which is how
    // jpeg_mem_dest memory is released.
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// Four flat quadrants: red, green, blue, white.
std::array<uint8_t, 3> Quadrants(int x, int y) {
    // The limits 24 and 32 split the default 64 x 48 image into four equal quadrants.
    if (y < 24) {
        return x < 32 ? std::array<uint8_t, 3>{220, 20, 20} : std::array<uint8_t, 3>{20, 220, 20};
    }
    return x < 32 ? std::array<uint8_t, 3>{20, 20, 220} : std::array<uint8_t, 3>{250, 250, 250};
}

// Detail everywhere, so that the file is many 4096-byte blocks long.
std::array<uint8_t, 3> Busy(int x, int y) {
    // Mixes x and y into a noisy value, so the image compresses poorly. Red and blue come from the
    // high bytes of that value, green from a plain ramp.
    const unsigned seed = static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u;
    return {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(x * 3 + y),
            static_cast<uint8_t>(seed >> 16)};
}

// The same bytes decoded by libjpeg straight from memory, for comparison.
std::vector<uint8_t> ReferenceDecode(const std::string& bytes) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // Decoded with the standard error manager, which ends the process on a fatal error, so only
    // complete, valid files are passed here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Asks for RGB output, so grey input also comes out as three bytes per pixel, the layout the
    // decoder under test produces.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Rows are packed tightly at width * 3 bytes, with no padding.
    const size_t pitch = static_cast<size_t>(info.output_width) * 3;
    std::vector<uint8_t> pixels(pitch * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + info.output_scanline * pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

std::string WithSize(std::string bytes, int width, int height) {
    // The first FF C0 is taken as the baseline frame header, so this works only on non-progressive
    // files. Two length bytes and one precision byte follow the marker, which puts the big-endian
    // height at +5..+6 and the width at +7..+8.
    const size_t frame = bytes.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

} // namespace

TEST(JpegDecoder, DecodesColourAndGreyToTwentyFourBits) {
    struct Case {
        const char* what;
        JpegSpec spec;
    };
    // The specs use designated initializers, so every field not named keeps the default 64 x 48,
    // quality 95 set in JpegSpec.
    const std::vector<Case> cases = {
        {"baseline", {.colour = Quadrants}},
        {"progressive", {.progressive = true, .colour = Quadrants}},
        {"grey", {.components = 1, .colour = Quadrants}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImage image;
        ASSERT_TRUE(LoadBytes(image, "p.jpg", EncodeJpeg(c.spec)));
        ASSERT_EQ(image.GetWidth(), 64);
        ASSERT_EQ(image.GetHeight(), 48);
        ASSERT_EQ(image.GetBpp(), 24);
        // The middle of each quadrant keeps its colour within a few steps.
        for (auto [x, y] :
             {std::pair{10, 10}, std::pair{50, 10}, std::pair{10, 40}, std::pair{50, 40}}) {
            // The offset assumes rows of 64 * 3 bytes with no padding; for example (50, 40) starts
            // at byte (40 * 64 + 50) * 3 = 7830.
            const uint8_t* pixel = image.GetData() + (y * 64 + x) * 3;
            const auto wanted = Quadrants(x, y);
            for (int channel = 0; channel < 3; ++channel) {
                // A grey image decodes to three equal channels, so each of them is compared with
                // the first colour value, the only one the encoder used.
                const int expected = c.spec.components == 3 ? wanted[channel] : wanted[0];
                // Quality 95 is lossy, so each channel may be up to 6 steps off the flat colour.
                EXPECT_NEAR(pixel[channel], expected, 6) << x << "," << y << " " << channel;
            }
        }
    }
}

TEST(JpegDecoder, BlockReadsMatchADecodeFromMemory) {
    // Files spanning many blocks, one with a long marker that is skipped across blocks.
    for (size_t markerSize : {size_t{0}, size_t{10000}}) {
        SCOPED_TRACE(markerSize);
        const std::string bytes =
            EncodeJpeg({.width = 200, .height = 150, .markerSize = markerSize, .colour = Busy});
        // More than three blocks of data, so the decode crosses several block boundaries.
        ASSERT_GT(bytes.size(), 3 * 4096u);
        TImage image;
        ASSERT_TRUE(LoadBytes(image, "big.jpg", bytes));
        EXPECT_EQ(Pixels(image), ReferenceDecode(bytes));
    }
}

TEST(JpegDecoder, TruncatedInMidScanStillDecodes) {
    const std::string bytes = EncodeJpeg({.width = 200, .height = 150, .colour = Busy});
    const std::vector<uint8_t> whole = ReferenceDecode(bytes);
    TImage image;
    // Only the first half of the bytes is passed in, which cuts the file in the middle of its scan
    // data.
    ASSERT_TRUE(LoadBytes(image, "cut.jpg", bytes.substr(0, bytes.size() / 2)));
    ASSERT_EQ(image.GetWidth(), 200);
    ASSERT_EQ(image.GetHeight(), 150);
    // The rows before the cut are as in the whole file.
    const std::vector<uint8_t> pixels = Pixels(image);
    // Only the first 16 rows (16 * 200 pixels * 3 bytes = 9600 bytes) are compared, since the cut
    // at half the file comes after them.
    const size_t firstRows = 16 * 200 * 3;
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + firstRows, whole.begin()));
    // The image as a whole must differ from the full decode, which shows that the cut really lost
    // data.
    EXPECT_NE(pixels, whole);
}

TEST(JpegDecoder, MalformedFilesGiveFalse) {
    const std::string good = EncodeJpeg({.colour = Quadrants});
    const size_t frame = good.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // All the size cases reuse the valid file with only its frame dimensions rewritten, so the
    // size alone decides the outcome.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not a JPEG", "hello, this is text"},
        {"start marker only", "\xFF\xD8"},
        {"cut before the frame header", good.substr(0, frame)},
        {"cut inside the frame header", good.substr(0, frame + 6)},
        {"zero height", WithSize(good, 64, 0)},
        {"zero width", WithSize(good, 0, 48)},
        {"65000 x 65000", WithSize(good, 65000, 65000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TImage image;
        EXPECT_FALSE(LoadBytes(image, "p.jpg", c.bytes));
        // A failed load must also leave the image empty, not holding part of a picture.
        EXPECT_TRUE(image.IsEmpty());
    }
}
