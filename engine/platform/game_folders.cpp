// The choice between the portable and the installed layout, and the XDG folders.
#include "engine/platform/game_folders.h"

#include "engine/res/disk_path.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HoldsPack(const std::string& folder, const char* packName) {
    struct stat info {};
    const std::string path = ResolveDiskPath((folder + packName).c_str());
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string AsFolder(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

// An XDG variable counts only when it holds an absolute path; else HOME with the default.
std::string XdgFolder(const char* variable, const char* home, const char* fallback) {
    if (variable != nullptr && variable[0] == '/') {
        return AsFolder(variable) + "vorn/";
    }
    if (home != nullptr && home[0] == '/') {
        return AsFolder(home) + fallback + "vorn/";
    }
    return {};
}

} // namespace

TFolderSetting CurrentFolderSetting() {
    TFolderSetting setting;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        setting.programFolder = program.parent_path().string();
    }
    setting.xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
    setting.xdgDataHome = std::getenv("XDG_DATA_HOME");
    setting.home = std::getenv("HOME");
    return setting;
}

TGameFolders ChooseGameFolders(const TFolderSetting& setting, const char* packName) {
    TGameFolders folders;
    if (HoldsPack(AsFolder(setting.workingFolder), packName) || setting.programFolder.empty()) {
        return folders;
    }
    const std::string program = AsFolder(setting.programFolder);
    // Installed as PREFIX/games/vorn beside PREFIX/share/games/vorn. A build tree's program is
    // not taken for installed: run without a pack it stops as it always has.
    const std::string installed =
        AsFolder(fs::path(AsFolder(setting.programFolder) + "../share/games/vorn/")
                     .lexically_normal()
                     .string());
    if (HoldsPack(installed, packName)) {
        folders.data = installed;
    }
    if (folders.data.empty()) {
        return folders; // nowhere else to look: the working folder, as ever
    }
    folders.config = XdgFolder(setting.xdgConfigHome, setting.home, ".config/");
    folders.user = XdgFolder(setting.xdgDataHome, setting.home, ".local/share/");
    // Without a home there is nowhere of the player's own: the working folder keeps them.
    folders.portable = false;
    return folders;
}

bool CreateGameFolders(const TGameFolders& folders, std::string& failedFolder) {
    for (const std::string* folder : {&folders.config, &folders.user}) {
        if (folder->empty()) {
            continue;
        }
        std::error_code error;
        fs::create_directories(*folder, error);
        if (error || !fs::is_directory(*folder, error)) {
            failedFolder = *folder;
            return false;
        }
    }
    return true;
}
