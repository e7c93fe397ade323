// The actions' keys, their defaults, conflicts, and the names the settings file uses.
#include "engine/input/key_bindings.h"

#include <algorithm>
#include <cctype>

namespace {

// Indexed by TAction's value, so the order must follow the enum.
const char* const ACTION_NAMES[ACTION_COUNT] = {"Left", "Right", "Up",   "Down",
                                                "Jump", "Fire",  "Pause"};

struct TNamedKey {
    int32_t key;
    const char* name;
};

// Names for the keys that the letter, digit, keypad and extra ranges in KeyName do not cover.
const TNamedKey NAMED_KEYS[] = {
    {KEY_LEFT, "Left"},      {KEY_RIGHT, "Right"},    {KEY_UP, "Up"},
    {KEY_DOWN, "Down"},      {KEY_TAB, "Tab"},        {KEY_LSHIFT, "LShift"},
    {KEY_LCONTROL, "LCtrl"}, {KEY_LMENU, "LAlt"},     {KEY_RSHIFT, "RShift"},
    {KEY_RCONTROL, "RCtrl"}, {KEY_RMENU, "RAlt"},     {KEY_RETURN, "Return"},
    {KEY_SPACE, "Space"},    {KEY_ADD, "KeypadPlus"}, {KEY_SUBTRACT, "KeypadMinus"},
    {KEY_ESCAPE, "Escape"},
};

// One set for the whole program, holding the defaults at start; GetKeyBindings hands out a
// reference, so readers see every later SetKeyBindings.
TKeyBindings gBindings;

bool SameWord(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char keeps tolower defined for bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

TKeyBindings::TKeyBindings() {
    keys[static_cast<int32_t>(TAction::LEFT)] = {KEY_LEFT};
    keys[static_cast<int32_t>(TAction::RIGHT)] = {KEY_RIGHT};
    keys[static_cast<int32_t>(TAction::UP)] = {KEY_UP};
    keys[static_cast<int32_t>(TAction::DOWN)] = {KEY_DOWN};
    // Jump shares Up with the Up action, the one pair FindConflicts skips.
    keys[static_cast<int32_t>(TAction::JUMP)] = {KEY_UP};
    keys[static_cast<int32_t>(TAction::FIRE)] = {KEY_LCONTROL, KEY_RCONTROL, KEY_SPACE,
                                                 KEY_NUMPAD0};
    keys[static_cast<int32_t>(TAction::PAUSE)] = {KEY_ESCAPE};
}

const std::vector<int32_t>& TKeyBindings::Keys(TAction action) const {
    return keys[static_cast<int32_t>(action)];
}

void TKeyBindings::SetKeys(TAction action, const std::vector<int32_t>& wanted) {
    std::vector<int32_t>& list = keys[static_cast<int32_t>(action)];
    // The old keys go first, so an empty wanted list leaves the action unbound.
    list.clear();
    for (int32_t key : wanted) {
        // Only codes above KEY_NONE and up to KEY_ESCAPE are taken, first come first kept: {Up,
        // Up, Space} keeps {Up, Space}, and a fifth distinct key is ignored.
        const bool valid = key > KEY_NONE && key <= KEY_ESCAPE;
        if (valid && std::find(list.begin(), list.end(), key) == list.end() &&
            static_cast<int32_t>(list.size()) < KEYS_PER_ACTION) {
            list.push_back(key);
        }
    }
}

bool TKeyBindings::IsBound(TAction action, int32_t key) const {
    const std::vector<int32_t>& list = Keys(action);
    return std::find(list.begin(), list.end(), key) != list.end();
}

bool TKeyBindings::SetPadButtons(int32_t jump, int32_t fire) {
    if (jump < 1 || jump > PAD_BUTTON_COUNT || fire < 1 || fire > PAD_BUTTON_COUNT) {
        return false;
    }
    jumpButton = jump;
    fireButton = fire;
    return true;
}

std::vector<TKeyConflict> TKeyBindings::FindConflicts() const {
    std::vector<TKeyConflict> conflicts;
    for (int32_t a = 0; a < ACTION_COUNT; ++a) {
        // Each pair of actions is visited once, so a key held by three actions yields three
        // conflicts, one per pair.
        for (int32_t b = a + 1; b < ACTION_COUNT; ++b) {
            const auto first = static_cast<TAction>(a);
            const auto second = static_cast<TAction>(b);
            if (first == TAction::UP && second == TAction::JUMP) {
                continue; // climbing and jumping are one key by design
            }
            for (int32_t key : keys[a]) {
                if (IsBound(second, key)) {
                    conflicts.push_back({key, first, second});
                }
            }
        }
    }
    if (jumpButton == fireButton) {
        conflicts.push_back({KEY_NONE, TAction::JUMP, TAction::FIRE});
    }
    return conflicts;
}

const TKeyBindings& GetKeyBindings() {
    return gBindings;
}

void SetKeyBindings(const TKeyBindings& bindings) {
    gBindings = bindings;
}

const char* ActionName(TAction action) {
    return ACTION_NAMES[static_cast<int32_t>(action)];
}

std::string KeyName(int32_t key) {
    // Letters map by offset: KEY_A + 2 gives "C".
    if (key >= KEY_A && key <= KEY_Z) {
        return std::string(1, static_cast<char>('A' + (key - KEY_A)));
    }
    // 0 is matched on its own because the digit range below starts at KEY_1.
    if (key == KEY_0) {
        return "0";
    }
    if (key >= KEY_1 && key <= KEY_9) {
        return std::string(1, static_cast<char>('1' + (key - KEY_1)));
    }
    if (key >= KEY_NUMPAD0 && key <= KEY_NUMPAD9) {
        // Keypad keys count from 0 (KEY_NUMPAD0 + 3 gives "Keypad3"), extra keys from 1
        // (KEY_EXTRA_FIRST gives "Extra1").
        return "Keypad" + std::to_string(key - KEY_NUMPAD0);
    }
    if (key >= KEY_EXTRA_FIRST && key <= KEY_EXTRA_LAST) {
        return "Extra" + std::to_string(key - KEY_EXTRA_FIRST + 1);
    }
    for (const TNamedKey& named : NAMED_KEYS) {
        if (named.key == key) {
            return named.name;
        }
    }
    return {};
}

int32_t KeyFromName(const std::string& name) {
    // Every key has one name, so the names can be searched by asking each key for its own.
    for (int32_t key = KEY_A; key <= KEY_ESCAPE; ++key) {
        if (SameWord(KeyName(key), name)) {
            return key;
        }
    }
    return KEY_NONE;
}
