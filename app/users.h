// The users, the hi-score table and the best marks that persist across runs in "saved.dat".
#pragma once

#include "engine/core/text_string.h"

#include <array>
#include <cstdint>

class TFileSystem;
class TSoundSystem;

struct TUser {
    TString name;
    TString savedPosition;  // the map or slide show "Continue Game" resumes at; empty at first
    int32_t difficulty = 1; // 0 Easy, 1 Normal, 2 Hard
    int32_t bestScore = 0;
};

struct THiScore {
    TString name;
    int32_t score = 0;
};

struct TBestMark {
    TString mapName;
    TString userName;
    int32_t score = 0;
};

// The saved state the game object owns from construction to destruction: read once at start,
// written once at the end. Names are compared without regard to letter case.
//
// The debug flag lives here rather than in a global: the game reads IsDebugMode() after
// LoadSavedUsers and after every AddUser, and raises gDebugMode when it is set (it never falls).
class TUsers {
public:
    static constexpr int32_t MAX_USERS = 64;
    static constexpr int32_t HI_SCORE_COUNT = 5;
    static constexpr int32_t MAX_BEST_MARKS = 256;
    // The reader keeps one line of at most 1023 bytes, so longer texts could not be read back
    // from the file they were written to; the longest record line stays well below that.
    static constexpr int32_t MAX_TEXT_LENGTH = 255;
    static constexpr const char* DEBUG_NAME = "Gremlin!";

    // The default hi-score table, no users, no best marks.
    TUsers();

    // Appends a user with Normal difficulty and makes it current. Nothing happens with 64
    // users already, or with a name the file could not hold (IsStorableText).
    void AddUser(const char* name);
    // At most MAX_TEXT_LENGTH bytes, with no double quote and no line break.
    static bool IsStorableText(const char* text);
    // Removes the current user; the current index moves up when it falls off the end, to -1
    // once the last user is gone. Nothing happens without a current user.
    void DeleteCurrentUser();
    // The current user's difficulty; Normal when there is no current user.
    int32_t GetDifficulty() const;
    // Nothing happens without a current user.
    void SetDifficulty(int32_t difficulty);
    // Raises the debug flag when any user bears the debug name, in any letter case.
    void CheckDebugName();
    bool IsDebugMode() const { return debugMode; }

    // Reads the file through the file system and gives its volumes to sound. False when it
    // cannot be opened (nothing changes). A faulty file throws TErrorGramatico, leaving whole
    // records read before the fault in place.
    bool LoadUsers(TFileSystem& files, TSoundSystem& sound, const char* fileName);
    // Writes the file in the working directory with the volumes of sound. The old file is
    // replaced only by a complete new one. False when it cannot be created or written.
    bool SaveUsers(TSoundSystem& sound, const char* fileName) const;

    // Reading as the game does at start: LoadUsers on savedFileName, and on any fault the
    // users are dropped (count 0, current 0) while hi-scores and best marks read stay.
    // False when the file was missing or faulty.
    bool LoadSavedUsers(TFileSystem& files, TSoundSystem& sound);
    bool SaveSavedUsers(TSoundSystem& sound) const { return SaveUsers(sound, savedFileName); }

    // Scrambling of names and numbers in the file: letters and digits one step on in their own
    // cycle; integers XOR a fixed mask.
    static TString ScrambleText(const char* text);
    static TString UnscrambleText(const char* text);
    static int32_t ScrambleInt(int32_t value);

    std::array<THiScore, HI_SCORE_COUNT> hiScores;
    int32_t bestMarkCount = 0;
    std::array<TBestMark, MAX_BEST_MARKS> bestMarks;
    int32_t userCount = 0;
    std::array<TUser, MAX_USERS> users;
    int32_t currentUser = 0;
    const char* savedFileName = "saved.dat";

private:
    bool HasCurrentUser() const { return currentUser >= 0 && currentUser < userCount; }

    bool debugMode = false;
};
