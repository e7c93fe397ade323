// Content names on disk: backslashes become slashes, and when the exact path is missing each
// component is matched without regard to letter case, so "Graficos\Guis\X.png" finds
// graficos/guis/x.png.
#pragma once

#include <cstdio>
#include <string>

std::string ResolveDiskPath(const char* name);

// Opens a content name on disk; reading modes open regular files only.
FILE* OpenDiskFile(const char* name, const char* mode);
