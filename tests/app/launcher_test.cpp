/*
 * Tests the launcher dialog against a fake window and a fake platform. Each test queues mouse and
 * key events on a TFakeLauncherWindow and feeds them to a TLauncher through HandleEvent, or
 * through RunLauncher for the full loop. It then checks the control getters, the outcome, what was
 * drawn and the TConfig the launcher was built on. That config is held by the launcher and changes
 * only when Play or Auto-Detect is pressed. The layout tests need no launcher object, since
 * GetRect and GetListEntryRect are static.
 */
#include "app/launcher.h"
#include "engine/input/key_code.h"
#include "fake_launcher_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = TLauncherControl;

// Hardware answers are public fields that a test sets before it builds the launcher, so detection
// runs against known values; ShowMessage records each text so a test can count the complaints.
class TFakePlatform : public TConfigPlatform {
public:
    int32_t GetDesktopBpp() override { return desktopBpp; }
    int32_t GetVideoMemoryMB() override { return videoMemoryMB; }
    int32_t GetCpuMHz() override { return cpuMHz; }
    Direct3DSupport ProbeDirect3D() override { return d3d; }
    void ShowMessage(const char* text, const char*) override { messages.emplace_back(text); }

    int32_t desktopBpp = 32;
    int32_t videoMemoryMB = 64;
    int32_t cpuMHz = 3000;
    // Left default-constructed unless a test sets a flag, as the Auto-Detect test sets mode16.
    Direct3DSupport d3d;
    // One entry per ShowMessage call, in order; the caption argument is dropped.
    std::vector<std::string> messages;
};

// Sets only the four fields the dialog shows and stores; any other TConfig field keeps its
// default.
TConfig MakeConfig(int32_t render, int32_t bpp, bool fullScreen, bool verticalSync) {
    TConfig config;
    config.render = render;
    config.bpp = bpp;
    config.fullScreen = fullScreen;
    config.verticalSync = verticalSync;
    return config;
}

// Uses EXPECT rather than ASSERT so that every mismatching field is reported, not only the first.
void ExpectConfig(const TConfig& config, int32_t render, int32_t bpp, bool fullScreen,
                  bool verticalSync) {
    EXPECT_EQ(config.render, render);
    EXPECT_EQ(config.bpp, bpp);
    EXPECT_EQ(config.fullScreen, fullScreen);
    EXPECT_EQ(config.verticalSync, verticalSync);
}

class LauncherTest : public testing::Test {
protected:
    // Handles each queued event and draws after it, so text and frame checks see the state left by
    // the last event. Unlike the real loop it never waits: it stops as soon as the fake queue is
    // empty and returns whatever outcome was reached.
    TLauncher::Outcome Run(TLauncher& launcher) {
        TLauncherEvent event;
        while (window.nextEvent(event)) {
            launcher.HandleEvent(event, window);
            launcher.Draw(window);
        }
        return launcher.GetOutcome();
    }

    // OpenGL (render 2, list entry 1), 32 bits, windowed, no vertical sync; several tests rely on
    // this starting state.
    TConfig config = MakeConfig(2, 32, false, false);
    TFakePlatform platform;
    TFakeLauncherWindow window;
};

// Render modes 3, 2, 1, 0 map to list entries 0, 1, 2, 3, so the mapping is reversed and is its
// own inverse over 0 to 3.
TEST(RendererList, MapsEntriesAndRenderModesBothWays) {
    struct Case {
        int32_t render;
        int32_t entry;
        const char* text;
    };
    const Case cases[] = {
        {3, 0, "Direct 3D"}, {2, 1, "OpenGL"}, {1, 2, "Software"}, {0, 3, "Direct Draw"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ListEntryOfRenderMode(c.render), c.entry) << c.render;
        EXPECT_EQ(RenderModeOfListEntry(c.entry), c.render) << c.entry;
        EXPECT_STREQ(RENDERER_ENTRIES[c.entry], c.text);
    }
    // Values outside 0 to 3 give -1 in both directions.
    for (int32_t outside : {-1, 4, 1000}) {
        EXPECT_EQ(ListEntryOfRenderMode(outside), -1);
        EXPECT_EQ(RenderModeOfListEntry(outside), -1);
    }
}

