// The Direct3D-like display on SDL's software renderer under the dummy video driver: set-up
// and its failures, drawing read back from the back buffer, the state cache, device rebuilds,
// tiling, and the probe.
#include "d3d_test_support.h"
#include "engine/core/error.h"
#include "engine/display/d3d/d3d_display.h"
#include "engine/display/d3d/d3d_probe.h"
#include "engine/display/d3d/d3d_surface.h"
#include "engine/display/display_factory.h"
#include "engine/display/tiled_surface.h"
#include "engine/platform/probes.h"
#include "engine/res/file_system.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

namespace {

// Every display in this file is made at this size, and At indexes frames by WIDTH.
constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 480;
const TColor BLACK{0.0f, 0.0f, 0.0f, 1.0f};

// Make builds a display that owns a fresh TTestSystem and keeps a raw pointer to it in system, so
// a test can later read devicesMade or set presentFailures. If editCaps is set before Make, it is
// handed on to change the caps the system states.
class D3DDisplayTest : public testing::Test {
protected:
    std::unique_ptr<TD3DDisplay> Make(int32_t bpp = 32, bool fullScreen = false) {
        auto owned = std::make_unique<TTestSystem>();
        // Taken before the move. It stays valid as long as the display that owns the system lives.
        system = owned.get();
        if (editCaps) {
            system->editCaps = editCaps;
        }
        return std::make_unique<TD3DDisplay>(files, "D3D test", WIDTH, HEIGHT, bpp, fullScreen,
                                             std::move(owned));
    }

    // Reads the back buffer as 32-bit pixels, row by row, WIDTH pixels wide. A failed read fails
    // the test, but the function still returns.
    static std::vector<uint32_t> Frame(TD3DDisplay& display) {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(display.readFrame(pixels));
        return pixels;
    }
    // Drops the top byte so that only RGB is compared.
    static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
        return frame[static_cast<size_t>(y * WIDTH + x)] & 0xFFFFFFu;
    }

    // A 32 x 16 picture whose every pixel is different; opaque or with an alpha ramp.
    static TImage Picture(int32_t bpp) {
        // Red is x * 8 (0 to 248), green is y * 16 (0 to 240) and blue is 200 - x * 3 (200 down to
        // 107), so no two pixels match. Alpha is 255 throughout, so a 32-bit picture draws the
        // same colours as a 24-bit one.
        return MakeImage(32, 16, bpp, [](int32_t x, int32_t y) {
            return Rgba(static_cast<uint32_t>(x * 8), static_cast<uint32_t>(y * 16),
                        static_cast<uint32_t>(200 - x * 3), 255);
        });
    }
    // Returns the colour Picture puts at (x, y) as 0xRRGGBB; for example, (31, 15) gives 0xF8F06B.
    static uint32_t PictureAt(int32_t x, int32_t y) {
        return (static_cast<uint32_t>(x * 8) << 16) | (static_cast<uint32_t>(y * 16) << 8) |
               static_cast<uint32_t>(200 - x * 3);
    }

    TFileSystem files;
    TTestSystem* system = nullptr;
    std::function<void(TD3DCaps&)> editCaps;
};

} // namespace

// With no caps edited, the display runs on the single software device at a 32-bit desktop depth,
// and set-up builds that device once.
TEST_F(D3DDisplayTest, HeadlessItRunsOnTheSoftwareRendererWithItsStatedLimits) {
    auto display = Make();
    EXPECT_EQ(display->getCaps().name, "software");
    EXPECT_FALSE(display->getCaps().accelerated);
    EXPECT_TRUE(display->getCaps().blendsTextures);
    // SDL's software renderer states no largest texture: taken as 4096.
    EXPECT_EQ(display->getCaps().maxTextureWidth, TD3DCaps::UNSTATED_TEXTURE_LIMIT);
    EXPECT_EQ(display->getCaps().maxTextureHeight, TD3DCaps::UNSTATED_TEXTURE_LIMIT);
    EXPECT_EQ(display->getCaps().maxTextureAspectRatio, 0);
    EXPECT_EQ(display->getCaps().displayBpp, 32);
    EXPECT_EQ(system->devicesMade, 1);
}

