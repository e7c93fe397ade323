// The devices that feed the input state: the platform layer reads real ones, tests script them.
#pragma once

#include "engine/input/key_code.h"

#include <cstdint>
#include <memory>

// A keyboard read as a whole: one byte per scan code, high bit set while the key is down.
class TKeyboardDevice {
public:
    virtual ~TKeyboardDevice() = default;
    // The map from this device's scan codes to KeyCodes (0 where there is none).
    virtual void BuildScanCodeMap(uint8_t map[KEY_COUNT]) = 0;
    // Keys are only reported while the device is acquired (the window has the focus).
    virtual void Acquire() = 0;
    virtual void Unacquire() = 0;
    // False when the state could not be read; state is then left alone.
    virtual bool ReadState(uint8_t state[KEY_COUNT]) = 0;
};

// One joystick slot. Whether a joystick answers is decided when the device is made.
class TJoystickDevice {
public:
    virtual ~TJoystickDevice() = default;
    virtual bool IsPresent() = 0;
    // Bits 0-3 of buttons are buttons 1-4; positions 0..65535. False when it does not answer.
    virtual bool Read(uint32_t& buttons, int32_t& x, int32_t& y) = 0;
};

// What a window display reads its input from; empty slots get the platform's own devices.
struct TInputDevices {
    std::unique_ptr<TKeyboardDevice> keyboard;
    std::unique_ptr<TJoystickDevice> joysticks[2];
};
