#include "engine/core/error.h"
#include "engine/display/display_factory.h"
#include "engine/display/gl/opengl_surface.h"
#include "engine/res/stream.h"
#include "fixtures.h"
#include "gl_fixture.h"

#include <GL/gl.h>
#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
struct LeakCheckPause {
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
};
#else
struct LeakCheckPause {};
#endif

// A second display beside the first one also draws, and each display's textures stay its own:
// freeing a surface of one while the other's context is current leaves the other's alone.
TEST_F(GlDisplayTest, FactoryBuildsTheOpenGLDisplayForItsMode) {
    std::unique_ptr<TDisplay> made =
        createDisplay(files, "Vorn", 640, 480, 32, false, RENDER_OPENGL);
    auto* second = dynamic_cast<TOpenGLDisplay*>(made.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getBpp(), 32);
    TSurface* first = display->createSurface(nullptr, SolidImage(8, 8, 24, 0x0000FF));
    TSurface* other = second->createSurface(nullptr, SolidImage(8, 8, 24, 0xFFFF00));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(second->beginFrame());
    delete first; // made current: the second display's
    second->clear({1.0f, 0.0f, 0.0f, 1.0f});
    other->draw(20, 20, false, false, 1.0f);
    Begin({0.0f, 1.0f, 0.0f, 1.0f});
    TImage secondFrame;
    ASSERT_TRUE(second->readFrame(secondFrame, 24));
    EXPECT_EQ(RgbAt(secondFrame, 10, 10), 0xFF0000u);
    EXPECT_EQ(RgbAt(secondFrame, 24, 24), 0xFFFF00u);
    EXPECT_EQ(RgbAt(Frame(), 10, 10), 0x00FF00u);
    delete other;
}

