// Tests of the tokenizer: token boundaries, lines, comments, literals and grammar errors.
#include "engine/res/script_reader.h"

#include "engine/core/error.h"
#include "engine/res/stream.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Copies the bytes into a new buffer one byte longer than the text and passes the stream only the
// text's length, so reads cover just the copied bytes. The new buffer is handed to the stream
// together with a final true flag.
std::unique_ptr<TMemoryStream> MemoryOf(const std::string& bytes) {
    auto* data = new uint8_t[bytes.size() + 1];
    std::memcpy(data, bytes.data(), bytes.size());
    return std::make_unique<TMemoryStream>("mem.txt", data, static_cast<int32_t>(bytes.size()),
                                           true);
}

// The two vectors run in parallel: lines[i] is the zero-based line on which tokens[i] was read.
struct Scan {
    std::vector<std::string> tokens;
    std::vector<int32_t> lines;
};

// Reads the line before Advance, so each recorded line belongs to its own token and not to the one
// after it.
Scan ScanAll(TStream& stream) {
    Scan scan;
    TScriptReader reader(&stream);
    // The 10000 guard stops a reader that never reaches its end; the EXPECT below then fails
    // instead of the test hanging.
    for (int guard = 0; !reader.AtEnd() && guard < 10000; ++guard) {
        scan.tokens.emplace_back(reader.GetToken());
        scan.lines.push_back(reader.GetLine());
        reader.Advance();
    }
    EXPECT_TRUE(reader.AtEnd());
    return scan;
}

// The same bytes read from memory and from a disk file must give the same tokens and lines.
Scan ScanBoth(const std::string& bytes) {
    // Each call builds a fresh memory stream and a fresh temp file, so the two scans never share a
    // reader position.
    auto memory = MemoryOf(bytes);
    Scan fromMemory = ScanAll(*memory);

    TempDir dir;
    std::string path = dir.Write("script.txt", bytes);
    // The file is opened in binary mode so that carriage returns reach the reader as they were
    // written.
    TFileStream file(std::fopen(path.c_str(), "rb"), "script.txt");
    Scan fromFile = ScanAll(file);
    EXPECT_EQ(fromFile.tokens, fromMemory.tokens) << testing::PrintToString(bytes);
    EXPECT_EQ(fromFile.lines, fromMemory.lines) << testing::PrintToString(bytes);
    // Both scans must match, so returning the memory scan also stands for the file scan.
    return fromMemory;
}

// A stream whose reads fail without it ever reporting the end, as a disk error does.
class FailingStream : public TStream {
public:
    // Reports a size of 100 while every read gives nothing, so only the null from ReadLine shows
    // that the input has ended.
    const char* GetName() const override { return "broken.txt"; }
    int32_t GetSize() override { return 100; }
    int32_t Read(void*, int32_t) override { return 0; }
    void Seek(int32_t, int32_t) override {}
    int32_t Tell() override { return 0; }
    // Counts its calls, which lets the test check that the reader stops after the first failed
    // line and does not retry it.
    char* ReadLine(char*, int32_t) override {
        ++reads;
        return nullptr;
    }
    // Never reports the end, so a reader that waited for IsEOF would loop on this stream forever.
    bool IsEOF() override { return false; }

    int reads = 0;
};

} // namespace