// The constructor copies the config into the controls; the selected entry comes from
// ListEntryOfRenderMode, and only bpp 16 picks the 16 Bits button.
TEST_F(LauncherTest, OpeningShowsTheConfiguration) {
    struct Case {
        TConfig config;
        int32_t entry;
        bool bits16;
    };
    const Case cases[] = {
        {MakeConfig(3, 32, true, false), 0, false},
        {MakeConfig(2, 16, false, true), 1, true},
        {MakeConfig(1, 16, true, true), 2, true},
        {MakeConfig(0, 24, false, false), 3, false}, // anything but 16 shows "32 Bits"
    };
    for (const Case& c : cases) {
        // The launcher keeps and writes back into the config it is given, so each case gets its
        // own mutable copy instead of the const table entry.
        TConfig shown =
            MakeConfig(c.config.render, c.config.bpp, c.config.fullScreen, c.config.verticalSync);
        TLauncher launcher(shown, platform, "");
        EXPECT_EQ(launcher.GetSelectedEntry(), c.entry);
        EXPECT_EQ(launcher.IsFullScreenChecked(), c.config.fullScreen);
        EXPECT_EQ(launcher.IsVerticalSyncChecked(), c.config.verticalSync);
        EXPECT_EQ(launcher.Is16BitsChosen(), c.bits16);
        EXPECT_FALSE(launcher.IsListOpen());
        launcher.Draw(window);
        EXPECT_TRUE(window.ShowsText(RENDERER_ENTRIES[c.entry]));
        for (const char* label : {"Settings", "Renderer:", "Full Screen", "Vertical Sync",
                                  "16 Bits", "32 Bits", "Auto-Detect", "Play!", "Exit"}) {
            EXPECT_TRUE(window.ShowsText(label)) << label;
        }
    }
    // Both pictures are decoded from the bytes built into the program.
    ASSERT_EQ(window.lastImages.size(), 2u);
    // Only the sizes of the two decoded pictures are checked; the first spans the whole dialog
    // width.
    EXPECT_EQ(window.lastImages[0].w, LAUNCHER_WIDTH);
    EXPECT_EQ(window.lastImages[0].h, 88);
    EXPECT_EQ(window.lastImages[1].w, 264);
    EXPECT_EQ(window.lastImages[1].h, 70);
}

// Render 7 maps to no entry (-1), and Play must leave the unknown mode as it was instead of
// storing -1.
TEST_F(LauncherTest, UnknownRenderModeShowsNothingAndIsKeptByPlay) {
    config.render = 7;
    TLauncher launcher(config, platform, "");
    EXPECT_EQ(launcher.GetSelectedEntry(), -1);
    window.Click(TLauncher::GetRect(C::PLAY));
    EXPECT_EQ(Run(launcher), TLauncher::PLAY);
    EXPECT_EQ(config.render, 7);
}

TEST_F(LauncherTest, PlayStoresEveryControl) {
    config = MakeConfig(3, 32, true, false);
    TLauncher launcher(config, platform, "");
    // Software from the list, window, vertical sync, 16 bits; nothing reaches the config early.
    window.Click(TLauncher::GetRect(C::RENDERER));
    window.Click(TLauncher::GetListEntryRect(2));
    window.Click(TLauncher::GetRect(C::FULL_SCREEN));
    window.Click(TLauncher::GetRect(C::VERTICAL_SYNC));
    window.Click(TLauncher::GetRect(C::BITS_16));
    // The first Run handles only the edits, so the outcome is still RUNNING and the config still
    // holds its starting values.
    EXPECT_EQ(Run(launcher), TLauncher::RUNNING);
    ExpectConfig(config, 3, 32, true, false);

    window.Click(TLauncher::GetRect(C::PLAY));
    EXPECT_EQ(Run(launcher), TLauncher::PLAY);
    // Entry 2 maps back to render 1; the toggled boxes give windowed with sync on, and the radio
    // button gives bpp 16.
    ExpectConfig(config, 1, 16, false, true);
}

