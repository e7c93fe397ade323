// Small fixtures for file tests: a scratch directory and hand-made pack records.
#pragma once

#include <cstdint>
#include <string>

// True under ./test (VORN_REQUIRE_ALL=1), where nothing a test needs may be missing: the pack,
// the X server, a tool. ctest counts a skipped test as passed, so there it must fail instead.
bool RequireAll();

// Skips the test for want of what reason names, or fails it under ./test. Returns from the
// test body, like GTEST_SKIP.
#define VORN_SKIP_OR_FAIL(reason)                                                                  \
    do {                                                                                           \
        if (RequireAll()) {                                                                        \
            FAIL() << "missing (./test needs everything): " << reason;                             \
        }                                                                                          \
        GTEST_SKIP() << reason;                                                                    \
    } while (false)

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // Writes bytes to a path below the directory (slashes), creating folders on the way.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;

private:
    std::string path;
};

// Changes the working directory for the lifetime of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous;
};

// Links the pack at packPath into dir as "Datos.ppk", where the game looks for it; false when
// the pack has not been built or cannot be linked, so that the tests that need it can skip.
bool LinkPack(const TempDir& dir, const std::string& packPath);

std::string LittleEndian32(uint32_t value);
std::string Deflate(const std::string& content);
// One pack record holding content; the sizes can be overridden to make damaged records.
std::string PackRecord(const std::string& name, const std::string& content);
std::string PackRecordRaw(const std::string& name, uint32_t unpackedSize,
                          const std::string& packedData, uint32_t claimedPackedSize);
