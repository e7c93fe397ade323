// Helpers for the fuzz targets that go through files: a hard check and one scratch directory
// for the whole run, into which each input is written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A broken invariant is a crash the fuzzer reports.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// One scratch directory for the whole run, in memory where the system offers it.
class ScratchDir {
public:
    explicit ScratchDir(const char* tag) {
        std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / (std::string("vorn-fuzz-") + tag + "-XXXXXX")).string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The fuzzer's input as the file of that name in the directory; its full path.
    std::string Write(const char* name, const uint8_t* data, size_t size) const {
        const std::string fileName = path + "/" + name;
        FILE* out = std::fopen(fileName.c_str(), "wb");
        Check(out != nullptr);
        Check(std::fwrite(data, 1, size, out) == size);
        Check(std::fclose(out) == 0);
        return fileName;
    }

    std::string path;
};