// An opaque sprite is drawn white-modulated, whatever colour the last rectangle left behind.
TEST_F(GlDisplayTest, OpaqueSpriteAfterARedRectangleIsNotTinted) {
    const TImage picture = PatternImage(16, 16, 24);
    TSurface* surface = Make(picture);
    ASSERT_NE(surface, nullptr);
    Begin();
    display->fillRect(0, 0, 50, 50, {1.0f, 0.0f, 0.0f, 1.0f});
    display->drawLine(0, 60, 50, 60, {1.0f, 0.0f, 0.0f, 0.5f});
    surface->draw(100, 100, false, false, 1.0f);
    const TImage frame = Frame();
    EXPECT_EQ(RgbAt(frame, 10, 10), 0xFF0000u);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            wrong += RgbAt(frame, 100 + x, 100 + y) != RgbAt(picture, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Over a cleared alpha of 0, blending leaves a * a in the frame's alpha and writing leaves a, so
// the frame's alpha channel shows whether a rectangle blended. An opaque picture drawn through a
// transform whose tint has that alpha is written unblended: it gives the unblended value.
TEST_F(GlDisplayTest, FillRectBlendsOnlyBelowFullAlpha) {
    TSurface* white = Make(SolidImage(100, 50, 24, 0xFFFFFF));
    ASSERT_NE(white, nullptr);
    const auto draw = [&](float alpha, bool rectangle) {
        Begin({0.0f, 0.0f, 0.0f, 0.0f});
        if (rectangle) {
            display->fillRect(100, 100, 200, 150, {1.0f, 1.0f, 1.0f, alpha});
        } else {
            TTransform transform;
            transform.colour = {1.0f, 1.0f, 1.0f, alpha};
            transform.matrix[2][0] = 100.0f;
            transform.matrix[2][1] = 100.0f;
            white->drawTransformed(transform);
        }
        return Frame();
    };
    const TImage opaque = draw(1.0f, true);
    EXPECT_EQ(RgbAt(opaque, 150, 120), 0xFFFFFFu);
    EXPECT_EQ(AlphaAt(opaque, 150, 120), 255);
    for (float alpha : {0.999f, 0.5f}) {
        SCOPED_TRACE(alpha);
        const TImage blended = draw(alpha, true);
        EXPECT_LT(AlphaAt(blended, 150, 120), AlphaAt(draw(alpha, false), 150, 120));
        const int32_t grey = static_cast<int32_t>(RgbAt(blended, 150, 120) & 0xFF);
        EXPECT_LE(std::abs(grey - static_cast<int32_t>(alpha * 255.0f + 0.5f)), 1);
        // Only the rectangle's own pixels are touched.
        EXPECT_EQ(RgbAt(blended, 99, 120), 0u);
        EXPECT_EQ(RgbAt(blended, 200, 120), 0u);
        EXPECT_EQ(RgbAt(blended, 150, 150), 0u);
    }
    for (float alpha : {0.0f, -1.0f}) {
        const TImage untouched = draw(alpha, true);
        EXPECT_EQ(RgbAt(untouched, 150, 120), 0u) << alpha;
        EXPECT_EQ(AlphaAt(untouched, 150, 120), 0) << alpha;
    }
}

// Rectangles cover x1..x2-1; lines cover both their end points, as the software lines do.
TEST_F(GlDisplayTest, RectanglesAndLinesCoverTheirPixels) {
    Begin({0.0f, 0.0f, 0.0f, 1.0f});
    display->fillRect(10, 20, 13, 22, {0.0f, 1.0f, 0.0f, 1.0f});
    display->drawLine(100, 50, 110, 50, {1.0f, 1.0f, 1.0f, 1.0f});
    display->drawLine(200, 300, 200, 290, {1.0f, 1.0f, 1.0f, 1.0f});
    display->drawLine(400, 400, 400, 400, {1.0f, 0.0f, 1.0f, 1.0f});
    const TImage frame = Frame();
    struct Case {
        int32_t x, y;
        uint32_t rgb;
    };
    const Case cases[] = {
        {10, 20, 0x00FF00},   {12, 21, 0x00FF00},  {13, 20, 0},         {10, 22, 0},
        {9, 20, 0},           {100, 50, 0xFFFFFF}, {110, 50, 0xFFFFFF}, {111, 50, 0},
        {99, 50, 0},          {105, 49, 0},        {105, 51, 0},        {200, 290, 0xFFFFFF},
        {200, 300, 0xFFFFFF}, {200, 301, 0},       {200, 289, 0},       {199, 295, 0},
        {400, 400, 0xFF00FF}, {401, 400, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RgbAt(frame, c.x, c.y), c.rgb) << c.x << "," << c.y;
    }
}

// The first row of the file is the top of the picture, whether the frame is still being drawn
// or already on the screen.
TEST_F(GlDisplayTest, ScreenshotIsUprightPng) {
    TempDir dir;
    for (bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "after present" : "before present");
        Begin({0.0f, 0.0f, 1.0f, 1.0f});
        display->fillRect(0, 0, 640, 100, {1.0f, 0.0f, 0.0f, 1.0f});
        display->fillRect(600, 0, 640, 480, {0.0f, 1.0f, 0.0f, 1.0f});
        display->endFrame();
        if (presented) {
            display->present();
        }
        const std::string path = dir.Path() + (presented ? "/after.png" : "/before.png");
        ASSERT_TRUE(display->saveScreenshot(path.c_str()));
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        TFileStream stream(file, path.c_str());
        TImage shot;
        ASSERT_TRUE(shot.Load(stream));
        ASSERT_EQ(shot.GetWidth(), 640);
        ASSERT_EQ(shot.GetHeight(), 480);
        EXPECT_EQ(RgbAt(shot, 0, 0), 0xFF0000u);
        EXPECT_EQ(RgbAt(shot, 0, 99), 0xFF0000u);
        EXPECT_EQ(RgbAt(shot, 0, 100), 0x0000FFu);
        EXPECT_EQ(RgbAt(shot, 0, 479), 0x0000FFu);
        EXPECT_EQ(RgbAt(shot, 639, 479), 0x00FF00u);
        EXPECT_EQ(RgbAt(shot, 599, 479), 0x0000FFu);
    }
    EXPECT_FALSE(display->saveScreenshot((dir.Path() + "/no/such/folder/x.png").c_str()));
}

// Every surface survives the device being rebuilt, from the pixels it keeps: the files it was
// loaded from are gone before the switch. In full screen the picture is scaled into the screen
// with black bars and still draws in 640 x 480 coordinates.
TEST_F(GlDisplayTest, FullScreenRoundTripKeepsEverySurfaceWithoutReadingFiles) {
    TempDir dir;
    const TImage box = PatternImage(40, 30, 24);
    const TImage ball = PatternImage(20, 20, 32);
    ASSERT_TRUE(box.Save((dir.Path() + "/Caja.png").c_str()));
    ASSERT_TRUE(ball.Save((dir.Path() + "/Bola.png").c_str()));
    files.AddSearchPath((dir.Path() + "/").c_str());
    TSurface* loaded[2] = {display->loadSurface("Caja.png"), display->loadSurface("Bola.png")};
    ASSERT_NE(loaded[0], nullptr);
    ASSERT_NE(loaded[1], nullptr);
    for (TSurface* surface : loaded) {
        display->linkSurface(surface); // cached, as the resource manager keeps them
        surface->addRef();
        held.push_back(surface);
    }
    display->setMaxTextureSize(16, 16);
    TSurface* tiled = Make(PatternImage(50, 35, 24), "Grande.png");
    display->setMaxTextureSize(0, 0);
    ASSERT_NE(tiled, nullptr);
    std::filesystem::remove(dir.Path() + "/Caja.png");
    std::filesystem::remove(dir.Path() + "/Bola.png");

    const auto drawAll = [&] {
        Begin();
        loaded[0]->draw(10, 10, false, false, 1.0f);
        loaded[1]->draw(100, 10, true, false, 1.0f);
        tiled->draw(200, 10, false, false, 1.0f);
        display->fillRect(300, 10, 340, 50, {1.0f, 1.0f, 0.0f, 1.0f});
        display->drawLine(0, 470, 639, 470, {1.0f, 1.0f, 1.0f, 1.0f});
        return Frame();
    };
    const TImage windowed = drawAll();

    display->setFullScreen(true);
    ASSERT_TRUE(display->isFullScreen());
    ASSERT_TRUE(display->hasDevice());
    const TImage full = drawAll();
    // A bare X server (Xvfb without a window manager) leaves the window as it was, though SDL
    // reports the screen's size: the scaled picture can only be checked where the window grew.
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(display->getWindowHandle()), &drawableWidth,
                           &drawableHeight);
    int32_t realWidth = 0;
    int32_t realHeight = 0;
    if (RealDrawableSize(realWidth, realHeight) && realWidth == drawableWidth &&
        realHeight == drawableHeight) {
        const TViewport screen = display->getViewport();
        EXPECT_GE(screen.width, 640);
        EXPECT_EQ(screen.width * 480, screen.height * 640);
        EXPECT_EQ(CountDifferences(full, windowed), 0);
        if (screen.y > 0) {
            // The bar above the picture is black, the picture's own top row is not.
            uint8_t bar[4] = {1, 1, 1, 1};
            uint8_t top[4] = {0, 0, 0, 0};
            glReadPixels(screen.x + 5, drawableHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);
            glReadPixels(screen.x + 5, drawableHeight - screen.y - 1, 1, 1, GL_RGBA,
                         GL_UNSIGNED_BYTE, top);
            EXPECT_EQ(bar[0] | bar[1] | bar[2], 0);
            EXPECT_NE(top[0] | top[1] | top[2], 0);
        }
    } else if (RequireAll()) {
        ADD_FAILURE() << "no window manager made the window full screen (./test starts one)";
    } else {
        std::printf("note: no window manager made the window full screen; only the round trip "
                    "is checked\n");
    }

    display->setFullScreen(false);
    ASSERT_FALSE(display->isFullScreen());
    EXPECT_EQ(CountDifferences(drawAll(), windowed), 0);
    for (TSurface* surface : loaded) {
        const auto* texture = dynamic_cast<TOpenGLSurface*>(surface);
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(texture->getTextureName(), 0u);
    }
}

