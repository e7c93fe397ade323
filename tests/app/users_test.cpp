// Users, hi-scores and the scrambled users file: operations, the format byte for byte, faults.
#include "app/users.h"

#include "engine/audio/silent_sound_system.h"
#include "engine/core/error.h"
#include "engine/res/file_system.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The default hi-score lines, scrambled.
const std::string DEFAULT_HI_SCORES = "\"Ubswp\" 795598531\n"
                                      "\"Dvncp\" 795574739\n"
                                      "\"Csjtdp\" 795568291\n"
                                      "\"Esbhp\" 795562931\n"
                                      "\"Bsefm\" 795556483\n";

// Runs each test inside a temporary directory; the empty search path makes "saved.dat" resolve
// there.
class UsersFileTest : public testing::Test {
protected:
    UsersFileTest() : cwd(dir.Path()) { files.AddSearchPath(""); }

    // Loads text as the game does at start, into a fresh object.
    bool Load(const std::string& text, TUsers& into) {
        // LoadSavedUsers reads this fixed name, so the text is written under it.
        dir.Write("saved.dat", text);
        return into.LoadSavedUsers(files, sound);
    }

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    TSilentSoundSystem sound;
};

TEST(UsersScrambleTest, LettersAndDigitsStepInTheirOwnCycles) {
    struct Case {
        const char* plain;
        const char* scrambled;
    };
    // Letters and digits each move to the next in their own cycle, z to a, Z to A and 9 to 0;
    // punctuation, spaces and bytes above 127 stay as they are; unscrambling undoes it.
    const Case cases[] = {
        {"Mapas\\Tutorial.txt", "Nbqbt\\Uvupsjbm.uyu"},
        {"Zz9", "Aa0"},
        {"Gremlin! 0-8 ~", "Hsfnmjo! 1-9 ~"},
        {"\xE1\xF1", "\xE1\xF1"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TUsers::ScrambleText(c.plain).CStr(), c.scrambled) << c.plain;
        EXPECT_STREQ(TUsers::UnscrambleText(c.scrambled).CStr(), c.plain) << c.plain;
    }
    EXPECT_TRUE(TUsers::ScrambleText(nullptr).IsEmpty());
    EXPECT_EQ(TUsers::ScrambleInt(1), 795549074);
    // Applying ScrambleInt twice gives the number back, negatives included.
    EXPECT_EQ(TUsers::ScrambleInt(TUsers::ScrambleInt(-5)), -5);
}

TEST(UsersTest, DefaultsAndUserOperations) {
    TUsers users;
    EXPECT_EQ(users.userCount, 0);
    // A fresh object has no users, yet its current index is 0, not -1.
    EXPECT_EQ(users.currentUser, 0);
    EXPECT_EQ(users.bestMarkCount, 0);
    EXPECT_STREQ(users.hiScores[0].name.CStr(), "Tarvo");
    EXPECT_EQ(users.hiScores[4].score, 10000);
    EXPECT_EQ(users.GetDifficulty(), 1); // no user yet: Normal, never a read past the array

    users.AddUser("Ana");
    users.AddUser("Bea");
    users.AddUser("Cid");
    // Each added user becomes the current one.
    EXPECT_EQ(users.currentUser, 2);
    EXPECT_EQ(users.GetDifficulty(), 1);
    EXPECT_TRUE(users.users[2].savedPosition.IsEmpty());
    users.SetDifficulty(2);
    // SetDifficulty changes the current user's entry.
    EXPECT_EQ(users.users[2].difficulty, 2);

    users.currentUser = 0;
    users.DeleteCurrentUser(); // later users move up, the index stays
    EXPECT_EQ(users.userCount, 2);
    EXPECT_EQ(users.currentUser, 0);
    EXPECT_STREQ(users.users[0].name.CStr(), "Bea");
    EXPECT_STREQ(users.users[1].name.CStr(), "Cid");
    EXPECT_EQ(users.users[1].difficulty, 2);

    users.currentUser = 1;
    users.DeleteCurrentUser(); // the last one: the index moves up
    EXPECT_EQ(users.currentUser, 0);
    users.DeleteCurrentUser(); // the only one
    EXPECT_EQ(users.userCount, 0);
    EXPECT_EQ(users.currentUser, -1);
    users.DeleteCurrentUser(); // nothing left: nothing happens
    // With no user, setting a difficulty changes nothing and the default still reads as 1.
    users.SetDifficulty(0);
    EXPECT_EQ(users.userCount, 0);
    EXPECT_EQ(users.GetDifficulty(), 1);

    // From an empty list with index -1, adding brings the index back to 0.
    users.AddUser("Dan");
    EXPECT_EQ(users.currentUser, 0);
    EXPECT_EQ(users.userCount, 1);
}