TEST_F(LauncherTest, ExitEscapeAndClosingStoreNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because captureless lambdas convert to it.
        void (*end)(TFakeLauncherWindow&);
    };
    const Case cases[] = {
        {"Exit", [](TFakeLauncherWindow& w) { w.Click(TLauncher::GetRect(C::EXIT)); }},
        {"Escape", [](TFakeLauncherWindow& w) { w.Key(KEY_ESCAPE); }},
        {"close", [](TFakeLauncherWindow& w) { w.Close(); }},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh config and script objects, so the cases cannot see one
        // another's state.
        TConfig edited = MakeConfig(2, 32, false, false);
        TFakeLauncherWindow script;
        script.Click(TLauncher::GetRect(C::FULL_SCREEN));
        script.Click(TLauncher::GetRect(C::BITS_16));
        script.Key(KEY_DOWN); // the 32 Bits radio button now has the focus
        c.end(script);
        script.Click(TLauncher::GetRect(C::PLAY)); // never reached
        // RunLauncher returns true only for Play; Exit, Escape and closing the window all give
        // false.
        EXPECT_FALSE(RunLauncher(edited, platform, script)) << c.name;
        ExpectConfig(edited, 2, 32, false, false);
        // Exactly one event is left unread, the Play click, so the loop stopped at the ending
        // event; zero waits shows it never blocked for more input.
        EXPECT_EQ(script.events.size(), 1u) << c.name;
        EXPECT_EQ(script.waits, 0) << c.name;
    }
}

// Goes through the dialog with the keyboard alone: the renderer has the focus first, and Return on
// a closed list presses Play.
TEST_F(LauncherTest, RunLauncherPlaysWithReturnAndWaitsWhenIdle) {
    window.Key(KEY_SPACE); // opens the list (the renderer has the focus first)
    window.Key(KEY_UP);
    window.Key(KEY_RETURN); // takes "Direct 3D" and closes the list
    window.Key(KEY_RETURN); // Play!
    EXPECT_TRUE(RunLauncher(config, platform, window));
    ExpectConfig(config, 3, 32, false, false);
    // Four key events produce at least four presents, so the loop keeps redrawing while it runs.
    EXPECT_GE(window.presents, 4);

    // With no events the dialog waits for more instead of spinning or ending by itself.
    TFakeLauncherWindow idle;
    // The empty fake queue makes RunLauncher wait exactly once, and it then returns false without
    // a Play.
    EXPECT_FALSE(RunLauncher(config, platform, idle));
    EXPECT_EQ(idle.waits, 1);
}

// Auto-Detect stores the check boxes first and then runs detection on the result. Because a 24-bit
// desktop cannot run in a window, that gives one message and full screen; with the other values
// set here it chooses software at 16 bits. The controls are then reloaded from the detected
// config.
TEST_F(LauncherTest, AutoDetectStoresDetectsAndShows) {
    config = MakeConfig(2, 32, true, false);
    platform.desktopBpp = 24; // cannot run in a window
    platform.d3d.mode16 = true;
    platform.cpuMHz = 1000;
    TLauncher launcher(config, platform, "");
    window.Click(TLauncher::GetRect(C::FULL_SCREEN));   // window...
    window.Click(TLauncher::GetRect(C::VERTICAL_SYNC)); // ...with vertical sync
    window.Click(TLauncher::GetRect(C::AUTO_DETECT));
    EXPECT_EQ(Run(launcher), TLauncher::RUNNING);
    // The detection saw the window form (so it complained about the desktop depth) and chose
    // full-screen software at 16 bits; vertical sync is the stored check box.
    EXPECT_EQ(platform.messages.size(), 1u);
    ExpectConfig(config, 1, 16, true, true);
    EXPECT_EQ(launcher.GetSelectedEntry(), 2);
    EXPECT_TRUE(launcher.IsFullScreenChecked());
    EXPECT_TRUE(launcher.IsVerticalSyncChecked());
    EXPECT_TRUE(launcher.Is16BitsChosen());
    EXPECT_TRUE(window.ShowsText("Software"));
}

