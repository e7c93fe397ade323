// The martians and their machines in a running game: a small map holding every one of them is
// played headless twice with the same recorded stones; both runs end cleanly with one digest.
#include "fixtures.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The hero on flat ground with a bag of stones, every martian and machine round him, and an
// exit that waits for the aliens.
constexpr const char* MAP =
    "Titulo \"Marte\"\nTiempo 300\nColor 0.35 0.55 0.8\n"
    "Capa 10 Velocidad 1 {\n"
    "  Entidad 420, 549, 0, \"Graficos\\Items\\Piedras.png\" \"Dino\" \"\"\n"
    "  Entidad 440, 570, 0, \"Graficos\\Items\\Piedras.png\" \"Item\" \"6\"\n"
    "  Entidad 3000, 560, 0, \"Graficos\\Items\\Piedras.png\" \"FinDeNivel\" \"1 Fin.pre\"\n"
    "  Entidad 640, 572, 0, \"Graficos\\Items\\Piedras.png\" \"Marciano\" \"0\"\n"
    "  Entidad 1000, 572, 0, \"Graficos\\Items\\Piedras.png\" \"Marciano\" \"1\"\n"
    "  Entidad 560, 572, 1, \"Graficos\\Items\\Piedras.png\" \"Marciano\" \"2\"\n"
    "  Entidad 250, 572, 0, \"Graficos\\Items\\Piedras.png\" \"Marciano\" \"3\"\n"
    "  Entidad 1200, 572, 0, \"Graficos\\Items\\Piedras.png\" \"Marciano\" \"4\"\n"
    "  Entidad 760, 330, 0, \"Graficos\\Items\\Piedras.png\" \"NaveLanzaBombas\" \"\"\n"
    "  Entidad 470, 200, 0, \"Graficos\\Items\\Piedras.png\" \"NavePajaro\" \"\"\n"
    "  Entidad 780, 544, 0, \"Graficos\\Items\\Piedras.png\" \"Navepie\" \"\"\n"
    "  Entidad 620, 558, 0, \"Graficos\\Items\\Piedras.png\" \"RobotSierra\" \"\"\n"
    "  Entidad 760, 330, 0, \"Graficos\\Items\\Piedras.png\" \"NavePinches\" \"\"\n"
    "  Entidad 620, 430, 0, \"Graficos\\Items\\Piedras.png\" \"NaveVigia\" \"\"\n"
    "  Entidad 900, 556, 0, \"Graficos\\Items\\Piedras.png\" \"RobotVigia\" \"\"\n"
    "  Entidad 680, 568, 0, \"Graficos\\Items\\Piedras.png\" \"Robotpie\" \"\"\n"
    "  Entidad 700, 400, 1, \"Graficos\\Items\\Piedras.png\" \"ZondaMarciana\" \"\"\n"
    "}\n"
    "Piso Lineamiento : 6 { (-256, 100) (0, 100) (0, 600) (3000, 600) (3000, 100) (3256, 100) }\n"
    "Camara_Min Lineamiento : 2 { (0, -200) (3000, -200) }\n"
    "Camara_Max Lineamiento : 2 { (0, 700) (3000, 700) }\n";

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

TEST(MartiansRun, EveryMartianAndMachinePlaysTheSameTwiceAndEndsCleanly) {
    UseHeadlessDrivers();
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    if (!LinkPack(dir, PACK_PATH)) {
        GTEST_SKIP() << "the content pack is not built";
    }
    dir.Write("Mapas/Marte.txt", MAP);
    dir.Write("marte.rep", Replay());
    std::vector<std::string> digests;
    for (int run = 0; run < 2; ++run) {
        const TToolRun r = RunTool(VORN_PATH, {"--no-launcher", "--render", "software", "--window",
                                               "--fast", "--map", "Mapas\\Marte.txt", "--replay",
                                               "marte.rep", "--steps", "2000", "--digest"});
        ASSERT_EQ(r.code, 0) << r.err;
        digests.push_back(DigestOf(r.out));
        ASSERT_FALSE(digests.back().empty()) << r.out;
    }
    EXPECT_EQ(digests[0], digests[1]);
}

} // namespace
