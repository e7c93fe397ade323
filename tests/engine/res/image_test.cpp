// The image buffer's operations and the choice of decoder and writer by name.
#include "engine/res/image.h"

#include "fixtures.h"
#include "image_test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

namespace {

// A buffer whose every byte differs from its neighbours: byte i holds i (mod 251).
TImage Numbered(int32_t width, int32_t height, int32_t bpp) {
    TImage image;
    EXPECT_TRUE(image.Create(width, height, bpp));
    for (int32_t i = 0; i < image.GetPitch() * height; ++i) {
        image.GetData()[i] = static_cast<uint8_t>(i % 251);
    }
    return image;
}

// A 2 x 1 raw 24-bit TGA: a red pixel then a blue one.
std::string TwoPixelTga() {
    return TgaHeader({.width = 2}) + std::string("\x00\x00\xFF\xFF\x00\x00", 6);
}

} // namespace

// Pitch comes out as width times bytes per pixel, with nothing added per row, e.g. 5 × 16 / 8 =
// 10. A zero width still creates a buffer, but an empty one. Among these cases, 16384 × 16384 at 8
// bits is the largest that succeeds, and one more row is refused. Negative sizes and depths 0 and
// 12 give false.
TEST(TImage, CreateSetsTheFieldsOrRefuses) {
    struct Case {
        int32_t width, height, bpp;
        bool created;
        int32_t pitch;
    };
    const Case cases[] = {
        {3, 2, 24, true, 9},         {3, 2, 32, true, 12},
        {3, 2, 8, true, 3},          {5, 1, 16, true, 10},
        {0, 7, 24, true, 0},         {-1, 2, 24, false, 0},
        {2, -1, 24, false, 0},       {2, 2, 12, false, 0},
        {2, 2, 0, false, 0},         {16384, 16384, 8, true, 16384},
        {16384, 16385, 8, false, 0}, {65535, 65535, 32, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.bpp);
        // Each case starts from a filled 1 x 1 buffer, so a refused Create is seen to drop the old
        // fields: pitch and bpp must fall to 0 rather than keep 3 and 24.
        TImage image = Numbered(1, 1, 24);
        EXPECT_EQ(image.Create(c.width, c.height, c.bpp), c.created);
        EXPECT_EQ(image.GetPitch(), c.pitch);
        EXPECT_EQ(image.GetBpp(), c.created ? c.bpp : 0);
        // Empty means either refused or holding no bytes, as with width 0, where pitch × height is
        // 0.
        EXPECT_EQ(image.IsEmpty(), !c.created || c.pitch * c.height == 0);
    }
}

TEST(TImage, ClearAndMoveLeaveNothingBehind) {
    TImage image = Numbered(4, 3, 32);
    // The moved-to image keeps Numbered's bytes, so byte 5 still holds 5. The source must end up
    // with no buffer and zero width.
    TImage moved = std::move(image);
    EXPECT_TRUE(image.IsEmpty()); // NOLINT: the moved-from state is part of the contract
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(moved.GetWidth(), 4);
    EXPECT_EQ(moved.GetData()[5], 5);
    moved.Clear();
    EXPECT_TRUE(moved.IsEmpty());
    // Clear must zero width, height and depth alike, so their sum is 0.
    EXPECT_EQ(moved.GetWidth() + moved.GetHeight() + moved.GetBpp(), 0);
}

