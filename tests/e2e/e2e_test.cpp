// The tutorial played from start to exit: the game program replays the recorded run headless
// over the built pack, with a user of our own, and we check what the run reached.
#include "app/users.h"
#include "engine/audio/silent_sound_system.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "engine/res/stream.h"
#include "replay_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool LoadPicture(const std::string& path, TImage& image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    TFileStream stream(file, path.c_str());
    return image.Load(stream);
}

TEST(TutorialRun, TheRecordedRunCompletesTheTutorialAsRecorded) {
    // The player "Vorn", as when the run was recorded, for whom the progress is saved.
    TReplayFolder folder;
    if (!folder.PackFound()) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    TSilentSoundSystem sound;
    const std::string positionBefore = folder.SavedPosition();
    const std::string goldenStep = ReadText(std::string(E2E_DIR) + "/golden_step");
    const TToolRun run = folder.Play(std::string(E2E_DIR) + "/tutorial.rep",
                                     {"--trace", "50", "--digest", "--dump-frame",
                                      std::to_string(std::stoll(goldenStep)) + ":frame.png"});
    ASSERT_EQ(run.code, 0) << run.err;

    // The level was played, its tally ran, and the story that follows it began.
    const std::vector<TTraceLine> trace = ReadTrace(run.out);
    ASSERT_FALSE(trace.empty()) << run.out;
    const TTraceLine* tally = nullptr;
    for (const TTraceLine& line : trace) {
        if (line.mode == 3 && line.state == 5 && tally == nullptr) {
            tally = &line;
        }
    }
    ASSERT_NE(tally, nullptr) << "the tally never ran";
    EXPECT_GT(tally->score, 0);
    EXPECT_GT(tally->itemsTaken, 0);
    EXPECT_GT(tally->itemsTotal, tally->itemsTaken / 2);
    EXPECT_LE(tally->itemsTaken, tally->itemsTotal);
    const TTraceLine& last = trace.back();
    EXPECT_EQ(last.mode, 2) << "the run should end in the tutorial's closing slide show";
    EXPECT_GT(last.score, tally->score) << "the tally pays its bonuses";

    // The tutorial is practice: the user's place in the story stays, the best score is kept.
    TFileSystem files;
    files.AddSearchPath("");
    TUsers saved;
    ASSERT_TRUE(saved.LoadUsers(files, sound, "saved.dat"));
    ASSERT_EQ(saved.userCount, 1);
    EXPECT_EQ(folder.SavedPosition(), positionBefore);
    EXPECT_EQ(saved.users[0].bestScore, last.score);
    bool marked = false;
    for (int32_t i = 0; i < saved.bestMarkCount; ++i) {
        marked = marked || saved.bestMarks[static_cast<size_t>(i)].mapName == "Mapas\\Tutorial.txt";
    }
    EXPECT_TRUE(marked) << "the tutorial's best mark";

    // The same run as when it was recorded: the state reached and the picture on the way.
    // The recorded digest is one hash on a line; a missing or empty file matches nothing.
    const std::string recorded = RecordedDigest(std::string(E2E_DIR) + "/tutorial.digest");
    ASSERT_FALSE(recorded.empty())
        << "tests/e2e/tutorial.digest holds no digest (scripts/record-tutorial.sh writes it)";
    ASSERT_FALSE(DigestOf(run.out).empty()) << "the run printed no digest";
    EXPECT_EQ(DigestOf(run.out), recorded)
        << "the run reached another state than when recorded (scripts/record-tutorial.sh "
           "re-records it after a deliberate change)";
    TImage frame;
    TImage golden;
    ASSERT_TRUE(LoadPicture(folder.Path() + "/frame.png", frame));
    ASSERT_TRUE(LoadPicture(std::string(E2E_DIR) + "/tutorial_golden.png", golden));
    ASSERT_EQ(frame.GetWidth(), golden.GetWidth());
    ASSERT_EQ(frame.GetHeight(), golden.GetHeight());
    ASSERT_EQ(frame.GetBpp(), golden.GetBpp());
    const size_t bytes = static_cast<size_t>(frame.GetPitch()) * frame.GetHeight();
    size_t differing = 0;
    for (size_t i = 0; i < bytes; ++i) {
        differing += frame.GetData()[i] != golden.GetData()[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "the frame at step " << goldenStep
                             << " differs from tests/e2e/tutorial_golden.png";
}

// Drawing never steers the game: the same recorded steps reach the same state whatever draws
// them, and whether frames are written out or not. The GL modes need the X server.
TEST(TutorialRun, EveryRenderModeReachesTheSameStateWithOrWithoutFrames) {
    TReplayFolder folder;
    if (!folder.PackFound()) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    struct Case {
        const char* render;
        bool frames;
        bool needsX;
    };
    const Case cases[] = {
        {"software", false, false}, {"software", true, false}, {"ddraw", true, false},
        {"d3d", false, false},      {"opengl", true, true},
    };
    const std::string replay = std::string(E2E_DIR) + "/tutorial.rep";
    std::string first;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.render) + (c.frames ? " with frames" : ""));
        std::vector<std::string> arguments = {"--steps", "1000", "--digest"};
        if (c.frames) {
            arguments.insert(arguments.end(),
                             {"--dump-frame", "300:a.png", "--dump-frame", "900:b.png"});
        }
        if (c.needsX && std::getenv("DISPLAY") == nullptr) {
            VORN_SKIP_OR_FAIL("the GL modes need an X server: set DISPLAY (./test starts Xvfb)");
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanBefore = asan != nullptr ? asan : "";
        if (c.needsX) {
            unsetenv("SDL_VIDEODRIVER"); // SDL's dummy video has no GL
            // The GL driver keeps a few bytes it never frees, out of reach of the sanitizer's
            // stack walk (and so of a suppression); the other modes check our own code for leaks.
            setenv("ASAN_OPTIONS", (asanBefore + ":detect_leaks=0").c_str(), 1);
        }
        const TToolRun run = folder.Play(replay, arguments, c.render);
        UseHeadlessDrivers();
        if (asan != nullptr) {
            setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string digest = DigestOf(run.out);
        ASSERT_FALSE(digest.empty()) << run.out;
        if (first.empty()) {
            first = digest;
        }
        EXPECT_EQ(digest, first);
    }
}

} // namespace