// Each arrangement on its own must make the constructor throw code 4 with "Can't init D3D". The
// display is then never made, so ADD_FAILURE runs only if construction succeeds.
TEST_F(D3DDisplayTest, SetUpFailsWithCantInitD3D) {
    struct Case {
        const char* what;
        std::function<void(TTestSystem&)> arrange;
    };
    const Case cases[] = {
        {"no qualifying device", [](TTestSystem& s) { s.hideDevices = true; }},
        {"no device blends textures",
         [](TTestSystem& s) { s.editCaps = [](TD3DCaps& c) { c.blendsTextures = false; }; }},
        {"an 8-bit desktop",
         [](TTestSystem& s) { s.editCaps = [](TD3DCaps& c) { c.displayBpp = 8; }; }},
        {"the video system does not start", [](TTestSystem& s) { s.failInitialize = true; }},
    };
    for (const Case& c : cases) {
        auto owned = std::make_unique<TTestSystem>();
        c.arrange(*owned);
        try {
            TD3DDisplay display(files, "D3D test", WIDTH, HEIGHT, 32, false, std::move(owned));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), 4) << c.what;
            EXPECT_STREQ(error.GetText(), "Can't init D3D") << c.what;
        }
    }
}

TEST_F(D3DDisplayTest, SurfacesKeepSwappedPixelsEnlargedAtTheRightAndBottom) {
    // A ratio of 8 gives the 300 x 20 picture a 512 x 64 texture, as in the texture size test.
    editCaps = [](TD3DCaps& caps) { caps.maxTextureAspectRatio = 8; };
    auto display = Make();
    TImage wide = MakeImage(300, 20, 24, [](int32_t x, int32_t y) {
        return Rgba(static_cast<uint32_t>(x & 0xFF), static_cast<uint32_t>(y), 7);
    });
    std::unique_ptr<TSurface> surface(display->createSurface("wide", wide));
    auto* d3d = dynamic_cast<TD3DSurface*>(surface.get());
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->getTextureWidth(), 512);
    EXPECT_EQ(d3d->getTextureHeight(), 64);
    EXPECT_FALSE(d3d->getHasAlpha());
    ASSERT_NE(d3d->getTexture(), nullptr);
    EXPECT_EQ(d3d->getTexture()->getFormat(), TD3DFormat::X8R8G8B8);
    // The surface keeps its pixels at 3 bytes per texel in the texture's size, so each row is 512
    // texels.
    const std::vector<uint8_t>& pixels = d3d->getPixels();
    ASSERT_EQ(pixels.size(), size_t{512} * 64 * 3);
    // This is pixel (299, 19) of the picture.
    const uint8_t* p = &pixels[(19 * 512 + 299) * 3];
    EXPECT_EQ(p[0], 7);                             // blue first
    EXPECT_EQ(p[1], 19);                            // green
    EXPECT_EQ(p[2], 43);                            // red: 299 & 0xFF
    EXPECT_EQ(pixels[(19 * 512 + 300) * 3 + 2], 0); // the added columns
    EXPECT_EQ(pixels[(20 * 512) * 3 + 1], 0);       // and rows

    std::unique_ptr<TSurface> alpha(display->createSurface(nullptr, Picture(32)));
    // A 32-bit picture gets a texture with alpha, while the 24-bit one above got X8R8G8B8.
    EXPECT_EQ(dynamic_cast<TD3DSurface&>(*alpha).getTexture()->getFormat(), TD3DFormat::A8R8G8B8);
    // Only 24- and 32-bit pictures become surfaces.
    TImage grey;
    grey.Create(4, 4, 8);
    EXPECT_EQ(display->createSurface("grey", grey), nullptr);
    EXPECT_EQ(display->createSurface("empty", TImage()), nullptr);
}

