// Users, hi-scores and best marks, and the scrambled text file "saved.dat" that keeps them.
#include "app/users.h"

#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/res/disk_path.h"
#include "engine/res/file_system.h"
#include "engine/res/script_reader.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The XOR mask behind ScrambleInt. Applying it twice gives back the input, so one function both
// writes and reads the file's integers.
constexpr uint32_t INT_MASK = 0x2F6B1D93u;

// One step forward (+1) or back (-1) in the byte's own cycle of letters or digits.
char Shift(char c, int step) {
    struct Cycle {
        char first;
        int length;
    };
    // Bytes outside all three cycles, such as quotes, spaces and punctuation, come back unchanged.
    // Scrambling therefore keeps a text's length and never adds or removes a quote or a line
    // break.
    static constexpr Cycle CYCLES[] = {{'a', 26}, {'A', 26}, {'0', 10}};
    for (const Cycle& cycle : CYCLES) {
        const int offset = c - cycle.first;
        if (offset >= 0 && offset < cycle.length) {
            // Adding the cycle length keeps the left side of % non-negative, since % of a negative
            // number is negative in C++. For example, 'a' back one gives (0 - 1 + 26) % 26 = 25,
            // which is 'z', and '9' forward one gives (9 + 1 + 10) % 10 = 0, which is '0'.
            return static_cast<char>(cycle.first + (offset + step + cycle.length) % cycle.length);
        }
    }
    return c;
}

TString ShiftText(const char* text, int step) {
    // A null text scrambles to an empty TString.
    if (text == nullptr) {
        return {};
    }
    std::string shifted = text;
    for (char& c : shifted) {
        c = Shift(c, step);
    }
    return TString(shifted.c_str());
}

// The reader positioned in a users file, with the checks every field needs.
class TUsersFileReader {
public:
    // The script reader reads through a pointer to the stream, so the stream must outlive this
    // reader. LoadUsers keeps the stream until after the last field.
    TUsersFileReader(TStream& stream) : stream(stream), reader(&stream) {}

    // Each getter reads the current token and then advances, so calls must follow the exact field
    // order that SaveUsers writes.
    float Float() {
        const float value = reader.ReadFloat();
        reader.Advance();
        return value;
    }

    int32_t Int() {
        const int32_t value = reader.ReadInt();
        reader.Advance();
        return value;
    }

    // A plain count, which must lie within 0 … limit.
    int32_t Count(int32_t limit) {
        const int32_t value = reader.ReadInt();
        // The range is checked before Advance so that Fail reports the line and column of the
        // offending token itself.
        if (value < 0 || value > limit) {
            Fail();
        }
        reader.Advance();
        return value;
    }

    // A scrambled integer within first … last.
    int32_t ScrambledInt(int32_t first, int32_t last) {
        // The same XOR undoes the scrambling, and the range is checked on the restored value. A
        // difficulty stored as ScrambleInt(1) reads back as 1 and passes 0 … 2.
        const int32_t value = TUsers::ScrambleInt(reader.ReadInt());
        if (value < first || value > last) {
            Fail();
        }
        reader.Advance();
        return value;
    }

    int32_t ScrambledInt() { return TUsers::ScrambleInt(Int()); }

    TString ScrambledText() {
        const char* token = reader.GetToken();
        // The length limit is checked on the scrambled token. That token has the plain text's
        // length, because Shift maps each byte to exactly one byte.
        if (std::strlen(token) > static_cast<size_t>(TUsers::MAX_TEXT_LENGTH)) {
            Fail();
        }
        TString text = TUsers::UnscrambleText(token);
        reader.Advance();
        return text;
    }

    // Every malformed field, a text that is too long included, throws the same ERR_SCRIPT_INT
    // error with the stream's name and the reader's position.
    [[noreturn]] void Fail() const {
        const char* name = stream.GetName();
        throw TErrorGramatico(ERR_SCRIPT_INT, name != nullptr ? name : "", reader.GetLine(),
                              reader.GetColumn());
    }

private:
    TStream& stream;
    TScriptReader reader;
};

// Writes all of text to file; false on any failure, a full disk included.
bool WriteAll(FILE* file, const std::string& text) {
    // fwrite returns how many bytes it wrote, so a short count marks the failure.
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// The format attribute lets the compiler check the arguments against the format string, as it does
// for printf.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void AppendFormat(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // vsnprintf consumes the va_list it is given. The measuring pass therefore works on a copy,
    // and the writing pass uses the original.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A length of 0 appends nothing, and a negative one (a formatting error) is skipped.
    if (length > 0) {
        const size_t start = out.size();
        // One extra byte holds the NUL that vsnprintf writes, and the second resize drops it. A
        // 5-character result grows the string by 6 and then shrinks it back by 1.
        out.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, args);
        out.resize(start + static_cast<size_t>(length));
    }
    va_end(args);
}

} // namespace

