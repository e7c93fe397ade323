// The world tests' fixture: pictures on disk, a host, and keywords that build plain bodies.
#include "world_fixture.h"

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