// Each case is one click on a control, made from the fixture's starting state, followed by a check
// of every getter.
TEST_F(LauncherTest, ClickingEachControl) {
    struct Case {
        C control;
        int32_t entry;
        bool fullScreen;
        bool verticalSync;
        bool bits16;
        bool listOpen;
        TLauncher::Outcome outcome;
    };
    // The configuration shown at first: OpenGL, window, no sync, 32 bits.
    const Case cases[] = {
        {C::RENDERER, 1, false, false, false, true, TLauncher::RUNNING},
        {C::FULL_SCREEN, 1, true, false, false, false, TLauncher::RUNNING},
        {C::VERTICAL_SYNC, 1, false, true, false, false, TLauncher::RUNNING},
        {C::BITS_16, 1, false, false, true, false, TLauncher::RUNNING},
        {C::BITS_32, 1, false, false, false, false, TLauncher::RUNNING},
        {C::PLAY, 1, false, false, false, false, TLauncher::PLAY},
        {C::EXIT, 1, false, false, false, false, TLauncher::EXIT},
        {C::BANNER, 1, false, false, false, false, TLauncher::RUNNING},
    };
    for (const Case& c : cases) {
        TConfig shown = config;
        TFakeLauncherWindow clicks;
        // A non-empty page is passed so that a click on the banner has something to open.
        TLauncher launcher(shown, platform, "file:///game/docs/index.html");
        const TLauncherRect rect = TLauncher::GetRect(c.control);
        // Both far corners of the area count, so labels are part of the control.
        EXPECT_EQ(launcher.HitTest(rect.x, rect.y), c.control);
        // The bottom-right corner is rect.x + w - 1 and rect.y + h - 1, the last pixel inside the
        // area.
        EXPECT_EQ(launcher.HitTest(rect.x + rect.w - 1, rect.y + rect.h - 1), c.control);
        clicks.Click(rect);
        TLauncherEvent event;
        // Events are handled without Draw, so the state comes from HandleEvent alone.
        while (clicks.nextEvent(event)) {
            launcher.HandleEvent(event, clicks);
        }
        // The integer form labels any failing case in the test output.
        const int n = static_cast<int>(c.control);
        EXPECT_EQ(launcher.GetSelectedEntry(), c.entry) << n;
        EXPECT_EQ(launcher.IsFullScreenChecked(), c.fullScreen) << n;
        EXPECT_EQ(launcher.IsVerticalSyncChecked(), c.verticalSync) << n;
        EXPECT_EQ(launcher.Is16BitsChosen(), c.bits16) << n;
        EXPECT_EQ(launcher.IsListOpen(), c.listOpen) << n;
        EXPECT_EQ(launcher.GetOutcome(), c.outcome) << n;
        EXPECT_EQ(launcher.GetHover(), c.control) << n;
        // The banner's focus is not checked; instead its click must open exactly the page given to
        // the constructor, while every other click must open none.
        if (c.control != C::BANNER) {
            EXPECT_EQ(launcher.GetFocus(), c.control) << n;
            EXPECT_TRUE(clicks.urls.empty()) << n;
        } else {
            ASSERT_EQ(clicks.urls.size(), 1u);
            EXPECT_EQ(clicks.urls[0], "file:///game/docs/index.html");
        }
    }
}

// With an empty page string a banner click opens no URL and leaves the dialog running.
TEST_F(LauncherTest, BannerWithoutAPageOpensNothing) {
    TLauncher launcher(config, platform, "");
    window.Click(TLauncher::GetRect(C::BANNER));
    EXPECT_EQ(Run(launcher), TLauncher::RUNNING);
    EXPECT_TRUE(window.urls.empty());
}

TEST_F(LauncherTest, DropDownByMouse) {
    TLauncher launcher(config, platform, "");
    window.Click(TLauncher::GetRect(C::RENDERER));
    Run(launcher);
    ASSERT_TRUE(launcher.IsListOpen());
    // When the list opens, the highlight starts on the selected entry, OpenGL at index 1.
    EXPECT_EQ(launcher.GetListHighlight(), 1);
    for (int32_t entry = 0; entry < RENDERER_ENTRY_COUNT; ++entry) {
        EXPECT_TRUE(window.ShowsText(RENDERER_ENTRIES[entry])) << entry;
    }
    // Hovering moves the highlight; the entries lie over the check boxes while open.
    const TLauncherRect last = TLauncher::GetListEntryRect(3);
    // An offset of 4 puts the pointer inside the last entry instead of on its edge.
    window.Mouse(TLauncherEvent::MOUSE_MOVE, last.x + 4, last.y + 4);
    Run(launcher);
    EXPECT_EQ(launcher.GetListHighlight(), 3);
    EXPECT_EQ(launcher.GetSelectedEntry(), 1);

    // A click outside closes the list, changes nothing and presses nothing below.
    window.Click(TLauncher::GetRect(C::PLAY));
    EXPECT_EQ(Run(launcher), TLauncher::RUNNING);
    EXPECT_FALSE(launcher.IsListOpen());
    EXPECT_EQ(launcher.GetSelectedEntry(), 1);

    window.Click(TLauncher::GetRect(C::RENDERER));
    // Both clicks are handled in one Run: the first opens the list and the second picks entry 3
    // and closes it.
    window.Click(TLauncher::GetListEntryRect(3));
    Run(launcher);
    EXPECT_FALSE(launcher.IsListOpen());
    EXPECT_EQ(launcher.GetSelectedEntry(), 3);
    EXPECT_TRUE(window.ShowsText("Direct Draw"));

    // An entry lying over the "16 Bits" radio button takes the click; the button stays off.
    const TLauncherRect second = TLauncher::GetListEntryRect(1);
    // The list is closed here, so HitTest reports the 16 Bits button under entry 1's centre; this
    // shows the entry really lies over that button.
    ASSERT_EQ(launcher.HitTest(second.x + second.w / 2, second.y + second.h / 2), C::BITS_16);
    window.Click(TLauncher::GetRect(C::RENDERER));
    window.Click(second);
    Run(launcher);
    EXPECT_EQ(launcher.GetSelectedEntry(), 1);
    EXPECT_FALSE(launcher.Is16BitsChosen());
    // Picking from the list leaves the focus on the renderer even though the click landed over the
    // radio button.
    EXPECT_EQ(launcher.GetFocus(), C::RENDERER);
}

