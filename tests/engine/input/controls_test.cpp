/*
 * Checks how ReadControls turns keyboard, joystick and mouse state into the eighteen control
 * flags, first with the default bindings and then with a remapped set. Each case goes through two
 * reads that roll the device state over as the display does. Every flag is then compared with the
 * case's set of names, so any flag not listed must be false. The remapping test changes the
 * process-wide bindings with SetKeyBindings and puts the defaults back at its end, so later tests
 * see the usual keys.
 */
#include "engine/input/controls.h"

#include "engine/input/joystick.h"
#include "engine/input/key_bindings.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The eighteen flags with their names, in the record's order.
std::vector<std::pair<std::string, bool>> Flags(const TControls& c) {
    // The checks look each flag up by this name in a case's set, so a misspelt name here would
    // make that flag always expected false.
    return {{"left", c.left},
            {"right", c.right},
            {"up", c.up},
            {"down", c.down},
            {"jump", c.jump},
            {"fire", c.fire},
            {"escape", c.escape},
            {"any", c.any},
            {"accept", c.accept},
            {"leftPressed", c.leftPressed},
            {"rightPressed", c.rightPressed},
            {"upPressed", c.upPressed},
            {"downPressed", c.downPressed},
            {"jumpPressed", c.jumpPressed},
            {"firePressed", c.firePressed},
            {"escapePressed", c.escapePressed},
            {"anyPressed", c.anyPressed},
            {"acceptPressed", c.acceptPressed}};
}

// One read's worth of device state: the keys held, the pad's button bits (value 1 is button 1, 2
// is button 2, 4 is button 3, 8 is button 4) and the stick position, which defaults to the centre
// where the stick gives no direction.
struct Input {
    std::vector<int32_t> keys;
    uint32_t buttons = 0;
    int32_t x = 32768, y = 32768;
};

// The controls after two reads as the display makes them: roll the state over, then read anew.
TControls ReadTwice(const Input& before, const Input& now, bool mouseDown) {
    // Fresh devices on each call, so no state leaks from one case into the next.
    TKeyboard keyboard;
    TJoystick joystick;
    joystick.setPresent(true);
    TMouse mouse;
    // Both reads take the same steps. Rolling over first keeps the previous read as the one the
    // pressed flags compare against, and releasing every key before setting the held ones stops
    // keys lingering from the read before.
    for (const Input* input : {&before, &now}) {
        keyboard.rollOver();
        for (int32_t k = 0; k < KEY_COUNT; ++k) {
            keyboard.setDown(k, false);
        }
        for (int32_t k : input->keys) {
            keyboard.setDown(k, true);
        }
        joystick.rollOver();
        joystick.setState(input->buttons, input->x, input->y);
    }
    // The mouse only sees the latest update: resetFrame clears clicks, and a left press, if asked
    // for, counts as both held and clicked.
    mouse.resetFrame();
    if (mouseDown) {
        mouse.pressButton(TMouse::BUTTON_LEFT);
    }
    return ReadControls(keyboard, joystick, mouse);
}

} // namespace

