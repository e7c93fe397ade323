// The program's command line: the settings a player may force and the switches that let
// scripts and tests drive the game without a person.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TFrameDump {
    int64_t step = 0; // the frame drawn once this many game steps have run
    std::string file; // a PNG file
};

struct TProgramOptions {
    bool help = false;
    bool version = false;
    bool launcher = true;
    // Taken as if chosen in the launcher (and so saved with the configuration).
    std::optional<int32_t> render;
    std::optional<int32_t> bpp;
    std::optional<bool> fullScreen;
    std::optional<bool> verticalSync;
    std::optional<uint32_t> seed;
    std::string map;    // start a game at this map instead of the front end
    int64_t steps = -1; // quit after this many game steps; -1 never
    bool fast = false;  // one step and one frame per pass of the loop, no sleeping
    std::vector<TFrameDump> dumps;
    bool digest = false;
    int64_t traceEvery = 0; // print the state every this many steps; 0 never
    std::string record;     // write the seed and every step's controls here
    std::string replay;     // play the controls back from here instead of the devices
    // Play with the random controls of a monkey of this seed (a soak run).
    std::optional<uint32_t> monkey;
    // Draw this map's overview into overviewFile and quit, without a window.
    std::string overviewMap;
    std::string overviewFile;
};

// False with a message for the player when the command line cannot be understood.
bool ParseOptions(const std::vector<std::string>& arguments, TProgramOptions& options,
                  std::string& error);

// What --help prints.
const char* OptionsHelp();

// What --version prints.
const char* VersionText();
