/*
 * Checks the display in its two render modes, DDraw and Software, through the pixels each leaves
 * in the back buffer. Each fixture test opens a TDDrawDisplay over a file system whose search path
 * points at pictures written in SetUp. It draws into that display and reads single pixels back
 * through the screen's back buffer. Surfaces come from loadSurface, are kept with an extra
 * reference for the test and are given back with release. The expected values separate the modes:
 * DDraw turns alpha into draw-or-skip, while Software blends by multiplying and dividing by 256
 * with truncation.
 */
#include "fixtures.h"

#include "engine/core/error.h"
#include "engine/display/display_factory.h"
#include "engine/display/software/ddraw_display.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {

// A picture of one colour per pixel rule, written as PNG under the directory.
void WritePicture(const TempDir& dir, const std::string& name, int32_t width, int32_t height,
                  int32_t bpp, const std::function<void(int32_t, int32_t, uint8_t*)>& rule) {
    TImage image;
    ASSERT_TRUE(image.Create(width, height, bpp));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Each pixel lies bpp / 8 bytes after the previous one and each row pitch bytes after
            // the last, so rows may carry padding past width times bytes per pixel; the 24-bit
            // pictures use 3 bytes per pixel.
            uint8_t* p = image.GetData() + y * image.GetPitch() + x * (bpp / 8);
            rule(x, y, p);
        }
    }
    // ASSERT_TRUE only returns from this void helper, so a failed save lets SetUp carry on and the
    // later loadSurface calls are what fail.
    ASSERT_TRUE(image.Save((dir.Path() + "/" + name).c_str()));
}

// Sets only the first three bytes because it is used only for the 24-bit picture, which has no
// fourth byte.
void White(int32_t, int32_t, uint8_t* p) {
    p[0] = p[1] = p[2] = 255;
}

class DDrawDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The 8x8 size sets the sprite edges that the clipping and transform tests count from.
        WritePicture(dir, "Blanco.png", 8, 8, 24, White);
        // Opacity falls off to the right: 255, 200, 100, 0.
        WritePicture(dir, "Borde.png", 4, 1, 32, [](int32_t x, int32_t, uint8_t* p) {
            // Indexed by x, so the picture has to stay 4 pixels wide.
            const uint8_t opacity[4] = {255, 200, 100, 0};
            p[0] = p[1] = p[2] = 255;
            p[3] = opacity[x];
        });
        // Left half red, right half blue: shows mirroring.
        WritePicture(dir, "Mitades.png", 4, 2, 24, [](int32_t x, int32_t, uint8_t* p) {
            // Bytes 0 and 2 swap between the halves; at 16 bits the left half reads as 0xF800 and
            // the right half as 0x001F when drawn unmirrored.
            p[0] = x < 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 2 ? 0 : 255;
        });
        // The file exists but holds no decodable image, so loading it has to fail with
        // ERR_BAD_IMAGE and not ERR_FILE_NOT_FOUND.
        dir.Write("Roto.png", "\x89PNG not really");
        // Names given to loadSurface, such as Blanco.png, are looked up under this path.
        files.AddSearchPath((dir.Path() + "/").c_str());
    }

    // Opens a 640x480 display; software picks the render mode, bpp defaults to 32, and the display
    // stays windowed unless fullScreen is set.
    std::unique_ptr<TDDrawDisplay> Open(bool software, int32_t bpp = 32, bool fullScreen = false) {
        return std::make_unique<TDDrawDisplay>(files, "Prueba", 640, 480, bpp, fullScreen,
                                               software);
    }

    // A surface held for the test's lifetime, as the resource manager would hold it.
    static TSurface* Hold(TDisplay& display, const char* name) {
        TSurface* surface = display.loadSurface(name);
        // Every test that calls Hold ends with a release of the same surface, which balances this
        // addRef.
        surface->addRef();
        return surface;
    }

    static uint32_t Pixel(TDDrawDisplay& display, int32_t x, int32_t y) {
        // White reads as 0xFFFFFF at 32 bits and as 0xFFFF at 16 bits.
        return display.getScreen().getBackBuffer()->getPixel(x, y);
    }

    TempDir dir;
    TFileSystem files;
};

