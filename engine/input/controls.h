// TControls: the per-step control state that the menus, the game states and the hero read.
#pragma once

class TJoystick;
class TKeyboard;
class TMouse;

// Eighteen flags, held controls first and then the ones that went down this step.
struct TControls {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool jump = false;
    bool fire = false;
    bool escape = false;
    bool any = false;
    bool accept = false;
    bool leftPressed = false;
    bool rightPressed = false;
    bool upPressed = false;
    bool downPressed = false;
    bool jumpPressed = false;
    bool firePressed = false;
    bool escapePressed = false;
    bool anyPressed = false;
    bool acceptPressed = false;
};

// The controls of one step from the keyboard, the first joystick and the mouse, as they stand
// after the display's latest input read, through the key bindings (GetKeyBindings). By default
// arrows or the stick move, Up or button 2 jumps, the Ctrl keys, Space, keypad 0 or button 1
// fire; Space and Return also accept, and Escape always pauses whatever else is bound to it.
TControls ReadControls(const TKeyboard& keyboard, const TJoystick& joystick, const TMouse& mouse);
