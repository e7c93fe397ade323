// TKeyBindings: which keys and pad buttons stand for each of the game's actions. The defaults
// are the game's own controls; a player may change them, and they are kept in a settings file
// of the game's own beside system.cfg (whose format stays as it is).
#pragma once

#include "engine/input/key_code.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class TAction : int32_t { LEFT, RIGHT, UP, DOWN, JUMP, FIRE, PAUSE };
constexpr int32_t ACTION_COUNT = 7;

// Two actions that share a key; the pair Up and Jump share Up by design and is never one.
struct TKeyConflict {
    int32_t key = KEY_NONE;
    TAction first = TAction::LEFT;
    TAction second = TAction::LEFT;
};

class TKeyBindings {
public:
    static constexpr int32_t KEYS_PER_ACTION = 4;
    static constexpr int32_t PAD_BUTTON_COUNT = 4; // pad buttons 1 to 4

    TKeyBindings(); // the defaults

    // The keys of an action, in the order given.
    const std::vector<int32_t>& Keys(TAction action) const;
    // Sets the keys of an action: KEY_NONE and repeats are dropped, at most KEYS_PER_ACTION kept.
    void SetKeys(TAction action, const std::vector<int32_t>& keys);
    bool IsBound(TAction action, int32_t key) const;

    // The pad button (1 to 4) that jumps, and the one that fires.
    int32_t GetJumpButton() const { return jumpButton; }
    int32_t GetFireButton() const { return fireButton; }
    // False (and nothing changes) for a button outside 1..4.
    bool SetPadButtons(int32_t jump, int32_t fire);

    // Keys bound to two actions, and jump and fire on the same pad button (key KEY_NONE).
    std::vector<TKeyConflict> FindConflicts() const;

    bool operator==(const TKeyBindings& other) const = default;

private:
    std::array<std::vector<int32_t>, ACTION_COUNT> keys;
    int32_t jumpButton = 2;
    int32_t fireButton = 1;
};

// The bindings every control read uses; the defaults at start.
const TKeyBindings& GetKeyBindings();
void SetKeyBindings(const TKeyBindings& bindings);

// The word for an action and a key as the settings file writes them ("Jump", "LCtrl", "Q").
const char* ActionName(TAction action);
std::string KeyName(int32_t key);
// KEY_NONE for a name no key has (letter case does not matter).
int32_t KeyFromName(const std::string& name);
