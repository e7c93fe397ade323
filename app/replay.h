// Replays: the controls of every game step written to a file, and played back from it instead
// of the devices, so that a run repeats exactly (same seed, same map, same steps).
//
// The file is text: "vorn-replay 1", then "seed N", "map NAME" (optional), then "steps" and one
// line per run of equal steps: the number of steps and the eighteen controls as a hexadecimal
// mask (bit 0 left ... bit 17 acceptPressed).
#pragma once

#include "app/control_tap.h"
#include "engine/input/controls.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

uint32_t ControlsToMask(const TControls& controls);
TControls MaskToControls(uint32_t mask);

struct TReplayRun {
    int64_t count = 0;
    uint32_t mask = 0;
};

struct TReplay {
    uint32_t seed = 1;
    std::string map;
    std::vector<TReplayRun> runs;

    int64_t StepCount() const;
    // TError 8 with the name when it cannot be opened, 9 when it is not a replay.
    static TReplay Load(const char* fileName);
    static TReplay Parse(const char* fileName, const std::string& text);
};

// Writes the controls as they pass; the file is complete once the recorder is closed.
class TReplayRecorder : public TControlTap {
public:
    // TError 8 with the name when the file cannot be created.
    TReplayRecorder(const char* fileName, uint32_t seed, const std::string& map);
    ~TReplayRecorder() override;
    void Tap(TControls& controls) override;
    // Writes what is pending and closes the file; false when writing failed.
    bool Close();

private:
    void Flush();

    FILE* file = nullptr;
    TReplayRun pending;
    bool failed = false;
};

// Replaces the controls with the recorded ones; after the last recorded step every control is
// released and Finished tells so.
class TReplayPlayer : public TControlTap {
public:
    explicit TReplayPlayer(TReplay replay);
    void Tap(TControls& controls) override;
    bool Finished() const { return run >= replay.runs.size(); }
    const TReplay& GetReplay() const { return replay; }

private:
    TReplay replay;
    size_t run = 0;
    int64_t usedOfRun = 0;
};
