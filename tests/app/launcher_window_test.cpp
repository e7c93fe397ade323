/*
 * Tests the SDL launcher window on its own: filling, framing and clipping rectangles; text drawn
 * from the built-in font; copying and alpha blending images; and turning SDL events into launcher
 * events. Pixels are read back through capture as 24-bit RGB. A last test runs the whole dialog in
 * a real window through SDL's event queue.
 */
#include "app/launcher.h"
#include "engine/input/key_code.h"
#include "engine/platform/builtin_font.h"
#include "engine/platform/launcher_window.h"
#include "engine/res/image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Fixed hardware answers and a silent ShowMessage keep the dialog test from depending on the
// machine it runs on.
class TNoMachine : public TConfigPlatform {
public:
    int32_t GetDesktopBpp() override { return 32; }
    int32_t GetVideoMemoryMB() override { return -1; }
    int32_t GetCpuMHz() override { return 1000; }
    Direct3DSupport ProbeDirect3D() override { return {}; }
    void ShowMessage(const char*, const char*) override {}
};

class LauncherWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // SetUp empties the queue right after the window opens, so each test reads only the events
        // it pushes itself.
        window = std::make_unique<TSdlLauncherWindow>(LAUNCHER_TITLE, 120, 80);
        id = SDL_GetWindowID(window->getHandle());
        TLauncherEvent ignored;
        while (window->nextEvent(ignored)) {
        }
    }

    // Captures the whole window on every call and packs the three bytes at (x, y) as 0xRRGGBB,
    // with the first byte as red.
    uint32_t Pixel(int32_t x, int32_t y) {
        TImage image;
        window->capture(image);
        EXPECT_EQ(image.GetBpp(), 24);
        const uint8_t* p = image.GetData() + y * image.GetPitch() + x * 3;
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }

    // SDL_PushEvent copies the event into SDL's queue, so passing a local by value is enough.
    void Push(SDL_Event event) { SDL_PushEvent(&event); }

    std::unique_ptr<TSdlLauncherWindow> window;
    uint32_t id = 0;
};

TEST_F(LauncherWindowTest, FillsAndFramesRectangles) {
    window->fillRect({0, 0, 120, 80}, 0x102030);
    window->fillRect({10, 10, 20, 10}, 0xff8000);
    window->frameRect({50, 40, 10, 8}, 0x00ff00);
    window->fillRect({-5, 70, 10, 20}, 0x0000ff); // partly outside: cut, not refused
    struct Case {
        int32_t x;
        int32_t y;
        uint32_t color;
    };
    // The filled rectangle covers x 10 to 29 and y 10 to 19, so 30 and 9 show the ground. The
    // frame colours only its border, which leaves the centre (55, 44) untouched. The clipped
    // rectangle covers only x 0 to 4.
    const Case cases[] = {
        {10, 10, 0xff8000}, {29, 19, 0xff8000}, {30, 19, 0x102030},
        {9, 10, 0x102030},  {50, 40, 0x00ff00}, {59, 47, 0x00ff00},
        {55, 44, 0x102030}, {0, 79, 0x0000ff},  {5, 79, 0x102030},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pixel(c.x, c.y), c.color) << c.x << "," << c.y;
    }
}