TEST_F(LauncherTest, DropDownByKeyboard) {
    struct Case {
        std::vector<int32_t> keys;
        int32_t entry;
        bool open;
    };
    // The list starts on entry 1 (OpenGL) with the focus on it.
    const Case cases[] = {
        {{KEY_DOWN}, 2, false},                                 // closed: arrows select
        {{KEY_UP, KEY_UP, KEY_UP}, 0, false},                   // and stop at the first
        {{KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT}, 3, false},  // and at the last
        {{KEY_SPACE, KEY_DOWN}, 1, true},                       // open: arrows highlight
        {{KEY_SPACE, KEY_DOWN, KEY_DOWN, KEY_SPACE}, 3, false}, // Space takes the entry
        {{KEY_SPACE, KEY_UP, KEY_RETURN}, 0, false},            // so does Return
        {{KEY_SPACE, KEY_DOWN, KEY_ESCAPE}, 1, false},          // Escape only closes
        {{KEY_SPACE, KEY_DOWN, KEY_TAB}, 2, false},             // Tab takes it and moves on
    };
    for (const Case& c : cases) {
        TConfig shown = config;
        TFakeLauncherWindow keys;
        TLauncher launcher(shown, platform, "");
        for (int32_t key : c.keys) {
            keys.Key(key);
        }
        TLauncherEvent event;
        while (keys.nextEvent(event)) {
            launcher.HandleEvent(event, keys);
        }
        // The length of the key sequence serves as the case label.
        EXPECT_EQ(launcher.GetSelectedEntry(), c.entry) << c.keys.size();
        EXPECT_EQ(launcher.IsListOpen(), c.open) << c.keys.size();
        EXPECT_EQ(launcher.GetOutcome(), TLauncher::RUNNING) << c.keys.size();
    }
}

// The radio pair is a single Tab stop that lands on the chosen button, 32 Bits here, so BITS_16
// never appears in the order; after Exit the focus wraps to the renderer.
TEST_F(LauncherTest, TabAndShiftTabVisitEveryControlWithAVisibleFocus) {
    TLauncher launcher(config, platform, "");
    const C forward[] = {C::FULL_SCREEN, C::VERTICAL_SYNC, C::BITS_32, C::AUTO_DETECT,
                         C::PLAY,        C::EXIT,          C::RENDERER};
    EXPECT_EQ(launcher.GetFocus(), C::RENDERER);
    for (C expected : forward) {
        window.Key(KEY_TAB);
        Run(launcher);
        EXPECT_EQ(launcher.GetFocus(), expected);
        // The gold focus frame encloses the focused control (or its label).
        const TLauncherRect area = TLauncher::GetRect(expected);
        bool framed = false;
        // A frame counts when it has the gold colour and shares any area with the control's
        // rectangle; the half-open overlap test rejects rectangles that only touch.
        for (const TFakeLauncherWindow::Frame& f : window.lastFrames) {
            const bool overlaps = f.rect.x < area.x + area.w && area.x < f.rect.x + f.rect.w &&
                                  f.rect.y < area.y + area.h && area.y < f.rect.y + f.rect.h;
            framed = framed || (f.color == 0xffd23a && overlaps);
        }
        EXPECT_TRUE(framed) << static_cast<int>(expected);
    }
    // Shift+Tab from the renderer wraps back to Exit and then walks the forward order in reverse.
    const C backward[] = {C::EXIT, C::PLAY, C::AUTO_DETECT, C::BITS_32, C::VERTICAL_SYNC};
    for (C expected : backward) {
        window.Key(KEY_TAB, true);
        Run(launcher);
        EXPECT_EQ(launcher.GetFocus(), expected);
    }
}