TEST(TImage, SwapRedBlueOnlyAtColourDepths) {
    struct Case {
        int32_t bpp;
        std::vector<uint8_t> expected;
    };
    // At 24 and 32 bits the first and third byte of each pixel trade places, and the fourth byte
    // at 32 bits stays put, e.g. 0 1 2 3 becomes 2 1 0 3. At 8 and 16 bits nothing moves.
    const Case cases[] = {
        {24, {2, 1, 0, 5, 4, 3}},
        {32, {2, 1, 0, 3, 6, 5, 4, 7}},
        {8, {0, 1}},
        {16, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        TImage image = Numbered(2, 1, c.bpp);
        image.SwapRedBlue();
        EXPECT_EQ(Pixels(image), c.expected);
    }
}

TEST(TImage, FlipVerticalReversesTheRows) {
    for (int32_t height : {1, 2, 3, 4}) {
        SCOPED_TRACE(height);
        TImage image = Numbered(2, height, 24);
        const std::vector<uint8_t> before = Pixels(image);
        image.FlipVertical();
        const std::vector<uint8_t> after = Pixels(image);
        for (int32_t row = 0; row < height; ++row) {
            // Row r after the flip must equal row height - 1 - r before it; each row is 2 pixels ×
            // 3 bytes = 6 bytes. Odd heights check that the middle row stays where it is.
            const auto from = before.begin() + (height - 1 - row) * 6;
            EXPECT_TRUE(std::equal(from, from + 6, after.begin() + row * 6)) << "row " << row;
        }
    }
}

TEST(TImage, CopyToCutsOffWhatFallsOutside) {
    // A 2 x 2 source (grey values 1 2 / 3 4) into a 3 x 3 target of zeros.
    struct Case {
        int32_t x, y;
        std::vector<uint8_t> expected;
    };
    // Parts of the source left of or above the target are dropped too: at (-1, -1) only value 4
    // reaches (0, 0). Offsets at the int32 limits must copy nothing and leave all nine zeros.
    const Case cases[] = {
        {0, 0, {1, 2, 0, 3, 4, 0, 0, 0, 0}},         {1, 1, {0, 0, 0, 0, 1, 2, 0, 3, 4}},
        {2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 1}},         {-1, -1, {4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-1, 1, {0, 0, 0, 2, 0, 0, 4, 0, 0}},        {3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, -2, {0, 0, 0, 0, 0, 0, 0, 0, 0}},        {INT32_MAX, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {INT32_MIN, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    TImage source;
    ASSERT_TRUE(source.Create(2, 2, 8));
    // Fills the source with 1, 2, 3, 4 in row order.
    std::iota(source.GetData(), source.GetData() + 4, uint8_t{1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        TImage target;
        ASSERT_TRUE(target.Create(3, 3, 8));
        // Zeroes the target so any byte the copy did not touch shows as 0.
        std::fill_n(target.GetData(), 9, uint8_t{0});
        source.CopyTo(target, c.x, c.y);
        EXPECT_EQ(Pixels(target), c.expected);
    }
}

TEST(TImage, CopyToBetweenDepthsAndIntoWiderPixels) {
    TImage source = Numbered(1, 2, 32);
    TImage target;
    ASSERT_TRUE(target.Create(2, 2, 24));
    std::fill_n(target.GetData(), 12, uint8_t{9});
    // A 32-bit source into a 24-bit target changes no byte, so all twelve stay 9.
    source.CopyTo(target, 0, 0);
    EXPECT_EQ(Pixels(target), std::vector<uint8_t>(12, 9));

    ASSERT_TRUE(target.Create(2, 2, 32));
    std::fill_n(target.GetData(), 16, uint8_t{9});
    // At equal depth and x = 1, source row 0 (bytes 0-3) and row 1 (bytes 4-7) fill the right-hand
    // column, and the left column keeps its 9s.
    source.CopyTo(target, 1, 0);
    EXPECT_EQ(Pixels(target),
              (std::vector<uint8_t>{9, 9, 9, 9, 0, 1, 2, 3, 9, 9, 9, 9, 4, 5, 6, 7}));
}

TEST(TImage, ResizeKeepsTheTopLeftPixels) {
    TImage image = Numbered(3, 3, 8); // 0 1 2 / 3 4 5 / 6 7 8
    ASSERT_TRUE(image.Resize(2, 2));
    EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{0, 1, 3, 4}));
    // Growing to 3 x 1 keeps the two bytes of the old top row at the start. The byte this size
    // adds is not checked.
    ASSERT_TRUE(image.Resize(3, 1));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetData()[0], 0);
    EXPECT_EQ(image.GetData()[1], 1);

    EXPECT_FALSE(image.Resize(-1, 5));
    EXPECT_EQ(image.GetWidth(), 3); // a refused size keeps the old buffer
    TImage empty;
    // Resize takes its depth from the existing buffer, and a never-created image has none.
    EXPECT_FALSE(empty.Resize(2, 2)); // no depth to give the new buffer
}

TEST(TImage, LoadChoosesTheDecoderByCaseSensitiveName) {
    struct Case {
        const char* name;
        bool decoded;
    };
    // TGA bytes under various names: only the names whose first known extension is ".tga"
    // reach the TGA decoder.
    const Case cases[] = {
        {"Graficos\\Pic.tga", true},
        {"pic.TGA", false},
        {"pic.tga.png", true},
        {"pic.png.tga", true},
        {"pic.pcx.tga", true},
        {"pic.jpg.tga", true},
        {"pic.tgaxyz", true},
        {"pic.png", false},
        {"pic.PNG", false},
        {"pic.jpg", false},
        {"pic.pcx", false},
        {"pic.bmp", false},
        {"", false},
        {"pic.tg", false},
    };
    // By the table, each name that contains the lowercase text ".tga" anywhere decodes, even
    // pic.png.tga and pic.tgaxyz. Upper case, other extensions, an empty name and ".tg" do not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a filled buffer, so a refused load is seen to empty it.
        TImage image = Numbered(2, 2, 24);
        EXPECT_EQ(LoadBytes(image, c.name, TwoPixelTga()), c.decoded);
        if (c.decoded) {
            // The stored blue-green-red bytes come back reordered: red 255 0 0, then blue 0 0 255.
            EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
        } else {
            EXPECT_TRUE(image.IsEmpty());
            EXPECT_EQ(image.GetWidth(), 0);
        }
    }
}

TEST(TImage, LoadReadsFromTheStreamsPosition) {
    const std::string bytes = "JUNK" + TwoPixelTga();
    auto* copy = new uint8_t[bytes.size()];
    std::memcpy(copy, bytes.data(), bytes.size());
    TMemoryStream stream("pic.tga", copy, static_cast<int32_t>(bytes.size()), true);
    // Skips the four junk bytes. Load must start decoding at the stream's current position, not at
    // byte 0.
    stream.Seek(4, SEEK_FROM_START);
    TImage image;
    ASSERT_TRUE(image.Load(stream));
    EXPECT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(image.GetData()[0], 255);
}

TEST(TImage, SaveChoosesTheWriterByName) {
    TempDir dir;
    const TImage image = Numbered(3, 2, 24);
    struct Case {
        const char* name;
        bool saved;
    };
    // Only lowercase ".png" and ".tga" pick a writer; "shot.tga.x" still counts as TGA. A folder
    // that does not exist makes the save fail and leaves no file.
    const Case cases[] = {
        {"shot.png", true},
        {"shot.tga", true},
        {"shot.bmp", false},
        {"shot.PNG", false},
        {"shot.tga.x", true},
        {"shot", false},
        {"missing/folder/shot.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path() + "/" + c.name;
        EXPECT_EQ(image.Save(path.c_str()), c.saved);
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
    }
    // An image with no buffer writes nothing and creates no file.
    EXPECT_FALSE(TImage().Save((dir.Path() + "/empty.png").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/empty.png"));
    EXPECT_FALSE(image.Save(nullptr));
}

TEST(TImage, SaveToAFullDiskFailsAndLeavesNoFile) {
    if (!std::filesystem::exists("/dev/full")) {
        VORN_SKIP_OR_FAIL("no /dev/full on this system");
    }
    TempDir dir;
    const TImage image = Numbered(64, 64, 32);
    for (const char* name : {"full.png", "full.tga"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.Path() + "/" + name;
        // The file name is a link to /dev/full, so every write through it fails for lack of space.
        std::filesystem::create_symlink("/dev/full", path);
        EXPECT_FALSE(image.Save(path.c_str()));
        // After the failed save the path must no longer be a symlink, so a failure does not leave
        // what it opened in place.
        EXPECT_FALSE(std::filesystem::is_symlink(path));
    }
}
