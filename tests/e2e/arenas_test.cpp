// The boss arenas fought with stones alone: the game program replays a recorded fight per
// arena headless over the built pack, and the boss must die and the hero reach the tally.
// The replays are made from the plans beside them by tests/e2e/plan_to_replay.py.
#include "fixtures.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TArenaCase {
    const char* name; // the map's name in data/Mapas and the replay's in tests/e2e/arenas
};

// A boss killed by a projectile is worth this much; the hits before it are worth far less.
constexpr int32_t KILL_POINTS = 5000;

const TArenaCase ARENAS[] = {
    {"ArenaAlienGlobo"},
    {"ArenaNaveMeteoro"},
    {"ArenaNaveAntena"},
    {"ArenaNaveLanzaRayos"},
};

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
    // the kill, and the tally must come while the arena's map is still the one played.
    static const std::regex line(R"(^step (\d+): mode 3 state (\d+) score (\d+).* map (\S+))");
    std::istringstream out(run.out);
    std::string text;
    int32_t scoreAtTally = -1;
    int32_t levelLines = 0;
    while (std::getline(out, text)) {
        std::smatch match;
        if (!std::regex_search(text, match, line) || match[4].str() != "Mapas\\" + name + ".txt") {
            continue;
        }
        ++levelLines;
        if (std::stoi(match[2]) == 5) {
            scoreAtTally = std::stoi(match[3]);
            break;
        }
    }
    ASSERT_GT(levelLines, 0) << "the arena was never played:\n" << run.out;
    ASSERT_GE(scoreAtTally, 0) << "the tally never ran: the boss lives or the exit stayed shut";
    EXPECT_GE(scoreAtTally, KILL_POINTS) << "the tally ran without the boss's kill";
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaRun, testing::ValuesIn(ARENAS),
                         [](const testing::TestParamInfo<TArenaCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
