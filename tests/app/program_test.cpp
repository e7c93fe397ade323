// The program as players and scripts run it: its options, a headless run with its digest and
// files, frames written, replays, a fatal error's exit status, and the launcher's Exit.
#include "app/globals.h"
#include "app/program.h"
#include "app/replay.h"
#include "engine/core/error.h"
#include "engine/res/image.h"
#include "engine/res/stream.h"
#include "fixtures.h"
#include "game_fixture.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

// A run folder holding the pack and a map of our own, with SDL's dummy video and OpenAL's null
// output so that the game runs with no display and no sound card.
class ProgramTest : public testing::Test {
protected:
    ProgramTest() : cwd(dir.Path()) {
        UseHeadlessDrivers();
        packFound = LinkPack(dir, PACK_PATH);
        dir.Write("Mapas/Flat.txt", FlatMap());
    }

    TToolRun Run(std::vector<std::string> args) const { return RunTool(VORN_PATH, args); }

    // The digest line's hash, "" when there is none.
    static std::string Digest(const TToolRun& run) {
        std::smatch match;
        static const std::regex line("digest: ([0-9a-f]{16})\n");
        return std::regex_search(run.out, match, line) ? match[1].str() : "";
    }

    static std::vector<std::string> Headless(std::vector<std::string> more) {
        std::vector<std::string> args = {"--no-launcher", "--render", "software", "--window",
                                         "--fast"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    TempDir dir;
    WorkingDirectory cwd;
    bool packFound = false;
};

TEST_F(ProgramTest, OptionsAreCheckedBeforeAnythingStarts) {
    const TToolRun help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--no-launcher"), std::string::npos);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--bogus"}, "Unknown option --bogus"},
        {{"--render", "vulkan"}, "--render takes"},
        {{"--bpp", "24"}, "--bpp takes 16 or 32"},
        {{"--steps"}, "--steps needs a value"},
        {{"--dump-frame", "abc.png"}, "--dump-frame takes STEP:FILE.png"},
        {{"--seed", "-3"}, "--seed takes"},
        {{"--record", "a", "--replay", "b"}, "cannot be used together"},
        {{"--overview", "Mapas\\Flat.txt"}, "--overview takes a map name and a picture"},
        {{"--monkey", "x"}, "--monkey takes a seed"},
        {{"--monkey", "3", "--replay", "b"}, "--monkey and --replay cannot be used together"},
    };
    for (const Case& c : cases) {
        const TToolRun run = Run(c.args);
        EXPECT_EQ(run.code, 2) << c.args[0];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir.Path() + "/system.cfg"));
    EXPECT_FALSE(fs::exists(dir.Path() + "/saved.dat"));
}

TEST_F(ProgramTest, AHeadlessRunEndsNormallyWithItsDigestAndItsFiles) {
    if (!packFound) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    const auto args =
        Headless({"--map", "Mapas\\Tutorial.txt", "--steps", "1000", "--digest", "--seed", "5"});
    const TToolRun first = Run(args);
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string digest = Digest(first);
    EXPECT_FALSE(digest.empty()) << first.out;
    EXPECT_TRUE(fs::exists(dir.Path() + "/system.cfg"));
    EXPECT_TRUE(fs::exists(dir.Path() + "/saved.dat"));
    EXPECT_NE(dir.Read("system.cfg").find("Render Software"), std::string::npos);

    // The same run again reaches the same state; a shorter one does not.
    EXPECT_EQ(Digest(Run(args)), digest);
    EXPECT_NE(Digest(Run(Headless(
                  {"--map", "Mapas\\Tutorial.txt", "--steps", "20", "--digest", "--seed", "5"}))),
              digest);
}

TEST_F(ProgramTest, AFrameIsWrittenOnceItsStepHasRun) {
    if (!packFound) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    const TToolRun run = Run(Headless({"--map", "Mapas\\Flat.txt", "--steps", "100", "--dump-frame",
                                       "100:end.png", "--dump-frame", "30:early.png"}));
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* name : {"end.png", "early.png"}) {
        TImage frame;
        std::FILE* file = std::fopen((dir.Path() + "/" + name).c_str(), "rb");
        ASSERT_NE(file, nullptr) << name;
        TFileStream stream(file, name);
        ASSERT_TRUE(frame.Load(stream)) << name;
        EXPECT_EQ(frame.GetWidth(), 640);
        EXPECT_EQ(frame.GetHeight(), 480);
    }
    // The ready banner slides in: the two frames differ.
    EXPECT_NE(dir.Read("end.png"), dir.Read("early.png"));

    // A frame past the run's end is given up, and the run still ends.
    const TToolRun past = Run(
        Headless({"--map", "Mapas\\Flat.txt", "--steps", "20", "--dump-frame", "100:never.png"}));
    EXPECT_EQ(past.code, 0);
    EXPECT_NE(past.err.find("ended before step 100"), std::string::npos) << past.err;
    EXPECT_FALSE(fs::exists(dir.Path() + "/never.png"));
}