TEST(Controls, FromKeyboardJoystickAndMouse) {
    constexpr int32_t CENTRE = 32768, LEFT = 1000, DOWN = 60000;
    struct Case {
        const char* what;
        Input before, now;
        bool mouseDown;
        std::set<std::string> on;
    };
    // A stick held over both reads gives its direction without the pressed flag. Pad buttons,
    // unlike keys, give anyPressed on the very read they go down. Button 3 (value 4) is bound to
    // nothing by default.
    const std::vector<Case> cases = {
        {"nothing", {}, {}, false, {}},
        {"Left goes down", {}, {{KEY_LEFT}}, false, {"left", "leftPressed"}},
        // The keyboard's any-key flags are those of the read before (they are taken at the
        // roll-over): a key held over two reads is "any" and, one read late, "anyPressed".
        {"Left held", {{KEY_LEFT}}, {{KEY_LEFT}}, false, {"left", "any", "anyPressed"}},
        {"Up is also jump", {}, {{KEY_UP}}, false, {"up", "jump", "upPressed", "jumpPressed"}},
        {"Space fires and accepts",
         {},
         {{KEY_SPACE}},
         false,
         {"fire", "accept", "firePressed", "acceptPressed"}},
        {"right Ctrl held",
         {{KEY_RCONTROL}},
         {{KEY_RCONTROL}},
         false,
         {"fire", "accept", "any", "anyPressed"}},
        {"keypad 0 fires",
         {},
         {{KEY_NUMPAD0}},
         false,
         {"fire", "accept", "firePressed", "acceptPressed"}},
        {"Return accepts only", {}, {{KEY_RETURN}}, false, {"accept", "acceptPressed"}},
        {"Escape", {}, {{KEY_ESCAPE}}, false, {"escape", "escapePressed"}},
        {"stick pushed left", {}, {{}, 0, LEFT, CENTRE}, false, {"left", "leftPressed"}},
        {"stick held down", {{}, 0, CENTRE, DOWN}, {{}, 0, CENTRE, DOWN}, false, {"down"}},
        {"button 2 jumps", {}, {{}, 2}, false, {"jump", "jumpPressed", "any", "anyPressed"}},
        {"button 1 fires",
         {},
         {{}, 1},
         false,
         {"fire", "accept", "firePressed", "acceptPressed", "any", "anyPressed"}},
        {"button 3 is only any", {{}, 4}, {{}, 4}, false, {"any"}},
        {"mouse button", {}, {}, true, {"any", "anyPressed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : Flags(ReadTwice(c.before, c.now, c.mouseDown))) {
            EXPECT_EQ(value, c.on.count(name) == 1) << name;
        }
    }
}

TEST(Controls, RemappedKeysAndPadButtonsStandForTheirActions) {
    TKeyBindings bindings;
    bindings.SetKeys(TAction::LEFT, {KeyCodeOfLetter('A')});
    bindings.SetKeys(TAction::JUMP, {KeyCodeOfLetter('W'), KEY_SPACE});
    bindings.SetKeys(TAction::FIRE, {KeyCodeOfLetter('J')});
    bindings.SetKeys(TAction::PAUSE, {KeyCodeOfLetter('P')});
    // Pad buttons are numbered 1 to 4: jump goes on button 3 (bit value 4 in Input) and fire on
    // button 4 (value 8).
    ASSERT_TRUE(bindings.SetPadButtons(3, 4));
    SetKeyBindings(bindings);
    struct Case {
        const char* what;
        Input now;
        std::set<std::string> on;
    };
    // The cases show that accept follows whatever is bound to fire and also comes with Space
    // whatever Space is bound to. Up keeps climbing apart from the jump binding, and Escape pauses
    // although only P is bound to pause.
    const std::vector<Case> cases = {
        {"A runs left", {{KeyCodeOfLetter('A')}}, {"left", "leftPressed"}},
        {"the arrow no longer does", {{KEY_LEFT}}, {}},
        {"W jumps", {{KeyCodeOfLetter('W')}}, {"jump", "jumpPressed"}},
        {"Up still climbs but no longer jumps", {{KEY_UP}}, {"up", "upPressed"}},
        {"Space jumps and still accepts",
         {{KEY_SPACE}},
         {"jump", "jumpPressed", "accept", "acceptPressed"}},
        {"J fires", {{KeyCodeOfLetter('J')}}, {"fire", "firePressed", "accept", "acceptPressed"}},
        {"Ctrl no longer fires", {{KEY_LCONTROL}}, {}},
        {"P pauses", {{KeyCodeOfLetter('P')}}, {"escape", "escapePressed"}},
        {"Escape always pauses", {{KEY_ESCAPE}}, {"escape", "escapePressed"}},
        {"button 3 jumps", {{}, 4}, {"jump", "jumpPressed", "any", "anyPressed"}},
        {"button 4 fires",
         {{}, 8},
         {"fire", "firePressed", "accept", "acceptPressed", "any", "anyPressed"}},
        {"button 1 does nothing of its own", {{}, 1}, {"any", "anyPressed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty read, so each held input counts as newly pressed. Keys
        // give no any flags here because those lag a read behind.
        for (const auto& [name, value] : Flags(ReadTwice({}, c.now, false))) {
            EXPECT_EQ(value, c.on.count(name) == 1) << name;
        }
    }
    // Puts the default bindings back for the tests that follow.
    SetKeyBindings(TKeyBindings());
}