TEST_F(DDrawDisplayTest, SpriteAlphaFollowsEachModesRule) {
    struct Case {
        bool software;
        bool region;
        // In DDraw mode, 0.5 or less draws nothing and anything above draws solid, for draw and
        // drawRegion alike; in Software, 0.25 gives 255 x 63 / 256 = 62, and zero or negative
        // alpha draws nothing.
        float alpha;
        uint32_t grey; // what white over black becomes
    };
    // Software at 0.5 blends with 127: 255 x 127 / 256 = 126.
    const Case cases[] = {
        {false, false, 1.0f, 255},  {false, false, 0.4f, 0},   {false, false, 0.5f, 0},
        {false, false, 0.51f, 255}, {false, false, 0.6f, 255}, {false, true, 0.5f, 0},
        {false, true, 0.6f, 255},   {true, false, 0.5f, 126},  {true, false, 0.999f, 255},
        {true, true, 0.999f, 254},  {true, false, 0.0f, 0},    {true, false, -0.5f, 0},
        {true, true, 1.0f, 255},    {true, false, 0.25f, 62},
    };
    // One display per mode; cases of the other mode are skipped, so each display runs its own
    // cases in table order with one held white surface.
    for (bool software : {false, true}) {
        std::unique_ptr<TDDrawDisplay> display = Open(software);
        TSurface* white = Hold(*display, "Blanco.png");
        for (const Case& c : cases) {
            if (c.software != software) {
                continue;
            }
            ASSERT_TRUE(display->beginFrame());
            display->clear({0.0f, 0.0f, 0.0f, 1.0f});
            if (c.region) {
                // The region covers the whole 8x8 picture, so any difference from draw comes from
                // the region path itself: at 0.999, draw gives solid 255 while drawRegion gives
                // 255 x 255 / 256 = 254.
                white->drawRegion(10, 10, {0, 0, 8, 8}, {0, 0, 8, 8}, false, false, c.alpha);
            } else {
                white->draw(10, 10, false, false, c.alpha);
            }
            display->endFrame();
            // Multiplying by 0x010101 copies one grey level into all three 8-bit channels, so 126
            // becomes 0x7E7E7E.
            EXPECT_EQ(Pixel(*display, 12, 12), c.grey * 0x010101u)
                << (software ? "Software" : "DDraw") << " alpha " << c.alpha
                << (c.region ? " region" : "");
        }
        // Released once per display, after all of that display's cases.
        white->release();
    }
}

TEST_F(DDrawDisplayTest, SurfacesLeftOfTheScreenStopBeforeTheBlit) {
    std::unique_ptr<TDDrawDisplay> display = Open(true);
    TSurface* white = Hold(*display, "Blanco.png");
    struct Case {
        int32_t x, y;
        bool blitReached;
    };
    // An 8x8 picture at x = -8 covers columns -8 to -1, wholly off the screen, yet it still
    // reaches the blit; only from -9 on is it stopped early. On the right and bottom the blit is
    // still requested at 640 and 480 and stopped from 641 and 481.
    const Case cases[] = {
        {-9, 0, false}, {-8, 0, true}, {640, 0, true}, {641, 0, false},
        {0, -9, false}, {0, -8, true}, {0, 480, true}, {0, 481, false},
    };
    for (const Case& c : cases) {
        display->clear({0.0f, 0.0f, 0.0f, 1.0f});
        // blitsRequested only grows, so the difference isolates whether this one draw call got as
        // far as the blit.
        const uint64_t before = display->getScreen().blitsRequested;
        white->draw(c.x, c.y, false, false, 1.0f);
        EXPECT_EQ(display->getScreen().blitsRequested - before, c.blitReached ? 1u : 0u)
            << c.x << "," << c.y;
        // Every case lies wholly off the screen, so pixel (0, 0) keeps the black clear whether or
        // not the blit was reached.
        EXPECT_EQ(Pixel(*display, 0, 0), 0u); // and nothing shows either way
    }
    white->release();
}

