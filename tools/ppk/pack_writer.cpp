// Writing pack records and building a pack from a directory tree.
//
// Two builds of the same tree give the same bytes: the entries are sorted by name, nothing
// about the build (time, owner, order on disk) reaches the pack, and the unused word is 0.
#include "tools/ppk/pack_writer.h"

#include "engine/core/error.h"
#include "engine/res/pack_file.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The engine keeps sizes and offsets in 32-bit signed values: no entry and no pack may be
// larger, or it could be written but never read.
constexpr uint64_t MAX_READABLE_SIZE = INT32_MAX;

// Wraps a name in double quotes for error messages, so that spaces and empty names stay visible.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Appends the text for the current errno. It must therefore be called right after the failing
// call, before anything else can change errno.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// The whole content of a disk file, refusing files the engine could not open as an entry
// before reading them.
std::vector<uint8_t> ReadDiskFile(const std::string& path) {
    // The deleter closes the file with fclose on every return and throw below.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        throw TError(ERR_FILE_NOT_FOUND, SystemError("cannot read " + Quoted(path)));
    }
    struct stat info {};
    // The size is taken from the open handle rather than the path, so it describes the same file
    // that is then read.
    if (::fstat(::fileno(file.get()), &info) != 0) {
        throw TError(ERR_FILE_NOT_FOUND, SystemError("cannot read " + Quoted(path)));
    }
    if (static_cast<uint64_t>(info.st_size) > MAX_READABLE_SIZE) {
        throw TError(ERR_BAD_DATA, Quoted(path) + " is too large for a pack entry (" +
                                       std::to_string(info.st_size) + " bytes, at most " +
                                       std::to_string(MAX_READABLE_SIZE) + ")");
    }
    std::vector<uint8_t> content(static_cast<size_t>(info.st_size));
    size_t got = std::fread(content.data(), 1, content.size(), file.get());
    // A short read means the file shrank since fstat, and a byte left past the expected size means
    // it grew. Both cases are refused, so a partial or stale content is never packed.
    if (got != content.size() || std::fgetc(file.get()) != EOF || std::ferror(file.get())) {
        throw TError(ERR_BAD_DATA, "cannot read " + Quoted(path) +
                                       " in full (did it change while being packed?)");
    }
    return content;
}

} // namespace

// The checks run in order, and the first reason found is returned.
const char* RefuseEntryName(std::string_view name) {
    if (name.empty()) {
        return "empty name";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "name holds a zero byte";
    }
    if (name.front() == '\\' || name.front() == '/') {
        return "absolute name";
    }
    size_t start = 0;
    // The loop runs while start <= size, so a trailing separator yields a final empty component.
    // Thus "Guis\", "a//b" and "a/./b" are refused, while "Graficos\Guis\Puntero.png" passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view component = name.substr(start, end - start);
        if (component.empty()) {
            return "empty path component";
        }
        if (component == "." || component == "..") {
            return "\".\" or \"..\" path component";
        }
        // A colon anywhere in any component is refused, not only one after a leading letter.
        if (component.find(':') != std::string_view::npos) {
            return "drive-like name (a \":\" in a path component)";
        }
        start = end + 1;
    }
    return nullptr;
}

void TPackWriter::Write(const void* bytes, size_t count) {
    // fwrite is skipped for zero bytes, so an empty name needs no valid pointer. written counts
    // every byte, and it feeds the pack size limit in AddEntry.
    if (count != 0 && std::fwrite(bytes, 1, count, file) != count) {
        throw TError(ERR_BAD_DATA, SystemError("cannot write the pack"));
    }
    written += count;
}

// Writes the value little-endian, lowest byte first, so 0x11223344 goes out as 44 33 22 11.
void TPackWriter::WriteU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    Write(bytes, sizeof bytes);
}