TEST_F(LauncherTest, SpaceAndArrowsWorkTheFocusedControl) {
    TLauncher launcher(config, platform, "");
    window.Key(KEY_TAB);   // Full Screen
    window.Key(KEY_SPACE); // on
    window.Key(KEY_TAB);   // Vertical Sync
    window.Key(KEY_SPACE); // on
    window.Key(KEY_SPACE); // off again
    // Up on 32 Bits both chooses 16 Bits and moves the focus to it.
    window.Key(KEY_TAB);   // the radio buttons, at "32 Bits"
    window.Key(KEY_UP);
    Run(launcher);
    EXPECT_TRUE(launcher.IsFullScreenChecked());
    EXPECT_FALSE(launcher.IsVerticalSyncChecked());
    EXPECT_TRUE(launcher.Is16BitsChosen());
    EXPECT_EQ(launcher.GetFocus(), C::BITS_16);

    window.Key(KEY_RIGHT);
    Run(launcher);
    EXPECT_FALSE(launcher.Is16BitsChosen());
    EXPECT_EQ(launcher.GetFocus(), C::BITS_32);
    // Arrows on a check box do nothing.
    window.Key(KEY_TAB, true);
    window.Key(KEY_DOWN);
    Run(launcher);
    EXPECT_FALSE(launcher.IsVerticalSyncChecked());
    EXPECT_EQ(launcher.GetSelectedEntry(), 1);

    // Space on a focused button presses it.
    window.Key(KEY_TAB);
    window.Key(KEY_TAB);
    window.Key(KEY_TAB);
    window.Key(KEY_SPACE);
    EXPECT_EQ(Run(launcher), TLauncher::PLAY);
    // OpenGL with full screen on, sync toggled back off, and 32 Bits chosen again.
    ExpectConfig(config, 2, 32, true, false);
}

TEST_F(LauncherTest, HoverFollowsThePointer) {
    TLauncher launcher(config, platform, "");
    struct Case {
        int32_t x;
        int32_t y;
        C control;
    };
    // play.x + play.w is the first pixel past the button, which lies in the gap and belongs to no
    // control.
    const TLauncherRect play = TLauncher::GetRect(C::PLAY);
    const Case cases[] = {
        {play.x + 1, play.y + 1, C::PLAY},
        {play.x + play.w, play.y, C::NONE}, // the gap between the buttons
        {2, 2, C::NONE},                    // the top picture is no control
        {20, 300, C::BANNER},
    };
    for (const Case& c : cases) {
        window.Mouse(TLauncherEvent::MOUSE_MOVE, c.x, c.y);
        Run(launcher);
        EXPECT_EQ(launcher.GetHover(), c.control) << c.x << "," << c.y;
    }
}

// Every ordered pair is compared, so each overlap is reported twice and a control is only excused
// against itself.
TEST(LauncherLayout, ControlsFitTheWindowAndDoNotOverlap) {
    const C all[] = {C::RENDERER,    C::FULL_SCREEN, C::VERTICAL_SYNC, C::BITS_16, C::BITS_32,
                     C::AUTO_DETECT, C::PLAY,        C::EXIT,          C::BANNER};
    for (C a : all) {
        const TLauncherRect ra = TLauncher::GetRect(a);
        EXPECT_GE(ra.x, 0);
        EXPECT_GE(ra.y, 0);
        EXPECT_LE(ra.x + ra.w, LAUNCHER_WIDTH);
        EXPECT_LE(ra.y + ra.h, LAUNCHER_HEIGHT);
        for (C b : all) {
            const TLauncherRect rb = TLauncher::GetRect(b);
            const bool overlap = ra.x < rb.x + rb.w && rb.x < ra.x + ra.w && ra.y < rb.y + rb.h &&
                                 rb.y < ra.y + ra.h;
            EXPECT_TRUE(a == b || !overlap) << static_cast<int>(a) << " " << static_cast<int>(b);
        }
    }
}

} // namespace
