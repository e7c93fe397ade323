// Where the game's files live. Started from a folder that holds the pack, everything stays in
// that folder (the play command's run folder, the tests). Otherwise the data is found from the
// program's own place (installed: PREFIX/games/vorn reads PREFIX/share/games/vorn) and the
// player's files go to the XDG folders.
#pragma once

#include <string>

struct TGameFolders {
    bool portable = true;
    // Each is empty (the working folder) or ends with '/'.
    std::string data;   // the pack and loose files overriding it
    std::string config; // system.cfg and the game's own settings
    std::string user;   // the users file, the hi-scores and screenshots
};

// What the choice depends on, so that tests can give their own.
struct TFolderSetting {
    std::string workingFolder; // empty: the process's own
    std::string programFolder; // the folder holding the program; empty when unknown
    const char* xdgConfigHome = nullptr;
    const char* xdgDataHome = nullptr;
    const char* home = nullptr;
};

// The folder setting of this process: its working folder, its program, its environment.
TFolderSetting CurrentFolderSetting();

TGameFolders ChooseGameFolders(const TFolderSetting& setting, const char* packName = "Datos.ppk");

// Creates the config and user folders (and their parents) when missing. False, with the folder
// that failed in failedFolder, when one cannot be made.
bool CreateGameFolders(const TGameFolders& folders, std::string& failedFolder);
