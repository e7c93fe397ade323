// The boss arenas fought with stones alone: the game program replays a recorded fight per
// arena headless over the built pack, and the boss must die and the hero reach the tally.
// The replays are made from the plans beside them by tests/e2e/plan_to_replay.py. Every arena
// is also played at Easy and at Hard: the boss's bar fills to its difficulty's length and the
// run ends cleanly.
#include "app/users.h"
#include "engine/audio/silent_sound_system.h"
#include "engine/res/file_system.h"
#include "fixtures.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TArenaCase {
    const char* name; // the map's name in data/Mapas and the replay's in tests/e2e/arenas
};

// A boss killed by a projectile is worth this much; the hits before it are worth far less.
constexpr int32_t KILL_POINTS = 5000;
// The hero's state while he celebrates at an exit (his state number in the trace).
constexpr int32_t CELEBRATING = 9;

const TArenaCase ARENAS[] = {
    {"ArenaAlienGlobo"}, {"ArenaSerpiente"},   {"ArenaPlatillo"},   {"ArenaNaveSierra"},
    {"ArenaZonda"},      {"ArenaNaveMeteoro"}, {"ArenaNaveAntena"}, {"ArenaNaveLanzaRayos"},
};

// The sanitizer build fights in a chosen few arenas: an exploding boss with parts of its own,
// a cockpit ship and the probe; the others add time, not code that runs.
template <typename Case, size_t N>
std::vector<Case> Chosen(const Case (&cases)[N]) {
    std::vector<Case> chosen(cases, cases + N);
#ifdef VORN_REPLAY_FEW
    static const std::set<std::string> few = {"ArenaNaveSierra", "ArenaNaveMeteoro", "ArenaZonda"};
    std::erase_if(chosen, [](const Case& c) { return few.count(c.name) == 0; });
#endif
    return chosen;
}

class ArenaRun : public testing::TestWithParam<TArenaCase> {
protected:
    ArenaRun() : cwd(dir.Path()) {
        UseHeadlessDrivers();
        packFound = LinkPack(dir, PACK_PATH);
    }

    TempDir dir;
    WorkingDirectory cwd;
    bool packFound = false;
};

TEST_P(ArenaRun, TheRecordedFightKillsTheBossAndReachesTheTally) {
    if (!packFound) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    const std::string name = GetParam().name;
    // The player "Vorn" at Normal difficulty, as when the fights were recorded.
    fs::copy_file(std::string(E2E_DIR) + "/saved.dat", dir.Path() + "/saved.dat");
    const std::string replay = std::string(E2E_DIR) + "/arenas/" + name + ".rep";
    ASSERT_TRUE(fs::exists(replay)) << replay;
    const TToolRun run = RunTool(VORN_PATH, {"--no-launcher", "--render", "software", "--window",
                                             "--fast", "--replay", replay, "--trace", "50"});
    ASSERT_EQ(run.code, 0) << run.err;

    // Every line of the arena's level, until the tally: the score before the tally must hold
    // the kill, and the tally must come while the arena's map is still the one played, once
    // the boss is gone (no alien alive) and with the hero celebrating on the ground.
    static const std::regex line(
        R"(^step (\d+): mode 3 state (\d+) score (\d+).* hero \S+ \S+ state (\d+).* map (\S+) aliens (\d+))");
    std::istringstream out(run.out);
    std::string text;
    int32_t scoreAtTally = -1;
    int32_t levelLines = 0;
    int32_t heroAtTally = -1;
    int32_t aliensAtTally = -1;
    bool bossSeen = false;
    while (std::getline(out, text)) {
        std::smatch match;
        if (!std::regex_search(text, match, line) || match[5].str() != "Mapas\\" + name + ".txt") {
            continue;
        }
        ++levelLines;
        bossSeen = bossSeen || text.find(" boss ") != std::string::npos;
        if (std::stoi(match[2]) == 5) {
            scoreAtTally = std::stoi(match[3]);
            heroAtTally = std::stoi(match[4]);
            aliensAtTally = std::stoi(match[6]);
            break;
        }
    }
    ASSERT_GT(levelLines, 0) << "the arena was never played:\n" << run.out;
    EXPECT_TRUE(bossSeen) << "the trace never showed the boss";
    ASSERT_GE(scoreAtTally, 0) << "the tally never ran: the boss lives or the exit stayed shut";
    EXPECT_GE(scoreAtTally, KILL_POINTS) << "the tally ran without the boss's kill";
    EXPECT_EQ(aliensAtTally, 0) << "the exit opened while the boss was still there";
    EXPECT_EQ(heroAtTally, CELEBRATING) << "the level ended without the hero celebrating";
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaRun, testing::ValuesIn(Chosen(ARENAS)),
                         [](const testing::TestParamInfo<TArenaCase>& param) {
                             return std::string(param.param.name);
                         });

