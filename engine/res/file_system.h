// TFileSystem: every content read goes through here. A name is tried under each search prefix
// (newest first), on disk before the packs, so loose files override pack entries.
#pragma once

#include "engine/res/pack_file.h"
#include "engine/res/stream.h"

#include <memory>
#include <string>
#include <vector>

class TFileSystem {
public:
    // The prefix is joined by plain concatenation, so it carries its own trailing backslash;
    // the empty prefix is the working directory.
    void AddSearchPath(const char* prefix);

    // Opens a pack (relative to the working directory, not the prefixes). False when the file
    // cannot be opened; a damaged index throws TError 9 "Pack file fail".
    bool AddPack(const char* fileName);

    // The folder the game's data is mounted from (ends with '/'); empty, the working directory.
    void SetDataFolder(const std::string& folder) { dataFolder = folder; }

    // The game's data: the pack must open ("Can't open Datos.ppk" otherwise), then the data
    // folder and its "Datos\" are searched, "Datos\" first.
    void MountGameData(const char* packName = "Datos.ppk");

    // Null when the name is found nowhere. mode ("rt", "rb") applies to disk files only.
    std::unique_ptr<TStream> Open(const char* name, const char* mode);

private:
    // A search prefix as it goes to the disk (with the data folder in front) and into the packs.
    struct TPrefix {
        std::string disk;
        std::string pack;
    };

    std::string dataFolder;
    std::vector<TPrefix> prefixes;                 // oldest first; searched from the back
    std::vector<std::unique_ptr<TPackFile>> packs; // oldest first; searched from the back
};