TEST_F(DDrawDisplayTest, TranslucentRectanglesMixOrBlend) {
    struct Case {
        bool software;
        int32_t bpp;
        // At 16 bits both modes give 0x7BEF at 0.5, the RGB565 grey of 15, 31, 15. Software at 0.5
        // keeps 129 of 256 parts of the white below, and so does DDraw's 0x7F7F7F; alpha of zero
        // or less leaves white, and 1.0 gives black.
        float alpha;
        uint32_t expected; // black over white
    };
    const Case cases[] = {
        {false, 32, 0.5f, 0x7F7F7F}, // mixed with the clear colour: mid-grey
        {false, 16, 0.5f, 0x7BEF},
        {true, 32, 0.5f, 0x808080}, // blended with the back buffer: 255 x 129 / 256
        {true, 16, 0.5f, 0x7BEF},
        {false, 32, 0.0f, 0xFFFFFF},
        {true, 32, -1.0f, 0xFFFFFF},
        {false, 32, 1.0f, 0x000000},
        {true, 32, 1.0f, 0x000000},
        {true, 32, 0.999f, 0x010101}, // blends at 254: 255 x 2 / 256
    };
    for (const Case& c : cases) {
        // A new display for each case, since mode and bpp are constructor arguments.
        std::unique_ptr<TDDrawDisplay> display = Open(c.software, c.bpp);
        ASSERT_TRUE(display->beginFrame());
        display->clear({1.0f, 1.0f, 1.0f, 1.0f});
        // fillRect takes two corners, not a size: (10, 10) to (20, 20) colours columns and rows 10
        // to 19, so (19, 19) is filled and (20, 20) keeps the white clear.
        display->fillRect(10, 10, 20, 20, {0.0f, 0.0f, 0.0f, c.alpha});
        display->endFrame();
        EXPECT_EQ(Pixel(*display, 10, 10), c.expected)
            << (c.software ? "Software " : "DDraw ") << c.bpp << " alpha " << c.alpha;
        EXPECT_EQ(Pixel(*display, 19, 19), c.expected);
        // Outside the rectangle the white clear reads back in the display's own depth.
        EXPECT_EQ(Pixel(*display, 20, 20), c.bpp == 16 ? 0xFFFFu : 0xFFFFFFu);
    }
}

TEST_F(DDrawDisplayTest, SoftEdgesBlendInSoftwareAndTurnHardInDDraw) {
    struct Case {
        bool software;
        // Borde.png's opacities 255, 200, 100 and 0 blend in Software to 255, 199, 99 and 0 (255 x
        // 200 / 256 = 199), while DDraw draws the 200 pixel solid and skips the 100 pixel.
        uint32_t greys[4];
    };
    const Case cases[] = {
        {true, {255, 199, 99, 0}},
        {false, {255, 255, 0, 0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TDDrawDisplay> display = Open(c.software);
        TSurface* edge = Hold(*display, "Borde.png");
        display->clear({0.0f, 0.0f, 0.0f, 1.0f});
        // Drawn at column 0, so Pixel(x, 0) reads picture column x.
        edge->draw(0, 0, false, false, 1.0f);
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel(*display, x, 0), c.greys[x] * 0x010101u) << c.software << " " << x;
        }
        edge->release();
    }
}

TEST_F(DDrawDisplayTest, MirroringIsHorizontalOnly) {
    // The display is 16-bit DDraw, so colours read as RGB565: 0xF800 is red and 0x001F is blue.
    std::unique_ptr<TDDrawDisplay> display = Open(false, 16);
    TSurface* halves = Hold(*display, "Mitades.png");
    display->clear({0.0f, 0.0f, 0.0f, 1.0f});
    halves->draw(0, 0, true, false, 1.0f);
    EXPECT_EQ(Pixel(*display, 0, 0), 0x001Fu); // blue now on the left
    EXPECT_EQ(Pixel(*display, 3, 0), 0xF800u);
    // A region of the mirrored picture lands where the region of the original would mirror.
    halves->drawRegion(10, 0, {0, 0, 4, 2}, {0, 0, 1, 2}, true, false, 1.0f);
    // The region is column 0 of the original, which is red; mirrored within the 4-wide clip it
    // lands at 10 + 4 - 1 - 0 = 13, and column 12 stays black.
    EXPECT_EQ(Pixel(*display, 13, 0), 0xF800u);
    EXPECT_EQ(Pixel(*display, 12, 0), 0u);
    // Both drawing calls have to throw for vertical mirroring rather than draw anything.
    for (int32_t kind = 0; kind < 2; ++kind) {
        try {
            if (kind == 0) {
                halves->draw(0, 0, false, true, 1.0f);
            } else {
                halves->drawRegion(0, 0, {0, 0, 4, 2}, {0, 0, 4, 2}, false, true, 1.0f);
            }
            ADD_FAILURE() << "vertical mirroring drew";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), ERR_NOT_IMPLEMENTED);
            EXPECT_STREQ(error.GetText(), "Espejo vertical no implementado");
        }
    }
    halves->release();
}

