// Tests of the configuration file: directives, error boxes, detection rules and the written form.
#include "engine/res/config.h"

#include "engine/res/file_system.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A machine with chosen capabilities that records the message boxes it is asked to show.
class FakePlatform : public TConfigPlatform {
public:
    // Defaults describe a capable machine; each test sets what it needs.
    int32_t desktopBpp = 32;
    int32_t videoMemoryMB = 64;
    int32_t cpuMHz = 3000;
    Direct3DSupport support;
    std::vector<std::pair<std::string, std::string>> messages; // text, caption
    // Counts ProbeDirect3D calls, which tells whether detection ran.
    int probes = 0;

    int32_t GetDesktopBpp() override { return desktopBpp; }
    int32_t GetVideoMemoryMB() override { return videoMemoryMB; }
    int32_t GetCpuMHz() override { return cpuMHz; }
    Direct3DSupport ProbeDirect3D() override {
        ++probes;
        return support;
    }
    void ShowMessage(const char* text, const char* caption) override {
        messages.emplace_back(text, caption);
    }
};

// Render numbers follow the saved names: 0 DDraw, 1 Software, 2 OpenGL, 3 D3D.
struct Settings {
    int32_t render;
    int32_t bpp;
    bool fullScreen;
    bool verticalSync;
};

void ExpectSettings(const TConfig& config, const Settings& expected, const std::string& label) {
    EXPECT_EQ(config.render, expected.render) << label;
    EXPECT_EQ(config.bpp, expected.bpp) << label;
    EXPECT_EQ(config.fullScreen, expected.fullScreen) << label;
    EXPECT_EQ(config.verticalSync, expected.verticalSync) << label;
}

// Must match character for character the box the loader shows for a faulty file.
std::string ErrorBox(const std::string& text) {
    return "Error in System.cfg (main configuration file):\n" + text + "\nReseting to default";
}

// Expected when a window is asked for on a desktop depth other than 16 or 32 bits.
const char* const DEPTH_WARNING = "The current desktop color depth is incompatible to run in a "
                                  "window, only 16 and 32 bits colors are supported.";

} // namespace

TEST(TConfig, Defaults) {
    TConfig config;
    // D3D at 32 bits, full screen, no vertical sync, with the file name in lower case.
    ExpectSettings(config, {3, 32, true, false}, "defaults");
    EXPECT_STREQ(config.fileName.CStr(), "system.cfg");
}