TEST_F(LauncherWindowTest, TextFollowsTheGlyphBits) {
    window->fillRect({0, 0, 120, 80}, 0x000000);
    window->drawText(7, 5, "Ag", 0xffffff);
    TImage image;
    window->capture(image);
    for (int32_t i = 0; i < 2; ++i) {
        const uint8_t* rows = BuiltinGlyph(static_cast<unsigned char>("Ag"[i]));
        for (int32_t row = 0; row < BUILTIN_GLYPH_ROWS; ++row) {
            for (int32_t column = 0; column < BUILTIN_CELL_WIDTH; ++column) {
                // Bit 0x10 is the leftmost glyph column; columns at or past BUILTIN_GLYPH_WIDTH
                // are spacing inside the cell and must stay black.
                const bool set = column < BUILTIN_GLYPH_WIDTH && (rows[row] & (0x10 >> column));
                const int32_t x = 7 + i * BUILTIN_CELL_WIDTH + column;
                const uint8_t red = image.GetData()[(5 + row) * image.GetPitch() + x * 3];
                EXPECT_EQ(red, set ? 255 : 0) << i << " " << row << " " << column;
            }
        }
    }
    // Each character takes one cell, minus one pixel of trailing space, so "Ag" measures 2 *
    // BUILTIN_CELL_WIDTH - 1.
    EXPECT_EQ(BuiltinTextWidth("Ag"), 2 * BUILTIN_CELL_WIDTH - 1);
    EXPECT_EQ(BuiltinTextWidth(""), 0);
    // Bytes outside printable ASCII draw as '?' instead of reading outside the table.
    EXPECT_EQ(BuiltinGlyph(0xE9), BuiltinGlyph('?'));
    EXPECT_EQ(BuiltinGlyph(7), BuiltinGlyph('?'));
}

TEST_F(LauncherWindowTest, PicturesAreCopiedAndBlendedByAlpha) {
    window->fillRect({0, 0, 120, 80}, 0x0000ff);
    TImage opaque;
    ASSERT_TRUE(opaque.Create(2, 1, 24));
    // A 24-bit image of one red pixel and one green pixel, which must be copied unchanged.
    const uint8_t rgb[] = {255, 0, 0, 0, 255, 0};
    std::copy(std::begin(rgb), std::end(rgb), opaque.GetData());
    window->drawImage(4, 6, opaque);

    TImage alpha;
    ASSERT_TRUE(alpha.Create(2, 1, 32));
    // A 32-bit image of white at full alpha followed by white at alpha 0.
    const uint8_t rgba[] = {255, 255, 255, 255, 255, 255, 255, 0};
    std::copy(std::begin(rgba), std::end(rgba), alpha.GetData());
    window->drawImage(20, 6, alpha);

    EXPECT_EQ(Pixel(4, 6), 0xff0000u);
    EXPECT_EQ(Pixel(5, 6), 0x00ff00u);
    EXPECT_EQ(Pixel(20, 6), 0xffffffu);
    EXPECT_EQ(Pixel(21, 6), 0x0000ffu); // fully transparent leaves the ground
    window->drawImage(0, 0, TImage());  // empty: nothing, no crash
    // Presenting after all the drawing must also work on the small test window.
    window->present();
}

TEST_F(LauncherWindowTest, EventsBecomeLauncherEvents) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = 33;
    motion.motion.y = 44;
    SDL_Event left{};
    left.type = SDL_MOUSEBUTTONDOWN;
    left.button.windowID = id;
    left.button.button = SDL_BUTTON_LEFT;
    left.button.x = 5;
    left.button.y = 6;
    SDL_Event right = left;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_Event tab{};
    tab.type = SDL_KEYDOWN;
    tab.key.windowID = id;
    tab.key.keysym.scancode = SDL_SCANCODE_TAB;
    tab.key.keysym.mod = KMOD_LSHIFT;
    SDL_Event enter = tab;
    enter.key.keysym.scancode = SDL_SCANCODE_KP_ENTER;
    enter.key.keysym.mod = KMOD_NONE;
    SDL_Event unknown = tab;
    unknown.key.keysym.scancode = SDL_SCANCODE_F7;
    SDL_Event other = motion;
    other.motion.windowID = id + 100;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = id;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    // The right click, the F7 key and the motion aimed at another window give no launcher event,
    // so only six of the nine pushed events come out.
    for (const SDL_Event& e : {motion, right, left, unknown, other, tab, enter, close, quit}) {
        Push(e);
    }
    struct Expected {
        TLauncherEvent::Kind kind;
        int32_t x;
        int32_t y;
        int32_t key;
        bool shift;
    };
    // Left Shift sets shift on Tab; keypad Enter becomes KEY_RETURN; a window close and SDL_QUIT
    // both become CLOSE.
    const Expected expected[] = {
        {TLauncherEvent::MOUSE_MOVE, 33, 44, 0, false},
        {TLauncherEvent::MOUSE_DOWN, 5, 6, 0, false},
        {TLauncherEvent::KEY_DOWN, 0, 0, KEY_TAB, true},
        {TLauncherEvent::KEY_DOWN, 0, 0, KEY_RETURN, false},
        {TLauncherEvent::CLOSE, 0, 0, 0, false},
        {TLauncherEvent::CLOSE, 0, 0, 0, false},
    };
    for (const Expected& want : expected) {
        TLauncherEvent event;
        ASSERT_TRUE(window->nextEvent(event));
        EXPECT_EQ(event.kind, want.kind);
        EXPECT_EQ(event.x, want.x);
        EXPECT_EQ(event.y, want.y);
        EXPECT_EQ(event.key, want.key);
        EXPECT_EQ(event.shift, want.shift);
    }
    TLauncherEvent none;
    // Once the six events are read, nextEvent reports an empty queue instead of blocking.
    EXPECT_FALSE(window->nextEvent(none));
}

