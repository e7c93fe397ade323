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