TEST(TConfig, LoadReadsDirectivesAndReportsFaults) {
    struct Case {
        std::optional<std::string> file; // nullopt: no file at all
        Settings expected;
        std::optional<std::string> error; // the error text inside the box
        bool detected;
    };
    // Detection on this machine picks the software backend at 16 bits, full screen, so that
    // its result is told apart from the defaults.
    const Settings detected = {1, 16, true, false};
    // Keywords match in any case; an unknown render name such as Vulkan is ignored without a box;
    // a repeated directive's last value wins; directives may share a line; CRLF endings and a
    // quoted value are accepted; Bpp takes a negative number as written; any fault shows one box
    // and then runs detection.
    const std::vector<Case> cases = {
        {std::nullopt, detected, std::nullopt, true},
        {"", {3, 32, true, false}, std::nullopt, false},
        {"# only a comment\n\n", {3, 32, true, false}, std::nullopt, false},
        {"Mode Window\n", {3, 32, false, false}, std::nullopt, false},
        {"render opengl\n", {2, 32, true, false}, std::nullopt, false},
        {"Render Vulkan\nBpp 16\n", {3, 16, true, false}, std::nullopt, false},
        {"Render Software\nRender OpenGL\n", {2, 32, true, false}, std::nullopt, false},
        {"RENDER d3d\nrender DDraw # last wins\nBpp 24\nVerticalSync ON\nMode FULLSCREEN\n",
         {0, 24, true, true},
         std::nullopt,
         false},
        {"Bpp -7 VerticalSync On Mode Window", {3, -7, false, true}, std::nullopt, false},
        {"#Vorn's adventure config\r\n\r\nRender D3D\r\nBpp 16\r\nVerticalSync Off\r\nMode "
         "Window\r\n\r\n",
         {3, 16, false, false},
         std::nullopt,
         false},
        {"VerticalSync \"On\"\n", {3, 32, true, true}, std::nullopt, false},
        // Values read before the fault stay unless detection overwrites them.
        {"Mode Window\nVerticalSync On\nVerticalSync maybe\n",
         {1, 16, true, true},
         "Expected On or Off",
         true},
        {"Mode Windowed\n", detected, "Expected FullScreen or Window", true},
        {"Bpp 16\nColour 32\n", detected, "Unrecognized directive", true},
        {"Render = OpenGL\n", detected, "Unrecognized directive", true},
        {"VerticalSync\n", detected, "system.cfg", true},
        {"Render", detected, "system.cfg", true},
        {"Bpp sixteen\n", detected, "system.cfg", true},
        {"Bpp 16.5\n", detected, "system.cfg", true},
    };
    for (const Case& c : cases) {
        const std::string label = c.file ? testing::PrintToString(*c.file) : "<missing>";
        // Each case gets its own directory as the working directory, and the empty search path
        // makes the loader look there.
        TempDir dir;
        WorkingDirectory here(dir.Path());
        if (c.file) {
            dir.Write("system.cfg", *c.file);
        }
        TFileSystem files;
        files.AddSearchPath("");
        FakePlatform platform;
        platform.desktopBpp = 32;
        platform.videoMemoryMB = 4;
        platform.cpuMHz = 1000;
        platform.support.mode16 = true;

        TConfig config;
        if (!c.file) {
            config.fullScreen = false; // a missing file still ends in full screen
        }
        config.Load(files, platform);

        ExpectSettings(config, c.expected, label);
        // Detection must run exactly once when the file is missing or faulty, and never otherwise.
        EXPECT_EQ(platform.probes, c.detected ? 1 : 0) << label;
        if (c.error) {
            // Exactly one box, captioned "Error".
            ASSERT_EQ(platform.messages.size(), 1u) << label;
            EXPECT_EQ(platform.messages[0].first, ErrorBox(*c.error)) << label;
            EXPECT_EQ(platform.messages[0].second, "Error") << label;
        } else {
            EXPECT_TRUE(platform.messages.empty()) << label;
        }
    }
}

TEST(TConfig, LoadFindsTheFileWhateverItsCase) {
    TempDir dir;
    WorkingDirectory here(dir.Path());
    // Only a mixed-case name exists, and the lower-case file name still finds it without
    // detection.
    dir.Write("System.CFG", "Render OpenGL\n");
    TFileSystem files;
    files.AddSearchPath("");
    FakePlatform platform;
    TConfig config;
    config.Load(files, platform);
    EXPECT_EQ(config.render, 2);
    EXPECT_EQ(platform.probes, 0);
}

