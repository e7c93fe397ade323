// The tutorial played from start to exit: the game program replays the recorded run headless
// over the built pack, with a user of our own, and we check what the run reached.
#include "app/users.h"
#include "engine/audio/silent_sound_system.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "engine/res/stream.h"
#include "fixtures.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool LoadPicture(const std::string& path, TImage& image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    TFileStream stream(file, path.c_str());
    return image.Load(stream);
}

// One "step N: mode M state S score P ... items T/A ..." line of the trace.
struct TTraceLine {
    int64_t step = 0;
    int32_t mode = 0;
    int32_t state = 0;
    int32_t score = 0;
    int32_t itemsTaken = -1;
    int32_t itemsTotal = -1;
};

std::vector<TTraceLine> ReadTrace(const std::string& out) {
    static const std::regex head(R"(^step (\d+): mode (\d+) state (\d+) score (\d+))");
    static const std::regex items(R"( items (\d+)/(\d+))");
    std::vector<TTraceLine> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch match;
        if (!std::regex_search(text, match, head)) {
            continue;
        }
        TTraceLine line;
        line.step = std::stoll(match[1]);
        line.mode = std::stoi(match[2]);
        line.state = std::stoi(match[3]);
        line.score = std::stoi(match[4]);
        if (std::regex_search(text, match, items)) {
            line.itemsTaken = std::stoi(match[1]);
            line.itemsTotal = std::stoi(match[2]);
        }
        lines.push_back(line);
    }
    return lines;
}

class TutorialRun : public testing::Test {
protected:
    TutorialRun() : cwd(dir.Path()) {
        UseHeadlessDrivers();
        packFound = LinkPack(dir, PACK_PATH);
    }

    TempDir dir;
    WorkingDirectory cwd;
    bool packFound = false;
};

TEST_F(TutorialRun, TheRecordedRunCompletesTheTutorialAsRecorded) {
    if (!packFound) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    // The player "Vorn", as when the run was recorded, for whom the progress is saved.
    fs::copy_file(std::string(E2E_DIR) + "/saved.dat", dir.Path() + "/saved.dat");
    TSilentSoundSystem sound;
    const std::string goldenStep = ReadText(std::string(E2E_DIR) + "/golden_step");
    const TToolRun run = RunTool(
        VORN_PATH, {"--no-launcher", "--render", "software", "--window", "--fast", "--replay",
                    std::string(E2E_DIR) + "/tutorial.rep", "--trace", "50", "--digest",
                    "--dump-frame", std::to_string(std::stoll(goldenStep)) + ":frame.png"});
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
    EXPECT_EQ(last.mode, 2) << "the run should end in the story's slide show";
    EXPECT_GT(last.score, tally->score) << "the tally pays its bonuses";

    // The user's saved position moved on to where the exit leads, with the best score kept.
    TFileSystem files;
    files.AddSearchPath("");
    TUsers saved;
    ASSERT_TRUE(saved.LoadUsers(files, sound, "saved.dat"));
    ASSERT_EQ(saved.userCount, 1);
    EXPECT_STREQ(saved.users[0].savedPosition.Get(), "Presentaciones\\Intro.pre");
    EXPECT_EQ(saved.users[0].bestScore, last.score);
    bool marked = false;
    for (int32_t i = 0; i < saved.bestMarkCount; ++i) {
        marked = marked || saved.bestMarks[static_cast<size_t>(i)].mapName == "Mapas\\Tutorial.txt";
    }
    EXPECT_TRUE(marked) << "the tutorial's best mark";

    // The same run as when it was recorded: the state reached and the picture on the way.
    // The recorded digest is one hash on a line; a missing or empty file matches nothing.
    std::string recorded = ReadText(std::string(E2E_DIR) + "/tutorial.digest");
    recorded = recorded.substr(0, recorded.find('\n'));
    ASSERT_TRUE(std::regex_match(recorded, std::regex("[0-9a-f]{16}")))
        << "tests/e2e/tutorial.digest holds no digest (scripts/record-tutorial.sh writes it): \""
        << recorded << "\"";
    std::smatch reached;
    ASSERT_TRUE(std::regex_search(run.out, reached, std::regex("(^|\n)digest: ([^\n]*)")))
        << "the run printed no digest";
    EXPECT_EQ(reached[2].str(), recorded)
        << "the run reached another state than when recorded (scripts/record-tutorial.sh "
           "re-records it after a deliberate change)";
    TImage frame;
    TImage golden;
    ASSERT_TRUE(LoadPicture(dir.Path() + "/frame.png", frame));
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

} // namespace
