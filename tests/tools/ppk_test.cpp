// The pack tool: packs it builds read back through the engine, and its commands run as the
// program they are.
#include "tools/ppk/pack_writer.h"

#include "engine/core/error.h"
#include "engine/res/file_system.h"
#include "engine/res/pack_file.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

// The test's environment, passed on unchanged to the spawned program.
extern char** environ;

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code;
    std::string out;
    std::string err;
};

// Runs the built ppk with args, capturing its exit code and output.
RunResult RunPpk(const std::vector<std::string>& args) {
    // The capture folder lives only for this call, so both outputs are read back before returning.
    TempDir capture;
    const std::string outPath = capture.Path() + "/out";
    const std::string errPath = capture.Path() + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error go to fresh files in the capture folder.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0644);
    // argv[0] is the program path, and the strings point into args, which outlive the spawn. The
    // const_cast only matches posix_spawn's parameter type.
    std::vector<char*> argv{const_cast<char*>(PPK_PATH)};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns an error number rather than setting errno, so anything non-zero means
    // the program never started.
    int spawned = posix_spawn(&pid, PPK_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot run " << PPK_PATH;
        return {-1, "", ""};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "ppk did not exit normally";
    // A program killed by a signal reports code -1, and the EXPECT above also marks it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, capture.Read("out"), capture.Read("err")};
}

std::string ReadAll(TStream& stream) {
    // Reads the whole stream in one call of GetSize bytes, from wherever the stream stands.
    std::string content(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Read(content.data(), stream.GetSize());
    return content;
}

// Every regular file below root, by path relative to it (slashes), with its content.
std::map<std::string, std::string> TreeFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            // Paths are relative to root, so two trees compare equal when their file sets match
            // regardless of where they live.
            std::string relative = fs::relative(entry.path(), root).string();
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            files[relative] = content.str();
        }
    }
    return files;
}

std::string TextOf(size_t size, char seed) {
    std::string text;
    while (text.size() < size) {
        // The counter text.size() * 7 + seed varies the lines, yet the repeated sentence keeps the
        // text highly compressible. The result is cut to exactly size bytes.
        text += "Vorn salta sobre el caracol " + std::to_string(text.size() * 7 + seed) + "\n";
    }
    text.resize(size);
    return text;
}

// A small content tree: nested folders, an empty file, binary bytes with zeros.
const std::map<std::string, std::string>& SampleTree() {
    // The PNG bytes are built with an explicit length of 8, so their NULs survive. The total is
    // 308 + 20000 + 0 + 16 = 20324 bytes, the figure that verify reports.
    static const std::map<std::string, std::string> tree = {
        {"Graficos/Guis/Puntero.png", std::string("\x89PNG\0\0\x01\xff", 8) + TextOf(300, 'p')},
        {"Mapas/Nivel1.txt", TextOf(20000, 'm')},
        {"Mapas/vacio.txt", ""},
        {"system.cfg", "Renderer OpenGL\n"},
    };
    return tree;
}

void WriteTree(const TempDir& dir, const std::string& below,
               const std::map<std::string, std::string>& files) {
    for (const auto& [name, content] : files) {
        dir.Write(below + "/" + name, content);
    }
}

