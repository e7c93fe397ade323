// Scratch directories and pack records for the file tests.
#include "fixtures.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX in place and creates the directory, so pattern holds the
// real path afterwards. On failure the constructor throws, so path is never left unset.
TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vorn-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps remove_all from throwing out of a destructor; whatever cannot
    // be removed is left behind.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
    fs::path full = fs::path(path) / relative;
    // Creating the parent folders first lets tests write nested names such as Datos/Mapas/X.txt in
    // one call. The full path is returned for APIs that need it.
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(fs::path(path) / relative, std::ios::binary);
    std::stringstream content;
    // For a file that does not exist nothing is copied and the result is an empty string;
    // RefusesDepthsItCannotWrite relies on this.
    content << in.rdbuf();
    return content.str();
}

// previous is captured in the initializer, before the change, so that the destructor can return
// there.
WorkingDirectory::WorkingDirectory(const std::string& path) : previous(fs::current_path()) {
    fs::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
    fs::current_path(previous);
}

bool LinkPack(const TempDir& dir, const std::string& packPath) {
    std::error_code error;
    // A symlink can be made even when packPath is missing. fs::exists follows the link target, so
    // a pack that has not been built still yields false.
    fs::create_symlink(packPath, fs::path(dir.Path()) / "Datos.ppk", error);
    return !error && fs::exists(packPath);
}

std::string LittleEndian32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // Least significant byte first: 0x01020304 gives the bytes 04 03 02 01.
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::string Deflate(const std::string& content) {
    // compressBound is zlib's worst-case output size. compress overwrites size with the real
    // length, so the string is then trimmed to it.
    uLongf size = compressBound(content.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(content.data()), content.size());
    packed.resize(size);
    return packed;
}

std::string PackRecordRaw(const std::string& name, uint32_t unpackedSize,
                          const std::string& packedData, uint32_t claimedPackedSize) {
    // Record layout: name length, name, a zero word, unpacked size, claimed packed size, then the
    // packed bytes. Every word is little-endian, and the claimed size can differ from packedData's
    // real size.
    return LittleEndian32(static_cast<uint32_t>(name.size())) + name + LittleEndian32(0) +
           LittleEndian32(unpackedSize) + LittleEndian32(claimedPackedSize) + packedData;
}

std::string PackRecord(const std::string& name, const std::string& content) {
    std::string packed = Deflate(content);
    return PackRecordRaw(name, static_cast<uint32_t>(content.size()), packed,
                         static_cast<uint32_t>(packed.size()));
}

bool RequireAll() {
    const char* value = std::getenv("VORN_REQUIRE_ALL");
    // Returns false when the variable is unset, "0" or empty, and true for any other value.
    return value != nullptr && std::strcmp(value, "0") != 0 && value[0] != '\0';
}