// Both depths, and a display that starts in full screen, draw in 640 x 480 coordinates.
TEST_F(GlDisplayTest, DisplaysOfEachDepthAndFormDraw) {
    struct Case {
        int32_t bpp;
        bool fullScreen;
    };
    for (const Case& c : {Case{16, false}, Case{32, true}}) {
        SCOPED_TRACE(std::to_string(c.bpp) + (c.fullScreen ? " bits, full screen" : " bits"));
        for (TSurface* surface : held) {
            surface->release();
        }
        held.clear();
        display.reset();
        display = MakeDisplay(c.bpp, c.fullScreen);
        EXPECT_EQ(display->getBpp(), c.bpp);
        EXPECT_EQ(display->isFullScreen(), c.fullScreen);
        TSurface* surface = Make(SolidImage(8, 8, 24, 0xFF0000));
        ASSERT_NE(surface, nullptr);
        Begin({0.0f, 0.0f, 0.0f, 1.0f});
        surface->draw(5, 5, false, false, 1.0f);
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(display->getWindowHandle()), &drawableWidth,
                               &drawableHeight);
        int32_t realWidth = 0;
        int32_t realHeight = 0;
        if (RealDrawableSize(realWidth, realHeight) && realWidth == drawableWidth &&
            realHeight == drawableHeight) {
            const TImage frame = Frame();
            EXPECT_EQ(RgbAt(frame, 8, 8), 0xFF0000u);
            EXPECT_EQ(RgbAt(frame, 4, 4), 0u);
            EXPECT_EQ(RgbAt(frame, 13, 13), 0u);
        } else if (RequireAll()) {
            ADD_FAILURE() << "no window manager made the window full screen (./test starts one)";
        } else {
            std::printf("note: no window manager made the window full screen; its picture is "
                        "not checked\n");
        }
    }
}

