// The reading commands of the pack tool: list, verify and extract, each returning the
// program's exit code.
#pragma once

#include <ostream>
#include <string>

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAULT = 1; // damaged input, refused entry, or a file that cannot be written
constexpr int EXIT_USAGE = 2;

int ListPack(const std::string& packPath, std::ostream& out, std::ostream& err);
int VerifyPack(const std::string& packPath, std::ostream& out, std::ostream& err);
int ExtractPack(const std::string& packPath, const std::string& directory, std::ostream& out,
                std::ostream& err);
