// The recording side of the fake world.
#include "fake_world.h"

#include "game/world/player.h"

// Members are built in declaration order: sounds exists before assets takes its address, and world
// comes last, over the services and this object as its events.
TFakeWorld::TFakeWorld(TDisplay& display, TFileSystem& files)
    : assets(display, files, &sounds), services{display, assets, random, controls},
      world(services, *this) {}

TFakeWorld::~TFakeWorld() {
    // The cached assets are released before the members they were built from are destroyed.
    assets.Release();
}

bool TFakeWorld::AddScore(int32_t points) {
    scores.push_back(points);
    return false;
}

// Refuses while livesFull is set. Otherwise it counts the life given.
bool TFakeWorld::AddLife() {
    if (livesFull) {
        return false;
    }
    ++lives;
    return true;
}

void TFakeWorld::ClearPlayer(TPlayer& hero) {
    // Only the hero currently registered is cleared, so an older hero destroyed later leaves a
    // newer one in place.
    if (player == &hero) {
        player = nullptr;
    }
}

void TFakeWorld::PlayMusic(const char* name, bool loop) {
    music.push_back(Name(name) + (loop ? " loop" : ""));
}

std::string TgaPicture(int32_t w, int32_t h) {
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    // Width and height are stored low byte first: 300 gives the bytes 44 and 1. The pixel data is
    // w·h·3 bytes.
    bytes[12] = static_cast<char>(w & 0xFF);
    bytes[13] = static_cast<char>(w >> 8);
    bytes[14] = static_cast<char>(h & 0xFF);
    bytes[15] = static_cast<char>(h >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20; // rows top first
    bytes.append(static_cast<size_t>(w * h * 3), '\x40');
    return bytes;
}

void WriteHeroAnimations(const TempDir& dir) {
    // These are 16 animations, each one frame of 0.1 s.
    static const char* const NAMES[] = {"Quieto",     "Pararse",         "Espera",       "Espera2",
                                        "Corre",      "Salta",           "Salta_Parado", "Cae",
                                        "Cae_Parado", "Herido",          "Festeja",      "Arroja",
                                        "Agacha",     "Arroja_Agachado", "Pierde",       "Ahoga"};
    dir.Write("Graficos/Dino.tga", TgaPicture(20, 40));
    std::string ani = "Animaciones {\n";
    for (const char* name : NAMES) {
        ani += std::string("  ") + name + " { (\"Graficos\\Dino.tga\", 0.1) }\n";
    }
    dir.Write("Graficos/Dino.ani", ani + "}\n");
}
