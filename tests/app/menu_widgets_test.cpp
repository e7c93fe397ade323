// The menu widgets on their pages: the highlight, the volume sliders, the selectors, the name
// field; and the tiled background of the front end.
#include "app/menu_widgets.h"

#include "app/menu.h"
#include "app/menu_background.h"
#include "engine/core/error.h"
#include "menu_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// Fixture for every widget test below: each test starts on the settled main page of a fresh menu,
// so the items found by their text are the ones on that page.
class WidgetTest : public MenuFixture {
protected:
    WidgetTest() {
        MakeMenu();
        OpenMainAndSettle();
    }

    // Focuses the item from the keyboard and lets one step pass.
    void FocusItem(const std::string& text) {
        // Negative coordinates take the keyboard path of Focus. The single Step afterwards lets
        // the newly focused item's highlight advance once, which the highlight test relies on.
        Item(text)->Focus(-1, -1);
        Step();
    }
};

TEST_F(WidgetTest, HighlightGrowsWhileFocusedAndShapesItsBox) {
    TMenuItem* play = Item("Play");
    TMenuItem* users = Item("Users");
    // After the page came in, Play's highlight grows by 4 per second.
    const float before = play->highlight;
    Step();
    // Steps are a hundredth of a second, so 4 per second adds 0.04 per step. The min covers the
    // case where Play was already close to full, since the highlight never goes past 1.
    EXPECT_NEAR(play->highlight, std::min(before + 0.04f, 1.0f), 1e-5);
    FocusItem("Users");
    // Users had no highlight before it took the focus, so one step leaves it at exactly 0.04.
    EXPECT_NEAR(users->highlight, 0.04f, 1e-5);

    // Each case gives a highlight level, the rectangle the box must fill, and the alpha expected
    // for it.
    struct Case {
        float h;
        int32_t x1, y1, x2, y2;
        float alpha;
    };
    // a = (1.5 - 0.5 h) * 128, b = 14 h, around (x + 128, y + 15) of the item at (192, 320).
    const Case cases[] = {
        {1.0f, 192, 321, 448, 349, 0.7f},
        {0.5f, 160, 328, 480, 342, 0.35f},
        {0.25f, 144, 332, 496, 338, 0.175f},
    };
    // Worked case h = 0.5: a = (1.5 - 0.25) * 128 = 160 and b = 7 around (320, 335), giving x from
    // 160 to 480 and y from 328 to 342. The alpha is 0.7 h, so 0.35.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        users->highlight = c.h;
        display.calls.clear();
        users->Draw(192, 320);
        std::vector<TDrawCall> fills = display.callsOf(TDrawCall::FILL_RECT);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].clipRect.x1, c.x1);
        EXPECT_EQ(fills[0].clipRect.y1, c.y1);
        EXPECT_EQ(fills[0].clipRect.x2, c.x2);
        EXPECT_EQ(fills[0].clipRect.y2, c.y2);
        EXPECT_NEAR(fills[0].colour.a, c.alpha, 1e-6);
        // The label is drawn at (x + 10, y - 2) whatever the highlight level, so only the box
        // depends on it.
        EXPECT_EQ(DrawnTexts(display, ITEM_FONT_IMAGE),
                  (std::vector<TDrawnText>{{202, 318, "Users"}}));
    }
    // No highlight, no box.
    users->highlight = 0.0f;
    display.calls.clear();
    users->Draw(192, 320);
    EXPECT_TRUE(display.callsOf(TDrawCall::FILL_RECT).empty());
}

// Fixture for the Options page with the Sound slider focused. Music stays unfocused, so the tests
// can show that a key changes only the focused slider.
class SliderTest : public WidgetTest {
protected:
    SliderTest() {
        // The volumes are set before Options is chosen because the sliders take their values from
        // the sound system when the page opens.
        sound.soundVolume = 0.5f;
        sound.musicVolume = 0.75f;
        Choose("Options");
        slider = static_cast<TSlider*>(Item("Sound"));
        music = static_cast<TSlider*>(Item("Music"));
        FocusItem("Sound");
    }
    TSlider* slider = nullptr;
    TSlider* music = nullptr;
};

