// Where the game's own web page is, as the file:// address the banner hands to the browser.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// "file://" and the absolute path, with bytes outside letters, digits and "-._~/" written as
// %XX so that spaces and other bytes survive the trip to the browser.
std::string FileUrl(const std::filesystem::path& path);

// The first "docs/index.html" found below one of the folders, in their order (empty folders are
// passed over); empty when none holds one.
std::string FindWebPageUrl(const std::vector<std::filesystem::path>& folders);

// FindWebPageUrl for the game's data folder (where an installed game keeps it, beside the
// pack), the running program's folder and the source tree it was built from.
std::string GameWebPageUrl();