// Pack names separate folders with backslashes.
std::string ContentName(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string BuildSample(const TempDir& dir) {
    WriteTree(dir, "src", SampleTree());
    std::vector<std::string> skipped;
    // The pack is written beside src, not inside it, and no file may be skipped.
    BuildPack(dir.Path() + "/Datos.ppk", dir.Path() + "/src", skipped);
    EXPECT_TRUE(skipped.empty());
    return dir.Path() + "/Datos.ppk";
}

// A file named name is nowhere below root.
bool NoFileNamed(const std::string& root, const std::string& name) {
    // Only the final path component is compared, at any depth below root.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().filename() == name) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(PackWriter, BuiltPackReadsBackThroughTheFileSystem) {
    TempDir dir;
    BuildSample(dir);
    TempDir elsewhere; // an empty working directory, so nothing is found on disk
    // With the pack moved out and an empty working directory, every file opened below can only
    // come from the pack.
    fs::rename(dir.Path() + "/Datos.ppk", elsewhere.Path() + "/Datos.ppk");
    WorkingDirectory here(elsewhere.Path());

    TFileSystem files;
    files.AddSearchPath("");
    ASSERT_TRUE(files.AddPack("Datos.ppk"));
    for (const auto& [path, content] : SampleTree()) {
        std::string name = ContentName(path);
        auto stream = files.Open(name.c_str(), "rb");
        ASSERT_NE(stream, nullptr) << name;
        EXPECT_EQ(ReadAll(*stream), content) << name;
        // The stream keeps the name as it was asked for.
        EXPECT_STREQ(stream->GetName(), name.c_str());
    }
    // Lookup ignores letter case in both folders and file name.
    auto lower = files.Open("graficos\\guis\\PUNTERO.PNG", "rb");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(ReadAll(*lower), SampleTree().at("Graficos/Guis/Puntero.png"));

    TPackFile pack("Datos.ppk");
    std::vector<std::string> names;
    // Entries come out in the sorted order of the tree's paths, with each stored field called
    // unused left at zero.
    for (const TPackEntry& entry : pack.GetEntries()) {
        names.push_back(entry.name.CStr());
        EXPECT_EQ(entry.unused, 0u);
    }
    const std::vector<std::string> expected = {"Graficos\\Guis\\Puntero.png", "Mapas\\Nivel1.txt",
                                               "Mapas\\vacio.txt", "system.cfg"};
    EXPECT_EQ(names, expected);
    // The 20000 bytes of repeating text must pack to under 5000.
    EXPECT_LT(pack.GetEntries()[1].packedSize, 20000u / 4) << "text is stored compressed";
}

TEST(PackWriter, ManyEntriesOfEverySizeReadBack) {
    // Incompressible entries from empty to well past the reader's block and buffer sizes, with
    // long names, so records straddle every boundary of the index walk.
    TempDir dir;
    std::map<std::string, std::string> tree;
    // A linear congruential generator seeded with 7. Its top byte gives repeatable bytes that
    // don't compress.
    uint32_t state = 7;
    for (int i = 0; i < 120; ++i) {
        // Every tenth entry is 40000 + i × 100 bytes (40000 up to 51000). The rest are (i × 997) %
        // 9000, so i = 1 gives 997 and i = 9 gives 8973.
        const size_t size = i % 10 == 0 ? 40000 + i * 100 : (i * 997) % 9000;
        std::string content(size, '\0');
        for (char& c : content) {
            state = state * 1103515245u + 12345u;
            c = static_cast<char>(state >> 24);
        }
        // The folder name is i % 7 × 30 + 1 letters long (1, 31, … 181), giving seven folders of
        // long names.
        tree["Datos/" + std::string(static_cast<size_t>(i % 7) * 30 + 1, 'n') + "/e" +
             std::to_string(i) + ".bin"] = content;
    }
    WriteTree(dir, "src", tree);
    std::vector<std::string> skipped;
    // BuildPack returns the number of entries it wrote, which must equal the file count.
    ASSERT_EQ(BuildPack(dir.Path() + "/p.ppk", dir.Path() + "/src", skipped), tree.size());

    TPackFile pack((dir.Path() + "/p.ppk").c_str());
    ASSERT_EQ(pack.GetEntries().size(), tree.size());
    for (const auto& [path, content] : tree) {
        auto stream = pack.Open(ContentName(path).c_str());
        ASSERT_NE(stream, nullptr) << path;
        EXPECT_EQ(ReadAll(*stream), content) << path;
    }
}

TEST(PackWriter, SameTreeGivesTheSameBytes) {
    TempDir dir;
    // The same files created in opposite orders, so the directories list them differently.
    for (const auto& [name, content] : SampleTree()) {
        dir.Write("one/" + name, content);
    }
    for (auto it = SampleTree().rbegin(); it != SampleTree().rend(); ++it) {
        dir.Write("two/" + it->first, it->second);
    }
    // Building a tree into a pack inside it must not pack the pack.
    std::vector<std::string> skipped;
    BuildPack(dir.Path() + "/one.ppk", dir.Path() + "/one", skipped);
    // The first build into two/two.ppk already puts a pack inside the source folder. The second
    // build must leave it out, so both results equal one.ppk, and no temporary may remain.
    BuildPack(dir.Path() + "/two/two.ppk", dir.Path() + "/two", skipped);
    BuildPack(dir.Path() + "/two/two.ppk", dir.Path() + "/two", skipped);
    const std::string one = dir.Read("one.ppk");
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, dir.Read("two/two.ppk"));
    EXPECT_FALSE(fs::exists(dir.Path() + "/two/two.ppk.tmp"));
}