TUsers::TUsers() {
    static constexpr struct {
        const char* name;
        int32_t score;
    } DEFAULTS[HI_SCORE_COUNT] = {
        {"Tarvo", 50000}, {"Cumbo", 40000}, {"Brisco", 30000}, {"Drago", 20000}, {"Ardel", 10000},
    };
    for (int32_t i = 0; i < HI_SCORE_COUNT; ++i) {
        hiScores[i].name = DEFAULTS[i].name;
        hiScores[i].score = DEFAULTS[i].score;
    }
}

bool TUsers::IsStorableText(const char* text) {
    if (text == nullptr) {
        return true;
    }
    // The file holds each text between double quotes on one line: a quote or a line break
    // inside would shift every later token, and the whole file would be read as faulty.
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        // The unsigned cast keeps bytes above 127 from comparing as negative. The offset test
        // fails on the 256th byte, so 255 bytes pass and 256 do not.
        if (c == '"' || c == '\n' || c == '\r' || p - text >= MAX_TEXT_LENGTH) {
            return false;
        }
    }
    return true;
}

void TUsers::AddUser(const char* name) {
    if (userCount >= MAX_USERS || !IsStorableText(name)) {
        return;
    }
    // The new user takes the first free slot, and its name is checked for the debug name straight
    // away.
    TUser& user = users[userCount];
    user.name = name;
    user.savedPosition.Clear();
    user.difficulty = 1;
    user.bestScore = 0;
    currentUser = userCount;
    ++userCount;
    CheckDebugName();
}

void TUsers::DeleteCurrentUser() {
    if (!HasCurrentUser()) {
        return;
    }
    // Later users move down one slot to close the gap and keep their order. The vacated last slot
    // is then reset so it holds no leftover strings.
    for (int32_t i = currentUser; i + 1 < userCount; ++i) {
        users[i] = std::move(users[i + 1]);
    }
    --userCount;
    users[userCount] = TUser{};
    if (currentUser >= userCount) {
        --currentUser;
    }
}

int32_t TUsers::GetDifficulty() const {
    return HasCurrentUser() ? users[currentUser].difficulty : 1;
}

void TUsers::SetDifficulty(int32_t difficulty) {
    if (HasCurrentUser()) {
        users[currentUser].difficulty = difficulty;
    }
}

void TUsers::CheckDebugName() {
    for (int32_t i = 0; i < userCount; ++i) {
        // Every user is scanned, not only the newest. The flag is only ever set, so deleting the
        // debug user leaves debug mode on.
        if (users[i].name == DEBUG_NAME) {
            debugMode = true;
        }
    }
}

TString TUsers::ScrambleText(const char* text) {
    return ShiftText(text, 1);
}

TString TUsers::UnscrambleText(const char* text) {
    return ShiftText(text, -1);
}

int32_t TUsers::ScrambleInt(int32_t value) {
    // The XOR works on the unsigned bit pattern, so negative values scramble the same way as
    // positive ones.
    return static_cast<int32_t>(static_cast<uint32_t>(value) ^ INT_MASK);
}

bool TUsers::LoadUsers(TFileSystem& files, TSoundSystem& sound, const char* fileName) {
    std::unique_ptr<TStream> stream = files.Open(fileName, "rt");
    if (stream == nullptr) {
        return false;
    }
    TUsersFileReader in(*stream);
    // Fields are read in the order SaveUsers writes them: the two volumes, the user count, the
    // current index, each user's four fields, the fixed hi-score table, then the mark count and
    // the marks.
    sound.SetMusicVolume(in.Float());
    sound.SetSoundVolume(in.Float());

    // Users are counted in as each is read whole, so the arrays are never read past and never
    // hold a half-read record.
    const int32_t usersInFile = in.Count(MAX_USERS);
    const int32_t current = in.Int();
    // The current index must be -1 or a valid user. With 3 users the allowed range is -1 … 2; with
    // none it is -1 or 0.
    if (current < -1 || current > (usersInFile > 0 ? usersInFile - 1 : 0)) {
        in.Fail();
    }
    userCount = 0;
    currentUser = current;
    for (int32_t i = 0; i < usersInFile; ++i) {
        TUser user;
        user.name = in.ScrambledText();
        user.savedPosition = in.ScrambledText();
        user.difficulty = in.ScrambledInt(0, 2);
        user.bestScore = in.ScrambledInt();
        users[i] = std::move(user);
        userCount = i + 1;
    }

    // The file holds no hi-score count: exactly HI_SCORE_COUNT entries are read, and each slot is
    // replaced only once both of its fields have been read.
    for (THiScore& entry : hiScores) {
        THiScore read;
        read.name = in.ScrambledText();
        read.score = in.ScrambledInt();
        entry = std::move(read);
    }

    const int32_t marksInFile = in.Count(MAX_BEST_MARKS);
    bestMarkCount = 0;
    for (int32_t i = 0; i < marksInFile; ++i) {
        TBestMark mark;
        mark.mapName = in.ScrambledText();
        mark.userName = in.ScrambledText();
        mark.score = in.ScrambledInt();
        bestMarks[i] = std::move(mark);
        bestMarkCount = i + 1;
    }
    stream.reset();
    CheckDebugName();
    return true;
}