TEST(UsersTest, SixtyFifthUserAndOverlongNamesAreNotAdded) {
    TUsers users;
    // Fills all 64 places; the next add is refused and the current user stays the last one added.
    for (int i = 0; i < TUsers::MAX_USERS; ++i) {
        users.AddUser(("U" + std::to_string(i)).c_str());
    }
    users.AddUser("Extra");
    EXPECT_EQ(users.userCount, 64);
    EXPECT_EQ(users.currentUser, 63);
    EXPECT_STREQ(users.users[63].name.CStr(), "U63");

    TUsers fresh;
    // One character past the limit is refused; exactly the limit is accepted.
    fresh.AddUser(std::string(TUsers::MAX_TEXT_LENGTH + 1, 'x').c_str());
    EXPECT_EQ(fresh.userCount, 0);
    fresh.AddUser(std::string(TUsers::MAX_TEXT_LENGTH, 'x').c_str());
    EXPECT_EQ(fresh.userCount, 1);
    // A quote or a line break would make the saved file unreadable, and every user lost.
    for (const char* name : {"Vorn \"the\" dino", "Two\nlines", "Carriage\r"}) {
        fresh.AddUser(name);
        EXPECT_EQ(fresh.userCount, 1) << name;
    }
}

TEST(UsersTest, DebugNameInAnyCaseRaisesTheFlagForGood) {
    struct Case {
        const char* name;
        bool debug;
    };
    // Only the exact name passes, in any case; a missing or an extra mark does not.
    const Case cases[] = {
        {"Gremlin!", true}, {"gREMLIN!", true}, {"Gremlin", false}, {"Gremlin!!", false}};
    for (const Case& c : cases) {
        TUsers users;
        users.AddUser("Ana");
        EXPECT_FALSE(users.IsDebugMode());
        users.AddUser(c.name);
        EXPECT_EQ(users.IsDebugMode(), c.debug) << c.name;
        users.DeleteCurrentUser();
        // Rechecking after the name is gone leaves the flag raised.
        users.CheckDebugName();
        EXPECT_EQ(users.IsDebugMode(), c.debug) << c.name; // never set back
    }
}

