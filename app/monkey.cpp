#include "app/monkey.h"

#include "engine/display/display.h"

namespace {

// The game's keys come up most: the hero and the menus run on them.
constexpr KeyCode PLAY_KEYS[] = {KEY_LEFT,     KEY_RIGHT, KEY_UP,     KEY_DOWN,
                                 KEY_LCONTROL, KEY_SPACE, KEY_RETURN, KEY_ESCAPE};
constexpr KeyCode OTHER_KEYS[] = {KEY_TAB,   KEY_LSHIFT,     KEY_RSHIFT, KEY_RCONTROL,
                                  KEY_ADD,   KEY_SUBTRACT,   KEY_0,      KEY_NUMPAD0,
                                  KEY_RMENU, KEY_EXTRA_FIRST};
constexpr char TYPED[] = "abcdefghijklmnopqrstuvwxyzVORN0123456789 .-_!?\b\r\x1b\x7f\xe1\xf1";

class TMonkeyKeyboard : public TKeyboardDevice {
public:
    explicit TMonkeyKeyboard(std::shared_ptr<TMonkey::TState> shared) : state(std::move(shared)) {}

    // The monkey's state is indexed by KeyCode already.
    void BuildScanCodeMap(uint8_t map[KEY_COUNT]) override {
        for (int32_t code = 0; code < KEY_COUNT; ++code) {
            map[code] = static_cast<uint8_t>(code);
        }
    }
    void Acquire() override {}
    void Unacquire() override {}
    bool ReadState(uint8_t out[KEY_COUNT]) override {
        for (int32_t code = 0; code < KEY_COUNT; ++code) {
            out[code] = state->keys[static_cast<size_t>(code)];
        }
        return true;
    }

private:
    std::shared_ptr<TMonkey::TState> state;
};

class TMonkeyPad : public TJoystickDevice {
public:
    explicit TMonkeyPad(std::shared_ptr<TMonkey::TState> shared) : state(std::move(shared)) {}

    bool IsPresent() override { return true; }
    bool Read(uint32_t& buttons, int32_t& x, int32_t& y) override {
        buttons = state->padButtons;
        x = state->padX;
        y = state->padY;
        return true;
    }

private:
    std::shared_ptr<TMonkey::TState> state;
};

} // namespace

TMonkey::TMonkey(uint32_t seed) : random(seed), state(std::make_shared<TState>()) {}

TInputDevices TMonkey::MakeDevices() {
    TInputDevices devices;
    devices.keyboard = std::make_unique<TMonkeyKeyboard>(state);
    devices.joysticks[0] = std::make_unique<TMonkeyPad>(state);
    return devices;
}

void TMonkey::StartSpell() {
    state->keys.fill(0);
    state->padButtons = 0;
    state->padX = 32768;
    state->padY = 32768;
    auto hold = [this](int32_t key) { state->keys[static_cast<size_t>(key)] = 0x80; };
    const int32_t kind = Below(100);
    if (kind < 55) {
        // One or two of the game's keys: running, jumping, throwing, choosing.
        hold(PLAY_KEYS[Below(std::size(PLAY_KEYS))]);
        if (Below(2) == 0) {
            hold(PLAY_KEYS[Below(std::size(PLAY_KEYS))]);
        }
    } else if (kind < 62) {
        hold(OTHER_KEYS[Below(std::size(OTHER_KEYS))]);
    } else if (kind < 70) {
        hold(KEY_A + Below(KEY_Z - KEY_A + 1));
    } else if (kind < 72) {
        // Alt+Return: the switch between window and full screen.
        hold(KEY_LMENU);
        hold(KEY_RETURN);
    } else if (kind < 85) {
        // The pad: a direction and maybe a button.
        state->padX = Below(3) * 32767;
        state->padY = Below(3) * 32767;
        state->padButtons = static_cast<uint32_t>(Below(16));
    } else if (kind < 95) {
        // Nothing held: the game runs on by itself for a while.
    } else {
        hold(KEY_ESCAPE);
    }
    // Mostly taps and short holds, sometimes a long run.
    spellLeft = Below(8) == 0 ? 50 + Below(400) : 1 + Below(40);
}

void TMonkey::Step(TDisplay& display) {
    if (--spellLeft <= 0) {
        StartSpell();
    }
    // Now and then a character typed, a mouse move or a click.
    if (Below(25) == 0) {
        display.getKeyboard().pushChar(static_cast<uint8_t>(TYPED[Below(sizeof TYPED - 1)]));
    }
    TMouse& mouse = display.getMouse();
    if (Below(40) == 0) {
        mouse.moveTo(Below(display.getWidth() + 40) - 20, Below(display.getHeight() + 40) - 20);
    }
    if (Below(60) == 0) {
        const int32_t button = Below(3);
        if (mouse.isButtonDown(button)) {
            mouse.releaseButton(button);
        } else {
            mouse.pressButton(button);
        }
    }
}