TEST_F(SliderTest, ReadsTheVolumesWhenThePageOpens) {
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    EXPECT_FLOAT_EQ(music->value, 0.75f);
    // Changed elsewhere (the pause page has sliders of its own), read again on the next visit.
    sound.soundVolume = 0.25f;
    // Leaving the page and coming back is what makes the page read the changed volume.
    Choose("Back");
    Choose("Options");
    EXPECT_FLOAT_EQ(static_cast<TSlider*>(Item("Sound"))->value, 0.25f);
}

TEST_F(SliderTest, KeysMoveByOneSixteenthWithinTheEnds) {
    struct Case {
        int32_t key;
        int32_t presses;
        float expected;
    };
    // The cases run in order on the same slider, starting from 0.5. Each step is 1/16 = 0.0625:
    // seven more right presses from 0.5625 reach exactly 1.0. Three more stay clamped there, and
    // twenty left presses from 0.9375 stop at 0.
    const Case cases[] = {
        {KEY_RIGHT, 1, 0.5625f}, {KEY_RIGHT, 7, 1.0f}, {KEY_RIGHT, 3, 1.0f},
        {KEY_LEFT, 1, 0.9375f},  {KEY_LEFT, 20, 0.0f}, {KEY_RIGHT, 2, 0.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const int32_t moves = sound.Plays(MOVE);
        for (int32_t i = 0; i < c.presses; ++i) {
            Tap(c.key);
        }
        EXPECT_FLOAT_EQ(slider->value, c.expected);
        // The slider writes its value to the sound system at once, not when the page closes.
        EXPECT_FLOAT_EQ(sound.soundVolume, c.expected);
        EXPECT_EQ(slider->flash, 1.0f);
        // Every press sounds, even at an end.
        EXPECT_EQ(sound.Plays(MOVE), moves + c.presses);
    }
    EXPECT_FLOAT_EQ(sound.musicVolume, 0.75f);
    // The flash fades by 3 per second.
    for (int32_t i = 0; i < 10; ++i) {
        Step();
    }
    // Ten steps of 0.01 s at 3 per second take 0.3 off a flash of 1, leaving 0.7.
    EXPECT_NEAR(slider->flash, 0.7f, 1e-4);
}

// The accepted bar spans dx 95 to 239 and dy 4 to 26 on the item. A point at dx 95 + n gives n /
// 144, and anything past the right end clamps to 1.
TEST_F(SliderTest, ClickOrDragOnTheBarSetsAnyValue) {
    int32_t x = 0;
    int32_t y = 0;
    ItemCorner("Music", x, y);
    struct Case {
        const char* what;
        int32_t dx;
        int32_t dy;
        bool drag;
        float expected; // negative: unchanged
    };
    const Case cases[] = {
        {"a third of the way", 95 + 48, 10, false, 48.0f / 144.0f},
        {"the start", 95, 4, false, 0.0f},
        {"past the end", 250, 26, false, 1.0f},
        {"dragged", 95 + 100, 15, true, 100.0f / 144.0f},
        {"left of the bar", 94, 15, false, -1.0f},
        {"above the bar", 150, 3, false, -1.0f},
        {"below the bar", 150, 27, true, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from 0.5 so that an ignored click is seen as an unchanged value.
        music->SetValue(0.5f);
        if (c.drag) {
            // In the drag cases the press lands on the item outside the bar. The value is then set
            // by the move that follows, and only if the pointer ends up on the bar.
            ClickMouse(x + 60, y + 15); // held from elsewhere on the item
            Step();
            MoveMouse(x + c.dx, y + c.dy);
        } else {
            ClickMouse(x + c.dx, y + c.dy);
        }
        Step();
        ReleaseMouse();
        Step();
        // A negative expectation stands for the 0.5 set at the start of the case.
        const float expected = c.expected < 0.0f ? 0.5f : c.expected;
        EXPECT_FLOAT_EQ(music->value, expected);
        EXPECT_FLOAT_EQ(sound.musicVolume, expected);
    }
    // Hovering the bar keeps it lit; off the bar the light fades by 3 per second.
    music->flash = 0.0f;
    // dx 200 lies on the bar, so the flash is held at 1 over both steps.
    MoveMouse(x + 200, y + 10);
    Step();
    Step();
    EXPECT_EQ(music->flash, 1.0f);
    MoveMouse(x + 50, y + 10);
    Step();
    Step();
    // dx 50 is off the bar, so two steps of 0.01 s at 3 per second leave 1 - 0.06 = 0.94.
    EXPECT_NEAR(music->flash, 0.94f, 1e-4);
}

TEST_F(SliderTest, BarShowsSixteenStepsOfNinePixels) {
    struct Case {
        float value;
        int32_t width;
    };
    // The width is floor(value * 16) * 9. For example, 0.06 * 16 = 0.96 shows nothing, and 0.99 *
    // 16 = 15.84 shows 15 steps, that is 135 pixels.
    const Case cases[] = {{0.0f, 0},  {0.06f, 0},   {0.0625f, 9},
                          {0.5f, 72}, {0.99f, 135}, {1.0f, 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        slider->value = c.value;
        display.calls.clear();
        slider->Draw(192, 290);
        std::vector<TDrawCall> bars = display.callsOf(TDrawCall::DRAW_REGION, BAR);
        // An empty bar issues no draw call at all rather than a zero-width one.
        if (c.width == 0) {
            EXPECT_TRUE(bars.empty());
            continue;
        }
        ASSERT_EQ(bars.size(), 1u);
        // The bar region is drawn at (x + 102, y + 7) and clipped from 0 to the width and down to
        // 16, so only its left part shows.
        EXPECT_EQ(bars[0].x, 192 + 102);
        EXPECT_EQ(bars[0].y, 290 + 7);
        EXPECT_EQ(bars[0].clipRect.x1, 0);
        EXPECT_EQ(bars[0].clipRect.x2, c.width);
        EXPECT_EQ(bars[0].clipRect.y2, 16);
    }
}

class SelectorTest : public WidgetTest {
protected:
    // The play page with the difficulty focused, for a user of Normal difficulty.
    void OpenDifficulty() {
        AddUsers({"Vorn"});
        Choose("Play");
        // With at least one user, choosing Play opens the play page instead of the new-user form.
        ASSERT_EQ(PageId(), TMenu::PAGE_PLAY);
        FocusItem("Difficulty");
    }
    TSelector* Selector(const char* text) { return static_cast<TSelector*>(Item(text)); }
};

TEST_F(SelectorTest, DifficultyStopsAtEasyAndHard) {
    OpenDifficulty();
    TSelector* selector = Selector("Difficulty");
    EXPECT_EQ(std::string(selector->ValueText().CStr()), "Normal");
    struct Case {
        int32_t key;
        int32_t difficulty;
        const char* text;
    };
    // The cases start from Normal (1) and run in order. Left stops at 0 and right at 2 without
    // wrapping, yet each press still plays the move sound and flashes the arrow on its own side.
    const Case cases[] = {{KEY_LEFT, 0, "Easy"},
                          {KEY_LEFT, 0, "Easy"},
                          {KEY_RIGHT, 1, "Normal"},
                          {KEY_RIGHT, 2, "Hard"},
                          {KEY_RIGHT, 2, "Hard"}};
    for (const Case& c : cases) {
        const int32_t moves = sound.Plays(MOVE);
        Tap(c.key);
        EXPECT_EQ(game.users.GetDifficulty(), c.difficulty);
        EXPECT_EQ(std::string(selector->ValueText().CStr()), c.text);
        EXPECT_EQ(sound.Plays(MOVE), moves + 1);
        EXPECT_EQ(c.key == KEY_LEFT ? selector->flashLeft : selector->flashRight, 1.0f);
    }
}

TEST_F(SelectorTest, ClicksOnTheArrowsStepTheValue) {
    OpenDifficulty();
    int32_t x = 0;
    int32_t y = 0;
    ItemCorner("Difficulty", x, y);
    // Value width 128: the left arrow spans 128 to 143, the right one 240 to 255.
    struct Case {
        int32_t dx;
        int32_t difficulty;
    };
    // Starting from Normal, the cases run in order. dx 128 and 143 hit the left arrow and dx 240
    // and 250 hit the right one. dx 144, 239 and 100 fall outside both arrows and leave the value
    // as it was.
    const Case cases[] = {{128, 0}, {250, 1}, {240, 2}, {144, 2}, {239, 2}, {143, 1}, {100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        ClickMouse(x + c.dx, y + 12);
        Step();
        ReleaseMouse();
        Step();
        EXPECT_EQ(game.users.GetDifficulty(), c.difficulty);
    }
    // Clicking the selector changes its value without activating the item, so the page stays open.
    EXPECT_EQ(PageId(), TMenu::PAGE_PLAY);
}

TEST_F(SelectorTest, DrawsArrowsAroundTheValue) {
    OpenDifficulty();
    TSelector* selector = Selector("Difficulty");
    // With the highlight at zero the item draws no box, so any fill must come from an arrow flash.
    selector->highlight = 0.0f;
    selector->flashLeft = 1.0f;
    selector->flashRight = 0.0f;
    display.calls.clear();
    selector->Draw(192, 350);
    // Arrows centred in their 16 pixels, the value centred between them.
    const std::vector<TDrawnText> texts = {{202, 348, "Difficulty"},
                                           {192 + 128 + 6, 348, "<"},
                                           {192 + 240 + 6, 348, ">"},
                                           {192 + 192 - 12, 348, "Normal"}};
    // The label, both arrows and the value share the label's baseline at y - 2.
    EXPECT_EQ(DrawnTexts(display, ITEM_FONT_IMAGE), texts);
    // Only the flashing arrow glows, around its own cell.
    std::vector<TDrawCall> fills = display.callsOf(TDrawCall::FILL_RECT);
    // The left arrow's glow runs past both sides of its 128 to 144 cell but stops short of dx 160.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_LT(fills[0].clipRect.x1, 192 + 128);
    EXPECT_GT(fills[0].clipRect.x2, 192 + 144);
    EXPECT_LT(fills[0].clipRect.x2, 192 + 160);
}

TEST_F(SelectorTest, UserSelectorWrapsAroundTheUsers) {
    AddUsers({"Ana", "Bea", "Cid"});
    // Users are numbered in the order they were added, so 0 is Ana and 2 is Cid.
    game.users.currentUser = 0;
    Choose("Users");
    // The Users page puts the focus on the User selector when it opens.
    ASSERT_EQ(Focused(), "User");
    TSelector* selector = Selector("User");
    struct Case {
        int32_t key;
        int32_t current;
        const char* name;
    };
    // Unlike difficulty, this selector wraps: left from Ana goes to Cid, and right from Cid back
    // to Ana.
    const Case cases[] = {{KEY_LEFT, 2, "Cid"},
                          {KEY_LEFT, 1, "Bea"},
                          {KEY_RIGHT, 2, "Cid"},
                          {KEY_RIGHT, 0, "Ana"},
                          {KEY_RIGHT, 1, "Bea"}};
    for (const Case& c : cases) {
        Tap(c.key);
        EXPECT_EQ(game.users.currentUser, c.current);
        EXPECT_EQ(std::string(selector->ValueText().CStr()), c.name);
    }
    // A current user outside the list (as a file may leave it) steps back into it.
    game.users.currentUser = -1;
    // With no valid current user the selector shows an empty name. A right press then lands on the
    // first user and a left press on the last.
    EXPECT_EQ(std::string(selector->ValueText().CStr()), "");
    Tap(KEY_RIGHT);
    EXPECT_EQ(game.users.currentUser, 0);
    game.users.currentUser = -1;
    Tap(KEY_LEFT);
    EXPECT_EQ(game.users.currentUser, 2);
}

TEST_F(SelectorTest, ModeSwitchesTheDisplayAtOnce) {
    Choose("Options");
    FocusItem("Mode");
    TSelector* selector = Selector("Mode");
    EXPECT_EQ(std::string(selector->ValueText().CStr()), "Window");
    struct Case {
        int32_t key;
        bool fullScreen;
        size_t switches; // calls to setFullScreen
    };
    // The page opens in windowed mode. A press toward the side already chosen calls setFullScreen
    // zero times, while a real change calls it once.
    const Case cases[] = {
        {KEY_LEFT, false, 0}, {KEY_RIGHT, true, 1}, {KEY_RIGHT, true, 0}, {KEY_LEFT, false, 1}};
    for (const Case& c : cases) {
        display.calls.clear();
        Tap(c.key);
        EXPECT_EQ(display.isFullScreen(), c.fullScreen);
        EXPECT_EQ(display.callsOf(TDrawCall::SET_FULL_SCREEN).size(), c.switches);
        EXPECT_EQ(std::string(selector->ValueText().CStr()),
                  c.fullScreen ? "Full Screen" : "Window");
    }
}

TEST_F(SelectorTest, ScalingChoosesFitOrWholeMultiplesForEveryDisplay) {
    Choose("Options");
    FocusItem("Scaling");
    TSelector* selector = Selector("Scaling");
    // Like Mode, this two-value selector stops at both ends. The choice is read back from the
    // global picture scaling setting.
    const struct {
        int32_t key;
        TPictureScaling scaling;
        const char* shown;
    } cases[] = {{KEY_LEFT, TPictureScaling::FIT, "Fit"},
                 {KEY_RIGHT, TPictureScaling::WHOLE, "Whole"},
                 {KEY_RIGHT, TPictureScaling::WHOLE, "Whole"},
                 {KEY_LEFT, TPictureScaling::FIT, "Fit"}};
    for (const auto& c : cases) {
        Tap(c.key);
        EXPECT_EQ(GetPictureScaling(), c.scaling);
        EXPECT_EQ(std::string(selector->ValueText().CStr()), c.shown);
    }
}

class TextFieldTest : public WidgetTest {
protected:
    // The fixture has no users, so choosing Play opens the new-user form with the Name field.
    TextFieldTest() {
        Choose("Play"); // no users: the new-user form
        field = static_cast<TTextField*>(Item("Name"));
    }
    TTextField* field = nullptr;
};

TEST_F(TextFieldTest, StartsWithVornFocusedAndForgetsEarlierKeys) {
    ASSERT_EQ(Focused(), "Name");
    EXPECT_EQ(std::string(field->GetBuffer()), "Vorn");
    EXPECT_EQ(field->cursor, 4);
    // The label is four characters, and the 36 matches the offset at which the typed text is drawn
    // in the drawing test.
    EXPECT_EQ(field->labelWidth, 4 * 4 + 20);
    // Characters typed before the field took the focus are dropped when it takes it again.
    FocusItem("Ok");
    Type("abc");
    // The extra Step gives the field a chance to take any pending characters, showing that none
    // are left over.
    FocusItem("Name");
    Step();
    EXPECT_EQ(std::string(field->GetBuffer()), "Vorn");
    // Space and Return as accept keys do nothing here; typed, Return confirms.
    Tap(KEY_SPACE);
    EXPECT_EQ(PageId(), TMenu::PAGE_NEW_USER);
}

TEST_F(TextFieldTest, TypingEditsAtTheCursor) {
    struct Case {
        const char* what;
        const char* start;
        std::vector<int32_t> keys; // arrows before typing
        std::string typed;
        const char* result;
        int32_t cursor;
    };
    const std::string thirty(30, 'a');
    // Every case runs on a fresh buffer set through SetBuffer, which leaves the cursor at the end.
    // So "ie" after "Vorn" ends with the cursor at 6, and two left presses put an insertion at
    // index 2.
    const Case cases[] = {
        {"appends", "Vorn", {}, "ie", "Vornie", 6},
        {"inserts after moving left", "Vorn", {KEY_LEFT, KEY_LEFT}, "X", "VoXrn", 3},
        {"backspace deletes before the cursor", "Vorn", {KEY_LEFT}, "\b", "Von", 2},
        {"backspace at the start does nothing",
         "Vo",
         {KEY_LEFT, KEY_LEFT, KEY_LEFT},
         "\b",
         "Vo",
         0},
        {"no space at the start", "", {}, "  a b", "a b", 3},
        {"right stops at the end", "ab", {KEY_LEFT, KEY_RIGHT, KEY_RIGHT}, "c", "abc", 3},
        {"at most thirty characters", thirty.c_str(), {}, "b", thirty.c_str(), 30},
        {"no glyph, no character", "ab", {}, "\xE9\x01", "ab", 2},
        {"no double quote", "ab", {}, "\"", "ab", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->SetBuffer(c.start);
        for (int32_t key : c.keys) {
            Tap(key);
        }
        const int32_t types = sound.Plays(TYPE);
        Type(c.typed);
        Step();
        EXPECT_EQ(std::string(field->GetBuffer()), c.result);
        EXPECT_EQ(field->cursor, c.cursor);
        // Every typed character clicks, taken or not.
        EXPECT_EQ(sound.Plays(TYPE), types + static_cast<int32_t>(c.typed.size()));
        // None of these inputs confirms the form, so the page stays the new-user page.
        EXPECT_EQ(PageId(), TMenu::PAGE_NEW_USER);
    }
}

TEST_F(TextFieldTest, ReturnConfirmsThroughTheOkButton) {
    field->SetBuffer("Ana");
    // The Return is typed, not tapped as an accept key, and the field treats it as a press of Ok.
    Type("\rzz");
    Step();
    EXPECT_EQ(game.events, std::vector<std::string>{"AddUser Ana"});
    EXPECT_FALSE(menu->IsPageStepRunning());
    // Characters after Return are not typed into the form that has gone.
    EXPECT_EQ(std::string(field->GetBuffer()), "Ana");
    Settle();
    EXPECT_EQ(std::string(field->GetBuffer()), "Ana");
    EXPECT_EQ(PageId(), TMenu::PAGE_PLAY);
}

TEST_F(TextFieldTest, DrawsLabelTextAndABlinkingCaret) {
    field->SetBuffer("Vorn");
    // The tap moves the cursor from 4 to 3, between "Vor" and "n".
    Tap(KEY_LEFT);
    field->highlight = 0.0f;
    // The caret shows in the first half of every second of the page's clock.
    bool seenOn = false;
    bool seenOff = false;
    // A hundred steps of 0.01 s cover one full second of the page's clock, so both halves of the
    // blink period must appear.
    for (int32_t i = 0; i < 100; ++i) {
        Step();
        // Resetting the highlight before each draw keeps the item's box out of the fills, so any
        // fill found is the caret.
        field->highlight = 0.0f;
        display.calls.clear();
        field->Draw(192, 305);
        EXPECT_EQ(DrawnTexts(display, ITEM_FONT_IMAGE),
                  (std::vector<TDrawnText>{{202, 303, "Name"}, {202 + 36, 303, "Vorn"}}));
        std::vector<TDrawCall> fills = display.callsOf(TDrawCall::FILL_RECT);
        const bool on = std::fmod(menu->GetClock(), 1.0f) < 0.5f;
        ASSERT_EQ(fills.size(), on ? 1u : 0u);
        if (on) {
            seenOn = true;
            // With the cursor at 3 the caret sits 12 pixels into the text, which is drawn at x +
            // 10 + 36.
            EXPECT_EQ(fills[0].clipRect.x1, 202 + 36 + 12);
        } else {
            seenOff = true;
        }
    }
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOff);
}

class BackgroundTest : public MenuFixture {
protected:
    // Writes eleven small tiles named a to k, each filled with its own value, so that every
    // surface drawn can be told apart by name.
    BackgroundTest() {
        for (char c = 'a'; c <= 'k'; ++c) {
            WriteTestPng(dir, std::string("Graficos/Guis/ic_fondo_") + c + ".png", 4, 4, 10 * c);
        }
    }
    // The display names surfaces by this backslash form of the path, while the files are written
    // with forward slashes.
    static std::string Tile(char c) {
        return std::string("Graficos\\Guis\\ic_fondo_") + c + ".png";
    }
};

TEST_F(BackgroundTest, ClearsAndCoversTheScreenWithTwentyFiveTiles) {
    TMenuBackground background(display);
    struct Case {
        float time;
    };
    const Case cases[] = {{0.0f}, {3.7f}, {12.0f}, {40.0f}, {123.45f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Update takes a time step, so the difference from the current time brings the background
        // to the case's absolute time.
        background.Update(c.time - background.getTime());
        display.calls.clear();
        background.Draw();
        ASSERT_FALSE(display.calls.empty());
        EXPECT_EQ(display.calls[0].kind, TDrawCall::CLEAR);
        EXPECT_FLOAT_EQ(display.calls[0].colour.b, 0.45f);
        // Twenty-five tiles form a five-by-five grid of 180-pixel tiles.
        std::vector<TDrawCall> tiles = display.callsOf(TDrawCall::DRAW);
        ASSERT_EQ(tiles.size(), 25u);
        int32_t minX = tiles[0].x;
        int32_t minY = tiles[0].y;
        for (const TDrawCall& tile : tiles) {
            minX = std::min(minX, tile.x);
            minY = std::min(minY, tile.y);
        }
        // The grid starts 64 to 243 pixels up and left, so 900 pixels cover the screen.
        EXPECT_LE(minX, -64);
        EXPECT_GT(minX, -64 - 180);
        EXPECT_LE(minY, -64);
        EXPECT_GT(minY, -64 - 180);
        // The horizontal offset is cos(0.13 t) * 1000, shifted by 1800 to keep it positive before
        // taking it modulo 180. At t = 0, 2800 mod 180 = 100, so the grid starts at -164.
        const int32_t expectedX =
            -64 -
            static_cast<int32_t>(std::fmod(std::cos(0.13f * c.time) * 1000.0f + 1800.0f, 180.0f));
        EXPECT_NEAR(minX, expectedX, 1);
    }
}

TEST_F(BackgroundTest, PatternFlowsOnAcrossATileBoundary) {
    // At time 0 the offset is (1000, 0): five whole tiles and 100 pixels across.
    TMenuBackground background(display);
    background.Draw();
    std::vector<TDrawCall> tiles = display.callsOf(TDrawCall::DRAW);
    ASSERT_EQ(tiles.size(), 25u);
    // The first tile is the top-left corner of the grid, at the -164 worked out above and at -64
    // vertically, since the vertical offset is zero.
    EXPECT_EQ(tiles[0].x, -164);
    EXPECT_EQ(tiles[0].y, -64);
    // Tiles are listed row by row, five per row. The letter is (row + column + 5) mod 11, where
    // the 5 counts the whole tiles in the offset.
    EXPECT_EQ(tiles[0].surface, Tile('f'));      // (0 + 0 + 5) mod 11
    EXPECT_EQ(tiles[7].surface, Tile('a' + 8));  // row 1, column 2
    EXPECT_EQ(tiles[24].surface, Tile('a' + 2)); // (4 + 4 + 5) mod 11

    // The tile under a screen point stays the same while the grid moves a little, also when
    // the grid jumps back by a whole tile: the pattern moves on by one tile at that moment.
    struct Sample {
        std::string tile;
        int32_t dx = 0;
        int32_t dy = 0;
    };
    // Returns the tile covering the point and the point's position inside that tile. It returns an
    // empty sample if no drawn tile covers it.
    auto sampleAt = [&](int32_t px, int32_t py) {
        display.calls.clear();
        background.Draw();
        for (const TDrawCall& call : display.callsOf(TDrawCall::DRAW)) {
            if (px >= call.x && px < call.x + 180 && py >= call.y && py < call.y + 180) {
                return Sample{call.surface, px - call.x, py - call.y};
            }
        }
        return Sample{};
    };
    Sample last = sampleAt(320, 240);
    int32_t changes = 0;
    // Sixty seconds in steps of a hundredth of a second give the grid many jumps back by a whole
    // tile.
    for (int32_t i = 0; i < 6000; ++i) {
        background.Update(0.01f);
        Sample now = sampleAt(320, 240);
        ASSERT_FALSE(now.tile.empty());
        // A move of under 20 pixels inside the tile means the grid only drifted, so the same tile
        // must still cover the point. A larger jump is the wrap, where a change of tile is allowed
        // and counted.
        if (std::abs(now.dx - last.dx) < 20 && std::abs(now.dy - last.dy) < 20) {
            ASSERT_EQ(now.tile, last.tile) << "at " << background.getTime() << " s";
        }
        changes += now.tile != last.tile ? 1 : 0;
        last = now;
    }
    // More than ten changes in sixty seconds show that the pattern keeps moving on and does not
    // swing back and forth.
    EXPECT_GT(changes, 10);
}

TEST_F(BackgroundTest, MissingTileIsAnErrorAndGivesBackTheOthers) {
    // Removing one tile from the middle of the a to k sequence leaves tiles on both sides of it.
    std::remove((dir.Path() + "/Graficos/Guis/ic_fondo_g.png").c_str());
    try {
        TMenuBackground background(display);
        ADD_FAILURE() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
        // The error text is the display-style name of the missing tile.
        EXPECT_EQ(error.GetText(), Tile('g'));
    }
    // The tiles loaded before the missing one are released, so the display no longer holds them.
    EXPECT_EQ(display.findSurface(Tile('a').c_str()), nullptr);
    EXPECT_EQ(display.findSurface(Tile('f').c_str()), nullptr);
}

} // namespace
