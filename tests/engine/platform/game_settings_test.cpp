/*
 * Checks TGameSettings. Write turns the scaling, key bindings, pad buttons and window size into
 * text, and Read parses it back while listing each faulty line as a problem. Save and Load go
 * through a file, and Apply makes the settings process-wide. Read never rejects the whole text:
 * each bad line is skipped and the rest still applies.
 */
#include "engine/platform/game_settings.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(GameSettings, WrittenSettingsReadBackTheSame) {
    TGameSettings settings;
    settings.scaling = TPictureScaling::WHOLE;
    settings.keys.SetKeys(TAction::JUMP, {KeyCodeOfLetter('W'), KEY_SPACE});
    settings.keys.SetKeys(TAction::FIRE, {KEY_NUMPAD1 + 4, KEY_EXTRA_FIRST});
    settings.keys.SetPadButtons(3, 4);
    settings.window = {1000, 750};
    std::vector<std::string> problems;
    // Reading what was written must give equal settings with no problems, both for changed values
    // and for the defaults.
    const TGameSettings read = TGameSettings::Read(settings.Write(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(read, settings);
    EXPECT_EQ(TGameSettings::Read(TGameSettings().Write(), problems), TGameSettings());
    // Keys are written by name, separated by spaces, in the order they were bound.
    EXPECT_NE(settings.Write().find("Jump W Space\n"), std::string::npos) << settings.Write();
}

TEST(GameSettings, FaultyLinesAreSkippedAndSaidTheRestIsKept) {
    const std::string text = "# a comment\n"
                             "\n"
                             "Scaling Sideways\n" // 3: bad value
                             "Left A Banana\n"    // 4: one unknown key, A kept
                             "Fire Banana\n"      // 5: no key left: defaults stay
                             "PadJump 9\n"        // 6: no such button
                             "Volume 11\n"        // 7: unknown setting
                             "Window 0 -3\n"      // 8: no such size
                             "Right D\n"
                             "   Pause   P   Escape   \n"; // spaces do not matter
    std::vector<std::string> problems;
    const TGameSettings settings = TGameSettings::Read(text, problems);
    // Six faulty lines give six problems, one for each line. Each problem starts with its line
    // number, counted from 1 with the comment and blank lines included.
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_EQ(problems[0].rfind("line 3:", 0), 0u) << problems[0];
    EXPECT_NE(problems[1].find("Banana"), std::string::npos);
    EXPECT_EQ(problems[4].rfind("line 7:", 0), 0u) << problems[4];
    const TKeyBindings defaults;
    // A faulty value leaves that setting at its default: FIT scaling, the default fire keys, jump
    // on button 2 and the default window size.
    EXPECT_EQ(settings.scaling, TPictureScaling::FIT);
    EXPECT_EQ(settings.keys.Keys(TAction::LEFT), std::vector<int32_t>{KeyCodeOfLetter('A')});
    EXPECT_EQ(settings.keys.Keys(TAction::FIRE), defaults.Keys(TAction::FIRE));
    EXPECT_EQ(settings.keys.GetJumpButton(), 2);
    EXPECT_EQ(settings.window, TWindowSize());
    EXPECT_EQ(settings.keys.Keys(TAction::RIGHT), std::vector<int32_t>{KeyCodeOfLetter('D')});
    EXPECT_EQ(settings.keys.Keys(TAction::PAUSE),
              (std::vector<int32_t>{KeyCodeOfLetter('P'), KEY_ESCAPE}));
    // Binary junk is only more faulty lines.
    static const char bytes[] = "\x00\xff\x01Left\x00\nJump \xfe\n";
    // sizeof counts the literal's closing zero, so one byte is taken off. The string keeps its
    // embedded zero bytes.
    const std::string junk(bytes, sizeof bytes - 1);
    EXPECT_NO_THROW(TGameSettings::Read(junk, problems));
}

TEST(GameSettings, SavedLoadedAndBackToDefaults) {
    TempDir dir;
    const std::string file = dir.Path() + "/" + GAME_SETTINGS_FILE;
    EXPECT_EQ(TGameSettings::Load(file), TGameSettings()) << "missing: the defaults";

    TGameSettings settings;
    settings.keys.SetKeys(TAction::DOWN, {KeyCodeOfLetter('S')});
    ASSERT_TRUE(settings.Save(file));
    EXPECT_EQ(TGameSettings::Load(file), settings);
    // After a successful save, no file with the .tmp suffix is left beside the settings file.
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    // Back to the defaults is saving them; the file says them in full.
    ASSERT_TRUE(TGameSettings().Save(file));
    EXPECT_EQ(TGameSettings::Load(file), TGameSettings());
    EXPECT_EQ(dir.Read(GAME_SETTINGS_FILE), TGameSettings().Write());

    // A folder that cannot be written leaves the file as it was.
    EXPECT_FALSE(settings.Save(dir.Path() + "/missing/" + GAME_SETTINGS_FILE));
}

TEST(GameSettings, ApplyMakesThemTheProcesssOwn) {
    TGameSettings settings;
    settings.scaling = TPictureScaling::WHOLE;
    settings.keys.SetKeys(TAction::LEFT, {KEY_A});
    // Apply sets the process-wide picture scaling and key bindings that GetPictureScaling and
    // GetKeyBindings return.
    settings.Apply();
    EXPECT_EQ(GetPictureScaling(), TPictureScaling::WHOLE);
    EXPECT_TRUE(GetKeyBindings().IsBound(TAction::LEFT, KEY_A));
    // Applying the defaults puts the process back the way the other tests expect it.
    TGameSettings().Apply();
    EXPECT_EQ(GetPictureScaling(), TPictureScaling::FIT);
    EXPECT_FALSE(GetKeyBindings().IsBound(TAction::LEFT, KEY_A));
}