TEST(TScriptReader, SplitsTokens) {
    struct Case {
        std::string bytes;
        std::vector<std::string> tokens;
        std::vector<int32_t> lines;
    };
    // The lengths sit around the 1023-byte split. A quote plus 1022 x's fills the first piece. The
    // next 78 x's end at the closing quote, which then opens an empty unclosed string, giving
    // {1022 x, 78 x, ""} on lines {0, 1, 1}.
    const std::string a1023(1023, 'a');
    const std::string x1100(1100, 'x');
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"\n\n   \n# only a comment\n\t# another\n", {}, {}},
        {"   # comment\nRender DDraw\n", {"Render", "DDraw"}, {1, 1}},
        {"\"Graficos\\Guis\\Puntero.png\" 12\n", {"Graficos\\Guis\\Puntero.png", "12"}, {0, 0}},
        {"\"\"\n", {""}, {0}},
        {"\"a\"\"b\" \"\"x", {"a", "b", "", "x"}, {0, 0, 0, 0}},
        {"\"a b # c\"d", {"a b # c", "d"}, {0, 0}},
        {"\"unclosed # not a comment  \nnext", {"unclosed # not a comment  ", "next"}, {0, 1}},
        {"{a}", {"{", "a", "}"}, {0, 0, 0}},
        {"Loop  # comment\n", {"Loop"}, {0}},
        {"Bpp 16#comment\nMode", {"Bpp", "16", "Mode"}, {0, 0, 1}},
        {"word#comment", {"word"}, {0}},
        {"-3.5 plain a.b*c_d x=5", {"-3.5", "plain", "a.b*c_d", "x", "=", "5"}, {0, 0, 0, 0, 0, 0}},
        {"Graficos\\Guis", {"Graficos", "\\", "Guis"}, {0, 0, 0}},
        {"a,b;c:d/e[f]",
         {"a", ",", "b", ";", "c", ":", "d", "/", "e", "[", "f", "]"},
         std::vector<int32_t>(12, 0)},
        {"caf\xe9s \xff", {"caf", "\xe9", "s", "\xff"}, {0, 0, 0, 0}},
        {"a\001b\177", {"a", "\001", "b", "\177"}, {0, 0, 0, 0}},
        {"\t\tx\ty  \n\n  z", {"x", "y", "z"}, {0, 0, 2}},
        // A carriage return ends the line wherever it stands.
        {"Render DDraw\r\nBpp 16\r\n", {"Render", "DDraw", "Bpp", "16"}, {0, 0, 1, 1}},
        {"a\rb\nc", {"a", "c"}, {0, 1}},
        {"#a\n#b", {}, {}},
        // Lines longer than 1023 bytes are split and the remainder counts as a line.
        {a1023 + "\nb", {a1023, "b"}, {0, 2}},
        {std::string(1500, 'a') + " b\nc", {a1023, std::string(477, 'a'), "b", "c"}, {0, 1, 1, 2}},
        {"\"" + x1100 + "\"", {std::string(1022, 'x'), std::string(78, 'x'), ""}, {0, 1, 1}},
    };
    // Every case goes through ScanBoth, so each expectation holds for memory and disk input alike.
    for (const Case& c : cases) {
        Scan scan = ScanBoth(c.bytes);
        EXPECT_EQ(scan.tokens, c.tokens) << testing::PrintToString(c.bytes);
        EXPECT_EQ(scan.lines, c.lines) << testing::PrintToString(c.bytes);
    }
}

// The reader is not at its end while the last token is current; only the Advance past it sets
// AtEnd. Trailing blank lines, comment lines and carriage returns add no token.
TEST(TScriptReader, AtEndTurnsTrueOnTheAdvancePastTheLastToken) {
    const std::vector<std::string> inputs = {"x y", "x y\n", "x\ny\n\n# trailing comment\n\n",
                                             "x y\r\n\r\n"};
    for (const std::string& bytes : inputs) {
        TempDir dir;
        std::string path = dir.Write("s.txt", bytes);
        auto memory = MemoryOf(bytes);
        TFileStream file(std::fopen(path.c_str(), "rb"), "s.txt");
        // The same sequence of calls runs against both stream kinds built from one input.
        for (TStream* stream :
             {static_cast<TStream*>(memory.get()), static_cast<TStream*>(&file)}) {
            TScriptReader reader(stream);
            ASSERT_FALSE(reader.AtEnd()) << bytes;
            EXPECT_STREQ(reader.GetToken(), "x");
            reader.Advance();
            ASSERT_FALSE(reader.AtEnd()) << bytes;
            EXPECT_STREQ(reader.GetToken(), "y");
            reader.Advance();
            EXPECT_TRUE(reader.AtEnd()) << bytes;
            // Once at the end, GetToken throws, and a further Advance leaves AtEnd true rather
            // than failing.
            EXPECT_THROW(reader.GetToken(), TErrorGramatico);
            reader.Advance();
            EXPECT_TRUE(reader.AtEnd());
        }
    }
}

// Input holding only blank lines, whitespace and comments is at its end straight after
// construction. The end error carries ERR_SCRIPT_END, and its text is the stream's name.
TEST(TScriptReader, EmptyInputIsAtEndAtOnce) {
    for (const std::string& bytes : {""s, "\n\n"s, "  # c\n#d\n \t \n"s}) {
        TempDir dir;
        std::string path = dir.Write("s.txt", bytes);
        auto memory = MemoryOf(bytes);
        TFileStream file(std::fopen(path.c_str(), "rb"), "s.txt");
        for (TStream* stream :
             {static_cast<TStream*>(memory.get()), static_cast<TStream*>(&file)}) {
            TScriptReader reader(stream);
            EXPECT_TRUE(reader.AtEnd()) << testing::PrintToString(bytes);
            try {
                reader.GetToken();
                ADD_FAILURE() << "no error for " << testing::PrintToString(bytes);
            } catch (const TError& error) {
                EXPECT_EQ(error.GetCode(), ERR_SCRIPT_END);
                EXPECT_STREQ(error.GetText(), stream->GetName());
            }
        }
    }
    // A reader built on a null stream behaves as if the input were empty.
    TScriptReader none(nullptr);
    EXPECT_TRUE(none.AtEnd());
    EXPECT_THROW(none.GetToken(), TErrorGramatico);
}