TEST_F(UsersFileTest, SaveWritesTheFormatByteForByteAndLeavesMemoryPlain) {
    TUsers users;
    users.AddUser("Zz9");
    users.AddUser("Ana");
    users.users[1].savedPosition = "Mapas\\Tutorial.txt";
    users.users[1].difficulty = 2;
    users.users[1].bestScore = 1234;
    users.currentUser = 0;
    users.bestMarkCount = 1;
    users.bestMarks[0] = {"Mapas\\Tutorial.txt", "Ana", 777};
    sound.SetMusicVolume(0.5f);
    sound.SetSoundVolume(0.25f);

    // The first line holds music volume, sound volume, user count and current index; each user
    // line then holds the scrambled name, the scrambled position and two ScrambleInt values,
    // difficulty first, as ScrambleInt(1) above shows; the hi-scores follow, then the mark count
    // and marks.
    ASSERT_TRUE(users.SaveSavedUsers(sound));
    // The empty position's quotes touch the name's; difficulty 1 is not written as "1".
    const std::string expected = "0.500000 0.250000 2 0\n"
                                 "  \"Aa0\"\"\" 795549074 795549075\n"
                                 "  \"Bob\" \"Nbqbt\\Uvupsjbm.uyu\" 795549073 795547969\n" +
                                 DEFAULT_HI_SCORES +
                                 "1\n"
                                 "\"Nbqbt\\Uvupsjbm.uyu\" \"Bob\" 795549338\n";
    EXPECT_EQ(dir.Read("saved.dat"), expected);
    // No temporary file stays behind after a save.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/saved.dat.tmp"));
    // Scrambling happens only in the file; the names and positions in memory stay as they were.
    EXPECT_STREQ(users.users[0].name.CStr(), "Zz9");
    EXPECT_STREQ(users.users[1].savedPosition.CStr(), "Mapas\\Tutorial.txt");

    TSilentSoundSystem other;
    TUsers back;
    // LoadUsers takes the file name and sets the volumes in the sound system it is given.
    ASSERT_TRUE(back.LoadUsers(files, other, "saved.dat"));
    EXPECT_FLOAT_EQ(other.GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(other.GetSoundVolume(), 0.25f);
    ASSERT_EQ(back.userCount, 2);
    EXPECT_EQ(back.currentUser, 0);
    EXPECT_STREQ(back.users[0].name.CStr(), "Zz9");
    EXPECT_TRUE(back.users[0].savedPosition.IsEmpty());
    EXPECT_EQ(back.users[0].difficulty, 1);
    EXPECT_STREQ(back.users[1].savedPosition.CStr(), "Mapas\\Tutorial.txt");
    EXPECT_EQ(back.users[1].difficulty, 2);
    EXPECT_EQ(back.users[1].bestScore, 1234);
    EXPECT_STREQ(back.hiScores[2].name.CStr(), "Brisco");
    EXPECT_EQ(back.hiScores[2].score, 30000);
    ASSERT_EQ(back.bestMarkCount, 1);
    EXPECT_STREQ(back.bestMarks[0].mapName.CStr(), "Mapas\\Tutorial.txt");
    EXPECT_STREQ(back.bestMarks[0].userName.CStr(), "Ana");
    EXPECT_EQ(back.bestMarks[0].score, 777);

    // Saving what was read gives the same bytes.
    ASSERT_TRUE(back.SaveUsers(other, "saved.dat"));
    // A file read and saved again gives the same bytes, so nothing is lost or reformatted on the
    // way.
    EXPECT_EQ(dir.Read("saved.dat"), expected);
}

TEST_F(UsersFileTest, NoUsersAfterDeletingTheLastOneRoundTrips) {
    TUsers users;
    users.AddUser("Ana");
    users.DeleteCurrentUser();
    ASSERT_TRUE(users.SaveSavedUsers(sound));
    // No user lines and no marks: the count line reads 0 and the index -1 is written as it is.
    EXPECT_EQ(dir.Read("saved.dat"), "1.000000 1.000000 0 -1\n" + DEFAULT_HI_SCORES + "0\n");
    TUsers back;
    ASSERT_TRUE(back.LoadSavedUsers(files, sound));
    EXPECT_EQ(back.userCount, 0);
    // The -1 index comes back as -1, unlike a fresh object's 0.
    EXPECT_EQ(back.currentUser, -1);
}

TEST_F(UsersFileTest, MissingFileKeepsTheDefaults) {
    TUsers users;
    sound.SetMusicVolume(0.75f);
    // Both loaders answer false for a missing file and touch neither the defaults nor the volumes.
    EXPECT_FALSE(users.LoadUsers(files, sound, "saved.dat"));
    EXPECT_FALSE(users.LoadSavedUsers(files, sound));
    EXPECT_EQ(users.userCount, 0);
    EXPECT_EQ(users.currentUser, 0);
    EXPECT_STREQ(users.hiScores[0].name.CStr(), "Tarvo");
    EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 0.75f);
}

TEST_F(UsersFileTest, DebugNameInTheFileRaisesTheFlag) {
    TUsers users;
    // "Gremlin!" in lower case, scrambled.
    ASSERT_TRUE(Load("1 1 1 0\n \"hsfnmjo!\"\"\" 795549074 795549075\n" + DEFAULT_HI_SCORES + "0\n",
                     users));
    EXPECT_TRUE(users.IsDebugMode());
}

