// Runs of the game program over a recorded replay: a scratch folder with the built pack and the
// users file the recordings were made with, and the game's trace read back line by line.
#pragma once

#include "fixtures.h"
#include "run_tool.h"

#include <cstdint>
#include <string>
#include <vector>

// One "step N: mode M state S score P ... items T/A map NAME" line of the trace.
struct TTraceLine {
    int64_t step = 0;
    int32_t mode = 0;
    int32_t state = 0;
    int32_t score = 0;
    int32_t itemsTaken = -1;
    int32_t itemsTotal = -1;
    std::string map; // empty outside a level
};

std::vector<TTraceLine> ReadTrace(const std::string& out);

// The whole file, or "" when it cannot be read.
std::string ReadText(const std::string& path);

// The hash of a ".digest" file's first line, or "" when it holds none.
std::string RecordedDigest(const std::string& path);

// The digest the run printed at its end, or "".
std::string DigestOf(const std::string& out);

// The player "Vorn" at Normal difficulty in a scratch folder that holds the built pack: who
// played every recorded run.
class TReplayFolder {
public:
    TReplayFolder();

    bool PackFound() const { return packFound; }
    const std::string& Path() const { return dir.Path(); }

    // The game program, headless in software mode (or the render mode given), replaying
    // REPLAY with more arguments.
    TToolRun Play(const std::string& replay, std::vector<std::string> arguments,
                  const std::string& render = "software") const;

    // The saved position of the player after a run.
    std::string SavedPosition() const;

private:
    TempDir dir;
    WorkingDirectory cwd;
    bool packFound = false;
};