void TPackWriter::AddEntry(std::string_view name, const uint8_t* data, size_t size) {
    if (name.size() > UINT32_MAX) {
        throw TError(ERR_BAD_DATA, "entry name longer than a pack record can hold");
    }
    if (size > MAX_READABLE_SIZE) {
        throw TError(ERR_BAD_DATA, Quoted(name) + " is too large for a pack entry (" +
                                       std::to_string(size) + " bytes, at most " +
                                       std::to_string(MAX_READABLE_SIZE) + ")");
    }
    // compressBound gives the largest output compress2 can produce for this size. compress2 then
    // lowers packedSize to the number of bytes it actually used.
    uLongf packedSize = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> packed(packedSize);
    // zlib reads nothing from an empty input, but wants a valid pointer all the same.
    static const uint8_t nothing = 0;
    if (compress2(packed.data(), &packedSize, size == 0 ? &nothing : data, static_cast<uLong>(size),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw TError(ERR_BAD_DATA, "cannot compress " + Quoted(name));
    }
    // A record is a 4-byte name length, the name, three 4-byte words (unused, unpacked size,
    // packed size) and the packed bytes, so a 5-byte name packed into 20 bytes takes 41. Every
    // check runs before the first write, so a refused entry adds nothing to the file.
    const uint64_t recordSize = 4 + name.size() + 12 + packedSize;
    if (written + recordSize > MAX_READABLE_SIZE) {
        throw TError(ERR_BAD_DATA, "the pack would grow past " + std::to_string(MAX_READABLE_SIZE) +
                                       " bytes at " + Quoted(name) +
                                       ", more than the engine can open");
    }
    WriteU32(static_cast<uint32_t>(name.size()));
    Write(name.data(), name.size());
    WriteU32(0);
    WriteU32(static_cast<uint32_t>(size));
    WriteU32(static_cast<uint32_t>(packedSize));
    Write(packed.data(), packedSize);
}

std::vector<TPackSource> CollectPackSources(const std::string& directory,
                                            const std::vector<std::string>& exclude,
                                            std::vector<std::string>& skipped) {
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        throw TError(ERR_FILE_NOT_FOUND, Quoted(directory) + " is not a directory");
    }
    std::vector<fs::path> excluded;
    for (const std::string& path : exclude) {
        excluded.push_back(fs::weakly_canonical(path, error));
    }

    std::vector<TPackSource> sources;
    const fs::path root(directory);
    // The error_code overloads keep a failing walk from throwing. The loop stops at the first
    // error, and the check after the loop reports it.
    fs::recursive_directory_iterator walk(root, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::path& path = walk->path();
        std::error_code statusError;
        // status follows links, so a link to a regular file is packed with its target's content. A
        // link to a directory is reported and not entered.
        const fs::file_status status = walk->status(statusError);
        if (statusError) {
            skipped.push_back(path.string() + " (" + statusError.message() + ")");
            continue;
        }
        if (fs::is_directory(status)) {
            if (walk->is_symlink()) {
                skipped.push_back(path.string() + " (link to a directory, not followed)");
            }
            continue;
        }
        if (!fs::is_regular_file(status)) {
            skipped.push_back(path.string() + " (not a regular file)");
            continue;
        }
        // Paths are compared in canonical form, so the pack being written is left out however the
        // output path was spelled.
        const fs::path canonical = fs::weakly_canonical(path, error);
        if (error) {
            // The same error variable ends the walk, and the check after the loop turns it into an
            // exception.
            break;
        }
        if (std::find(excluded.begin(), excluded.end(), canonical) != excluded.end()) {
            continue;
        }
        std::string name;
        // Joins the path components below root with backslashes, so Graficos/Guis/Puntero.png
        // becomes "Graficos\Guis\Puntero.png".
        for (const fs::path& component : path.lexically_relative(root)) {
            const std::string part = component.string();
            if (part.find('\\') != std::string::npos) {
                throw TError(ERR_BAD_DATA, Quoted(path.string()) +
                                               ": a backslash in a file name would read as a "
                                               "folder separator in the pack");
            }
            name += name.empty() ? part : "\\" + part;
        }
        if (const char* reason = RefuseEntryName(name)) {
            throw TError(ERR_BAD_DATA, Quoted(path.string()) + ": cannot be packed: " + reason);
        }
        sources.push_back({name, path.string()});
    }
    if (error) {
        throw TError(ERR_BAD_DATA,
                     "cannot read the tree " + Quoted(directory) + ": " + error.message());
    }

    // Sorting the names by bytes makes the record order independent of the order in which the
    // directory walk returned them.
    std::sort(sources.begin(), sources.end(),
              [](const TPackSource& a, const TPackSource& b) { return a.name < b.name; });
    // The game finds entries without regard to letter case; of two such names only one could
    // ever be read.
    std::map<std::string, const std::string*> folded;
    for (const TPackSource& source : sources) {
        auto [found, added] = folded.emplace(FoldCase(source.name.c_str()), &source.name);
        if (!added) {
            throw TError(ERR_BAD_DATA, Quoted(*found->second) + " and " + Quoted(source.name) +
                                           " differ only in letter case; the game could "
                                           "read only one of them");
        }
    }
    return sources;
}

size_t BuildPack(const std::string& outPath, const std::string& directory,
                 std::vector<std::string>& skipped) {
    const std::string temporary = outPath + ".tmp";
    // The output and its temporary are excluded, so a pack built inside DIR does not pack itself
    // or an older copy of itself.
    const std::vector<TPackSource> sources =
        CollectPackSources(directory, {outPath, temporary}, skipped);

    // A leftover from a build that died is replaced; the new file is created afresh ("x"), so a
    // link left at that name is never written through.
    std::remove(temporary.c_str());
    FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (file == nullptr) {
        throw TError(ERR_BAD_DATA, SystemError("cannot create " + Quoted(temporary)));
    }
    // Each file is read just before its record is written, so only one file's content is held in
    // memory at a time.
    try {
        TPackWriter writer(file);
        for (const TPackSource& source : sources) {
            const std::vector<uint8_t> content = ReadDiskFile(source.path);
            writer.AddEntry(source.name, content.data(), content.size());
        }
        // file is cleared before fclose, so the handler below never closes it a second time, even
        // when fclose fails.
        FILE* closing = file;
        file = nullptr;
        if (std::fclose(closing) != 0) {
            throw TError(ERR_BAD_DATA, SystemError("cannot write " + Quoted(temporary)));
        }
        // The rename happens only after a successful close, so outPath holds either its earlier
        // content or a complete pack.
        if (std::rename(temporary.c_str(), outPath.c_str()) != 0) {
            throw TError(ERR_BAD_DATA, SystemError("cannot rename " + Quoted(temporary) + " to " +
                                                   Quoted(outPath)));
        }
    } catch (...) {
        if (file != nullptr) {
            std::fclose(file);
        }
        std::remove(temporary.c_str());
        throw;
    }
    // The count covers every entry written, including entries for empty files.
    return sources.size();
}
