// The resource pack: a headerless run of records (name, unused word, unpacked size, packed
// size, zlib data). Entries are inflated anew on every open; nothing is cached here.
#pragma once

#include "engine/core/text_string.h"
#include "engine/res/stream.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TPackEntry {
    TString name;
    uint32_t offset; // absolute file offset of the packed data
    uint32_t packedSize;
    uint32_t unpackedSize;
    uint32_t unused; // kept as read, never interpreted
};

class TPackFile {
public:
    // Opens a pack on disk. IsOpen() is false when the file cannot be opened; an index that
    // cannot be read throws TError 9 "Pack file fail".
    explicit TPackFile(const char* fileName);
    // Reads the index from an already opened file, which the pack then owns.
    explicit TPackFile(FILE* file);
    ~TPackFile();

    TPackFile(const TPackFile&) = delete;
    TPackFile& operator=(const TPackFile&) = delete;

    bool IsOpen() const { return file != nullptr; }

    // The entry called fullName (letter case ignored; of equal names the later one in the
    // file), inflated; null when there is none. A damaged entry throws TError 9 with its name.
    std::unique_ptr<TMemoryStream> Open(const char* fullName);

    // Entries in file order, for tools.
    const std::vector<TPackEntry>& GetEntries() const { return entries; }

private:
    // Names hash and compare through the C library's lower-case mapping, byte by byte (the
    // rule of CompareIgnoringCase), so a lookup needs no folded copy of the name.
    struct FoldedHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    void ReadIndex();
    // The packed bytes of an entry: from the read-ahead window, refilled from the entry on.
    const uint8_t* ReadPacked(const TPackEntry& entry, std::unique_ptr<uint8_t[]>& large);

    FILE* file = nullptr;
    int64_t fileSize = 0;
    std::vector<TPackEntry> entries;
    // Keys view the entries' own names (a TString's text stays put when the entry moves).
    std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual> index;
    // Entries are small and usually opened in file order, so one read fetches the packed
    // bytes of the entry asked for and of its neighbours.
    std::unique_ptr<uint8_t[]> window;
    uint32_t windowOffset = 0;
    uint32_t windowLength = 0;
};

// A name under the C library's lower-case mapping, byte by byte: the rule by which pack names
// are matched, for tools that group names as the game will see them.
std::string FoldCase(const char* name);
