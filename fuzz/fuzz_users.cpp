// Fuzzing the users file: arbitrary bytes as saved.dat, loaded, saved and loaded again.
#include "app/users.h"
#include "engine/audio/silent_sound_system.h"
#include "engine/res/file_system.h"

#include "fuzz_scratch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

std::string ReadWhole(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The state stays within the arrays whatever the file held.
void CheckBounds(const TUsers& users) {
    Check(users.userCount >= 0 && users.userCount <= TUsers::MAX_USERS);
    Check(users.bestMarkCount >= 0 && users.bestMarkCount <= TUsers::MAX_BEST_MARKS);
    Check(users.currentUser >= -1 && users.currentUser <= users.userCount);
    for (int32_t i = 0; i < users.userCount; ++i) {
        Check(users.users[i].difficulty >= 0 && users.users[i].difficulty <= 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchDir scratch("users");
    const std::string fileName = scratch.Write("saved.dat", data, size);

    TFileSystem files;
    files.AddSearchPath("");
    TSilentSoundSystem sound;
    TUsers users;
    users.savedFileName = fileName.c_str();
    users.LoadSavedUsers(files, sound);
    CheckBounds(users);
    users.GetDifficulty();
    users.DeleteCurrentUser();
    CheckBounds(users);

    // Whatever was kept saves, loads back whole, and saves to the same bytes.
    Check(users.SaveSavedUsers(sound));
    const std::string first = ReadWhole(fileName);
    TSilentSoundSystem again;
    TUsers reread;
    reread.savedFileName = fileName.c_str();
    Check(reread.LoadUsers(files, again, fileName.c_str()));
    CheckBounds(reread);
    Check(reread.userCount == users.userCount && reread.bestMarkCount == users.bestMarkCount);
    Check(reread.SaveSavedUsers(again));
    Check(ReadWhole(fileName) == first);
    return 0;
}
