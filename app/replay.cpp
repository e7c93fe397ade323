// Replays: recording and playing back the controls of every game step.
#include "app/replay.h"

#include "engine/core/error.h"

#include <cinttypes>
#include <fstream>
#include <sstream>

namespace {

// Parse demands this exact first line once any trailing CR is stripped, and the recorder writes it
// first.
constexpr const char* MAGIC = "vorn-replay 1";
// The flags in the order of the mask's bits.
constexpr bool TControls::*FLAGS[] = {
    &TControls::left,          &TControls::right,        &TControls::up,
    &TControls::down,          &TControls::jump,         &TControls::fire,
    &TControls::escape,        &TControls::any,          &TControls::accept,
    &TControls::leftPressed,   &TControls::rightPressed, &TControls::upPressed,
    &TControls::downPressed,   &TControls::jumpPressed,  &TControls::firePressed,
    &TControls::escapePressed, &TControls::anyPressed,   &TControls::acceptPressed,
};
// Has one bit per entry of FLAGS: eighteen entries give 0x3FFFF, which fits in the five hex digits
// Flush writes. Parse rejects any mask with a bit above these.
constexpr uint32_t ALL_FLAGS = (1u << std::size(FLAGS)) - 1u;
// More steps than a run of the game could ever record (a year at 100 steps a second).
constexpr int64_t MAX_STEPS = int64_t{100} * 60 * 60 * 24 * 366;

// Every parse error becomes ERR_BAD_DATA, with the file name and the reason. The noreturn lets
// callers go on as if the check passed.
[[noreturn]] void Fail(const char* fileName, const std::string& why) {
    throw TError(ERR_BAD_DATA, std::string("Bad replay file ") + fileName + ": " + why);
}

} // namespace

// Bit i is set when the flag at FLAGS[i] is true. For example, left (bit 0) and jump (bit 4) give
// 0x11.
uint32_t ControlsToMask(const TControls& controls) {
    uint32_t mask = 0;
    for (size_t i = 0; i < std::size(FLAGS); ++i) {
        if (controls.*FLAGS[i]) {
            mask |= 1u << i;
        }
    }
    return mask;
}

// Starts from a default TControls and writes each of the eighteen flags from its bit. Bits above
// ALL_FLAGS are never read.
TControls MaskToControls(uint32_t mask) {
    TControls controls;
    for (size_t i = 0; i < std::size(FLAGS); ++i) {
        controls.*FLAGS[i] = (mask & (1u << i)) != 0;
    }
    return controls;
}

int64_t TReplay::StepCount() const {
    int64_t total = 0;
    for (const TReplayRun& run : runs) {
        total += run.count;
    }
    return total;
}

// Reads in binary, so CR LF endings reach Parse unchanged and it strips the CR. Only a failed open
// gives ERR_FILE_NOT_FOUND; every other error comes from Parse.
TReplay TReplay::Load(const char* fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw TError(ERR_FILE_NOT_FOUND, fileName);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(fileName, text.str());
}

