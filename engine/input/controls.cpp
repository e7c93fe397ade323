// The per-step controls, from the devices' latest read.
#include "engine/input/controls.h"

#include "engine/input/joystick.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"

namespace {

constexpr int32_t FIRE_KEYS[] = {KEY_LCONTROL, KEY_RCONTROL, KEY_SPACE, KEY_NUMPAD0};

// Whether any of the fire keys passes the test (held, or went down).
template <typename Test>
bool AnyFireKey(Test test) {
    for (int32_t key : FIRE_KEYS) {
        if (test(key)) {
            return true;
        }
    }
    return false;
}

} // namespace

TControls ReadControls(const TKeyboard& keyboard, const TJoystick& joystick, const TMouse& mouse) {
    auto held = [&keyboard](int32_t key) { return keyboard.isDown(key); };
    auto wentDown = [&keyboard](int32_t key) { return keyboard.isPressed(key); };
    TControls c;
    c.left = held(KEY_LEFT) || joystick.isDown(TJoystick::ENTRY_LEFT);
    c.right = held(KEY_RIGHT) || joystick.isDown(TJoystick::ENTRY_RIGHT);
    c.up = held(KEY_UP) || joystick.isDown(TJoystick::ENTRY_UP);
    c.down = held(KEY_DOWN) || joystick.isDown(TJoystick::ENTRY_DOWN);
    c.jump = held(KEY_UP) || joystick.isDown(TJoystick::ENTRY_BUTTON2);
    c.fire = AnyFireKey(held) || joystick.isDown(TJoystick::ENTRY_BUTTON1);
    c.escape = held(KEY_ESCAPE);
    c.any = held(KEY_ANY) || joystick.isDown(TJoystick::ENTRY_ANY_BUTTON) ||
            mouse.isButtonDown(TMouse::BUTTON_ANY);
    c.accept = c.fire || held(KEY_SPACE) || held(KEY_RETURN);
    c.leftPressed = wentDown(KEY_LEFT) || joystick.isPressed(TJoystick::ENTRY_LEFT);
    c.rightPressed = wentDown(KEY_RIGHT) || joystick.isPressed(TJoystick::ENTRY_RIGHT);
    c.upPressed = wentDown(KEY_UP) || joystick.isPressed(TJoystick::ENTRY_UP);
    c.downPressed = wentDown(KEY_DOWN) || joystick.isPressed(TJoystick::ENTRY_DOWN);
    c.jumpPressed = wentDown(KEY_UP) || joystick.isPressed(TJoystick::ENTRY_BUTTON2);
    c.firePressed = AnyFireKey(wentDown) || joystick.isPressed(TJoystick::ENTRY_BUTTON1);
    c.escapePressed = wentDown(KEY_ESCAPE);
    c.anyPressed = wentDown(KEY_ANY) || joystick.isPressed(TJoystick::ENTRY_ANY_BUTTON) ||
                   mouse.wasClicked(TMouse::BUTTON_ANY);
    c.acceptPressed = c.firePressed || wentDown(KEY_SPACE) || wentDown(KEY_RETURN);
    return c;
}
