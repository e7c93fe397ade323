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
    // Without the focus every key reads as up. A pad's Start or Back reads as Escape.
    bool ReadState(uint8_t state[KEY_COUNT]) override;

private:
    bool acquired = true;
};

// Controller mappings from "gamecontrollerdb.txt" in the working directory and beside the
// program (SDL itself reads SDL_GAMECONTROLLERCONFIG). Call before opening joysticks.
void LoadControllerMappings();

// One of the game's two joystick slots. Pads come and go while the game runs: an empty slot
// takes the first attached pad no other slot holds, and a slot whose pad is unplugged reads as
// released and centred until another one comes. A controller with a mapping gives X, A, B, Y as
// buttons 1-4 and its left stick or d-pad as the position; Start and Back count as Escape on
// the keyboard (PadEscapeHeld).
class TSdlJoystickDevice : public TJoystickDevice {
public:
    explicit TSdlJoystickDevice(int32_t slot);
    ~TSdlJoystickDevice() override;
    TSdlJoystickDevice(const TSdlJoystickDevice&) = delete;
    TSdlJoystickDevice& operator=(const TSdlJoystickDevice&) = delete;

    // The slot itself is always there; whether a pad is in it is HasPad.
    bool IsPresent() override { return true; }
    bool Read(uint32_t& buttons, int32_t& x, int32_t& y) override;

    // Lets go of an unplugged pad and looks for a new one when empty. Read does it too.
    void Refresh();
    bool HasPad() const { return controller != nullptr || joystick != nullptr; }
    // Start or Back held on this slot's pad.
    bool EscapeHeld() const;

private:
    void Close();

    _SDL_GameController* controller = nullptr;
    _SDL_Joystick* joystick = nullptr;
    int32_t instance = -1; // SDL's id of the pad held, -1 for none
};

// Start or Back held on any pad the slots hold.
bool PadEscapeHeld();
