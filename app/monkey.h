// TMonkey: a player of random controls for soak runs. It holds keys for random spells (the
// game's own keys most, then Escape, Return, Tab, letters and digits, and Alt+Return, which
// switches full screen), moves and presses a pad and the mouse, and types characters into
// whatever form is open. The same seed plays the same game, step for step.
#pragma once

#include "engine/core/random.h"
#include "engine/input/input_devices.h"
#include "engine/input/key_code.h"

#include <array>
#include <cstdint>
#include <memory>

class TDisplay;

class TMonkey {
public:
    explicit TMonkey(uint32_t seed);

    // The keyboard and the first pad the display reads, both driven by the monkey.
    TInputDevices MakeDevices();
    // Once per game step, before the step runs: picks what is held next, clicks and types.
    void Step(TDisplay& display);

    // What the devices read (shared with them).
    struct TState {
        std::array<uint8_t, KEY_COUNT> keys{};
        uint32_t padButtons = 0;
        int32_t padX = 32768;
        int32_t padY = 32768;
    };

private:
    // One key, or a combination, held for a spell of steps.
    void StartSpell();
    int32_t Below(int32_t n) { return random.Next() % n; }

    TRandomGenerator random;
    std::shared_ptr<TState> state;
    int32_t spellLeft = 0;
};
