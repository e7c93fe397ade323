/*
 * Tests the display factory and the base display's shared behaviour, mostly through
 * TRecordingDisplay, which records draw calls and keeps a canvas of 0xAARRGGBB pixels. Each test
 * builds its own TFileSystem and display, so no state carries between tests. Loop state is driven
 * by update(): close and quit requests, key edges and the FPS count are all observed through the
 * next update or present. Tests that write or read files first move the working directory into a
 * fresh TempDir, so screenshots and loaded images stay there.
 */
#include "fixtures.h"
#include "recording_display.h"

#include "engine/core/error.h"
#include "engine/display/display_factory.h"
#include "engine/res/file_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

// Each render mode must either throw a TError with the expected code (and exact text, or else text
// longer than ten characters) or return no display; unknown modes such as 4, 9, 11 and -1 give
// nullptr without throwing.
TEST(DisplayFactory, ModesGiveTheirBackendAnErrorOrNothing) {
    struct Case {
        int32_t mode;
        bool throws;
        int32_t code;
        const char* text; // null: any text
    };
    const Case cases[] = {
        {RENDER_MEJOR_POSIBLE, true, ERR_NOT_IMPLEMENTED,
         "RENDER_MEJOR_POSIBLE todavia no esta implementado"},
        // Backends that are not part of this build yet refuse clearly.
        {RENDER_OPENGL, true, ERR_DEVICE, nullptr},
        {4, false, 0, nullptr},
        {9, false, 0, nullptr},
        {11, false, 0, nullptr},
        {-1, false, 0, nullptr},
    };
    TFileSystem files;
    for (const Case& c : cases) {
        try {
            std::unique_ptr<TDisplay> display =
                createDisplay(files, "Vorn's Vidazuvad", 640, 480, 32, false, c.mode);
            EXPECT_FALSE(c.throws) << "mode " << c.mode;
            EXPECT_EQ(display, nullptr) << "mode " << c.mode;
        } catch (const TError& error) {
            EXPECT_TRUE(c.throws) << "mode " << c.mode;
            EXPECT_EQ(error.GetCode(), c.code) << "mode " << c.mode;
            if (c.text != nullptr) {
                EXPECT_STREQ(error.GetText(), c.text);
            } else {
                EXPECT_GT(std::strlen(error.GetText()), 10u) << "mode " << c.mode;
            }
        }
    }
}

// A new display has no pending close or quit, so the first update keeps the loop running.
TEST(Display, StartsActiveWithCloseQuitting) {
    TFileSystem files;
    TRecordingDisplay display(files);
    EXPECT_TRUE(display.isActive());
    EXPECT_FALSE(display.isCloseRequested());
    EXPECT_EQ(display.getBpp(), 32);
    EXPECT_EQ(display.getWidth(), 640);
    EXPECT_TRUE(display.update());
}

TEST(Display, OnlyJoysticksZeroAndOneExist) {
    TFileSystem files;
    TRecordingDisplay display(files);
    struct Case {
        int32_t i;
        bool exists;
    };
    // Both sides of the valid range are checked: -1 and 2 are the first indices out of range.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}, {100, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(display.getJoystick(c.i) != nullptr, c.exists) << c.i;
    }
    EXPECT_NE(display.getJoystick(0), display.getJoystick(1));
}

// A window close marks the request; update returns false only when close quits, and the second
// update shows the result holds. After the request is cleared and closeQuits set, the
// closeQuits=true case stays ended because the quit was already latched, while the other case has
// no pending request and keeps running.
TEST(Display, CloseRequestEndsTheLoopOnlyWhenCloseQuits) {
    struct Case {
        bool closeQuits;
        bool running;
    };
    const Case cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        TFileSystem files;
        TRecordingDisplay display(files);
        display.setCloseQuits(c.closeQuits);
        display.setCloseRequestedByWindow();
        EXPECT_EQ(display.update(), c.running) << c.closeQuits;
        EXPECT_EQ(display.update(), c.running) << c.closeQuits;
        EXPECT_TRUE(display.isCloseRequested());
        display.setCloseRequested(false); // the application handled it
        display.setCloseQuits(true);
        // Once quit is set it stays set; otherwise the loop goes on.
        EXPECT_EQ(display.update(), c.running) << c.closeQuits;
    }
}

TEST(Display, RequestQuitEndsTheNextUpdate) {
    TFileSystem files;
    TRecordingDisplay display(files);
    display.requestQuit();
    EXPECT_FALSE(display.update());
}

