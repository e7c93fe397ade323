// The keyboard and joysticks read through SDL: the keyboard as SDL's key state array numbered by
// SDL scan codes, joysticks through SDL's game-controller API (plain joysticks where no mapping
// is known).
#pragma once

#include "engine/input/input_devices.h"

#include <cstdint>

struct _SDL_GameController;
struct _SDL_Joystick;

// KeyCode of every SDL scan code below 256 (0 where the game has none).
void BuildSdlScanCodeMap(uint8_t map[KEY_COUNT]);

class TSdlKeyboardDevice : public TKeyboardDevice {
public:
    void BuildScanCodeMap(uint8_t map[KEY_COUNT]) override { BuildSdlScanCodeMap(map); }
    void Acquire() override { acquired = true; }
    void Unacquire() override { acquired = false; }
    // Without the focus every key reads as up.
    bool ReadState(uint8_t state[KEY_COUNT]) override;

private:
    bool acquired = true;
};

// Controller mappings from "gamecontrollerdb.txt" in the working directory and beside the
// program (SDL itself reads SDL_GAMECONTROLLERCONFIG). Call before opening joysticks.
void LoadControllerMappings();

// The joystick of one index, opened when made: presence is fixed from then on. A controller
// with a mapping gives X, A, B, Y as buttons 1-4 and its left stick or d-pad as the position.
class TSdlJoystickDevice : public TJoystickDevice {
public:
    explicit TSdlJoystickDevice(int32_t index);
    ~TSdlJoystickDevice() override;
    TSdlJoystickDevice(const TSdlJoystickDevice&) = delete;
    TSdlJoystickDevice& operator=(const TSdlJoystickDevice&) = delete;

    bool IsPresent() override { return controller != nullptr || joystick != nullptr; }
    bool Read(uint32_t& buttons, int32_t& x, int32_t& y) override;

private:
    _SDL_GameController* controller = nullptr;
    _SDL_Joystick* joystick = nullptr;
};
