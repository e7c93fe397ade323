/*
 * Draws text and an animation frame through a real software display and reads the pixels back.
 * WriteBands saves pictures made of solid vertical colour bands, so each glyph and each half of
 * the sprite has its own colour. Rgb packs a pixel's three bytes, in the order WriteBands writes
 * r, g and b, for comparison with the expected colours.
 */
#include "fixtures.h"

#include "engine/core/error.h"
#include "engine/display/animation.h"
#include "engine/display/display_factory.h"
#include "engine/display/font.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Bands must come in rising x2 order, and the last band's x2 is the picture width.
struct Band {
    int32_t x2; // the band runs from the previous band's end up to here
    uint8_t r, g, b;
};

// A PNG picture of vertical colour bands.
void WriteBands(const TempDir& dir, const std::string& relative, int32_t height,
                const std::vector<Band>& bands) {
    const std::string path = dir.Write(relative, "");
    TImage image;
    // An empty bands vector would make back() invalid.
    ASSERT_TRUE(image.Create(bands.back().x2, height, 24));
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        for (const Band& band : bands) {
            for (; x < band.x2; ++x) {
                // Three bytes per pixel at 24 bits, with rows GetPitch bytes apart.
                uint8_t* p = image.GetData() + y * image.GetPitch() + x * 3;
                p[0] = band.r;
                p[1] = band.g;
                p[2] = band.b;
            }
        }
    }
    ASSERT_TRUE(image.Save(path.c_str()));
}

uint32_t Rgb(const TImage& image, int32_t x, int32_t y) {
    const uint8_t* p = image.GetData() + y * image.GetPitch() + x * 3;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

} // namespace

TEST(SoftwareDrawing, TextAndAnimationFramesReachTheBackBuffer) {
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    TFileSystem files;
    files.AddSearchPath("");
    std::unique_ptr<TDisplay> display;
    try {
        // createDisplay throws where no software display can be opened, and the catch below turns
        // that into a skip or a failure.
        display = createDisplay(files, "Vorn's Vidazuvad", 640, 480, 32, false, RENDER_SOFTWARE);
    } catch (const TError& error) {
        VORN_SKIP_OR_FAIL("no software display here: " << error.GetText());
    }
    ASSERT_NE(display, nullptr);

    // Glyph A is red, glyph B green; the sprite is blue on its left half, white on its right.
    WriteBands(dir, "Fuentes/Tarvo.png", 12, {{10, 255, 0, 0}, {18, 0, 255, 0}});
    dir.Write("Fuentes/Tarvo.txt", "\"Fuentes\\Tarvo.png\"\n65 0 0 10 12\n66 10 0 18 12\n");
    WriteBands(dir, "Graficos/Bicho.png", 4, {{2, 0, 0, 255}, {4, 255, 255, 255}});
    dir.Write("Graficos/Bicho.ani",
              "Animaciones { Anda Loop Flip { (\"Graficos\\Bicho.png\", 0.1) } }\n");

    TFont* font = display->LoadFont("Fuentes\\Tarvo.txt");
    ASSERT_NE(font, nullptr);
    {
        TAnimationManager animations(display->getResourceManager(), files);
        TAnimationPlayer player(*animations.Get("Graficos\\Bicho.ani"));
        ASSERT_TRUE(display->beginFrame());
        display->clear(TColor{0.0f, 0.0f, 0.0f, 1.0f});
        font->DrawText(100, 50, "AB");
        player.GetImage()->draw(200, 60, false, false, 1.0f);
        player.GetImage()->draw(300, 60, true, false, 1.0f); // the prepared mirrored copy
        display->endFrame();
    }

    TImage frame;
    ASSERT_TRUE(display->readDrawnFrame(frame));
    struct Case {
        int32_t x, y;
        uint32_t rgb;
    };
    // A is red from x 100 to 109 and B green from 110 to 117, on rows 50 to 61. The sprite at 200
    // is blue on 200 to 201 and white on 202 to 203. The flipped copy at 300 is white on 300 to
    // 301 and blue on 302 to 303, on rows 60 to 63.
    const Case cases[] = {
        {99, 55, 0x000000},  {100, 50, 0xFF0000}, {109, 61, 0xFF0000}, {110, 55, 0x00FF00},
        {117, 61, 0x00FF00}, {118, 55, 0x000000}, {105, 62, 0x000000}, {200, 60, 0x0000FF},
        {203, 63, 0xFFFFFF}, {300, 60, 0xFFFFFF}, {303, 63, 0x0000FF}, {304, 60, 0x000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rgb(frame, c.x, c.y), c.rgb) << c.x << ", " << c.y;
    }
}