TEST_F(DDrawDisplayTest, LoadingReportsMissingAndUndecodableFiles) {
    struct Case {
        const char* name;
        int32_t code;
    };
    // Falta.png is never written, while Roto.png exists but cannot be decoded; in both cases the
    // error text is the name asked for.
    const Case cases[] = {{"Falta.png", ERR_FILE_NOT_FOUND}, {"Roto.png", ERR_BAD_IMAGE}};
    std::unique_ptr<TDDrawDisplay> display = Open(true);
    for (const Case& c : cases) {
        try {
            display->loadSurface(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), c.code);
            EXPECT_STREQ(error.GetText(), c.name);
        }
    }
}

TEST_F(DDrawDisplayTest, FullScreenSwitchReloadsSurfacesAndKeepsDrawing) {
    for (bool software : {false, true}) {
        std::unique_ptr<TDDrawDisplay> display = Open(software, 16);
        TSurface* white = Hold(*display, "Blanco.png");
        // Linked so that the display keeps track of it across mode switches; it is unlinked again
        // before release.
        display->linkSurface(white);
        auto* own = dynamic_cast<TDDrawSurface*>(white);
        ASSERT_NE(own, nullptr);
        // Makes the mirrored copy before the first switch; each check after a switch expects a
        // mirrored copy to exist before any mirrored draw in that round.
        white->prepareMirror();
        // Switches to full screen, back to windowed, then to full screen again, and draws after
        // each switch.
        for (bool full : {true, false, true}) {
            display->setFullScreen(full);
            EXPECT_EQ(display->isFullScreen(), full);
            EXPECT_EQ(display->getScreen().isWindowed(), !full);
            EXPECT_EQ(display->getScreen().getSetUpFlags(), 0u); // no software flag after a switch
            ASSERT_NE(own->getImage(), nullptr);
            EXPECT_NE(own->getMirrored(), nullptr); // made again from the reloaded picture
            ASSERT_TRUE(display->beginFrame());
            display->clear({0.0f, 0.0f, 0.0f, 1.0f});
            white->draw(100, 100, true, false, 1.0f);
            display->endFrame();
            // The mirrored 8x8 sprite at (100, 100) covers (104, 104), and 0xFFFF is white at 16
            // bits.
            EXPECT_EQ(Pixel(*display, 104, 104), 0xFFFFu);
            display->present();
        }
        // Render mode Software keeps its own blending after the switch.
        display->clear({0.0f, 0.0f, 0.0f, 1.0f});
        white->draw(0, 0, false, false, 0.5f);
        // At 0.5 a Software display still blends to the 16-bit grey 0x7BEF, while a DDraw display
        // skips the sprite and leaves black.
        EXPECT_EQ(Pixel(*display, 1, 1), software ? 0x7BEFu : 0u);
        display->unlinkSurface(white);
        white->release();
    }
}

TEST_F(DDrawDisplayTest, LostPicturesAreReloadedByTheNextPresent) {
    std::unique_ptr<TDDrawDisplay> display = Open(false);
    TSurface* white = Hold(*display, "Blanco.png");
    auto* own = dynamic_cast<TDDrawSurface*>(white);
    // Only the picture's memory is marked lost; the file stays on disk to reload from.
    own->getImage()->markLost();
    display->clear({1.0f, 0.0f, 0.0f, 1.0f});
    white->draw(0, 0, false, false, 1.0f); // restored on the way, its memory still blank
    // Reads 0 rather than the red clear, because the restored but blank picture was copied over
    // it.
    EXPECT_EQ(Pixel(*display, 0, 0), 0u);
    // present reloads lost pictures, so the screen no longer reports lost surfaces and the next
    // draw comes out white.
    display->present();
    EXPECT_FALSE(display->getScreen().haveSurfacesBeenLost());
    display->clear({1.0f, 0.0f, 0.0f, 1.0f});
    white->draw(0, 0, false, false, 1.0f);
    EXPECT_EQ(Pixel(*display, 0, 0), 0xFFFFFFu);
    white->release();
}