// On a 16-bit display, opaque pictures get R5G6B5 textures and pictures with alpha get A4R4G4B4,
// so the drawn colours are only close to the picture's.
TEST_F(D3DDisplayTest, SixteenBitDisplaysUseSixteenBitTextures) {
    auto display = Make(16);
    std::unique_ptr<TSurface> opaque(display->createSurface(nullptr, Picture(24)));
    std::unique_ptr<TSurface> alpha(display->createSurface(nullptr, Picture(32)));
    EXPECT_EQ(dynamic_cast<TD3DSurface&>(*opaque).getTexture()->getFormat(), TD3DFormat::R5G6B5);
    EXPECT_EQ(dynamic_cast<TD3DSurface&>(*alpha).getTexture()->getFormat(), TD3DFormat::A4R4G4B4);
    ASSERT_TRUE(display->beginFrame());
    display->clear(BLACK);
    opaque->draw(0, 0, false, false, 1.0f);
    // Drawn lower, at y = 100, so the two copies do not overlap.
    alpha->draw(0, 100, false, false, 1.0f);
    display->endFrame();
    const std::vector<uint32_t> frame = Frame(*display);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            // 5-6-5 and 4-4-4-4 keep the top bits of each channel.
            EXPECT_LE(ColourDistance(At(frame, x, y), PictureAt(x, y)), 8) << x << "," << y;
            EXPECT_LE(ColourDistance(At(frame, x, 100 + y), PictureAt(x, y)), 17) << x << "," << y;
        }
    }
}

// Draws copies 50 pixels apart: plain, mirrored left to right, flipped top to bottom, a region,
// the same region mirrored, and one at half alpha.
TEST_F(D3DDisplayTest, DrawsSurfacesPlainFlippedClippedAndBlended) {
    auto display = Make();
    std::unique_ptr<TSurface> surface(display->createSurface("picture", Picture(24)));
    ASSERT_TRUE(display->beginFrame());
    display->clear(BLACK);
    surface->draw(10, 10, false, false, 1.0f);
    surface->draw(60, 10, true, false, 1.0f);
    surface->draw(110, 10, false, true, 1.0f);
    // The first rectangle is the whole picture and the second is the part kept. The checks below
    // treat it as left 8, top 4, right 24 and bottom 12, with right and bottom excluded.
    surface->drawRegion(160, 10, {0, 0, 32, 16}, {8, 4, 24, 12}, false, false, 1.0f);
    surface->drawRegion(210, 10, {0, 0, 32, 16}, {8, 4, 24, 12}, true, false, 1.0f);
    surface->draw(260, 10, false, false, 0.5f);
    display->endFrame();
    const std::vector<uint32_t> frame = Frame(*display);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            const uint32_t expected = PictureAt(x, y);
            ASSERT_EQ(At(frame, 10 + x, 10 + y), expected) << x << "," << y;
            // Mirrored, source column x lands at 31 - x; flipped, source row y lands at 15 - y.
            ASSERT_EQ(At(frame, 60 + 31 - x, 10 + y), expected) << x << "," << y;
            ASSERT_EQ(At(frame, 110 + x, 10 + 15 - y), expected) << x << "," << y;
            const bool inClip = x >= 8 && x < 24 && y >= 4 && y < 12;
            // Outside the clip, the black clear shows through.
            EXPECT_EQ(At(frame, 160 + x, 10 + y), inClip ? expected : 0u) << x << "," << y;
            // Mirrored, the clipped part lands where the mirror puts it.
            EXPECT_EQ(At(frame, 210 + 31 - x, 10 + y), inClip ? expected : 0u) << x << "," << y;
            // Half of the picture over black.
            EXPECT_LE(ColourDistance(At(frame, 260 + x, 10 + y), ((expected >> 1) & 0x7F7F7Fu)), 2)
                << x << "," << y;
        }
    }
}

