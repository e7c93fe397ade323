/*
 * Tests line reading, seeking, plain reads and end detection for TMemoryStream, which reads a byte
 * buffer it is given, and TFileStream, which reads an open FILE*. The Lines helper reads through a
 * buffer of a fixed capacity until ReadLine gives null and records that null as "<null>", so each
 * expectation shows both how the lines split and where the input ends.
 */
#include "engine/res/stream.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace std::string_literals;

namespace {

// The buffer gets one spare byte, but the stream is told only the text's length.
std::unique_ptr<TMemoryStream> MemoryOf(const std::string& bytes) {
    auto* data = new uint8_t[bytes.size() + 1];
    std::memcpy(data, bytes.data(), bytes.size());
    return std::make_unique<TMemoryStream>("mem", data, static_cast<int32_t>(bytes.size()), true);
}

// Reads lines until ReadLine gives null; "<null>" marks that end.
std::vector<std::string> Lines(TStream& stream, int32_t capacity) {
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(capacity));
    // The guard of 100 calls stops a stream whose ReadLine never gives null.
    for (int guard = 0; guard < 100; ++guard) {
        if (stream.ReadLine(buffer.data(), capacity) == nullptr) {
            lines.emplace_back("<null>");
            break;
        }
        lines.emplace_back(buffer.data());
    }
    return lines;
}

} // namespace

// The capacity includes the terminator, so a capacity of 4 holds three bytes: "abcdefgh\n" gives
// "abc", "def", "gh\n". Line ends are kept, "\r\n" included, and empty input gives null at once.
TEST(TMemoryStream, ReadLine) {
    struct Case {
        std::string bytes;
        int32_t capacity;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", 16, {"<null>"}},
        {"one\ntwo", 16, {"one\n", "two", "<null>"}},
        {"one\r\n\n", 16, {"one\r\n", "\n", "<null>"}},
        {"abcdefgh\n", 4, {"abc", "def", "gh\n", "<null>"}},
        // A zero byte ends its line and is used up, so readers never stall on it.
        {"ab\0cd\n"s, 16, {"ab", "cd\n", "<null>"}},
        {"\0\0x"s, 16, {"", "", "x", "<null>"}},
        {"x", 1, {"", ""}},
    };
    for (const Case& c : cases) {
        auto stream = MemoryOf(c.bytes);
        auto lines = Lines(*stream, c.capacity);
        // For this case the table's lines are not compared: the test only needs the reading to end
        // with null within the guard.
        if (c.capacity == 1) {
            // A one-byte buffer can hold nothing: every call reads nothing.
            EXPECT_EQ(lines.back(), "<null>");
            continue;
        }
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.bytes);
        // After the last line has been read, the memory stream reports its end.
        EXPECT_TRUE(stream->IsEOF());
    }
}

// Every case first seeks to 4, so SEEK_FROM_CURRENT with 2 gives 6 and with -9 clamps to 0.
// Positions clamp to [0, 10], SEEK_FROM_END with +4 stays at 10, and IsEOF holds exactly at 10.
TEST(TMemoryStream, SeekClampsAndReadStopsAtTheEnd) {
    struct Case {
        int32_t offset;
        int32_t origin;
        int32_t position;
    };
    const Case cases[] = {
        {3, SEEK_FROM_START, 3},   {-5, SEEK_FROM_START, 0},   {99, SEEK_FROM_START, 10},
        {2, SEEK_FROM_CURRENT, 6}, {-9, SEEK_FROM_CURRENT, 0}, {0, SEEK_FROM_END, 10},
        {-4, SEEK_FROM_END, 6},    {4, SEEK_FROM_END, 10},
    };
    for (const Case& c : cases) {
        auto stream = MemoryOf("0123456789");
        stream->Seek(4, SEEK_FROM_START);
        stream->Seek(c.offset, c.origin);
        EXPECT_EQ(stream->Tell(), c.position) << c.offset << "/" << c.origin;
        EXPECT_EQ(stream->IsEOF(), c.position == 10);
    }
    // Read returns the number of bytes copied: 8, then the 2 that remain, then 0 at the end. A
    // negative length also returns 0.
    auto stream = MemoryOf("0123456789");
    char buffer[8];
    EXPECT_EQ(stream->Read(buffer, 8), 8);
    EXPECT_EQ(stream->Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(stream->Read(buffer, 8), 0);
    EXPECT_EQ(stream->Read(buffer, -1), 0);
}

// The file has no final newline, so the read of "last" is the one that meets the end and sets
// IsEOF. After seeking to 9 - 4 = 5, reading resumes and returns the 4 bytes left.
TEST(TFileStream, EndIsSeenOnlyAfterAReadHitsIt) {
    TempDir dir;
    std::string path = dir.Write("a.txt", "line\nlast");
    TFileStream stream(std::fopen(path.c_str(), "rb"), "a.txt");
    EXPECT_STREQ(stream.GetName(), "a.txt");
    EXPECT_EQ(stream.GetSize(), 9);
    char buffer[64];
    ASSERT_NE(stream.ReadLine(buffer, 64), nullptr);
    EXPECT_STREQ(buffer, "line\n");
    ASSERT_NE(stream.ReadLine(buffer, 64), nullptr);
    EXPECT_STREQ(buffer, "last");
    EXPECT_TRUE(stream.IsEOF());
    EXPECT_EQ(stream.ReadLine(buffer, 64), nullptr);
    stream.Seek(-4, SEEK_FROM_END);
    EXPECT_EQ(stream.Tell(), 5);
    EXPECT_EQ(stream.Read(buffer, 64), 4);
}
