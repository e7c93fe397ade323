// The world tests' fixture: pictures on disk, a host, and keywords that build plain bodies.
#include "world_fixture.h"

#include "engine/res/image.h"
#include "game/world/player.h"

#include <gtest/gtest.h>

#include <cstring>

std::string TgaPicture(int32_t w, int32_t h) {
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = static_cast<char>(w & 0xFF);
    bytes[13] = static_cast<char>(w >> 8);
    bytes[14] = static_cast<char>(h & 0xFF);
    bytes[15] = static_cast<char>(h >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20; // rows top first
    bytes.append(static_cast<size_t>(w * h * 3), '\x40');
    return bytes;
}

WorldFixture::WorldFixture() {
    dir.Write("roca.tga", TgaPicture(8, 6));
    dir.Write("arbol.tga", TgaPicture(5, 7));
    files.AddSearchPath((dir.Path() + "/").c_str());
    display = std::make_unique<TRecordingDisplay>(files);
    table.Register("Item", "%d", [this](const TEntityArgs& a) {
        Record(a);
        return new TTestItem(a.pos, a.ints[0] != 0);
    });
    table.Register("Dino", "", [this](const TEntityArgs& a) {
        Record(a);
        auto* hero = new TCreature({10, 20}, a.pos, {}, 1, 0, 0.5f, 215, 4);
        host.player = hero;
        return hero;
    });
    table.Register("Plataforma", "%f %f", [this](const TEntityArgs& a) {
        Record(a);
        return new TPlatformBody(a.pos, a.reals[0], a.reals[1], 0);
    });
    table.Register("FinDeNivel", "%d %s", [this](const TEntityArgs& a) {
        Record(a);
        return new TAreaEntity(a.pos, {10, 10}, 0);
    });
    level = std::make_unique<TLevel>(*display, host, table);
}

WorldFixture::~WorldFixture() {
    level.reset();
    host.player = nullptr;
    animationStore.reset(); // its frames go back to the display first
}

TAnimationManager& WorldFixture::Animations() {
    if (animationStore == nullptr) {
        animationStore = std::make_unique<TAnimationManager>(display->getResourceManager(), files);
    }
    return *animationStore;
}

void WorldFixture::Record(const TEntityArgs& args) {
    built.push_back(args);
    pictures.emplace_back(args.picture);
    built.back().picture = nullptr;
    built.back().arguments = nullptr;
}

void WorldFixture::LoadMap(const std::string& text, const char* name) {
    dir.Write(name, text);
    level->Load(name);
}

std::vector<TLayerObject*> WorldFixture::List(TLayerObject* head) {
    std::vector<TLayerObject*> objects;
    for (TLayerObject* o = head; o != nullptr; o = o->next) {
        objects.push_back(o);
    }
    return objects;
}

void WorldFixture::WritePicture(const std::string& relative, int32_t w, int32_t h) {
    if (relative.find(".png") == std::string::npos) {
        dir.Write(relative, TgaPicture(w, h));
        return;
    }
    const std::string path = dir.Write(relative, "");
    TImage image;
    ASSERT_TRUE(image.Create(w, h, 24));
    std::memset(image.GetData(), 0x40, static_cast<size_t>(image.GetPitch()) * h);
    ASSERT_TRUE(image.Save(path.c_str()));
}

void WorldFixture::WriteFont() {
    WritePicture("Fuentes/Tarvo.tga", 8, 10);
    std::string records = "\"Fuentes\\Tarvo.tga\"\n";
    for (int32_t c = 32; c < 127; ++c) {
        records += std::to_string(c) + " 0 0 8 10\n";
    }
    dir.Write("Fuentes/Tarvo.txt", records);
}

void WorldFixture::WriteHeroAnimations() {
    static const char* const NAMES[] = {"Quieto",     "Pararse",         "Espera",       "Espera2",
                                        "Corre",      "Salta",           "Salta_Parado", "Cae",
                                        "Cae_Parado", "Herido",          "Festeja",      "Arroja",
                                        "Agacha",     "Arroja_Agachado", "Pierde",       "Ahoga"};
    WritePicture("Graficos/Dino.tga", 20, 40);
    std::string ani = "Animaciones {\n";
    for (const char* name : NAMES) {
        ani += std::string("  ") + name + " { (\"Graficos\\Dino.tga\", 0.1) }\n";
    }
    dir.Write("Graficos/Dino.ani", ani + "}\n");
}

bool TFakeGame::AddScore(int32_t points) {
    scores.push_back(points);
    return false;
}

void TFakeGame::SetPlayer(TPlayer* hero) {
    world->host.player = hero;
}

void TFakeGame::ClearPlayer(TPlayer& hero) {
    if (world->host.player == &hero) {
        world->host.player = nullptr;
    }
}

TPlayer* TFakeGame::GetHero() {
    return dynamic_cast<TPlayer*>(world->host.player);
}