// The whole map in one picture, half size, in rows of 4096 pixels of the map: the flat map of
// 8000 x 480 pixels makes two rows of 2048 x 240 with a gap of 8, the floor marked in red.
TEST_F(ProgramTest, AnOverviewDrawsTheWholeMapWithItsFloorAndLeavesTheSettings) {
    if (!packFound) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    const TToolRun run = Run({"--overview", "Mapas\\Flat.txt", "flat.png"});
    ASSERT_EQ(run.code, 0) << run.err;
    TImage picture;
    std::FILE* file = std::fopen((dir.Path() + "/flat.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    TFileStream stream(file, "flat.png");
    ASSERT_TRUE(picture.Load(stream));
    EXPECT_EQ(picture.GetWidth(), 2048);
    EXPECT_EQ(picture.GetHeight(), 2 * 240 + 8);
    const int32_t bytes = picture.GetBpp() / 8;
    for (int32_t row = 0; row < 2; ++row) {
        const uint8_t* floor = picture.GetData() +
                               static_cast<size_t>(200 + row * 248) * picture.GetPitch() +
                               static_cast<size_t>(1000 * bytes);
        EXPECT_GT(floor[0], 200) << "row " << row; // red, in the picture's byte order
        EXPECT_LT(floor[1], 80) << "row " << row;
    }
    EXPECT_FALSE(fs::exists(dir.Path() + "/system.cfg")) << "the settings stay as they were";

    // A map that cannot be read is an error, and no picture is written.
    const TToolRun missing = Run({"--overview", "Mapas\\Nowhere.txt", "none.png"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(fs::exists(dir.Path() + "/none.png"));
}

// The monkey plays the whole game from the logo on (menus, forms, maps, shows) with random
// keys, pad, mouse and typing: a seed plays the same game again, and different seeds differ.
TEST_F(ProgramTest, AMonkeyPlaysTheSameGameForASeedAndEndsCleanly) {
    if (!packFound) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    // The sanitizer build plays shorter games: the soak plays it for hours.
#ifdef VORN_SANITIZED
    const char* const steps = "2500";
#else
    const char* const steps = "6000";
#endif
    std::vector<std::string> digests;
    for (const char* seed : {"11", "11", "12"}) {
        const TToolRun run = Run(
            {"--render", "software", "--window", "--monkey", seed, "--steps", steps, "--digest"});
        ASSERT_EQ(run.code, 0) << "seed " << seed << ": " << run.err;
        digests.push_back(Digest(run));
        ASSERT_FALSE(digests.back().empty()) << run.out;
        fs::remove(dir.Path() + "/saved.dat");
        fs::remove(dir.Path() + "/system.cfg");
    }
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_NE(digests[0], digests[2]);
}

TEST_F(ProgramTest, AReplayRepeatsARunAndEndsWhereTheRecordingEnded) {
    if (!packFound) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    // Right held from step 520 (after the ready banner) for a second and a half.
    dir.Write("run.rep", "vorn-replay 1\nseed 7\nmap Mapas\\Flat.txt\nsteps\n520 00000\n"
                         "1 00402\n150 00002\n30 00000\n");
    const TToolRun replayed = Run(Headless({"--replay", "run.rep", "--digest"}));
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(Digest(Run(Headless({"--replay", "run.rep", "--digest"}))), Digest(replayed));

    // Recording the same number of idle steps gives another state: the hero did move.
    const TToolRun idle = Run(Headless({"--map", "Mapas\\Flat.txt", "--seed", "7", "--steps", "701",
                                        "--digest", "--record", "idle.rep"}));
    ASSERT_EQ(idle.code, 0) << idle.err;
    EXPECT_NE(Digest(idle), Digest(replayed));
    const TReplay recorded = TReplay::Load((dir.Path() + "/idle.rep").c_str());
    EXPECT_EQ(recorded.seed, 7u);
    EXPECT_EQ(recorded.map, "Mapas\\Flat.txt");
    EXPECT_EQ(recorded.StepCount(), 701);
    EXPECT_EQ(Digest(Run(Headless({"--replay", "idle.rep", "--digest"}))), Digest(idle));
}

TEST_F(ProgramTest, AFatalErrorIsShownAndEndsWithStatusOne) {
    fs::remove(dir.Path() + "/Datos.ppk");
    const TToolRun run = Run(Headless({"--steps", "10"}));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("Can't open Datos.ppk"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.Path() + "/saved.dat"));

    const TToolRun broken = Run(Headless({"--replay", "missing.rep"}));
    EXPECT_EQ(broken.code, 1);
}

TEST_F(ProgramTest, AMissingSoundDeviceIsSaidOnceAndTheGameRunsOn) {
    if (!packFound) {
        GTEST_SKIP() << "the content pack is not built";
    }
    // OpenAL Soft with no driver it knows opens no device.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    const TToolRun run = Run(Headless({"--steps", "20"}));
    UseHeadlessDrivers();
    EXPECT_EQ(run.code, 0) << run.err;
    const size_t first = run.err.find("silently");
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("silently", first + 1), std::string::npos) << run.err;

    const TToolRun quiet = Run(Headless({"--steps", "20"}));
    EXPECT_EQ(quiet.err.find("silently"), std::string::npos) << quiet.err;
}

TEST_F(ProgramTest, ExitInTheLauncherOpensNothingAndWritesNothing) {
    const std::string settings = "Render Software\nBpp 32\nVerticalSync Off\nMode Window\n";
    dir.Write("system.cfg", settings);
    const auto before = fs::last_write_time(dir.Path() + "/system.cfg");
    TProgramOptions options;
    int32_t launches = 0;
    const int status = RunProgram(options, [&](TConfig& config, TConfigPlatform&) {
        ++launches;
        EXPECT_EQ(config.render, 1);
        EXPECT_FALSE(config.fullScreen);
        return false;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(gDisplay, nullptr);
    EXPECT_EQ(gGame, nullptr);
    EXPECT_EQ(dir.Read("system.cfg"), settings);
    EXPECT_EQ(fs::last_write_time(dir.Path() + "/system.cfg"), before);
    EXPECT_FALSE(fs::exists(dir.Path() + "/saved.dat"));
}

TEST(ReplayFile, ControlsSurviveTheRoundTripAndBadFilesAreRefused) {
    TControls controls;
    controls.right = true;
    controls.jumpPressed = true;
    controls.acceptPressed = true;
    const uint32_t mask = ControlsToMask(controls);
    EXPECT_EQ(mask, (1u << 1) | (1u << 13) | (1u << 17));
    EXPECT_EQ(ControlsToMask(MaskToControls(mask)), mask);

    const TReplay replay =
        TReplay::Parse("a.rep", "vorn-replay 1\r\nseed 42\nmap Mapas\\X.txt\nsteps\n3 00002\n"
                                "# comment\n\n2 3ffff\n");
    EXPECT_EQ(replay.seed, 42u);
    EXPECT_EQ(replay.map, "Mapas\\X.txt");
    ASSERT_EQ(replay.runs.size(), 2u);
    EXPECT_EQ(replay.StepCount(), 5);

    TReplayPlayer player(replay);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 6; ++i) {
        TControls step;
        step.fire = true; // whatever the devices said is replaced
        player.Tap(step);
        seen.push_back(ControlsToMask(step));
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{2, 2, 2, 0x3ffff, 0x3ffff, 0}));
    EXPECT_TRUE(player.Finished());

    const char* const bad[] = {
        "",
        "vorn-replay 2\nsteps\n",
        "vorn-replay 1\nseed x\nsteps\n",
        "vorn-replay 1\nseed 99999999999\nsteps\n",
        "vorn-replay 1\nsteps\n0 00000\n",
        "vorn-replay 1\nsteps\n-4 00000\n",
        "vorn-replay 1\nsteps\n4 40000\n",
        "vorn-replay 1\nsteps\n4 zz\n",
        "vorn-replay 1\nsteps\n99999999999999 0\n",
        "vorn-replay 1\nspeed 3\nsteps\n",
        "vorn-replay 1\nseed 4\n",
    };
    for (const char* text : bad) {
        try {
            TReplay::Parse("bad.rep", text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), ERR_BAD_DATA);
            EXPECT_NE(std::string(error.GetText()).find("bad.rep"), std::string::npos);
        }
    }
}

} // namespace
