// The creatures in a running game: small maps in maps/ that hold every creature of a family
// round the hero, and the boss arenas of the pack, are played headless twice with the same
// recorded stones; both runs end cleanly with one digest.
#include "fixtures.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// After the ready banner, a stone every 30 steps for a while, then nothing.
std::string Replay() {
    std::string text = "vorn-replay 1\nseed 7\nsteps\n470 0\n";
    for (int i = 0; i < 30; ++i) {
        text += "1 4020\n29 0\n"; // fire held and pressed
    }
    return text + "3000 0\n";
}

std::string DigestOf(const std::string& out) {
    const size_t at = out.find("digest: ");
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

// "" when the map is not one of the test's own (it is then the pack's).
std::string ReadMap(const std::string& name) {
    std::ifstream in(std::string(E2E_DIR) + "/maps/" + name + ".txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CreatureMapRun : public ::testing::TestWithParam<const char*> {};

TEST_P(CreatureMapRun, PlaysTheSameTwiceAndEndsCleanly) {
    const std::string name = GetParam();
    UseHeadlessDrivers();
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    if (!LinkPack(dir, PACK_PATH)) {
        VORN_SKIP_OR_FAIL("the content pack is not built");
    }
    if (const std::string map = ReadMap(name); !map.empty()) {
        dir.Write("Mapas/" + name + ".txt", map);
    }
    dir.Write("run.rep", Replay());
    std::vector<std::string> digests;
    for (int run = 0; run < 2; ++run) {
        const TToolRun r =
            RunTool(VORN_PATH, {"--no-launcher", "--render", "software", "--window", "--fast",
                                "--map", "Mapas\\" + name + ".txt", "--replay", "run.rep",
                                "--steps", "2000", "--digest"});
        ASSERT_EQ(r.code, 0) << r.err;
        digests.push_back(DigestOf(r.out));
        ASSERT_FALSE(digests.back().empty()) << r.out;
    }
    EXPECT_EQ(digests[0], digests[1]);
}

// The valley's animals and spikes; the martians and their machines; the bosses' arenas.
INSTANTIATE_TEST_SUITE_P(Families, CreatureMapRun,
                         ::testing::Values("Animales", "Marte", "ArenaSerpiente", "ArenaPlatillo",
                                           "ArenaNaveSierra", "ArenaAlienGlobo", "ArenaZonda",
                                           "ArenaNaveMeteoro", "ArenaNaveLanzaRayos",
                                           "ArenaNaveAntena"));

} // namespace