TReplay TReplay::Parse(const char* fileName, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    // Lines may end in CR LF, as an editor elsewhere may have saved them.
    auto nextLine = [&] {
        if (!std::getline(in, line)) {
            return false;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return true;
    };
    // Empty text fails here too, because nextLine returns false.
    if (!nextLine() || line != MAGIC) {
        Fail(fileName, "not a replay");
    }
    // Before the "steps" line, each line is a keyed header entry; after it, each line is one run.
    // Blank lines and '#' lines are skipped in both parts. A repeated seed or map entry replaces
    // the earlier one.
    TReplay replay;
    bool inSteps = false;
    int64_t total = 0;
    while (nextLine()) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        if (!inSteps) {
            std::string key;
            fields >> key;
            if (key == "seed") {
                // Read into an int64 so that a negative or oversized seed is caught rather than
                // wrapped. Unparsable text fails the extraction instead.
                int64_t seed = -1;
                if (!(fields >> seed) || seed < 0 || seed > UINT32_MAX) {
                    Fail(fileName, "bad seed");
                }
                replay.seed = static_cast<uint32_t>(seed);
            } else if (key == "map") {
                // Takes everything after the four characters "map ", so spaces inside the name
                // survive. A bare "map" gives an empty name.
                replay.map = line.size() > 4 ? line.substr(4) : "";
            } else if (key == "steps") {
                inSteps = true;
            } else {
                Fail(fileName, "unknown entry " + key);
            }
            continue;
        }
        TReplayRun run;
        std::string mask;
        // The count must be positive. The mask may have at most eight hex digits, so stoul never
        // sees more than 32 bits, and a "0x" prefix fails the character check. Fields after the
        // mask are ignored.
        if (!(fields >> run.count >> mask) || run.count <= 0 || mask.size() > 8 ||
            mask.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            Fail(fileName, "bad step line: " + line);
        }
        run.mask = static_cast<uint32_t>(std::stoul(mask, nullptr, 16));
        // For example, "40000" sets bit 18, one past acceptPressed, and is rejected.
        if ((run.mask & ~ALL_FLAGS) != 0) {
            Fail(fileName, "bad controls: " + mask);
        }
        total += run.count;
        if (run.count > MAX_STEPS || total > MAX_STEPS) {
            Fail(fileName, "too many steps");
        }
        replay.runs.push_back(run);
    }
    // A file with a "steps" line but no runs is accepted as an empty replay, whose player is
    // finished at once.
    if (!inSteps) {
        Fail(fileName, "no steps");
    }
    return replay;
}

// The header is written at once: the first line, the seed, the map only when it is non-empty
// (Parse then reads an empty map), then "steps". If fopen fails nothing is written and the
// constructor throws.
TReplayRecorder::TReplayRecorder(const char* fileName, uint32_t seed, const std::string& map) {
    file = std::fopen(fileName, "wb");
    if (file == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, fileName);
    }
    std::fprintf(file, "%s\nseed %u\n", MAGIC, seed);
    if (!map.empty()) {
        std::fprintf(file, "map %s\n", map.c_str());
    }
    std::fputs("steps\n", file);
}

// Closing here still writes the pending run when Close was never called, but the success result is
// lost.
TReplayRecorder::~TReplayRecorder() {
    Close();
}

// Run-length coding: equal masks in a row only grow pending, and a change writes the previous run
// first. For example, three steps holding left and then one with nothing pressed give "3 00001",
// with 1 step of 0 left pending. The controls pass through unchanged.
void TReplayRecorder::Tap(TControls& controls) {
    const uint32_t mask = ControlsToMask(controls);
    if (pending.count > 0 && pending.mask != mask) {
        Flush();
    }
    pending.mask = mask;
    ++pending.count;
}

// For example, count 3 with mask 0x11 gives "3 00011". A failed write sets failed, which stays
// set. Pending is cleared even when nothing could be written.
void TReplayRecorder::Flush() {
    if (file != nullptr && pending.count > 0 &&
        std::fprintf(file, "%" PRId64 " %05x\n", pending.count, pending.mask) < 0) {
        failed = true;
    }
    pending.count = 0;
}

// Can be called again: once the file is closed, it only repeats the earlier result. A failed
// fclose also counts as failure.
bool TReplayRecorder::Close() {
    if (file == nullptr) {
        return !failed;
    }
    Flush();
    if (std::fclose(file) != 0) {
        failed = true;
    }
    file = nullptr;
    return !failed;
}

TReplayPlayer::TReplayPlayer(TReplay recorded) : replay(std::move(recorded)) {}

// The incoming controls are overwritten, never read. usedOfRun counts the steps given from the
// current run, so a run of count 3 yields its mask on three Taps and then moves to the next run.
void TReplayPlayer::Tap(TControls& controls) {
    if (Finished()) {
        controls = TControls{};
        return;
    }
    controls = MaskToControls(replay.runs[run].mask);
    if (++usedOfRun >= replay.runs[run].count) {
        ++run;
        usedOfRun = 0;
    }
}