bool TUsers::LoadSavedUsers(TFileSystem& files, TSoundSystem& sound) {
    try {
        return LoadUsers(files, sound, savedFileName);
    } catch (...) {
        // A current index of 0 with no users leaves no current user, because HasCurrentUser needs
        // an index below the count.
        userCount = 0;
        currentUser = 0;
        return false;
    }
}

bool TUsers::SaveUsers(TSoundSystem& sound, const char* fileName) const {
    // A null or empty file name writes nothing and reports failure.
    if (fileName == nullptr || fileName[0] == '\0') {
        return false;
    }
    std::string text;
    // This header line matches the first four reads in LoadUsers. The count and the current index,
    // which can be -1, are written plainly, not scrambled.
    AppendFormat(text, "%f %f %d %d\n", static_cast<double>(sound.GetMusicVolume()),
                 static_cast<double>(sound.GetSoundVolume()), userCount, currentUser);
    for (int32_t i = 0; i < userCount; ++i) {
        const TUser& user = users[i];
        // Texts are scrambled before they are quoted. Shift neither adds nor removes quotes, so
        // the quotes around each text stay intact.
        AppendFormat(text, "  \"%s\"", ScrambleText(user.name.Get()).CStr());
        if (user.savedPosition.IsEmpty()) {
            text += "\"\"";
        } else {
            AppendFormat(text, " \"%s\"", ScrambleText(user.savedPosition.Get()).CStr());
        }
        AppendFormat(text, " %d %d\n", ScrambleInt(user.difficulty), ScrambleInt(user.bestScore));
    }
    for (const THiScore& entry : hiScores) {
        AppendFormat(text, "\"%s\" %d\n", ScrambleText(entry.name.Get()).CStr(),
                     ScrambleInt(entry.score));
    }
    AppendFormat(text, "%d\n", bestMarkCount);
    for (int32_t i = 0; i < bestMarkCount; ++i) {
        const TBestMark& mark = bestMarks[i];
        AppendFormat(text, "\"%s\" \"%s\" %d\n", ScrambleText(mark.mapName.Get()).CStr(),
                     ScrambleText(mark.userName.Get()).CStr(), ScrambleInt(mark.score));
    }

    // Written beside the old file and renamed over it only once complete and flushed, so a
    // crash or a full disk leaves the previous users file whole.
    const std::string target = ResolveDiskPath(fileName);
    // The temporary file sits beside the target, so the rename below stays within one directory.
    const std::string fresh = target + ".tmp";
    FILE* file = OpenDiskFile(fresh.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    // The replacement keeps the permissions the player gave the old file.
    struct stat previous {};
    struct stat created {};
    // Permissions are copied only when the old file exists and the new one is a regular file. The
    // 07777 mask keeps the permission bits of st_mode and drops its file-type bits.
    if (::stat(target.c_str(), &previous) == 0 && ::fstat(::fileno(file), &created) == 0 &&
        S_ISREG(created.st_mode)) {
        ::fchmod(::fileno(file), previous.st_mode & 07777);
    }
    bool written = WriteAll(file, text);
    // Each call runs before written is tested, so fflush, fsync and fclose always run. The file is
    // closed even after an earlier step has failed.
    written = std::fflush(file) == 0 && written;
    // Filesystems that cannot sync (EINVAL) have still received the bytes.
    written = (::fsync(::fileno(file)) == 0 || errno == EINVAL) && written;
    written = std::fclose(file) == 0 && written;
    // On any failure the partial temporary file is deleted, and the old file stays as it was.
    if (!written || std::rename(fresh.c_str(), target.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}