// A null line from ReadLine ends the input even though IsEOF stays false, and the reader asks
// exactly once.
TEST(TScriptReader, AFailingReadEndsTheInput) {
    FailingStream stream;
    TScriptReader reader(&stream);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(stream.reads, 1);
}

// The column is where the reader has scanned to after skipping the whitespace and comments that
// follow the current token. In "Render DDraw" the failed Expect reports column 7, where DDraw
// starts. In "Bpp 12.5  # c" it reports 13, the whole line. Empty input reports line -1 and column
// 0. ReadFloat at the end reports ERR_SCRIPT_FLOAT, not ERR_SCRIPT_END.
TEST(TScriptReader, ErrorsCarryCodeNameLineAndColumn) {
    struct Case {
        std::string bytes;
        std::function<void(TScriptReader&)> action;
        int32_t code;
        int32_t line;
        int32_t column;
    };
    const std::vector<Case> cases = {
        {"", [](TScriptReader& r) { r.GetToken(); }, ERR_SCRIPT_END, -1, 0},
        {"x",
         [](TScriptReader& r) {
             r.Advance();
             r.GetToken();
         },
         ERR_SCRIPT_END, 0, 1},
        {"\n\n  { x", [](TScriptReader& r) { r.ExpectChar('['); }, ERR_SCRIPT_CHAR, 2, 4},
        {"abc", [](TScriptReader& r) { r.ExpectChar('A'); }, ERR_SCRIPT_CHAR, 0, 3},
        {"Render DDraw", [](TScriptReader& r) { r.Expect("Mode"); }, ERR_SCRIPT_WORD, 0, 7},
        {"Render DDraw", [](TScriptReader& r) { r.Expect("Rend"); }, ERR_SCRIPT_WORD, 0, 7},
        {"\"\" x", [](TScriptReader& r) { r.Expect("x"); }, ERR_SCRIPT_WORD, 0, 3},
        {"Bpp 12.5  # c",
         [](TScriptReader& r) {
             r.Expect("bpp");
             r.ReadInt();
         },
         ERR_SCRIPT_INT, 0, 13},
        {"\nBpp 12.5 x",
         [](TScriptReader& r) {
             r.Expect("bpp");
             r.ReadInt();
         },
         ERR_SCRIPT_INT, 1, 9},
        {"1e5\n", [](TScriptReader& r) { r.ReadFloat(); }, ERR_SCRIPT_FLOAT, 0, 3},
        {"x",
         [](TScriptReader& r) {
             r.Advance();
             r.ReadFloat();
         },
         ERR_SCRIPT_FLOAT, 0, 1},
    };
    for (const Case& c : cases) {
        auto stream = MemoryOf(c.bytes);
        // Each case gets a fresh stream named "mem.txt", and every error's text is expected to
        // carry that name.
        TScriptReader reader(stream.get());
        try {
            c.action(reader);
            ADD_FAILURE() << "no error for " << testing::PrintToString(c.bytes);
        } catch (const TErrorGramatico& error) {
            EXPECT_EQ(error.GetCode(), c.code) << testing::PrintToString(c.bytes);
            EXPECT_STREQ(error.GetText(), "mem.txt");
            EXPECT_EQ(error.GetLine(), c.line) << testing::PrintToString(c.bytes);
            EXPECT_EQ(error.GetColumn(), c.column) << testing::PrintToString(c.bytes);
            // Caught as the base type, a copy keeps its text.
            const TError& base = error;
            TError copy = base;
            EXPECT_STREQ(copy.GetText(), "mem.txt");
        }
    }
}

// Expect matches words without regard to case but needs the whole word, while ExpectChar compares
// case exactly. A failed ExpectChar leaves the token current, so ExpectChar('x') still succeeds
// afterwards.
TEST(TScriptReader, ExpectIgnoresCaseAndExpectCharDoesNot) {
    auto stream = MemoryOf("Render {RENDER} x");
    TScriptReader reader(stream.get());
    reader.Expect("render");
    reader.ExpectChar('{');
    reader.Expect("Render");
    reader.ExpectChar('}');
    EXPECT_THROW(reader.ExpectChar('X'), TErrorGramatico);
    reader.ExpectChar('x');
    EXPECT_TRUE(reader.AtEnd());
}

