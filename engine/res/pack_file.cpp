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

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <type_traits>
#include <unistd.h>

namespace {

constexpr const char* PACK_FAIL = "Pack file fail";

// zlib cannot expand data by more than about 1032 to 1; anything beyond is a damaged record.
constexpr uint64_t MAX_INFLATE_RATIO = 1032;

// The index's keys view the entries' names, which must survive the vector growing.
static_assert(std::is_nothrow_move_constructible_v<TPackEntry>);

constexpr size_t INDEX_BLOCK_SIZE = 16384;
constexpr uint32_t WINDOW_SIZE = 65536;

// Reads the index in blocks: most records lie in the block already read, so walking the index
// costs no system call (and no stdio call) per record; the packed data of a large record is
// skipped with a seek.
class TIndexReader {
public:
    explicit TIndexReader(FILE* file) : file(file) {}

    // False when fewer than count bytes remain.
    bool Read(void* out, size_t count) {
        auto* bytes = static_cast<uint8_t*>(out);
        while (count > 0) {
            if (begin == end && !Refill()) {
                return false;
            }
            const size_t taken = std::min(count, end - begin);
            std::memcpy(bytes, block + begin, taken);
            bytes += taken;
            begin += taken;
            count -= taken;
        }
        return true;
    }

    bool ReadU32(uint32_t& value) {
        uint8_t bytes[4];
        if (!Read(bytes, 4)) {
            return false;
        }
        value =
            bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        return true;
    }

    bool Skip(uint32_t count) {
        if (count <= end - begin) {
            begin += count;
            return true;
        }
        const long beyond = static_cast<long>(count - (end - begin));
        begin = end = 0;
        return std::fseek(file, beyond, SEEK_CUR) == 0;
    }

private:
    bool Refill() {
        begin = 0;
        end = std::fread(block, 1, sizeof block, file);
        return end > 0;
    }

    FILE* file;
    uint8_t block[INDEX_BLOCK_SIZE];
    size_t begin = 0;
    size_t end = 0;
};

// Reads count bytes at offset. A pack on disk is read with one positioned read, which skips
// the stdio buffer (and its copy) that a seek would only throw away; a stream with no file
// descriptor behind it (one in memory) is sought and read.
bool ReadAt(FILE* file, uint32_t offset, uint8_t* buffer, uint32_t count) {
    const int descriptor = ::fileno(file);
    if (descriptor < 0) {
        return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fread(buffer, 1, count, file) == count;
    }
    while (count > 0) {
        const ssize_t got = ::pread(descriptor, buffer, count, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        buffer += got;
        offset += static_cast<uint32_t>(got);
        count -= static_cast<uint32_t>(got);
    }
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

size_t TPackFile::FoldedHash::operator()(std::string_view name) const {
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (char c : name) {
        hash = (hash ^ static_cast<uint64_t>(std::tolower(static_cast<unsigned char>(c)))) *
               1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

bool TPackFile::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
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
    fileSize = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (fileSize < 0 || fileSize > INT32_MAX) {
        throw TError(ERR_BAD_DATA, PACK_FAIL);
    }

    TIndexReader reader(file);
    int64_t position = 0;
    uint32_t nameLength = 0;
    std::string name;
    while (reader.ReadU32(nameLength)) {
        position += 4;
        if (nameLength > fileSize - position) {
            throw TError(ERR_BAD_DATA, PACK_FAIL);
        }
        name.resize(nameLength);
        TPackEntry entry{};
        if (!reader.Read(name.data(), nameLength) || !reader.ReadU32(entry.unused) ||
            !reader.ReadU32(entry.unpackedSize) || !reader.ReadU32(entry.packedSize)) {
            throw TError(ERR_BAD_DATA, PACK_FAIL);
        }
        position += nameLength + 12;
        if (entry.packedSize > fileSize - position || entry.unpackedSize > INT32_MAX) {
            throw TError(ERR_BAD_DATA, PACK_FAIL);
        }
        entry.name = name.c_str();
        entry.offset = static_cast<uint32_t>(position);
        position += entry.packedSize;
        if (!reader.Skip(entry.packedSize)) {
            throw TError(ERR_BAD_DATA, PACK_FAIL);
        }
        // Later records win over earlier ones of the same name.
        entries.push_back(std::move(entry));
        index.insert_or_assign(std::string_view(entries.back().name.CStr()), entries.size() - 1);
    }
}

const uint8_t* TPackFile::ReadPacked(const TPackEntry& entry, std::unique_ptr<uint8_t[]>& large) {
    if (entry.offset >= windowOffset &&
        uint64_t{entry.offset} + entry.packedSize <= uint64_t{windowOffset} + windowLength) {
        return window.get() + (entry.offset - windowOffset);
    }
    if (entry.packedSize > WINDOW_SIZE) {
        large.reset(new uint8_t[entry.packedSize]);
        return ReadAt(file, entry.offset, large.get(), entry.packedSize) ? large.get() : nullptr;
    }
    if (!window) {
        window.reset(new uint8_t[WINDOW_SIZE]);
    }
    // The index checked that every entry lies inside the file, so the window can be filled up
    // to the file's end; a file that shrank since then fails the read.
    const auto length = static_cast<uint32_t>(
        std::min<int64_t>(WINDOW_SIZE, fileSize - static_cast<int64_t>(entry.offset)));
    windowLength = 0;
    if (!ReadAt(file, entry.offset, window.get(), length)) {
        return nullptr;
    }
    windowOffset = entry.offset;
    windowLength = length;
    return window.get();
}

std::unique_ptr<TMemoryStream> TPackFile::Open(const char* fullName) {
    if (file == nullptr || fullName == nullptr) {
        return nullptr;
    }
    auto found = index.find(std::string_view(fullName));
    if (found == index.end()) {
        return nullptr;
    }
    const TPackEntry& entry = entries[found->second];
    auto damaged = [&entry] { return TError(ERR_BAD_DATA, entry.name.CStr()); };
    if (entry.unpackedSize > uint64_t{entry.packedSize} * MAX_INFLATE_RATIO + 64) {
        throw damaged();
    }
    std::unique_ptr<uint8_t[]> large;
    const uint8_t* packed = ReadPacked(entry, large);
    if (packed == nullptr) {
        throw damaged();
    }
    std::unique_ptr<uint8_t[]> unpacked(new uint8_t[entry.unpackedSize + 1]);
    uLongf produced = entry.unpackedSize;
    int result = uncompress(unpacked.get(), &produced, packed, entry.packedSize);
    if (result != Z_OK || produced != entry.unpackedSize) {
        throw damaged();
    }
    return std::make_unique<TMemoryStream>(fullName, unpacked.release(),
                                           static_cast<int32_t>(produced), true);
}