// isPressed is true only in the update that sees the key go down, while isDown stays true until
// the key is released and another update runs.
TEST(Display, KeysArePressedOnlyInTheFirstUpdateAfterGoingDown) {
    TFileSystem files;
    TRecordingDisplay display(files);
    TKeyboard& keyboard = display.getKeyboard();
    display.setKey(KEY_SPACE, true);
    display.update();
    EXPECT_TRUE(keyboard.isPressed(KEY_SPACE));
    display.update();
    EXPECT_FALSE(keyboard.isPressed(KEY_SPACE));
    EXPECT_TRUE(keyboard.isDown(KEY_SPACE));
    display.setKey(KEY_SPACE, false);
    display.update();
    EXPECT_FALSE(keyboard.isDown(KEY_SPACE));
}

TEST(Display, FpsIsTheCountOfPresentsInJustOverASecond) {
    TFakeClock clock;
    TFileSystem files;
    TRecordingDisplay display(files, &clock);
    EXPECT_EQ(display.getFps(), 0.0f);
    for (int i = 0; i < 180; ++i) {
        // Steps of 17, 17 and 16 ms make 50 ms per three frames, so 60 frames per 1000 ms; by the
        // 62nd present more than a second has passed, and the count is 60 or 61 depending on where
        // the window edge falls.
        clock.now += i % 3 == 2 ? 16 : 17; // 60 frames a second
        display.present();
        if (i >= 61) {
            EXPECT_TRUE(display.getFps() == 60.0f || display.getFps() == 61.0f)
                << display.getFps() << " after " << i + 1;
        }
    }
}

TEST(Display, ScreenshotsTakeTheFirstFreeName) {
    struct Case {
        int32_t present; // Foto000.png .. present-1 exist
        bool written;
        const char* name;
    };
    // Names use three digits, Foto000 to Foto999; with all 1000 taken nothing is written and no
    // screenshot call is recorded.
    const Case cases[] = {
        {0, true, "Foto000.png"},
        {5, true, "Foto005.png"},
        {999, true, "Foto999.png"},
        {1000, false, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WorkingDirectory cwd(dir.Path());
        for (int32_t n = 0; n < c.present; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "Foto%03d.png", static_cast<int>(n));
            dir.Write(name, "taken");
        }
        TFileSystem files;
        TRecordingDisplay display(files);
        EXPECT_EQ(display.saveScreenshotFile(), c.written) << c.present;
        // Counting entries proves that exactly one file was added and that none was replaced.
        int32_t files_now = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            (void)entry;
            ++files_now;
        }
        EXPECT_EQ(files_now, c.present + (c.written ? 1 : 0));
        if (c.written) {
            ASSERT_EQ(display.count(TDrawCall::SCREENSHOT), 1);
            EXPECT_EQ(display.calls.back().surface, c.name);
            // Bytes 1 to 3 of a PNG signature are the letters PNG.
            EXPECT_EQ(dir.Read(c.name).substr(1, 3), "PNG");
            if (c.present > 0) {
                EXPECT_EQ(dir.Read("Foto000.png"), "taken"); // existing files untouched
            }
        } else {
            EXPECT_EQ(display.count(TDrawCall::SCREENSHOT), 0);
        }
    }
}

TEST(Display, ScreenshotIsFalseWhereTheBackendCannotTakeOne) {
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    TFileSystem files;
    // A plain TDisplay has no backend, so it can neither take a screenshot nor begin a frame, and
    // it keeps the bpp it was given.
    TDisplay display(files, 640, 480, 16, false);
    EXPECT_FALSE(display.saveScreenshotFile());
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/Foto000.png"));
    EXPECT_FALSE(display.beginFrame());
    EXPECT_EQ(display.getBpp(), 16);
}

TEST(Display, LoadSurfaceDecodesThroughTheFileSystem) {
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    TFileSystem files;
    // The working directory is the temp dir, so the empty search path lets the bare name Dos.tga
    // resolve there.
    files.AddSearchPath("");
    TRecordingDisplay display(files);
    // A 2 x 1 true-colour TGA: header, then blue, green, red per pixel, bottom row first.
    std::string tga(18, '\0');
    // Byte 2 = 2 marks an uncompressed true-colour image; bytes 12 and 14 are the low bytes of
    // width 2 and height 1; byte 16 is 24 bits per pixel.
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 24;
    // The first pixel's bytes 03 02 01 are blue, green, red, so it reads as red 1, green 2, blue
    // 3, which is 0xFF010203 on the canvas; with a single row, the bottom-first order changes
    // nothing.
    tga += std::string("\x03\x02\x01\x06\x05\x04", 6);
    dir.Write("Dos.tga", tga);
    TSurface* surface = display.loadSurface("Dos.tga");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->getWidth(), 2);
    EXPECT_STREQ(surface->getName(), "Dos.tga");
    surface->draw(0, 0, false, false, 1.0f);
    EXPECT_EQ(display.canvas[0], 0xFF010203u);
    EXPECT_EQ(display.canvas[1], 0xFF040506u);
    // The caller owns the surface returned by loadSurface; a file missing from the search path
    // gives null.
    delete surface;
    EXPECT_EQ(display.loadSurface("Falta.tga"), nullptr);
}
