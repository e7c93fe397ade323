// The game fixture: the built pack in a scratch folder, a recording display and a logging
// sound system.
#include "game_fixture.h"

#include "app/globals.h"

#include <cstdio>

std::string FlatMap(const std::string& extra, float timeLimit) {
    char header[160];
    // %g writes the limit in its shortest form (100 as 100, 90.5 as 90.5); 160 bytes hold the
    // three fixed lines with room to spare.
    std::snprintf(header, sizeof header,
                  "Musica \"Musica\\Valle.mid\"\nTiempo %g\nColor 0.3 0.6 0.9\n",
                  static_cast<double>(timeLimit));
    // The hero's line opens layer 10 and extra follows it before the closing brace, so extra must
    // be whole lines of that layer.
    return std::string(header) +
           "Capa 10 Velocidad 1 {\n"
           "  Entidad 200, 340, 0, \"Graficos\\Guis\\Vida.png\" \"Dino\" \"\"\n" +
           extra +
           "}\n"
           "Piso Lineamiento : 2 { (0, 400) (8000, 400) }\n"
           "Camara_Min Lineamiento : 2 { (0, 0) (8000, 0) }\n"
           "Camara_Max Lineamiento : 2 { (0, 480) (8000, 480) }\n";
}

GameTest::GameTest() : cwd(dir.Path()) {
    // The globals are reset here and again in the destructor, so a test that turns debug mode on
    // or holds controls leaves nothing behind for the next one.
    gDebugMode = false;
    gControls = TControls{};
    packFound = LinkPack(dir, PACK_PATH);
    files.AddSearchPath("");
    display = std::make_unique<TRecordingDisplay>(files);
}

GameTest::~GameTest() {
    // The game was made over *display and sound, so it is destroyed before the display goes.
    game.reset();
    display.reset();
    gDebugMode = false;
    gControls = TControls{};
}

void GameTest::MakeGame() {
    game = std::make_unique<TGame>(files, *display, sound);
}

void GameTest::Step(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        display->update();
        // Each step is 0.01 s: 100 steps make one second of game time, e.g. 500 steps for the
        // five-second logo.
        game->Update(0.01f);
    }
}

int32_t GameTest::StepUntil(const std::function<bool()>& done, int32_t limit) {
    int32_t steps = 0;
    // done is checked before every step, so a condition already true takes zero steps.
    while (steps < limit && !done()) {
        Step();
        ++steps;
    }
    return steps;
}

void GameTest::Tap(int32_t key) {
    Hold(key, true);
    Step();
    Hold(key, false);
}

void GameTest::StartMap(const std::string& name, const std::string& text) {
    Write("Mapas/" + name + ".txt", text);
    // The file is written with a forward slash on disk, while the game is given the backslashed
    // name its own maps use.
    game->StartAtMap(("Mapas\\" + name + ".txt").c_str());
}