TEST_F(DDrawDisplayTest, TransformedDrawingIgnoresTheTint) {
    std::unique_ptr<TDDrawDisplay> display = Open(true);
    TSurface* white = Hold(*display, "Blanco.png");
    display->clear({0.0f, 0.0f, 0.0f, 1.0f});
    TTransform placement;
    // A red, half-transparent colour that the checks show has no effect: the sprite still comes
    // out solid white.
    placement.colour = {1.0f, 0.0f, 0.0f, 0.5f};
    // Row 2 of the matrix holds the translation, moving the 8x8 sprite to cover (20, 30) through
    // (27, 37).
    placement.matrix[2][0] = 20.0f;
    placement.matrix[2][1] = 30.0f;
    white->drawTransformed(placement);
    EXPECT_EQ(Pixel(*display, 20, 30), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*display, 27, 37), 0xFFFFFFu);
    // (28, 37) is one column past the sprite's right edge.
    EXPECT_EQ(Pixel(*display, 28, 37), 0u);
    // A region: the corners of clipRect moved by subRect's top-left.
    display->clear({0.0f, 0.0f, 0.0f, 1.0f});
    // Of the checked pixels only (22, 32) is drawn: the patch starts 2 pixels in on each axis and
    // stops short of (24, 34).
    white->drawRegionTransformed(placement, {2, 2, 8, 8}, {4, 4, 6, 6});
    EXPECT_EQ(Pixel(*display, 22, 32), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*display, 21, 32), 0u);
    EXPECT_EQ(Pixel(*display, 24, 34), 0u);
    // Not a number anywhere draws nothing.
    placement.matrix[0][0] = std::numeric_limits<float>::quiet_NaN();
    display->clear({0.0f, 0.0f, 0.0f, 1.0f});
    white->drawTransformed(placement);
    EXPECT_EQ(Pixel(*display, 20, 30), 0u);
    white->release();
}

TEST_F(DDrawDisplayTest, LinesOfEachKind) {
    std::unique_ptr<TDDrawDisplay> display = Open(true);
    display->clear({0.0f, 0.0f, 0.0f, 1.0f});
    const TColor white{1.0f, 1.0f, 1.0f, 1.0f};
    display->drawLine(5, 5, 5, 5, white);          // a single point is a vertical run
    display->drawLine(10, 20, 10, 10, white);      // vertical
    display->drawLine(30, 3, 20, 3, white);        // horizontal
    display->drawLine(40, 40, 43, 43, white);      // antialiased diagonal
    display->drawLine(-100, 479, 700, 479, white); // cut to the screen
    EXPECT_EQ(Pixel(*display, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*display, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*display, 10, 20), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*display, 20, 3), 0xFFFFFFu);
    // The diagonal from (40, 40) to (43, 43) lights (41, 41) at 254 per channel, while (41, 42)
    // beside it stays black.
    EXPECT_EQ(Pixel(*display, 41, 41), 0xFEFEFEu);
    EXPECT_EQ(Pixel(*display, 41, 42), 0u);
    // The horizontal line from x = -100 to 700 is cut to the screen and still reaches column 639.
    EXPECT_EQ(Pixel(*display, 639, 479), 0xFFFFFFu);
}

TEST(DDrawDisplayFactory, BuildsBothModesAndRefusesOtherDepths) {
    TFileSystem files;
    struct Case {
        int32_t mode;
        int32_t bpp;
        bool builds;
        bool software;
    };
    // DDraw at 16 bits and Software at 32 bits build, while Software at 24 and DDraw at 8 bits
    // throw ERR_DEVICE; the software field is checked only for cases that build.
    const Case cases[] = {{RENDER_DDRAW, 16, true, false},
                          {RENDER_SOFTWARE, 32, true, true},
                          {RENDER_SOFTWARE, 24, false, true},
                          {RENDER_DDRAW, 8, false, false}};
    for (const Case& c : cases) {
        try {
            std::unique_ptr<TDisplay> display =
                createDisplay(files, "Vorn's Vidazuvad", 640, 480, c.bpp, false, c.mode);
            // An ASSERT failing in the test body ends the whole test, not just this case.
            ASSERT_TRUE(c.builds) << c.mode << " " << c.bpp;
            auto* ddraw = dynamic_cast<TDDrawDisplay*>(display.get());
            ASSERT_NE(ddraw, nullptr);
            EXPECT_EQ(ddraw->isSoftware(), c.software);
            EXPECT_EQ(ddraw->getScreen().getPixelFormat().bitsPerPixel, c.bpp);
            // saveScreenshot reports failure for these displays in both modes.
            EXPECT_FALSE(display->saveScreenshot("Foto000.png"));
        } catch (const TError& error) {
            EXPECT_FALSE(c.builds) << c.mode << " " << c.bpp;
            EXPECT_EQ(error.GetCode(), ERR_DEVICE);
            EXPECT_STREQ(error.GetText(), "Can\u00b4t inicialize screen");
        }
    }
}

} // namespace
