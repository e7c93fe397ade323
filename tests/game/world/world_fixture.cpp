// The world tests' fixture: pictures on disk, the fake world, and keywords that build plain
// bodies and the real hero.
#include "world_fixture.h"

#include "engine/res/image.h"
#include "game/world/player.h"

#include <gtest/gtest.h>

#include <cstring>

// The display is built before the fake, which takes it. world refers into fake.world. The search
// path needs its trailing slash.
WorldFixture::WorldFixture()
    : display(std::make_unique<TRecordingDisplay>(files)), fake(*display, files),
      world(fake.world) {
    dir.Write("roca.tga", TgaPicture(8, 6));
    dir.Write("arbol.tga", TgaPicture(5, 7));
    files.AddSearchPath((dir.Path() + "/").c_str());
    // The first integer decides whether the item is tracked: nonzero means tracked.
    table.Register("Item", "%d", [this](const TEntityArgs& a) {
        Record(a);
        return new TTestItem(a.pos, a.ints[0] != 0);
    });
    table.Register("Dino", "", [this](const TEntityArgs& a) {
        Record(a);
        return new TPlayer(world, a.pos, a.mirror); // becomes the fake's player
    });
    table.Register("Plataforma", "%f %f", [this](const TEntityArgs& a) {
        Record(a);
        return new TPlatformBody(a.pos, a.reals[0], a.reals[1], 0);
    });
    table.Register("FinDeNivel", "%d %s", [this](const TEntityArgs& a) {
        Record(a);
        return new TAreaEntity(a.pos, {10, 10}, 0);
    });
    // The level is built only after every keyword has been registered in the table.
    level = std::make_unique<TLevel>(world, table);
    fake.level = level.get();
}

WorldFixture::~WorldFixture() {
    level.reset(); // the hero clears itself from the fake
    fake.level = nullptr;
}

// The stored copy keeps no raw pointers. The picture text is kept as a string in pictures, at the
// same index as the copy in built.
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

// For PNG, an empty file is written first to get the full path. The 24-bit image, padding
// included, is then filled and saved over it.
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

// Codes 32 to 126 each map to the same cell, 8 by 10, at the picture's origin.
void WorldFixture::WriteFont() {
    WritePicture("Fuentes/Tarvo.tga", 8, 10);
    std::string records = "\"Fuentes\\Tarvo.tga\"\n";
    for (int32_t c = 32; c < 127; ++c) {
        records += std::to_string(c) + " 0 0 8 10\n";
    }
    dir.Write("Fuentes/Tarvo.txt", records);
}
