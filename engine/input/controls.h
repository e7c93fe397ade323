// TControls: the per-step control state that the menus, the game states and the hero read.
#pragma once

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
