// Running a built tool as the program it is, with its exit code and output captured.
#pragma once

#include <string>
#include <vector>

struct TToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

TToolRun RunTool(const std::string& program, const std::vector<std::string>& args);

// SDL's dummy video and audio drivers and OpenAL Soft's null output, for this process and the
// programs it runs, so that the game runs with no display and no sound card.
void UseHeadlessDrivers();
