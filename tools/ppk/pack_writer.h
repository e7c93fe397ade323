// Writing packs: the record writer, the rules a name must follow to be packed or extracted,
// and the building of a whole pack from a directory tree.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Why name cannot stand as a pack entry that may be unpacked below a directory, or null when it
// can. Names are relative paths with backslashes; a slash counts as a separator too, so that
// no name means one thing to the game and another to the disk.
const char* RefuseEntryName(std::string_view name);

// Appends records to an open file. Every entry is compressed with zlib's one-call compression
// at best compression, and the unused word is written as 0.
class TPackWriter {
public:
    // The file stays owned by the caller.
    explicit TPackWriter(FILE* file) : file(file) {}

    // Throws TError 9 when the name or the content cannot be held by the format or read back by
    // the engine (which opens packs and entries of at most 2 GiB - 1), or when writing fails.
    void AddEntry(std::string_view name, const uint8_t* data, size_t size);

    uint64_t GetWrittenSize() const { return written; }

private:
    void Write(const void* bytes, size_t count);
    void WriteU32(uint32_t value);

    FILE* file;
    uint64_t written = 0;
};

// One file of a tree to pack: its entry name and where it is on disk.
struct TPackSource {
    std::string name;
    std::string path;
};

// The regular files below directory, named by their path below it with backslashes and sorted
// by name in byte order. Files at the paths listed in exclude are left out (a pack being built
// inside the tree it packs). Anything else that is not a regular file is reported in skipped.
// Throws TError 9 for a name that cannot be packed or for two names that the game could not
// tell apart (equal without regard to letter case).
std::vector<TPackSource> CollectPackSources(const std::string& directory,
                                            const std::vector<std::string>& exclude,
                                            std::vector<std::string>& skipped);

// Builds the pack of directory at outPath. The records go to outPath + ".tmp", which is renamed
// over outPath only when everything has been written, so a failed build leaves no half pack.
// Returns the number of entries; throws TError on any failure.
size_t BuildPack(const std::string& outPath, const std::string& directory,
                 std::vector<std::string>& skipped);