TEST(PackWriter, RefusedBuildLeavesNoPack) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* message; // a part of the error text
    };
    // Each case's message is a fragment that the refusal's error text must contain.
    const std::vector<Case> cases = {
        {"a backslash inside a file name", {{"ok.txt", "x"}, {"a\\b.txt", "x"}}, "backslash"},
        {"names equal without case", {{"Mapas/A.txt", "1"}, {"mapas/a.TXT", "2"}}, "letter case"},
        {"a drive-like name", {{"C:x", "1"}}, "drive"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteTree(dir, "src", c.files);
        // A refused build must leave this earlier pack untouched.
        dir.Write("Datos.ppk", "the previous pack");
        std::vector<std::string> skipped;
        try {
            BuildPack(dir.Path() + "/Datos.ppk", dir.Path() + "/src", skipped);
            ADD_FAILURE() << c.what << ": built";
        } catch (const TError& error) {
            EXPECT_NE(std::string(error.GetText()).find(c.message), std::string::npos)
                << c.what << ": " << error.GetText();
        }
        EXPECT_EQ(dir.Read("Datos.ppk"), "the previous pack") << c.what;
        EXPECT_FALSE(fs::exists(dir.Path() + "/Datos.ppk.tmp")) << c.what;
    }
}

TEST(PackWriter, LeftoverTemporaryIsReplacedNotWrittenThrough) {
    TempDir dir;
    WriteTree(dir, "src", SampleTree());
    dir.Write("victim.txt", "keep me");
    // A leftover temporary that links to another file must be replaced, so the file it points at
    // keeps its content.
    fs::create_symlink(dir.Path() + "/victim.txt", dir.Path() + "/Datos.ppk.tmp");
    std::vector<std::string> skipped;
    BuildPack(dir.Path() + "/Datos.ppk", dir.Path() + "/src", skipped);
    EXPECT_EQ(dir.Read("victim.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir.Path() + "/Datos.ppk"));
    EXPECT_EQ(TPackFile((dir.Path() + "/Datos.ppk").c_str()).GetEntries().size(),
              SampleTree().size());
}

TEST(PackWriter, SizesTheEngineCannotReadAreRefused) {
    TempDir dir;
    // A sparse file of exactly 2 GiB: one byte more than an entry can hold.
    dir.Write("src/small.txt", "small");
    std::string big = dir.Write("src/big.bin", "");
    // Truncating to 1 << 31 = 2147483648 bytes makes a sparse file without writing data.
    ASSERT_EQ(::truncate(big.c_str(), off_t{1} << 31), 0);
    std::vector<std::string> skipped;
    EXPECT_THROW(BuildPack(dir.Path() + "/Datos.ppk", dir.Path() + "/src", skipped), TError);
    EXPECT_FALSE(fs::exists(dir.Path() + "/Datos.ppk"));
    EXPECT_FALSE(fs::exists(dir.Path() + "/Datos.ppk.tmp"));

    FILE* sink = std::fopen("/dev/null", "wb");
    ASSERT_NE(sink, nullptr);
    TPackWriter writer(sink);
    // The size is refused before the data is looked at.
    EXPECT_THROW(writer.AddEntry("big", nullptr, size_t{1} << 31), TError);
    EXPECT_EQ(writer.GetWrittenSize(), 0u);
    std::fclose(sink);
}

TEST(PackWriter, EntryNameRules) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // Dots inside a name are fine ("..a\\b.."). Refused names are: empty, "." or ".." components,
    // a leading slash or backslash, empty components from doubled or trailing backslashes, forward
    // slashes used as separators, a colon anywhere, and an embedded NUL.
    const std::vector<Case> cases = {
        {"Graficos\\Guis\\Puntero.png", true},
        {"a", true},
        {"..a\\b..", true},
        {"", false},
        {"..\\x", false},
        {"a\\..\\..\\x", false},
        {"a/../x", false},
        {"/etc/x", false},
        {"\\x", false},
        {"a\\\\b", false},
        {"a\\", false},
        {".\\a", false},
        {"C:x", false},
        {"C:\\x", false},
        {"a\\c:d", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        // RefuseEntryName returns null for an accepted name and something non-null for a refused
        // one.
        EXPECT_EQ(RefuseEntryName(c.name) == nullptr, c.accepted) << "\"" << c.name << "\"";
    }
}

TEST(PpkProgram, ExitCodesAndMessages) {
    TempDir dir;
    const std::string pack = BuildSample(dir);
    const std::string missing = dir.Path() + "/missing.ppk";
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* output; // expected in stdout or stderr
    };
    // Exit 0 for help and success, 2 for a bad command or operand count, 1 for a missing or bad
    // file. A list line is name, size and packed size separated by tabs.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "ppk build OUT.ppk DIR"},
        {{"verify", "--help"}, 0, "Usage"},
        {{}, 2, "no command"},
        {{"pack"}, 2, "unknown command"},
        {{"list"}, 2, "takes 1 operand"},
        {{"build", pack}, 2, "takes 2 operands"},
        {{"verify", pack, pack}, 2, "takes 1 operand"},
        {{"list", missing}, 1, "missing.ppk"},
        {{"verify", dir.Path()}, 1, "not a regular file"},
        {{"build", dir.Path() + "/new.ppk", dir.Path() + "/none"}, 1, "not a directory"},
        {{"list", pack}, 0, "Mapas\\Nivel1.txt\t20000\t"},
        {{"verify", pack}, 0, "4 entries, 20324 bytes unpacked"},
    };
    for (const Case& c : cases) {
        RunResult result = RunPpk(c.args);
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(result.code, c.code) << shown << "\n" << result.err;
        EXPECT_NE((result.out + result.err).find(c.output), std::string::npos)
            << shown << ": " << result.out << result.err;
    }
    // The build with a missing source folder must not leave a pack behind.
    EXPECT_FALSE(fs::exists(dir.Path() + "/new.ppk"));
}

