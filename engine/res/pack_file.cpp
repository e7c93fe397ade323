// Reading the pack index and inflating entries.
//
// A pack arrives from outside the program, so every size in it is checked against the file
// before it is trusted: a record that claims more bytes than the file holds makes the whole
// pack unreadable ("Pack file fail"), and an entry that does not inflate to its recorded size
// is reported by name when it is opened, instead of handing garbage to a loader.
#include "engine/res/pack_file.h"

#include "engine/core/error.h"
#include "engine/res/disk_path.h"

#include <zlib.h>

#include <cctype>

namespace {

constexpr const char* PACK_FAIL = "Pack file fail";

// zlib cannot expand data by more than about 1032 to 1; anything beyond is a damaged record.
constexpr uint64_t MAX_INFLATE_RATIO = 1032;

bool ReadU32(FILE* file, uint32_t& value) {
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) {
        return false;
    }
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

} // namespace

std::string FoldCase(const char* name) {
    std::string folded = name;
    for (char& c : folded) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

TPackFile::TPackFile(const char* fileName) : TPackFile(OpenDiskFile(fileName, "rb")) {}

TPackFile::TPackFile(FILE* opened) : file(opened) {
    if (file == nullptr) {
        return;
    }
    try {
        ReadIndex();
    } catch (...) {
        std::fclose(file);
        file = nullptr;
        throw;
    }
}

TPackFile::~TPackFile() {
    if (file != nullptr) {
        std::fclose(file);
    }
}

void TPackFile::ReadIndex() {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        throw TError(ERR_BAD_DATA, PACK_FAIL);
    }
    const int64_t fileSize = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (fileSize < 0 || fileSize > INT32_MAX) {
        throw TError(ERR_BAD_DATA, PACK_FAIL);
    }

    int64_t position = 0;
    uint32_t nameLength = 0;
    std::string name;
    while (ReadU32(file, nameLength)) {
        position += 4;
        if (nameLength > fileSize - position) {
            throw TError(ERR_BAD_DATA, PACK_FAIL);
        }
        name.resize(nameLength);
        TPackEntry entry{};
        if (std::fread(name.data(), 1, nameLength, file) != nameLength ||
            !ReadU32(file, entry.unused) || !ReadU32(file, entry.unpackedSize) ||
            !ReadU32(file, entry.packedSize)) {
            throw TError(ERR_BAD_DATA, PACK_FAIL);
        }
        position += nameLength + 12;
        if (entry.packedSize > fileSize - position || entry.unpackedSize > INT32_MAX) {
            throw TError(ERR_BAD_DATA, PACK_FAIL);
        }
        entry.name = name.c_str();
        entry.offset = static_cast<uint32_t>(position);
        position += entry.packedSize;
        if (std::fseek(file, static_cast<long>(position), SEEK_SET) != 0) {
            throw TError(ERR_BAD_DATA, PACK_FAIL);
        }
        // Later records win over earlier ones of the same name.
        index[FoldCase(entry.name.CStr())] = entries.size();
        entries.push_back(std::move(entry));
    }
}

std::unique_ptr<TMemoryStream> TPackFile::Open(const char* fullName) {
    if (file == nullptr || fullName == nullptr) {
        return nullptr;
    }
    auto found = index.find(FoldCase(fullName));
    if (found == index.end()) {
        return nullptr;
    }
    TPackEntry& entry = entries[found->second];
    const TError damaged(ERR_BAD_DATA, entry.name.CStr());
    if (entry.unpackedSize > uint64_t{entry.packedSize} * MAX_INFLATE_RATIO + 64) {
        throw damaged;
    }

    std::unique_ptr<uint8_t[]> packed(new uint8_t[entry.packedSize + 1]);
    if (std::fseek(file, static_cast<long>(entry.offset), SEEK_SET) != 0 ||
        std::fread(packed.get(), 1, entry.packedSize, file) != entry.packedSize) {
        throw damaged;
    }
    std::unique_ptr<uint8_t[]> unpacked(new uint8_t[entry.unpackedSize + 1]);
    uLongf produced = entry.unpackedSize;
    int result = uncompress(unpacked.get(), &produced, packed.get(), entry.packedSize);
    if (result != Z_OK || produced != entry.unpackedSize) {
        throw damaged;
    }
    return std::make_unique<TMemoryStream>(fullName, unpacked.release(),
                                           static_cast<int32_t>(produced), true);
}
