/*
 * These tests check the pack reader on files written into temporary folders. A pack is built from
 * PackRecord blocks and opened by path, and entries are found by name whatever their letter case;
 * Open gives a stream holding the unpacked content. An index that runs past the file or declares
 * an oversized entry makes the constructor throw TError with code 9 and "Pack file fail". A
 * damaged entry throws only when it is opened, names itself, and leaves the other entries
 * readable. A missing file leaves the pack unopened instead of throwing.
 */
#include "engine/res/pack_file.h"

#include "engine/core/error.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string ReadAll(TStream& stream) {
    // Sizes the string from GetSize and fills it with one Read, so an empty entry gives "".
    std::string content(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Read(content.data(), stream.GetSize());
    return content;
}

// The code and text that opening the pack throws, or 0 and "" when it opens.
std::pair<int32_t, std::string> PackError(const std::string& bytes) {
    // A fresh folder for each call, so the cases do not share files.
    TempDir dir;
    std::string path = dir.Write("p.ppk", bytes);
    try {
        // Building the pack alone reads and checks the whole index, which is where these errors
        // come from.
        TPackFile pack(path.c_str());
        return {0, ""};
    } catch (const TError& error) {
        return {error.GetCode(), error.GetText()};
    }
}

} // namespace

TEST(TPackFile, EntriesMatchWithoutCaseAndLaterRecordsWin) {
    TempDir dir;
    std::string path =
        dir.Write("p.ppk", PackRecord("Mapas\\X.txt", "first") +
                               PackRecord("Graficos\\A.png", std::string(5000, 'a')) +
                               PackRecord("MAPAS\\x.TXT", "second"));
    TPackFile pack(path.c_str());
    ASSERT_TRUE(pack.IsOpen());
    ASSERT_EQ(pack.GetEntries().size(), 3u);

    auto map = pack.Open("mapas\\X.Txt");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(ReadAll(*map), "second");
    // The stream carries the name that was asked for, not the stored spelling.
    EXPECT_STREQ(map->GetName(), "mapas\\X.Txt");

    auto picture = pack.Open("graficos\\a.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(ReadAll(*picture), std::string(5000, 'a'));
    // Separators are compared as they are: "/" does not match "\\".
    EXPECT_EQ(pack.Open("Graficos/A.png"), nullptr);
    EXPECT_EQ(pack.Open("nothing"), nullptr);
}

TEST(TPackFile, EmptyAndMissingPacks) {
    TempDir dir;
    std::string path = dir.Write("empty.ppk", "");
    TPackFile empty(path.c_str());
    EXPECT_TRUE(empty.IsOpen());
    EXPECT_TRUE(empty.GetEntries().empty());
    // Opening this one is outside any try block, so a missing file must not throw.
    TPackFile missing((dir.Path() + "/none.ppk").c_str());
    EXPECT_FALSE(missing.IsOpen());
}

TEST(TPackFile, IndexThatCannotBeTrustedIsPackFileFail) {
    const std::string good = PackRecord("a.txt", "hello");
    const std::string packed = Deflate("hello");
    struct Case {
        const char* what;
        std::string bytes;
        int32_t code;
    };
    // Fewer than four trailing bytes cannot hold a name length, so the index just ends there. A
    // declared unpacked size of 0x80000000 is refused even though the packed data fits.
    const std::vector<Case> cases = {
        {"a good record", good, 0},
        {"a trailing partial length stops the index", good + "\x01\x02", 0},
        {"name longer than the file", LittleEndian32(0x7FFFFFF0) + "abc", 9},
        {"name length of 4 GiB", LittleEndian32(0xFFFFFFFF) + "abc", 9},
        {"record cut inside its sizes", LittleEndian32(5) + "a.txt" + LittleEndian32(0), 9},
        {"packed size past the end", PackRecordRaw("a.txt", 5, packed, 1000000), 9},
        {"second record past the end", good + PackRecordRaw("b", 5, packed, 999), 9},
        {"unpacked size beyond 2 GiB",
         PackRecordRaw("a.txt", 0x80000000u, packed, static_cast<uint32_t>(packed.size())), 9},
    };
    for (const Case& c : cases) {
        auto [code, text] = PackError(c.bytes);
        EXPECT_EQ(code, c.code) << c.what;
        if (c.code != 0) {
            EXPECT_EQ(text, "Pack file fail") << c.what;
        }
    }
}

TEST(TPackFile, DamagedEntryIsReportedByNameWhenOpened) {
    const std::string content = "some text that compresses " + std::string(200, 'z');
    std::string packed = Deflate(content);
    const uint32_t packedSize = static_cast<uint32_t>(packed.size());
    std::string corrupt = packed;
    // Flips bits in the middle of the deflated data while keeping its length, so only inflating
    // can find the damage.
    corrupt[packed.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        std::string record;
    };
    // The content is 26 + 200 = 226 bytes, so the first case has the right size but bad data. The
    // others give a wrong size or data that was never deflated.
    const std::vector<Case> cases = {
        {"corrupt data", PackRecordRaw("Mapas\\Bad.txt", 226, corrupt, packedSize)},
        {"recorded size too large", PackRecordRaw("Mapas\\Bad.txt", 300, packed, packedSize)},
        {"recorded size too small", PackRecordRaw("Mapas\\Bad.txt", 100, packed, packedSize)},
        {"absurd expansion", PackRecordRaw("Mapas\\Bad.txt", 0x7FFFFFFF, packed, packedSize)},
        {"not zlib at all", PackRecordRaw("Mapas\\Bad.txt", 5, "plain", 5)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = dir.Write("p.ppk", c.record + PackRecord("Ok.txt", content));
        TPackFile pack(path.c_str());
        try {
            pack.Open("mapas\\bad.txt");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), 9) << c.what;
            // The error text keeps the stored spelling, not the lowercase name used to open it.
            EXPECT_STREQ(error.GetText(), "Mapas\\Bad.txt") << c.what;
        }
        // The entry after the damaged one must still open and read whole.
        auto ok = pack.Open("Ok.txt");
        ASSERT_NE(ok, nullptr) << c.what;
        EXPECT_EQ(ReadAll(*ok), content) << c.what;
    }
}