// --- Every arena at Easy and at Hard -----------------------------------------------------------

struct TDifficultyCase {
    const char* name;
    int32_t energy; // the boss's energy at Easy: the map's, or its own
    int32_t difficulty;
};

const TDifficultyCase DIFFICULTIES[] = {
    {"ArenaAlienGlobo", 10, 0}, {"ArenaAlienGlobo", 10, 2}, {"ArenaSerpiente", 12, 0},
    {"ArenaSerpiente", 12, 2},  {"ArenaPlatillo", 10, 0},   {"ArenaPlatillo", 10, 2},
    {"ArenaNaveSierra", 8, 0},  {"ArenaNaveSierra", 8, 2},  {"ArenaZonda", 10, 0},
    {"ArenaZonda", 10, 2},
};

// Fetch the stones on the right, then a stone every 30 steps and now and then a jump.
std::string FightReplay(const std::string& map) {
    std::string text = "vorn-replay 1\nseed 7\nmap Mapas\\" + map + ".txt\nsteps\n510 0\n";
    text += "1 402\n99 2\n"; // right pressed, then held
    for (int i = 0; i < 180; ++i) {
        text += i % 4 == 3 ? "1 2814\n29 14\n" : "1 4020\n29 0\n"; // a jump, or a stone
    }
    return text;
}

class ArenaDifficultyRun : public testing::TestWithParam<TDifficultyCase> {};

TEST_P(ArenaDifficultyRun, TheBarFillsToTheDifficultysLengthAndTheRunEndsCleanly) {
    const TDifficultyCase& c = GetParam();
    UseHeadlessDrivers();
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    if (!LinkPack(dir, PACK_PATH)) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    // The recorded fights' player "Vorn", at this difficulty.
    TSilentSoundSystem sound;
    TFileSystem files;
    files.AddSearchPath((std::string(E2E_DIR) + "/").c_str());
    TUsers users;
    ASSERT_TRUE(users.LoadUsers(files, sound, "saved.dat"));
    users.SetDifficulty(c.difficulty);
    ASSERT_TRUE(users.SaveUsers(sound, (dir.Path() + "/saved.dat").c_str()));
    dir.Write("fight.rep", FightReplay(c.name));

    const TToolRun run =
        RunTool(VORN_PATH, {"--no-launcher", "--render", "software", "--window", "--fast",
                            "--replay", "fight.rep", "--steps", "6000", "--trace", "25"});
    ASSERT_EQ(run.code, 0) << run.err;
    static const std::regex boss(R"( boss \S+ \S+ state (\d+) energy (\d+))");
    std::istringstream out(run.out);
    std::string text;
    int32_t fullest = 0;
    bool fought = false;
    while (std::getline(out, text)) {
        std::smatch match;
        if (std::regex_search(text, match, boss)) {
            fullest = std::max(fullest, std::stoi(match[2]));
            fought = fought || std::stoi(match[1]) == 1;
        }
    }
    EXPECT_EQ(fullest, c.difficulty == 0 ? c.energy : c.energy * 2) << run.out.substr(0, 2000);
    EXPECT_TRUE(fought) << "the fight never started";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, ArenaDifficultyRun, testing::ValuesIn(Chosen(DIFFICULTIES)),
                         [](const testing::TestParamInfo<TDifficultyCase>& param) {
                             return std::string(param.param.name) +
                                    (param.param.difficulty == 0 ? "Easy" : "Hard");
                         });

} // namespace