// Red rectangles of four alphas go over a blue clear at x = 0, 20, 40 and 60, each 10 pixels wide.
TEST_F(D3DDisplayTest, FillRectBlendsByAlphaAndOpaqueSpritesAreNotTinted) {
    auto display = Make();
    std::unique_ptr<TSurface> surface(display->createSurface(nullptr, Picture(24)));
    ASSERT_TRUE(display->beginFrame());
    display->clear({0.0f, 0.0f, 1.0f, 1.0f});
    struct Case {
        float alpha;
        uint32_t expected; // over the blue clear
        int32_t tolerance;
    };
    // At 0.5, red gets 255 * 0.5 = 127.5, read back as 0x7F, and blue keeps the other half, 0x80.
    // At 0.999, red is just under 255.
    const Case cases[] = {
        {0.0f, 0x0000FFu, 0}, // drawn blended: nothing changes
        {1.0f, 0xFF0000u, 0},
        {0.999f, 0xFE0000u, 2},
        {0.5f, 0x7F0080u, 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int32_t x = static_cast<int32_t>(i) * 20;
        display->fillRect(x, 0, x + 10, 10, {1.0f, 0.0f, 0.0f, cases[i].alpha});
    }
    // A red rectangle leaves a red factor behind; the sprite must not take it up.
    surface->draw(100, 100, false, false, 1.0f);
    display->drawLine(200, 200, 210, 200, {0.0f, 1.0f, 0.0f, 1.0f});
    display->endFrame();
    const std::vector<uint32_t> frame = Frame(*display);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int32_t x = static_cast<int32_t>(i) * 20;
        EXPECT_LE(ColourDistance(At(frame, x + 5, 5), cases[i].expected), cases[i].tolerance)
            << "alpha " << cases[i].alpha;
        EXPECT_EQ(At(frame, x + 10, 5), 0x0000FFu) << "x2 is exclusive";
    }
    // The sprite's first and last pixels keep their own colours, with no red mixed in.
    EXPECT_EQ(At(frame, 100, 100), PictureAt(0, 0));
    EXPECT_EQ(At(frame, 131, 115), PictureAt(31, 15));
    // The line from x 200 to 210 at y 200 is one pixel thick, so the row below keeps the clear
    // colour.
    EXPECT_EQ(At(frame, 205, 200), 0x00FF00u);
    EXPECT_EQ(At(frame, 205, 201), 0x0000FFu);
}

// The counters record how often each state reaches the device. A run of identical draws must send
// each change once and count every draw as a primitive.
TEST_F(D3DDisplayTest, ARunOfIdenticalSpritesSendsTheTextureAndStatesOnce) {
    auto display = Make();
    std::unique_ptr<TSurface> opaque(display->createSurface(nullptr, Picture(24)));
    std::unique_ptr<TSurface> soft(display->createSurface(nullptr, Picture(32)));
    ASSERT_TRUE(display->beginFrame());
    // The untextured fill leaves the device without a texture, so the first sprite must send both
    // the texture and the stage.
    display->fillRect(0, 0, 10, 10, {1.0f, 1.0f, 1.0f, 1.0f});
    const TD3DDeviceCounters before = display->getDevice()->getCounters();
    for (int32_t i = 0; i < 20; ++i) {
        opaque->draw(i * 5, 50, false, false, 1.0f);
    }
    TD3DDeviceCounters after = display->getDevice()->getCounters();
    EXPECT_EQ(after.primitives - before.primitives, 20);
    EXPECT_EQ(after.textureSends - before.textureSends, 1);
    EXPECT_EQ(after.stageSends - before.stageSends, 1); // untextured to texture alone
    EXPECT_EQ(after.alphaBlendSends - before.alphaBlendSends, 0);
    EXPECT_EQ(after.textureFactorSends - before.textureFactorSends, 0);

    // Another picture with alpha: its texture and the blend switch, once for the whole run.
    const TD3DDeviceCounters middle = after;
    for (int32_t i = 0; i < 20; ++i) {
        soft->draw(i * 5, 80, false, false, 1.0f);
    }
    after = display->getDevice()->getCounters();
    EXPECT_EQ(after.textureSends - middle.textureSends, 1);
    EXPECT_EQ(after.alphaBlendSends - middle.alphaBlendSends, 1);
    EXPECT_EQ(after.stageSends - middle.stageSends, 0);
    EXPECT_EQ(after.textureFactorSends - middle.textureFactorSends, 0);

    // A translucent run: the factor and the modulating stage, once.
    const TD3DDeviceCounters last = after;
    for (int32_t i = 0; i < 20; ++i) {
        soft->draw(i * 5, 110, false, false, 0.5f);
    }
    after = display->getDevice()->getCounters();
    EXPECT_EQ(after.textureFactorSends - last.textureFactorSends, 1);
    EXPECT_EQ(after.stageSends - last.stageSends, 1);
    EXPECT_EQ(after.textureSends - last.textureSends, 0);
    EXPECT_EQ(after.alphaBlendSends - last.alphaBlendSends, 0);
    display->endFrame();
}

