// The search order over prefixes, disk and packs.
#include "engine/res/file_system.h"

#include "engine/core/error.h"
#include "engine/res/disk_path.h"

void TFileSystem::AddSearchPath(const char* prefix) {
    prefixes.emplace_back(prefix ? prefix : "");
}

bool TFileSystem::AddPack(const char* fileName) {
    auto pack = std::make_unique<TPackFile>(fileName);
    if (!pack->IsOpen()) {
        return false;
    }
    packs.push_back(std::move(pack));
    return true;
}

void TFileSystem::MountGameData(const char* packName) {
    if (!AddPack(packName)) {
        throw TError(ERR_BAD_DATA, std::string("Can't open ") + packName);
    }
    AddSearchPath("");
    AddSearchPath("Datos\\");
}

std::unique_ptr<TStream> TFileSystem::Open(const char* name, const char* mode) {
    if (name == nullptr) {
        return nullptr;
    }
    for (auto prefix = prefixes.rbegin(); prefix != prefixes.rend(); ++prefix) {
        std::string fullName = *prefix + name;
        if (FILE* file = OpenDiskFile(fullName.c_str(), mode)) {
            return std::make_unique<TFileStream>(file, name);
        }
        for (auto pack = packs.rbegin(); pack != packs.rend(); ++pack) {
            if (auto stream = (*pack)->Open(fullName.c_str())) {
                return stream;
            }
        }
    }
    return nullptr;
}
