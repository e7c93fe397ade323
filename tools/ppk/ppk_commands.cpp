// list, verify and extract: everything is read through TPackFile, so the tool sees a pack
// exactly as the game does (the same index checks, the same "later record wins" rule).
#include "tools/ppk/ppk_commands.h"

#include "engine/core/error.h"
#include "engine/res/pack_file.h"
#include "tools/ppk/pack_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// An open pack and the size of its file. The path is taken as a plain disk path, without the
// content-name translation of the file system (backslashes, letter case).
struct TOpenedPack {
    std::unique_ptr<TPackFile> pack;
    int64_t fileSize = 0;
};

TOpenedPack OpenPack(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw TError(ERR_FILE_NOT_FOUND, std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw TError(ERR_FILE_NOT_FOUND, "not a regular file");
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, std::strerror(errno));
    }
    TOpenedPack opened;
    opened.pack = std::make_unique<TPackFile>(file); // owns file from here, even if it throws
    opened.fileSize = info.st_size;
    return opened;
}

// Reports a failure to open the pack; "Pack file fail" alone would not say what is wrong.
int PackOpenFailed(const std::string& path, const TError& error, std::ostream& err) {
    err << "ppk: " << path << ": " << error.GetText();
    if (error.GetCode() == ERR_BAD_DATA) {
        err << " (the index cannot be read: the pack is truncated, damaged or over 2 GiB)";
    }
    err << "\n";
    return EXIT_FAULT;
}

// For each entry, whether the game reads it: of entries whose names are equal without regard
// to letter case only the last one in the file is ever found.
std::vector<bool> ReachableEntries(const std::vector<TPackEntry>& entries) {
    std::unordered_map<std::string, size_t> last;
    for (size_t i = 0; i < entries.size(); ++i) {
        last[FoldCase(entries[i].name.CStr())] = i;
    }
    std::vector<bool> reachable(entries.size(), false);
    for (const auto& [name, i] : last) {
        reachable[i] = true;
    }
    return reachable;
}

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : fd(fd) {}
    ~TFileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return fd; }
    // Closes now, reporting whether everything written reached the file.
    bool Close() {
        int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

std::vector<std::string> SplitName(const std::string& name) {
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        components.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// Writes one entry below the directory open as root. Every step is taken relative to an open
// folder and never follows a symbolic link, and the file is created afresh (never written
// through an existing link), so nothing already in the tree can lead a write outside it.
// Throws TError with the reason.
void WriteBelow(int root, const std::string& name, const uint8_t* data, size_t size) {
    const std::vector<std::string> components = SplitName(name);
    std::unique_ptr<TFileDescriptor> folder;
    int at = root;
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        const char* component = components[i].c_str();
        if (::mkdirat(at, component, 0755) != 0 && errno != EEXIST) {
            throw TError(ERR_BAD_DATA, std::string("cannot create folder ") +
                                           Quoted(components[i]) + ": " + std::strerror(errno));
        }
        int next = ::openat(at, component, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            throw TError(ERR_BAD_DATA, std::string("cannot enter folder ") + Quoted(components[i]) +
                                           ": " + std::strerror(errno));
        }
        folder = std::make_unique<TFileDescriptor>(next);
        at = next;
    }
    const char* leaf = components.back().c_str();
    if (::unlinkat(at, leaf, 0) != 0 && errno != ENOENT) {
        throw TError(ERR_BAD_DATA, std::string("cannot replace ") + Quoted(components.back()) +
                                       ": " + std::strerror(errno));
    }
    TFileDescriptor file(
        ::openat(at, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        throw TError(ERR_BAD_DATA, std::string("cannot create file: ") + std::strerror(errno));
    }
    while (size > 0) {
        ssize_t wrote = ::write(file.Get(), data, size);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            throw TError(ERR_BAD_DATA, std::string("cannot write: ") + std::strerror(errno));
        }
        data += wrote;
        size -= static_cast<size_t>(wrote);
    }
    if (!file.Close()) {
        throw TError(ERR_BAD_DATA, std::string("cannot write: ") + std::strerror(errno));
    }
}

} // namespace

int ListPack(const std::string& packPath, std::ostream& out, std::ostream& err) {
    TOpenedPack opened;
    try {
        opened = OpenPack(packPath);
    } catch (const TError& error) {
        return PackOpenFailed(packPath, error, err);
    }
    for (const TPackEntry& entry : opened.pack->GetEntries()) {
        out << entry.name.CStr() << '\t' << entry.unpackedSize << '\t' << entry.packedSize << '\n';
    }
    return EXIT_OK;
}