// A surface entered in the display's cache and one held only by the test must both draw correctly
// after every device rebuild. The rebuilds come from two full-screen switches and one failed
// present.
TEST_F(D3DDisplayTest, FullScreenRoundTripAndFailedPresentsKeepTexturesDrawable) {
    auto display = Make();
    TSurface* surface = display->createSurface("kept", Picture(32));
    ASSERT_NE(surface, nullptr);
    display->linkSurface(surface); // as the resource manager enters it
    surface->addRef();
    // One the game keeps for itself, outside the cache, must survive the rebuilds too.
    std::unique_ptr<TSurface> loose(display->createSurface(nullptr, Picture(24)));
    // Returns true when the first and last pixels of both sprites come out right.
    auto drawn = [&] {
        EXPECT_TRUE(display->beginFrame());
        display->clear(BLACK);
        surface->draw(40, 30, false, false, 1.0f);
        loose->draw(200, 200, false, false, 1.0f);
        display->endFrame();
        const std::vector<uint32_t> frame = Frame(*display);
        return At(frame, 40, 30) == PictureAt(0, 0) && At(frame, 71, 45) == PictureAt(31, 15) &&
               At(frame, 231, 215) == PictureAt(31, 15);
    };
    ASSERT_TRUE(drawn());
    const TD3DTexture* first = dynamic_cast<TD3DSurface&>(*surface).getTexture();
    EXPECT_NE(first, nullptr);

    // Each real change of mode builds a new device.
    display->setFullScreen(true);
    EXPECT_TRUE(display->isFullScreen());
    EXPECT_EQ(system->devicesMade, 2);
    EXPECT_TRUE(drawn());
    display->setFullScreen(false);
    EXPECT_FALSE(display->isFullScreen());
    EXPECT_EQ(system->devicesMade, 3);
    EXPECT_TRUE(drawn());
    display->setFullScreen(false); // no change: no rebuild
    EXPECT_EQ(system->devicesMade, 3);

    // One failed present makes the display build a new device, and the next present succeeds with
    // no rebuild.
    system->presentFailures = 1;
    display->present();
    EXPECT_EQ(system->devicesMade, 4);
    EXPECT_TRUE(drawn());
    display->present();
    EXPECT_EQ(system->devicesMade, 4);
    // Drops the reference taken after linkSurface.
    surface->release();
}

