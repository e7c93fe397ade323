// The resource pack: a headerless run of records (name, unused word, unpacked size, packed
// size, zlib data). Entries are inflated anew on every open; nothing is cached here.
#pragma once

#include "engine/core/text_string.h"
#include "engine/res/stream.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct TPackEntry {
    TString name;
    uint32_t offset;       // absolute file offset of the packed data
    uint32_t packedSize;
    uint32_t unpackedSize;
    uint32_t unused;       // kept as read, never interpreted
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
    void ReadIndex();

    FILE* file = nullptr;
    std::vector<TPackEntry> entries;
    std::unordered_map<std::string, size_t> index; // lower-cased name -> entry
};

// The key under which names are looked up: the C library's lower-case mapping, byte by byte,
// the same rule as CompareIgnoringCase.
std::string FoldCase(const char* name);
