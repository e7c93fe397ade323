// The search order over prefixes, disk and packs.
#include "engine/res/file_system.h"

#include "engine/core/error.h"
#include "engine/res/disk_path.h"

void TFileSystem::AddSearchPath(const char* prefix) {
    // A null prefix counts as the empty one. The disk and pack forms are the same text, with no
    // data folder in front.
    const std::string text = prefix ? prefix : "";
    prefixes.push_back({text, text});
}

bool TFileSystem::AddPack(const char* fileName) {
    auto pack = std::make_unique<TPackFile>(fileName);
    if (!pack->IsOpen()) {
        return false;
    }
    // Appended last, so Open tries this pack before every pack added earlier.
    packs.push_back(std::move(pack));
    return true;
}

void TFileSystem::MountGameData(const char* packName) {
    if (!AddPack((dataFolder + packName).c_str())) {
        throw TError(ERR_BAD_DATA, std::string("Can't open ") + packName);
    }
    // The loop pushes "" and then "Datos\", and Open searches from the back, so "Datos\" is tried
    // first. Only the disk form carries dataFolder.
    for (const char* prefix : {"", "Datos\\"}) {
        prefixes.push_back({dataFolder + prefix, prefix});
    }
}

std::unique_ptr<TStream> TFileSystem::Open(const char* name, const char* mode) {
    if (name == nullptr) {
        return nullptr;
    }
    // Example with data folder "game/": Open("a.png") tries disk "game/Datos\a.png", then the
    // packs for "Datos\a.png", then disk "game/a.png", then the packs for "a.png".
    for (auto prefix = prefixes.rbegin(); prefix != prefixes.rend(); ++prefix) {
        const std::string diskName = prefix->disk + name;
        if (FILE* file = OpenDiskFile(diskName.c_str(), mode)) {
            // The stream gets the name as asked, not the prefixed disk path.
            return std::make_unique<TFileStream>(file, name);
        }
        const std::string packName = prefix->pack + name;
        for (auto pack = packs.rbegin(); pack != packs.rend(); ++pack) {
            if (auto stream = (*pack)->Open(packName.c_str())) {
                return stream;
            }
        }
    }
    return nullptr;
}
