// The controls page: an action's line takes the next key pressed, shared keys are marked and
// said, the pad buttons step within 1 to 4, and the defaults come back.
#include "app/menu_controls.h"

#include "app/menu.h"
#include "menu_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

class ControlsPageTest : public MenuFixture {
protected:
    ControlsPageTest() {
        MakeMenu();
        OpenMainAndSettle();
        Choose("Options");
        Choose("Controls");
    }

    TKeyItem& Line(const std::string& action) const {
        auto* line = dynamic_cast<TKeyItem*>(Item(action));
        if (line == nullptr) {
            throw std::runtime_error("no key line " + action);
        }
        return *line;
    }

    // Focuses the action's line and accepts it with Return: the line waits for a key.
    void StartWaiting(const std::string& action) {
        Item(action)->Focus(-1, -1);
        Step();
        Tap(KEY_RETURN);
    }

    static std::vector<int32_t> Keys(TAction action) { return GetKeyBindings().Keys(action); }

    // The boxes of the page drawn red rather than in the highlight's orange.
    int32_t RedBoxes() {
        Redraw();
        int32_t count = 0;
        for (const TDrawCall& call : display.callsOf(TDrawCall::FILL_RECT)) {
            count += call.colour.r > 0.5f && call.colour.g < 0.3f ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ControlsPageTest, ALineTakesTheNextKeyAndSaysAKeyAnotherActionHas) {
    ASSERT_EQ(PageId(), TMenu::PAGE_CONTROLS);
    EXPECT_EQ(Focused(), "Left");
    struct Case {
        const char* what;
        const char* line;
        TAction action;
        std::vector<int32_t> taps; // after Return started the wait
        std::vector<int32_t> keys; // the action's keys after
        std::string message;
        bool waiting; // still waiting after the taps
    };
    const std::vector<int32_t> fireKeys = TKeyBindings().Keys(TAction::FIRE);
    const Case cases[] = {
        {"a free letter", "Jump", TAction::JUMP, {KEY_A}, {KEY_A}, "", false},
        {"fire's space",
         "Jump",
         TAction::JUMP,
         {KEY_SPACE},
         {KEY_SPACE},
         "Space is also Fire's key",
         false},
        // The arrows are keys like any other while the line waits: the focus stays.
        {"an arrow",
         "Left",
         TAction::LEFT,
         {KEY_DOWN},
         {KEY_DOWN},
         "Down is also Down's key",
         false},
        {"escape gives up", "Fire", TAction::FIRE, {KEY_ESCAPE}, fireKeys, "", false},
        // The Return that started the wait is not taken for the key.
        {"nothing pressed", "Pause", TAction::PAUSE, {}, {KEY_ESCAPE}, "", true},
        {"only the first key",
         "Right",
         TAction::RIGHT,
         {KeyCodeOfLetter('B'), KeyCodeOfLetter('C')},
         {KeyCodeOfLetter('B')},
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetKeyBindings(TKeyBindings());
        menu->ShowMessage("");
        StartWaiting(c.line);
        for (int32_t i = 0; i < 3; ++i) {
            Step();
        }
        ASSERT_TRUE(Line(c.line).IsWaiting());
        for (int32_t key : c.taps) {
            Tap(key);
        }
        EXPECT_EQ(Keys(c.action), c.keys);
        EXPECT_EQ(menu->GetMessage(), c.message);
        EXPECT_EQ(Line(c.line).IsWaiting(), c.waiting);
        EXPECT_EQ(Focused(), c.line);
        EXPECT_EQ(PageId(), TMenu::PAGE_CONTROLS);
        if (c.waiting) {
            Tap(KEY_ESCAPE);
        }
    }
}

TEST_F(ControlsPageTest, SharedKeysAreMarkedOnBothLinesUntilOneChanges) {
    EXPECT_FALSE(Line("Jump").HasConflict()) << "up and jump share Up by design";
    StartWaiting("Jump");
    Tap(KEY_SPACE);
    EXPECT_TRUE(Line("Jump").HasConflict());
    EXPECT_TRUE(Line("Fire").HasConflict());
    EXPECT_FALSE(Line("Left").HasConflict());
    // The mark is drawn: a red box behind the keys of each line that shares one.
    EXPECT_EQ(RedBoxes(), 2);
    StartWaiting("Jump");
    Tap(KEY_UP);
    EXPECT_FALSE(Line("Fire").HasConflict());
    EXPECT_EQ(RedBoxes(), 0);
}

TEST_F(ControlsPageTest, AWaitEndsWhenTheFocusMovesOrTheLineIsClicked) {
    int32_t x = 0;
    int32_t y = 0;
    StartWaiting("Down");
    ItemCorner("Jump", x, y);
    MoveMouse(x + 20, y + 5);
    Step();
    Step();
    EXPECT_EQ(Focused(), "Jump");
    EXPECT_FALSE(Line("Down").IsWaiting());

    ItemCorner("Down", x, y);
    ClickMouse(x + 20, y + 5);
    Step();
    ReleaseMouse();
    Step();
    EXPECT_TRUE(Line("Down").IsWaiting());
    ClickMouse(x + 20, y + 5);
    Step();
    EXPECT_FALSE(Line("Down").IsWaiting());
    EXPECT_EQ(Keys(TAction::DOWN), std::vector<int32_t>{KEY_DOWN});
}

TEST_F(ControlsPageTest, PadButtonsStepWithinTheirRangeAndASharedOneIsSaid) {
    Item("Pad jump")->Focus(-1, -1);
    Step();
    Tap(KEY_RIGHT);
    EXPECT_EQ(GetKeyBindings().GetJumpButton(), 3);
    Tap(KEY_RIGHT);
    Tap(KEY_RIGHT);
    EXPECT_EQ(GetKeyBindings().GetJumpButton(), 4);
    for (int32_t i = 0; i < 3; ++i) {
        Tap(KEY_LEFT);
    }
    EXPECT_EQ(GetKeyBindings().GetJumpButton(), 1);
    EXPECT_STREQ(menu->GetMessage(), "Jump and fire share pad button 1");
    Tap(KEY_LEFT);
    EXPECT_EQ(GetKeyBindings().GetJumpButton(), 1);
    EXPECT_EQ(GetKeyBindings().GetFireButton(), 1);
    EXPECT_EQ(GetKeyBindings().FindConflicts().size(), 1u);
    EXPECT_EQ(dynamic_cast<TSelector*>(Item("Pad fire"))->ValueText(), TString("Button 1"));
}

TEST_F(ControlsPageTest, DefaultsBringBackEveryKeyAndButtonOnThePage) {
    StartWaiting("Fire");
    Tap(KEY_Z);
    Item("Pad fire")->Focus(-1, -1);
    Step();
    Tap(KEY_RIGHT);
    ASSERT_FALSE(GetKeyBindings() == TKeyBindings());
    Choose("Defaults");
    EXPECT_TRUE(GetKeyBindings() == TKeyBindings());
    EXPECT_EQ(PageId(), TMenu::PAGE_CONTROLS);
    EXPECT_EQ(Focused(), "Defaults");
    EXPECT_STREQ(menu->GetMessage(), "Default controls back");
}

TEST_F(ControlsPageTest, ALongListOfKeysEndsInACountOfTheRest) {
    // The grid font draws every character 4 pixels wide.
    const TKeyItem& fire = Line("Fire");
    EXPECT_EQ(fire.KeysText(1000), "LCtrl RCtrl Space Keypad0");
    EXPECT_EQ(fire.KeysText(4 * 17), "LCtrl RCtrl +2");
    EXPECT_EQ(fire.KeysText(1), "LCtrl +3");
    // The column of eleven lines ends above the screen's foot, below the title.
    EXPECT_LE(menu->ColumnTop() + menu->GetPage()->TotalHeight(), 480);
    EXPECT_GE(menu->ColumnTop(), 200);
}

} // namespace
