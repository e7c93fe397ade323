// The per-step controls, from the devices' latest read.
#include "engine/input/controls.h"

#include "engine/input/joystick.h"
#include "engine/input/key_bindings.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

namespace {

// Whether any key of the action passes the test (held, or went down).
template <typename Test>
bool AnyKey(const TKeyBindings& bindings, TAction action, Test test) {
    // Stops at the first key that passes; an action with no keys gives false.
    for (int32_t key : bindings.Keys(action)) {
        if (test(key)) {
            return true;
        }
    }
    return false;
}

} // namespace

TControls ReadControls(const TKeyboard& keyboard, const TJoystick& joystick, const TMouse& mouse) {
    // held reads the keyboard state now, wentDown the keys that went down this step.
    auto held = [&keyboard](int32_t key) { return keyboard.isDown(key); };
    auto wentDown = [&keyboard](int32_t key) { return keyboard.isPressed(key); };
    const TKeyBindings& keys = GetKeyBindings();
    // Pad buttons count from 1 and entries from 0: jump button 2 gives ENTRY_BUTTON1 + 2 - 1 =
    // ENTRY_BUTTON2.
    const int32_t jumpButton = TJoystick::ENTRY_BUTTON1 + keys.GetJumpButton() - 1;
    const int32_t fireButton = TJoystick::ENTRY_BUTTON1 + keys.GetFireButton() - 1;
    TControls c;
    // Each direction is any bound key or the stick pushed that way; the stick's directions cannot
    // be rebound.
    c.left = AnyKey(keys, TAction::LEFT, held) || joystick.isDown(TJoystick::ENTRY_LEFT);
    c.right = AnyKey(keys, TAction::RIGHT, held) || joystick.isDown(TJoystick::ENTRY_RIGHT);
    c.up = AnyKey(keys, TAction::UP, held) || joystick.isDown(TJoystick::ENTRY_UP);
    c.down = AnyKey(keys, TAction::DOWN, held) || joystick.isDown(TJoystick::ENTRY_DOWN);
    c.jump = AnyKey(keys, TAction::JUMP, held) || joystick.isDown(jumpButton);
    c.fire = AnyKey(keys, TAction::FIRE, held) || joystick.isDown(fireButton);
    // Escape always pauses and goes back, so that a player can never lock himself out.
    c.escape = held(KEY_ESCAPE) || AnyKey(keys, TAction::PAUSE, held);
    // Only any and anyPressed read the mouse.
    c.any = held(KEY_ANY) || joystick.isDown(TJoystick::ENTRY_ANY_BUTTON) ||
            mouse.isButtonDown(TMouse::BUTTON_ANY);
    // accept builds on fire, so every fire key and the fire pad button accept too, besides Space
    // and Return whatever they are bound to.
    c.accept = c.fire || held(KEY_SPACE) || held(KEY_RETURN);
    // The Pressed flags take the same sources through the went-down tests, so a control held over
    // several steps counts as pressed in only the first of them.
    c.leftPressed =
        AnyKey(keys, TAction::LEFT, wentDown) || joystick.isPressed(TJoystick::ENTRY_LEFT);
    c.rightPressed =
        AnyKey(keys, TAction::RIGHT, wentDown) || joystick.isPressed(TJoystick::ENTRY_RIGHT);
    c.upPressed = AnyKey(keys, TAction::UP, wentDown) || joystick.isPressed(TJoystick::ENTRY_UP);
    c.downPressed =
        AnyKey(keys, TAction::DOWN, wentDown) || joystick.isPressed(TJoystick::ENTRY_DOWN);
    c.jumpPressed = AnyKey(keys, TAction::JUMP, wentDown) || joystick.isPressed(jumpButton);
    c.firePressed = AnyKey(keys, TAction::FIRE, wentDown) || joystick.isPressed(fireButton);
    c.escapePressed = wentDown(KEY_ESCAPE) || AnyKey(keys, TAction::PAUSE, wentDown);
    // For the mouse the edge is a click.
    c.anyPressed = wentDown(KEY_ANY) || joystick.isPressed(TJoystick::ENTRY_ANY_BUTTON) ||
                   mouse.wasClicked(TMouse::BUTTON_ANY);
    c.acceptPressed = c.firePressed || wentDown(KEY_SPACE) || wentDown(KEY_RETURN);
    return c;
}
