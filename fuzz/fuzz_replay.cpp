// Fuzzing the replay file: arbitrary text parsed, and what parses played back to its end.
#include "app/replay.h"
#include "engine/core/error.h"

#include "fuzz_scratch.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TReplay replay;
    try {
        replay = TReplay::Parse("fuzz.rep", text);
    } catch (const TError&) {
        return 0;
    }
    // Every run holds at least one step, and the controls stay within the eighteen flags.
    int64_t steps = 0;
    for (const TReplayRun& run : replay.runs) {
        Check(run.count > 0);
        Check((run.mask >> 18) == 0);
        steps += run.count;
    }
    Check(steps == replay.StepCount());
    // Playing a short replay back gives its steps and then released controls.
    if (steps <= 4096) {
        TReplayPlayer player(replay);
        for (int64_t i = 0; i <= steps; ++i) {
            TControls controls;
            player.Tap(controls);
        }
        Check(player.Finished());
    }
    return 0;
}