int VerifyPack(const std::string& packPath, std::ostream& out, std::ostream& err) {
    TOpenedPack opened;
    try {
        opened = OpenPack(packPath);
    } catch (const TError& error) {
        return PackOpenFailed(packPath, error, err);
    }
    const std::vector<TPackEntry>& entries = opened.pack->GetEntries();
    const std::vector<bool> reachable = ReachableEntries(entries);
    size_t faults = 0;
    size_t shadowed = 0;
    uint64_t unpacked = 0;
    uint64_t packed = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const char* name = entries[i].name.CStr();
        packed += entries[i].packedSize;
        if (!reachable[i]) {
            // Open would find the later entry; this one is never read by the game.
            err << "ppk: " << packPath << ": " << Quoted(name)
                << " is hidden by a later entry of the same name\n";
            ++shadowed;
            continue;
        }
        try {
            std::unique_ptr<TMemoryStream> stream = opened.pack->Open(name);
            if (stream == nullptr) {
                throw TError(ERR_BAD_DATA, name);
            }
            unpacked += static_cast<uint64_t>(stream->GetSize());
        } catch (const TError& error) {
            err << "ppk: " << packPath << ": damaged entry " << Quoted(error.GetText()) << "\n";
            ++faults;
        }
    }
    // The index ends quietly at a record length that is cut short; bytes left over there mean
    // the pack lost its tail (or carries something that is not a record).
    const int64_t indexed =
        entries.empty() ? 0 : int64_t{entries.back().offset} + entries.back().packedSize;
    if (indexed != opened.fileSize) {
        err << "ppk: " << packPath << ": " << (opened.fileSize - indexed)
            << " bytes after the last record: the pack is truncated or damaged\n";
        ++faults;
    }
    out << packPath << ": " << entries.size() << " entries, " << unpacked << " bytes unpacked, "
        << packed << " bytes packed";
    if (shadowed != 0) {
        out << ", " << shadowed << " hidden";
    }
    out << (faults == 0 ? ": OK" : ": " + std::to_string(faults) + " faults") << "\n";
    return faults == 0 ? EXIT_OK : EXIT_FAULT;
}

int ExtractPack(const std::string& packPath, const std::string& directory, std::ostream& out,
                std::ostream& err) {
    TOpenedPack opened;
    try {
        opened = OpenPack(packPath);
    } catch (const TError& error) {
        return PackOpenFailed(packPath, error, err);
    }
    const std::vector<TPackEntry>& entries = opened.pack->GetEntries();

    // Every name is checked before anything is written: a pack with one hostile name is
    // refused as a whole.
    size_t refused = 0;
    for (const TPackEntry& entry : entries) {
        if (const char* reason = RefuseEntryName(entry.name.CStr())) {
            err << "ppk: " << packPath << ": refusing entry " << Quoted(entry.name.CStr()) << ": "
                << reason << "\n";
            ++refused;
        }
    }
    if (refused != 0) {
        err << "ppk: nothing extracted\n";
        return EXIT_FAULT;
    }

    std::error_code error;
    std::filesystem::create_directories(directory, error);
    TFileDescriptor root(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) {
        err << "ppk: cannot open folder " << Quoted(directory) << ": " << std::strerror(errno)
            << "\n";
        return EXIT_FAULT;
    }
    const std::vector<bool> reachable = ReachableEntries(entries);
    size_t written = 0;
    size_t faults = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!reachable[i]) {
            continue; // the later entry of the same name is the one the game reads
        }
        const char* name = entries[i].name.CStr();
        try {
            std::unique_ptr<TMemoryStream> stream = opened.pack->Open(name);
            if (stream == nullptr) {
                throw TError(ERR_BAD_DATA, "cannot be found");
            }
            WriteBelow(root.Get(), name, stream->GetData(), static_cast<size_t>(stream->GetSize()));
            ++written;
        } catch (const TError& failure) {
            err << "ppk: " << packPath << ": entry " << Quoted(name) << ": "
                << (failure.GetCode() == ERR_BAD_DATA && std::strcmp(failure.GetText(), name) == 0
                        ? "damaged"
                        : failure.GetText())
                << "\n";
            ++faults;
        }
    }
    out << "extracted " << written << " of " << entries.size() << " entries to " << directory
        << "\n";
    return faults == 0 ? EXIT_OK : EXIT_FAULT;
}
