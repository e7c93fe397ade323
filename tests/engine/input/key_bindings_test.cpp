/*
 * Checks TKeyBindings: the default keys and pad buttons for each action, how SetKeys and
 * SetPadButtons clean or refuse their input, how FindConflicts reports keys shared between
 * actions, and that key names and codes map back and forth.
 */
#include "engine/input/key_bindings.h"

#include <gtest/gtest.h>

TEST(KeyBindings, DefaultsAreTheGamesOwnControlsWithoutConflicts) {
    const TKeyBindings bindings;
    EXPECT_EQ(bindings.Keys(TAction::LEFT), std::vector<int32_t>{KEY_LEFT});
    EXPECT_EQ(bindings.Keys(TAction::JUMP), std::vector<int32_t>{KEY_UP});
    EXPECT_EQ(bindings.Keys(TAction::FIRE),
              (std::vector<int32_t>{KEY_LCONTROL, KEY_RCONTROL, KEY_SPACE, KEY_NUMPAD0}));
    EXPECT_EQ(bindings.Keys(TAction::PAUSE), std::vector<int32_t>{KEY_ESCAPE});
    EXPECT_EQ(bindings.GetJumpButton(), 2);
    EXPECT_EQ(bindings.GetFireButton(), 1);
    EXPECT_TRUE(bindings.FindConflicts().empty()) << "Up climbing and jumping is by design";
}

TEST(KeyBindings, SetKeysDropsNothingKeysRepeatsAndExtras) {
    TKeyBindings bindings;
    // Only Space, A, Z and Tab survive this list. The nothing key, the repeated Space and the
    // codes 999 and -1 are dropped, and so are Return and Escape, which come after those four
    // keys.
    bindings.SetKeys(TAction::FIRE, {KEY_NONE, KEY_SPACE, KEY_SPACE, 999, -1, KEY_A, KEY_Z, KEY_TAB,
                                     KEY_RETURN, KEY_ESCAPE});
    EXPECT_EQ(bindings.Keys(TAction::FIRE),
              (std::vector<int32_t>{KEY_SPACE, KEY_A, KEY_Z, KEY_TAB}));
    // Pad buttons run from 1 to 4. A refused pair leaves the old buttons in place, so jump is
    // still 2.
    EXPECT_FALSE(bindings.SetPadButtons(0, 1));
    EXPECT_FALSE(bindings.SetPadButtons(2, 5));
    EXPECT_EQ(bindings.GetJumpButton(), 2);
    EXPECT_TRUE(bindings.SetPadButtons(4, 3));
    EXPECT_EQ(bindings.GetJumpButton(), 4);
    EXPECT_EQ(bindings.GetFireButton(), 3);
}

TEST(KeyBindings, ConflictsAreFoundNotDropped) {
    TKeyBindings bindings;
    bindings.SetKeys(TAction::LEFT, {KEY_A, KEY_LEFT});
    bindings.SetKeys(TAction::FIRE, {KEY_A});
    bindings.SetKeys(TAction::PAUSE, {KEY_LEFT, KEY_ESCAPE});
    bindings.SetPadButtons(1, 1);
    const std::vector<TKeyConflict> conflicts = bindings.FindConflicts();
    // Each conflict names the key and the two actions that share it. Here they come in the order
    // the keys are bound to LEFT, A then Left, with the clash of both pad actions on button 1
    // last.
    ASSERT_EQ(conflicts.size(), 3u);
    EXPECT_EQ(conflicts[0].key, KEY_A);
    EXPECT_EQ(conflicts[0].first, TAction::LEFT);
    EXPECT_EQ(conflicts[0].second, TAction::FIRE);
    EXPECT_EQ(conflicts[1].key, KEY_LEFT);
    EXPECT_EQ(conflicts[1].second, TAction::PAUSE);
    EXPECT_EQ(conflicts[2].key, KEY_NONE); // the pad buttons
    // Both keys stay bound: a conflict is shown, never settled by dropping one.
    EXPECT_TRUE(bindings.IsBound(TAction::LEFT, KEY_A));
    EXPECT_TRUE(bindings.IsBound(TAction::FIRE, KEY_A));
}

TEST(KeyBindings, EveryKeyHasOneNameThatLeadsBackToIt) {
    for (int32_t key = KEY_A; key <= KEY_ESCAPE; ++key) {
        const std::string name = KeyName(key);
        ASSERT_FALSE(name.empty()) << key;
        // Names carry no spaces, since the settings file separates the keys on one line with
        // spaces, as in "Jump W Space".
        EXPECT_EQ(name.find(' '), std::string::npos) << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
    // Names match regardless of case, and other spellings such as lctrl and keypad0 are accepted.
    EXPECT_EQ(KeyFromName("lctrl"), KEY_LCONTROL);
    EXPECT_EQ(KeyFromName("keypad0"), KEY_NUMPAD0);
    EXPECT_EQ(KeyFromName("q"), KeyCodeOfLetter('Q'));
    // Unknown names give KEY_NONE. In the same way, the nothing key and codes past the table have
    // no name.
    for (const char* unknown : {"", "Hyper", "Keypad10", "Extra13", "AA"}) {
        EXPECT_EQ(KeyFromName(unknown), KEY_NONE) << unknown;
    }
    EXPECT_EQ(KeyName(KEY_NONE), "");
    EXPECT_EQ(KeyName(300), "");
}