// Values out of range saturate: ints clamp to the int32 limits and floats to plus or minus
// FLT_MAX. A float too small to represent reads as 0. A lone sign reads as 0 in both conversions.
// Exponents, hex, repeated or trailing signs and non-numeric tokens fail.
TEST(TScriptReader, ReadIntAndReadFloat) {
    struct Case {
        std::string token;
        std::optional<int32_t> integer; // nullopt: code 13
        std::optional<float> real;      // nullopt: code 14
    };
    constexpr int32_t maxInt = std::numeric_limits<int32_t>::max();
    constexpr int32_t minInt = std::numeric_limits<int32_t>::min();
    const std::vector<Case> cases = {
        {"12", 12, 12.0f},
        {"+7", 7, 7.0f},
        {"-12", -12, -12.0f},
        {"007", 7, 7.0f},
        {"-0", 0, -0.0f},
        {"-", 0, 0.0f},
        {"+", 0, 0.0f},
        {".", std::nullopt, 0.0f},
        {"12.5", std::nullopt, 12.5f},
        {"-3.5", std::nullopt, -3.5f},
        {"+2.25", std::nullopt, 2.25f},
        {".5", std::nullopt, 0.5f},
        {"-.25", std::nullopt, -0.25f},
        {"5.", std::nullopt, 5.0f},
        {"0.1", std::nullopt, 0.1f},
        {"1.2.3", std::nullopt, 1.2f},
        {"2147483647", maxInt, 2147483647.0f},
        {"2147483648", maxInt, 2147483648.0f},
        {"-2147483648", minInt, -2147483648.0f},
        {"-2147483649", minInt, -2147483649.0f},
        {"+99999999999999999999", maxInt, 1e20f},
        {"1" + std::string(400, '0'), maxInt, FLT_MAX},
        {"-1" + std::string(400, '0'), minInt, -FLT_MAX},
        {"0." + std::string(400, '0') + "1", std::nullopt, 0.0f},
        {"1e5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {"1-", std::nullopt, std::nullopt},
        {"1*2", std::nullopt, std::nullopt},
        {"\"\"", std::nullopt, std::nullopt},
        {"{", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Appending " next" makes the token end at a space and gives the later Advance a known
        // token to land on.
        auto stream = MemoryOf(c.token + " next");
        TScriptReader reader(stream.get());
        // Neither conversion advances: asking twice gives the same value.
        for (int round = 0; round < 2; ++round) {
            if (c.integer) {
                EXPECT_EQ(reader.ReadInt(), *c.integer) << c.token;
            } else {
                try {
                    reader.ReadInt();
                    ADD_FAILURE() << "ReadInt accepted " << c.token;
                } catch (const TError& error) {
                    EXPECT_EQ(error.GetCode(), ERR_SCRIPT_INT) << c.token;
                }
            }
            if (c.real) {
                EXPECT_FLOAT_EQ(reader.ReadFloat(), *c.real) << c.token;
            } else {
                try {
                    reader.ReadFloat();
                    ADD_FAILURE() << "ReadFloat accepted " << c.token;
                } catch (const TError& error) {
                    EXPECT_EQ(error.GetCode(), ERR_SCRIPT_FLOAT) << c.token;
                }
            }
        }
        // One Advance after two rounds of conversions, failed ones included, reaches "next", so
        // the conversions consumed nothing.
        reader.Advance();
        EXPECT_STREQ(reader.GetToken(), "next") << c.token;
    }
}

// The copies are taken inside the inner scope and checked after the reader is destroyed, so they
// must not depend on its buffer. An empty quoted string copies as an empty TString.
TEST(TScriptReader, CopyTokenOutlivesTheReader) {
    auto stream = MemoryOf("\"Graficos\\Guis\\Puntero.png\" \"\" last");
    TString name;
    TString empty;
    {
        TScriptReader reader(stream.get());
        name = reader.CopyToken();
        reader.Advance();
        empty = reader.CopyToken();
        reader.Advance();
        EXPECT_STREQ(reader.GetToken(), "last");
    }
    EXPECT_STREQ(name.CStr(), "Graficos\\Guis\\Puntero.png");
    EXPECT_TRUE(empty.IsEmpty());
}