// The whole dialog in the real window: Tab, then Space and Return through SDL's queue; the
// picture is written to a PNG (VORN_LAUNCHER_PNG names it) for a look by eye.
TEST(LauncherDialog, RunsInTheSdlWindow) {
    TSdlLauncherWindow window(LAUNCHER_TITLE, LAUNCHER_WIDTH, LAUNCHER_HEIGHT);
    const uint32_t id = SDL_GetWindowID(window.getHandle());
    TConfig config;
    config.render = 2;
    config.bpp = 32;
    config.fullScreen = false;
    TNoMachine machine;
    TLauncher launcher(config, machine, "");
    auto key = [&](SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    };
    TLauncherEvent event;
    // Drains the events from opening the window before any keys are pushed.
    while (window.nextEvent(event)) {
    }
    // Tab moves the focus from the renderer to Full Screen, and Space checks it.
    key(SDL_SCANCODE_TAB);
    key(SDL_SCANCODE_SPACE);
    while (window.nextEvent(event)) {
        launcher.HandleEvent(event, window);
    }
    EXPECT_TRUE(launcher.IsFullScreenChecked());
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.windowID = id;
    const TLauncherRect play = TLauncher::GetRect(TLauncherControl::PLAY);
    hover.motion.x = play.x + 5;
    hover.motion.y = play.y + 5;
    SDL_PushEvent(&hover);
    while (window.nextEvent(event)) {
        launcher.HandleEvent(event, window);
    }
    // Drawing after the hover makes Play! show its highlighted face in the capture.
    launcher.Draw(window);

    TImage picture;
    window.capture(picture);
    // The top picture's sky, the ground under the group box, Play!'s highlighted face.
    auto at = [&](int32_t x, int32_t y) {
        const uint8_t* p = picture.GetData() + y * picture.GetPitch() + x * 3;
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    };
    const uint32_t sky = at(140, 2);
    EXPECT_GT(sky & 0xff, (sky >> 16) & 0xff) << std::hex << sky; // blue above red
    EXPECT_EQ(at(4, 150), 0x26507au);
    EXPECT_EQ(at(play.x + play.w / 2, play.y + 5), 0xc8f58au);
    // The picture is written to a file only when the environment variable names a path.
    if (const char* png = std::getenv("VORN_LAUNCHER_PNG")) {
        EXPECT_TRUE(picture.Save(png));
    }

    // Return presses Play! even though the focus is on the Full Screen check box, and the checked
    // box reaches the config.
    key(SDL_SCANCODE_RETURN);
    while (window.nextEvent(event)) {
        launcher.HandleEvent(event, window);
    }
    EXPECT_EQ(launcher.GetOutcome(), TLauncher::PLAY);
    EXPECT_TRUE(config.fullScreen);
}

} // namespace