TEST(PpkProgram, ListIsInFileOrder) {
    TempDir dir;
    // z.txt comes before a.txt, so a listing that sorted names would fail. The packed column is
    // the deflated size of each content.
    std::string pack = dir.Write("p.ppk", PackRecord("z.txt", "zz") + PackRecord("a.txt", ""));
    RunResult result = RunPpk({"list", pack});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, "z.txt\t2\t" + std::to_string(Deflate("zz").size()) + "\na.txt\t0\t" +
                              std::to_string(Deflate("").size()) + "\n");
}

TEST(PpkProgram, BuildThenExtractGivesTheTreeBack) {
    TempDir dir;
    WriteTree(dir, "src", SampleTree());
    RunResult built = RunPpk({"build", dir.Path() + "/Datos.ppk", dir.Path() + "/src"});
    ASSERT_EQ(built.code, 0) << built.err;
    // The target folders don't exist yet and are created by extract.
    RunResult extracted = RunPpk({"extract", dir.Path() + "/Datos.ppk", dir.Path() + "/out/x"});
    ASSERT_EQ(extracted.code, 0) << extracted.err;
    EXPECT_EQ(TreeFiles(dir.Path() + "/out/x"), TreeFiles(dir.Path() + "/src"));
    // Extracting again over the same tree replaces the files.
    dir.Write("out/x/system.cfg", "changed");
    ASSERT_EQ(RunPpk({"extract", dir.Path() + "/Datos.ppk", dir.Path() + "/out/x"}).code, 0);
    EXPECT_EQ(dir.Read("out/x/system.cfg"), SampleTree().at("system.cfg"));
}

TEST(PpkProgram, ExtractRefusesNamesThatLeaveTheFolder) {
    const std::vector<std::string> hostile = {"..\\x", "/etc/x", "a\\..\\..\\x",
                                              "C:\\x", "a\\\\x", ""};
    for (const std::string& name : hostile) {
        TempDir dir;
        // The target lies three folders down, so "..\" and "..\..\" still land inside dir.
        const std::string target = dir.Path() + "/a/b/out";
        // The sound entry comes before the hostile one, yet nothing may be written at all, so
        // names are checked before any file is extracted.
        std::string pack =
            dir.Write("p.ppk", PackRecord("good.txt", "fine") + PackRecord(name, "escaped") +
                                   PackRecord("z.txt", "fine"));
        RunResult result = RunPpk({"extract", pack, target});
        EXPECT_EQ(result.code, 1) << name;
        // The error quotes the refused name.
        EXPECT_NE(result.err.find("\"" + name + "\""), std::string::npos) << result.err;
        EXPECT_TRUE(NoFileNamed(dir.Path(), "x")) << name;
        EXPECT_TRUE(NoFileNamed(dir.Path(), "good.txt")) << name << ": extracted in part";
    }
}