// A faulty file drops the users; whole hi-score entries and best marks read before the fault
// stay, and nothing is ever read past the arrays.
TEST_F(UsersFileTest, FaultyFilesDropUsersAndKeepWhatWasRead) {
    // One user line, then two hi-score entries to replace the first two defaults.
    const std::string oneUser = "0.5 0.5 1 0\n \"Bob\"\"\" 795549074 795549075\n";
    const std::string twoScores = "\"Bmgb\" 795549338\n\"Cfub\" 795549338\n";
    struct Case {
        const char* what;
        std::string text;
        int32_t hiScoresRead; // entries replaced from the file
        int32_t marks;
    };
    // 64 users and 256 marks are the limits; beyond them, and on a bad difficulty, a current index
    // past the users, a cut-off file or an overlong text, loading fails.
    const Case cases[] = {
        {"truncated in the hi-scores", oneUser + twoScores + "\"Dib\"", 2, 0},
        {"a word for a number", oneUser + twoScores + "\"Dib\" many", 2, 0},
        {"65 users", "1 1 65 0\n" + DEFAULT_HI_SCORES + "0\n", 0, 0},
        {"negative user count", "1 1 -1 0\n" + DEFAULT_HI_SCORES + "0\n", 0, 0},
        {"current user past the users", "1 1 1 1\n \"Bob\"\"\" 795549074 795549075\n", 0, 0},
        {"difficulty 3", "1 1 1 0\n \"Bob\"\"\" 795549072 795549075\n", 0, 0},
        {"257 best marks", oneUser + DEFAULT_HI_SCORES + "257\n", 5, 0},
        {"marks cut short", oneUser + DEFAULT_HI_SCORES + "3\n\"b\" \"c\" 795549338\n\"d\"", 5, 1},
        {"text too long", "1 1 1 0\n \"" + std::string(300, 'x') + "\"\"\" 1 1\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TUsers users;
        EXPECT_FALSE(Load(c.text, users));
        EXPECT_EQ(users.userCount, 0);
        // After a fault the users are dropped and the index goes back to 0, as in a fresh object.
        EXPECT_EQ(users.currentUser, 0);
        EXPECT_EQ(users.bestMarkCount, c.marks);
        // With five entries read they equal the defaults, so the first two still read as the
        // defaults.
        if (c.hiScoresRead >= 2) {
            EXPECT_STREQ(users.hiScores[0].name.CStr(), c.hiScoresRead == 2 ? "Alfa" : "Tarvo");
            EXPECT_EQ(users.hiScores[1].score, c.hiScoresRead == 2 ? 777 : 40000);
        }
        if (c.hiScoresRead == 2) {
            EXPECT_STREQ(users.hiScores[2].name.CStr(), "Brisco"); // the half-read entry
        }
        if (c.hiScoresRead == 0) {
            // Nothing from the hi-score section was used; the defaults stand.
            EXPECT_STREQ(users.hiScores[0].name.CStr(), "Tarvo");
        }
    }
}

TEST_F(UsersFileTest, LoadUsersReportsAFaultAsAScriptError) {
    // 65 users is past the limit.
    dir.Write("saved.dat", "1 1 65 0\n");
    TUsers users;
    // LoadUsers raises the fault, where LoadSavedUsers turns it into false.
    EXPECT_THROW(users.LoadUsers(files, sound, "saved.dat"), TErrorGramatico);
}

TEST_F(UsersFileTest, FullLimitsLoadBack) {
    TUsers users;
    for (int i = 0; i < TUsers::MAX_USERS; ++i) {
        users.AddUser(("User" + std::to_string(i)).c_str());
    }
    // The full 256 marks, each scored with its own index.
    users.bestMarkCount = TUsers::MAX_BEST_MARKS;
    for (int i = 0; i < TUsers::MAX_BEST_MARKS; ++i) {
        users.bestMarks[i] = {("Mapas\\M" + std::to_string(i) + ".txt").c_str(), "User1", i};
    }
    ASSERT_TRUE(users.SaveSavedUsers(sound));
    TUsers back;
    ASSERT_TRUE(back.LoadSavedUsers(files, sound));
    EXPECT_EQ(back.userCount, 64);
    EXPECT_EQ(back.currentUser, 63);
    EXPECT_STREQ(back.users[63].name.CStr(), "User63");
    EXPECT_EQ(back.bestMarkCount, 256);
    EXPECT_STREQ(back.bestMarks[255].mapName.CStr(), "Mapas\\M255.txt");
    EXPECT_EQ(back.bestMarks[255].score, 255);
}

TEST_F(UsersFileTest, SaveOntoAFullDiskLeavesTheOldFileWhole) {
    const std::string old = "0.5 0.5 0 0\n" + DEFAULT_HI_SCORES + "0\n";
    dir.Write("saved.dat", old);
    // The new file is written beside the old one; here that place is a full disk.
    ASSERT_EQ(::symlink("/dev/full", (dir.Path() + "/saved.dat.tmp").c_str()), 0);
    TUsers users;
    users.AddUser("Ana");
    EXPECT_FALSE(users.SaveSavedUsers(sound));
    EXPECT_EQ(dir.Read("saved.dat"), old);
    // The failed save removes the link itself, not only the file it pointed to.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(dir.Path() + "/saved.dat.tmp")));

    // Once the disk has room again the save goes through.
    EXPECT_TRUE(users.SaveSavedUsers(sound));
    TUsers back;
    ASSERT_TRUE(back.LoadSavedUsers(files, sound));
    EXPECT_EQ(back.userCount, 1);
}

TEST_F(UsersFileTest, SaveIntoAMissingDirectoryFails) {
    TUsers users;
    // Both a directory that does not exist and an empty name answer false rather than throwing.
    EXPECT_FALSE(users.SaveUsers(sound, "nowhere/saved.dat"));
    EXPECT_FALSE(users.SaveUsers(sound, ""));
}

} // namespace