// The window is made 1280 x 1000, so the picture scales by 2 (limited by the width) to 1280 x 960.
// That leaves 40 rows, split as 20 above and 20 below. The red quarter then covers x 0 to 639 and
// y 20 to 499.
TEST_F(D3DDisplayTest, PresentScalesThePictureIntoTheWindow) {
    auto display = Make();
    ASSERT_TRUE(display->beginFrame());
    display->clear({1.0f, 1.0f, 1.0f, 1.0f});
    display->fillRect(0, 0, 320, 240, {1.0f, 0.0f, 0.0f, 1.0f});
    display->endFrame();
    SDL_Window* window = static_cast<SDL_Window*>(display->getWindowHandle());
    SDL_SetWindowSize(window, 1280, 1000); // twice the picture, with bars above and below
    display->present();
    SDL_Renderer* renderer = display->getDevice()->getRenderer();
    // Right after present the window's picture is still the renderer's target.
    ASSERT_EQ(SDL_SetRenderTarget(renderer, nullptr), 0);
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    ASSERT_EQ(outputWidth, 1280);
    ASSERT_EQ(outputHeight, 1000);
    auto windowPixel = [&](int x, int y) {
        uint32_t pixel = 0;
        SDL_Rect rect{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
        return pixel & 0xFFFFFFu;
    };
    EXPECT_EQ(windowPixel(640, 10), 0u);         // the bar above
    EXPECT_EQ(windowPixel(10, 25), 0xFF0000u);   // the picture starts at y = 20
    EXPECT_EQ(windowPixel(639, 499), 0xFF0000u); // 320 x 240 doubled
    EXPECT_EQ(windowPixel(641, 501), 0xFFFFFFu);
    EXPECT_EQ(windowPixel(640, 995), 0u); // the bar below
    EXPECT_TRUE(display->beginFrame());   // and drawing goes on into the picture
}

// Both screenshot calls report failure. With the working directory moved to a fresh folder,
// neither the named file nor Foto000.png appears there.
TEST_F(D3DDisplayTest, ScreenshotsAreNotSupported) {
    TempDir dir;
    WorkingDirectory here(dir.Path());
    auto display = Make();
    EXPECT_FALSE(display->saveScreenshot("shot.png"));
    EXPECT_FALSE(display->saveScreenshotFile());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/shot.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/Foto000.png"));
}

// Pixels where (x + y) % 7 is 0 are fully transparent. The same scene is drawn first from one
// texture and then split by a 64-pixel limit, and the two frames must match exactly.
TEST_F(D3DDisplayTest, AnImageWiderThanTheLargestTextureIsTiledAndDrawsTheSame) {
    const TImage image = MakeImage(65, 40, 32, [](int32_t x, int32_t y) {
        return Rgba(static_cast<uint32_t>(x * 3), static_cast<uint32_t>(y * 5), 90,
                    (x + y) % 7 == 0 ? 0 : 255);
    });
    auto drawScene = [&](TD3DDisplay& display, TSurface& surface) {
        EXPECT_TRUE(display.beginFrame());
        display.clear({0.1f, 0.2f, 0.3f, 1.0f});
        surface.draw(5, 5, false, false, 1.0f);
        surface.draw(100, 5, true, false, 1.0f);
        surface.draw(200, 5, false, false, 0.5f);
        // The region takes the picture's last 15 columns, mirrored.
        surface.drawRegion(300, 5, {0, 0, 65, 40}, {50, 10, 65, 30}, true, false, 1.0f);
        display.endFrame();
        return Frame(display);
    };
    std::vector<uint32_t> single;
    {
        auto display = Make();
        std::unique_ptr<TSurface> surface(display->createSurface("whole", image));
        ASSERT_NE(dynamic_cast<TD3DSurface*>(surface.get()), nullptr);
        single = drawScene(*display, *surface);
    }
    // Set only now, so only the second display gets the 64-pixel limit.
    editCaps = [](TD3DCaps& caps) {
        caps.maxTextureWidth = 64;
        caps.maxTextureHeight = 64;
    };
    auto display = Make();
    TSurface* surface = display->createSurface("tiled", image);
    auto* tiled = dynamic_cast<TTiledSurface*>(surface);
    ASSERT_NE(tiled, nullptr);
    // 65 columns do not fit in 64, so the picture is split into two pieces.
    EXPECT_EQ(tiled->getTileCount(), 2);
    surface->addRef();
    const std::vector<uint32_t> pieces = drawScene(*display, *surface);
    surface->release();
    const TFrameDifference difference = CompareFrames(single, pieces, 0);
    EXPECT_EQ(difference.largestDistance, 0);
}

// A cached surface and a loose one both outlive their display. Each loses its display and its
// texture, cannot rebuild the texture, and draws nothing.
TEST_F(D3DDisplayTest, SurfacesOutliveTheirDisplaySafely) {
    auto display = Make();
    TSurface* held = display->createSurface("held", Picture(32));
    display->linkSurface(held);
    held->addRef();
    std::unique_ptr<TSurface> loose(display->createSurface(nullptr, Picture(24)));
    auto& heldD3D = dynamic_cast<TD3DSurface&>(*held);
    auto& looseD3D = dynamic_cast<TD3DSurface&>(*loose);
    ASSERT_NE(heldD3D.getTexture(), nullptr);
    ASSERT_NE(looseD3D.getTexture(), nullptr);
    EXPECT_EQ(held->getDisplay(), display.get());
    display.reset();
    // Both are cut off from the device and the cache: their textures are gone, and asking for
    // them again finds no device to make them on.
    EXPECT_EQ(held->getDisplay(), nullptr);
    // Only the reference taken here is left once the display is gone.
    EXPECT_EQ(held->getRefCount(), 1);
    EXPECT_EQ(heldD3D.getTexture(), nullptr);
    EXPECT_EQ(looseD3D.getTexture(), nullptr);
    held->restoreDevice();
    loose->restoreDevice();
    EXPECT_EQ(heldD3D.getTexture(), nullptr);
    EXPECT_EQ(looseD3D.getTexture(), nullptr);
    // Drawing does nothing (the sanitizer build would see a freed device touched) and the last
    // holder frees the surface without a display.
    loose->draw(0, 0, false, false, 1.0f);
    held->draw(0, 0, false, false, 1.0f);
    held->release();
}

// In each case, the probe's 32- and 16-bit render answers follow the chosen device. The mode
// answers look only for 640 x 480 at 32 or 16 bits among the listed modes, and 128-pixel textures
// leave both render answers false.
TEST(D3DProbe, ReportsModesOfTheAskedSizeAndTheChosenDevicesDepths) {
    struct Case {
        const char* what;
        std::vector<TD3DVideoMode> modes;
        bool hideDevices;
        int32_t maxTexture;
        TDirect3DSupport expected;
    };
    // Both depths at 640 x 480, plus an 800 x 600 mode that must not count.
    const std::vector<TD3DVideoMode> both = {{800, 600, 32}, {640, 480, 32}, {640, 480, 16}};
    const Case cases[] = {
        {"a device and both modes", both, false, 4096, {true, true, true, true}},
        {"no qualifying device still reports the modes",
         both,
         true,
         4096,
         {false, false, true, true}},
        {"a device with small textures renders nothing",
         both,
         false,
         128,
         {false, false, true, true}},
        {"only other sizes",
         {{800, 600, 32}, {640, 400, 16}},
         false,
         4096,
         {true, true, false, false}},
        {"24-bit modes count as neither",
         {{640, 480, 24}},
         true,
         4096,
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        TTestSystem system;
        system.modes = c.modes;
        system.hideDevices = c.hideDevices;
        const int32_t maxTexture = c.maxTexture;
        system.editCaps = [maxTexture](TD3DCaps& caps) {
            caps.maxTextureWidth = maxTexture;
            caps.maxTextureHeight = maxTexture;
        };
        TDirect3DSupport support;
        support.renders32 = support.mode16 = true; // the probe starts from all false
        getDirect3DSupport(support, 640, 480, system);
        // SDL's software renderer takes 32- and 16-bit textures.
        EXPECT_EQ(support.renders32, c.expected.renders32) << c.what;
        EXPECT_EQ(support.renders16, c.expected.renders16) << c.what;
        EXPECT_EQ(support.mode32, c.expected.mode32) << c.what;
        EXPECT_EQ(support.mode16, c.expected.mode16) << c.what;
    }

    // A system that cannot start makes the probe throw code 4 with "D3DX" as its text.
    TTestSystem broken;
    broken.failInitialize = true;
    TDirect3DSupport support;
    try {
        getDirect3DSupport(support, 640, 480, broken);
        ADD_FAILURE() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), 4);
        EXPECT_STREQ(error.GetText(), "D3DX");
    }
}

TEST(D3DProbe, AnswersTheConfigurationsDetection) {
    TSystemClock clock;
    TPlatformProbes probes(clock);
    // Puts the Direct3D probe behind ProbeDirect3D, which then runs against the headless video
    // driver.
    InstallDirect3DProbe(probes);
    const TConfigPlatform::Direct3DSupport support = probes.ProbeDirect3D();
    // Headless, the software renderer qualifies; the desktop holds 640 x 480 at either depth.
    EXPECT_TRUE(support.d3d32);
    EXPECT_TRUE(support.d3d16);
    EXPECT_TRUE(support.mode32);
    EXPECT_TRUE(support.mode16);
}

// With RENDER_D3D, createDisplay gives a windowed TD3DDisplay at the requested depth, with its
// device already made.
TEST(D3DFactory, RenderModeD3DBuildsThisDisplay) {
    TFileSystem files;
    std::unique_ptr<TDisplay> display =
        createDisplay(files, "Vorn's Vidazuvad", 640, 480, 16, false, RENDER_D3D);
    auto* d3d = dynamic_cast<TD3DDisplay*>(display.get());
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->getBpp(), 16);
    EXPECT_FALSE(d3d->isFullScreen());
    EXPECT_NE(d3d->getDevice(), nullptr);
}
