// Where the game's own web page is, as the file:// address the banner hands to the browser.
#pragma once

#include <filesystem>
#include <string>

// "file://" and the absolute path, with bytes outside letters, digits and "-._~/" written as
// %XX so that spaces and other bytes survive the trip to the browser.
std::string FileUrl(const std::filesystem::path& path);

// The first "index.html" found in programDir/docs, then in sourceDir/docs; empty when neither
// exists.
std::string FindWebPageUrl(const std::filesystem::path& programDir,
                           const std::filesystem::path& sourceDir);

// FindWebPageUrl for the running program's folder and the source tree it was built from.
std::string GameWebPageUrl();