TEST(TConfig, DetectBestSettingsFollowsTheRulesAndThresholds) {
    struct Case {
        const char* label;
        bool fullScreen;
        int32_t desktopBpp;
        int32_t videoMemoryMB;
        int32_t cpuMHz;
        TConfigPlatform::Direct3DSupport support; // d3d32, d3d16, mode32, mode16
        Settings expected;                        // verticalSync is never touched: false
        bool warning;
    };
    const TConfigPlatform::Direct3DSupport all = {true, true, true, true};
    const TConfigPlatform::Direct3DSupport noModes = {true, true, false, false};
    const TConfigPlatform::Direct3DSupport modesOnly = {false, false, true, true};
    // Full screen with every mode: 13 MB or more picks D3D 32, 8 to 12 MB D3D 16, less picks
    // software at 32 bits only above 2000 MHz; unmeasured memory (-1) goes to software. Without
    // the 16-bit mode, or with no modes, the window is used at the desktop depth. A 24-bit desktop
    // in a window warns and, when modes exist, switches to full screen.
    const std::vector<Case> cases = {
        {"full: D3D 32 at 13 MB", true, 32, 13, 1000, all, {3, 32, true, false}, false},
        {"full: D3D 16 at 12 MB", true, 32, 12, 1000, all, {3, 16, true, false}, false},
        {"full: D3D 16 at 8 MB", true, 32, 8, 1000, all, {3, 16, true, false}, false},
        {"full: 7 MB, 2001 MHz", true, 32, 7, 2001, all, {1, 32, true, false}, false},
        {"full: 7 MB, 2000 MHz", true, 32, 7, 2000, all, {1, 16, true, false}, false},
        {"full: unmeasured memory", true, 32, -1, 3000, all, {1, 32, true, false}, false},
        {"full: D3D 32 without the mode",
         true,
         32,
         64,
         1000,
         {true, false, false, true},
         {1, 16, true, false},
         false},
        {"full: 32-bit mode only, slow",
         true,
         32,
         64,
         2000,
         {false, false, true, false},
         {1, 16, false, false},
         false},
        {"full: no modes, 32-bit desktop, D3D",
         true,
         32,
         13,
         1000,
         noModes,
         {3, 32, false, false},
         false},
        {"full: no modes, 32-bit desktop, 12 MB, fast",
         true,
         32,
         12,
         2001,
         noModes,
         {1, 32, false, false},
         false},
        {"full: no modes, 16-bit desktop, 8 MB",
         true,
         16,
         8,
         1000,
         noModes,
         {3, 16, false, false},
         false},
        {"full: no modes, 16-bit desktop, 7 MB",
         true,
         16,
         7,
         3000,
         noModes,
         {1, 16, false, false},
         false},
        {"full: no modes, 24-bit desktop",
         true,
         24,
         64,
         3000,
         noModes,
         {1, 16, false, false},
         false},
        {"window: D3D 32 at 13 MB", false, 32, 13, 1000, all, {3, 32, false, false}, false},
        {"window: 12 MB, 2001 MHz", false, 32, 12, 2001, all, {1, 32, false, false}, false},
        {"window: 12 MB, 2000 MHz", false, 32, 12, 2000, all, {1, 16, false, false}, false},
        {"window: unmeasured memory", false, 32, -1, 1000, all, {1, 16, false, false}, false},
        {"window: 16-bit desktop, 8 MB", false, 16, 8, 1000, all, {3, 16, false, false}, false},
        {"window: 16-bit desktop, 7 MB", false, 16, 7, 3000, all, {1, 16, false, false}, false},
        {"window: 16-bit desktop, D3D 32 only",
         false,
         16,
         64,
         3000,
         {true, false, true, true},
         {1, 16, false, false},
         false},
        {"window: 24-bit desktop", false, 24, 13, 1000, all, {3, 32, true, false}, true},
        {"window: 24-bit desktop, modes only",
         false,
         24,
         64,
         2001,
         modesOnly,
         {1, 32, true, false},
         true},
        {"window: 24-bit desktop, no modes",
         false,
         24,
         64,
         3000,
         noModes,
         {1, 16, false, false},
         true},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        platform.desktopBpp = c.desktopBpp;
        platform.videoMemoryMB = c.videoMemoryMB;
        platform.cpuMHz = c.cpuMHz;
        platform.support = c.support;
        TConfig config;
        config.fullScreen = c.fullScreen;
        // Marks that show whether a rule wrote render and bpp at all.
        config.render = 0;
        config.bpp = 0;
        // Detection alone is tested here, without any file.
        config.DetectBestSettings(platform);
        ExpectSettings(config, c.expected, c.label);
        if (c.warning) {
            ASSERT_EQ(platform.messages.size(), 1u) << c.label;
            EXPECT_EQ(platform.messages[0].first, DEPTH_WARNING) << c.label;
            EXPECT_EQ(platform.messages[0].second, "Desktop color depth mismatch") << c.label;
        } else {
            EXPECT_TRUE(platform.messages.empty()) << c.label;
        }
    }
}

