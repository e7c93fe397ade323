// The banner's web page: installed beside the pack in docs/, or, in a build tree, read straight
// from the sources' docs/.
#include "app/web_page.h"

#include "engine/platform/game_folders.h"

#include <system_error>

namespace fs = std::filesystem;

std::string FileUrl(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) {
        absolute = path;
    }
    const std::string text = absolute.lexically_normal().string();
    static const char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += HEX[c >> 4];
            url += HEX[c & 0x0F];
        }
    }
    return url;
}

std::string FindWebPageUrl(const std::vector<fs::path>& folders) {
    for (const fs::path& base : folders) {
        if (base.empty()) {
            continue;
        }
        const fs::path page = base / "docs" / "index.html";
        std::error_code error;
        if (fs::is_regular_file(page, error)) {
            return FileUrl(page);
        }
    }
    return {};
}

std::string GameWebPageUrl() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const fs::path programDir = error ? fs::path() : program.parent_path();
    const std::string data = ChooseGameFolders(CurrentFolderSetting()).data;
    // The working folder (an empty data folder) is a player's, not the game's.
    return FindWebPageUrl(
        {data.empty() ? fs::path() : fs::path(data), programDir, fs::path(VORN_SOURCE_DIR)});
}