// present asks the driver for the wanted swap interval (once per change) and swaps; a frame
// drawn after each present is the new one, whatever the interval.
TEST_F(GlDisplayTest, PresentFollowsVerticalSyncAndShowsEachNewFrame) {
    // Drivers without swap control keep their own pace; the interval is checked where it exists.
    const bool swapControl = SDL_GL_SetSwapInterval(0) == 0;
    const uint32_t colours[] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
    int32_t i = 0;
    for (bool sync : {false, true, false}) {
        display->verticalSync = sync;
        Begin();
        const uint32_t rgb = colours[i++];
        display->clear(TColor{static_cast<float>(rgb >> 16) / 255.0f,
                              static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                              static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f});
        display->endFrame();
        TImage frame;
        ASSERT_TRUE(display->readDrawnFrame(frame));
        EXPECT_EQ(RgbAt(frame, 10, 10), rgb) << "frame " << i;
        display->present();
        if (swapControl) {
            EXPECT_EQ(SDL_GL_GetSwapInterval(), sync ? 1 : 0) << "frame " << i;
        }
    }
    EXPECT_TRUE(display->update());
}

// Without the window there is no device: update says stop, and nothing touches GL again.
TEST_F(GlDisplayTest, UpdateStopsOnceTheWindowIsGone) {
    {
        // SDL's record of the GL driver, made now, cannot be freed once video is shut down
        // under the display below.
        display.reset();
        [[maybe_unused]] const LeakCheckPause pause;
        display = MakeDisplay(32);
    }
    TSurface* surface = Make(PatternImage(8, 8, 24));
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(display->update());
    for (int32_t i = 0; i < 16 && SDL_WasInit(SDL_INIT_VIDEO) != 0; ++i) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO); // takes every window with it
    }
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(display->update());
    EXPECT_FALSE(display->hasDevice());
    EXPECT_FALSE(display->beginFrame());
    surface->draw(0, 0, false, false, 1.0f);
    display->present();
    TImage frame;
    EXPECT_FALSE(display->readFrame(frame, 24));
}

// Without a GL driver for the window system, set-up stops with the device-context error.
TEST(OpenGLDisplaySetUp, FailsWithCodeFourWithoutAGlDriver) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    TFileSystem files;
    try {
        TOpenGLDisplay display(files, "Vorn", 640, 480, 32, false);
        ADD_FAILURE() << "a display was made without GL";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_DEVICE);
        EXPECT_STREQ(error.GetText(), "No se puede crear el contexto de dispositivo para GL");
    }
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

} // namespace