TEST(TConfig, SaveWritesTheExactText) {
    struct Case {
        Settings settings;
        std::string text;
    };
    // Render values outside 0 to 3 write an empty name; Bpp is written as given.
    const std::vector<Case> cases = {
        {{3, 32, true, false},
         "#Vorn's adventure config\n\nRender D3D\nBpp 32\nVerticalSync Off\nMode FullScreen\n\n"},
        {{0, 16, false, true},
         "#Vorn's adventure config\n\nRender DDraw\nBpp 16\nVerticalSync On\nMode Window\n\n"},
        {{1, -5, true, true},
         "#Vorn's adventure config\n\nRender Software\nBpp -5\nVerticalSync On\nMode "
         "FullScreen\n\n"},
        {{2, 24, false, false},
         "#Vorn's adventure config\n\nRender OpenGL\nBpp 24\nVerticalSync Off\nMode Window\n\n"},
        {{7, 32, true, false},
         "#Vorn's adventure config\n\nRender \nBpp 32\nVerticalSync Off\nMode FullScreen\n\n"},
        {{-1, 32, true, false},
         "#Vorn's adventure config\n\nRender \nBpp 32\nVerticalSync Off\nMode FullScreen\n\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The old text is longer than any new one, so a leftover tail would show in the read.
        dir.Write("system.cfg", "old settings that are much longer than the new ones will be\n");
        TConfig config;
        // An absolute file name lets Save run without changing the working directory.
        config.fileName = (dir.Path() + "/system.cfg").c_str();
        config.render = c.settings.render;
        config.bpp = c.settings.bpp;
        config.fullScreen = c.settings.fullScreen;
        config.verticalSync = c.settings.verticalSync;
        config.Save();
        EXPECT_EQ(dir.Read("system.cfg"), c.text) << c.settings.render;
        // Nothing is left beside the file.
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            ++entries;
        }
        // Only system.cfg may remain, so no temporary file is left behind.
        EXPECT_EQ(entries, 1);
    }
}

TEST(TConfig, SavedSettingsLoadBackUnchanged) {
    const Settings settings[] = {
        {0, 16, false, true}, {1, 32, true, false}, {2, 8, false, false}, {3, 16, true, true}};
    for (const Settings& saved : settings) {
        TempDir dir;
        WorkingDirectory here(dir.Path());
        TConfig written;
        written.render = saved.render;
        written.bpp = saved.bpp;
        written.fullScreen = saved.fullScreen;
        written.verticalSync = saved.verticalSync;
        written.Save();

        TFileSystem files;
        files.AddSearchPath("");
        FakePlatform platform;
        TConfig read;
        // A render value no saved file holds, so a value not read back would show.
        read.render = 9;
        read.Load(files, platform);
        ExpectSettings(read, saved, std::to_string(saved.render));
        // A file Save wrote must load without faults, so detection never runs.
        EXPECT_EQ(platform.probes, 0);
    }
}

TEST(TConfig, SaveReplacesTheFileItReads) {
    TempDir dir;
    WorkingDirectory here(dir.Path());
    // Only an upper-case name exists, and Save with the default name is expected to replace it
    // rather than add a lower-case file.
    dir.Write("SYSTEM.cfg", "Render OpenGL\n");
    TConfig config;
    config.render = 0;
    config.Save();
    EXPECT_NE(dir.Read("SYSTEM.cfg").find("Render DDraw\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/system.cfg"));
}

TEST(TConfig, AFailedSaveKeepsTheOldFile) {
    const std::string old = "Render OpenGL\nBpp 16\n";
    TConfig config;
    config.render = 0;

    {
        // The place is not writable at all: nothing happens.
        TempDir dir;
        // The parent directory does not exist, and Save must not create it.
        config.fileName = (dir.Path() + "/missing/system.cfg").c_str();
        config.Save();
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/missing"));
    }
    {
        // The new file cannot be created beside the old one.
        TempDir dir;
        dir.Write("system.cfg", old);
        // A directory at the temporary name blocks the new file, so Save must leave the old file
        // as it was.
        std::filesystem::create_directory(dir.Path() + "/system.cfg.tmp");
        config.fileName = (dir.Path() + "/system.cfg").c_str();
        config.Save();
        EXPECT_EQ(dir.Read("system.cfg"), old);
    }
    if (std::filesystem::exists("/dev/full")) {
        // The write runs out of space half-way: the old file stays, the half-written one goes.
        TempDir dir;
        dir.Write("system.cfg", old);
        // Writes through the link to /dev/full fail for lack of space.
        std::filesystem::create_symlink("/dev/full", dir.Path() + "/system.cfg.tmp");
        config.fileName = (dir.Path() + "/system.cfg").c_str();
        config.Save();
        // Checked before reading: a file renamed from the link would read without end.
        ASSERT_TRUE(std::filesystem::is_regular_file(
            std::filesystem::symlink_status(dir.Path() + "/system.cfg")));
        EXPECT_EQ(dir.Read("system.cfg"), old);
        // symlink_status checks the link itself, since its target /dev/full always exists.
        EXPECT_FALSE(std::filesystem::exists(
            std::filesystem::symlink_status(dir.Path() + "/system.cfg.tmp")));
    }
}