TEST(PpkProgram, ExtractDoesNotFollowLinksOutOfTheFolder) {
    TempDir dir;
    fs::create_directories(dir.Path() + "/out");
    fs::create_directories(dir.Path() + "/outside");
    // out/Graficos links to outside, so the entry Graficos\x would land outside through the link.
    // out/file.txt links to a file that doesn't exist.
    fs::create_directory_symlink(dir.Path() + "/outside", dir.Path() + "/out/Graficos");
    fs::create_symlink(dir.Path() + "/outside/file.txt", dir.Path() + "/out/file.txt");
    std::string pack =
        dir.Write("p.ppk", PackRecord("Graficos\\x", "escaped") + PackRecord("file.txt", "inside"));
    RunResult result = RunPpk({"extract", pack, dir.Path() + "/out"});
    // Extract fails for the linked folder yet still writes file.txt, replacing the link in its
    // place.
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("Graficos\\x"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::is_empty(dir.Path() + "/outside"));
    // The link in the way is replaced by the entry, not written through.
    EXPECT_FALSE(fs::is_symlink(dir.Path() + "/out/file.txt"));
    EXPECT_EQ(dir.Read("out/file.txt"), "inside");
}

TEST(PpkProgram, LaterEntryOfTheSameNameIsTheOneExtracted) {
    TempDir dir;
    // The two names differ only in case. Verify passes but warns that the earlier entry is hidden,
    // and extract keeps only the later one under its own spelling.
    std::string pack =
        dir.Write("p.ppk", PackRecord("Mapas\\X.txt", "old") + PackRecord("mapas\\x.TXT", "new"));
    RunResult verified = RunPpk({"verify", pack});
    EXPECT_EQ(verified.code, 0) << verified.err;
    EXPECT_NE(verified.err.find("\"Mapas\\X.txt\" is hidden"), std::string::npos);
    ASSERT_EQ(RunPpk({"extract", pack, dir.Path() + "/out"}).code, 0);
    EXPECT_EQ(TreeFiles(dir.Path() + "/out"),
              (std::map<std::string, std::string>{{"mapas/x.TXT", "new"}}));
}

TEST(PpkProgram, VerifyFindsDamage) {
    TempDir dir;
    const std::string first = PackRecord("Mapas\\A.txt", TextOf(3000, 'a'));
    const std::string second = PackRecord("Mapas\\B.txt", TextOf(3000, 'b'));
    std::string corrupt = first + second;
    // Flipping bit 0x20 of the byte 40 from the end damages B while leaving A intact.
    corrupt[first.size() + second.size() - 40] ^= 0x20; // inside B's compressed data

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Cutting 40 bytes into B's record ends inside its data. Keeping only 2 bytes of B, or a lone
    // 2-byte file, leaves too little for a record and is reported as the 2 leftover bytes.
    const std::vector<Case> cases = {
        {"a corrupted entry", corrupt, "damaged entry \"Mapas\\B.txt\""},
        {"cut inside the data", (first + second).substr(0, first.size() + 40), "truncated"},
        {"cut inside a record length", first + second.substr(0, 2), "2 bytes after"},
        {"no whole record", std::string("\x01\x00", 2), "2 bytes after"},
    };
    for (const Case& c : cases) {
        std::string pack = dir.Write("p.ppk", c.bytes);
        RunResult result = RunPpk({"verify", pack});
        EXPECT_EQ(result.code, 1) << c.what;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.what << ": " << result.err;
    }
    // Extract reports the damaged entry and still writes the sound ones.
    std::string pack = dir.Write("p.ppk", corrupt);
    // Extract exits 1 for the damaged B yet writes A in full.
    RunResult extracted = RunPpk({"extract", pack, dir.Path() + "/out"});
    EXPECT_EQ(extracted.code, 1);
    EXPECT_NE(extracted.err.find("\"Mapas\\B.txt\": damaged"), std::string::npos) << extracted.err;
    EXPECT_EQ(TreeFiles(dir.Path() + "/out"),
              (std::map<std::string, std::string>{{"Mapas/A.txt", TextOf(3000, 'a')}}));
}