TEST(TPackFile, EmptyEntry) {
    TempDir dir;
    std::string path = dir.Write("p.ppk", PackRecord("empty.txt", ""));
    TPackFile pack(path.c_str());
    auto stream = pack.Open("EMPTY.TXT");
    ASSERT_NE(stream, nullptr);
    // A zero-length entry gives a stream that is at its end from the start.
    EXPECT_EQ(stream->GetSize(), 0);
    EXPECT_TRUE(stream->IsEOF());
}

// Entries are read through a window of neighbouring data; whatever the order of opening, each
// entry must come back whole, including those that straddle a window's end or exceed it.
TEST(TPackFile, EveryEntryReadsBackInAnyOrder) {
    std::string bytes;
    std::vector<std::string> contents;
    uint32_t seed = 7;
    // A fixed-seed linear congruential generator makes the content the same on every run.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 120; ++i) {
        // Random bytes do not compress, so packed sizes follow these lengths.
        size_t length = (i == 60) ? 100000 : next() % 3000;
        std::string content(length, '\0');
        for (char& c : content) {
            // Takes the top byte of each step.
            c = static_cast<char>(next() >> 24);
        }
        bytes += PackRecord("e" + std::to_string(i), content);
        contents.push_back(std::move(content));
    }
    TempDir dir;
    std::string path = dir.Write("p.ppk", bytes);
    TPackFile pack(path.c_str());
    std::vector<int> orders[3];
    for (int i = 0; i < 120; ++i) {
        orders[0].push_back(i);
        orders[1].push_back(119 - i);
        // 37 and 120 share no factor, so (i × 37) % 120 visits each index once, in a scattered
        // order.
        orders[2].push_back((i * 37) % 120);
    }
    for (const auto& order : orders) {
        for (int i : order) {
            // The stored names begin with lowercase "e", so every lookup also goes through the
            // case-blind match.
            auto stream = pack.Open(("E" + std::to_string(i)).c_str());
            ASSERT_NE(stream, nullptr) << i;
            ASSERT_EQ(ReadAll(*stream), contents[static_cast<size_t>(i)]) << i;
        }
    }
}
