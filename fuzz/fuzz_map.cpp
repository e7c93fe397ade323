// Fuzzing the map loader, then spawning its placements over keywords that build each body
// shape, the real hero and the real scenery objects, and running a few world steps and frames
// over whatever the map declares.
#include "fuzz_display.h"
#include "fuzz_scratch.h"

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/display/animation.h"
#include "engine/input/controls.h"
#include "engine/res/stream.h"
#include "game/world/asset_cache.h"
#include "game/world/bodies.h"
#include "game/world/creature.h"
#include "game/world/entity_table.h"
#include "game/world/items.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/spring.h"
#include "game/world/sun.h"
#include "game/world/text_box.h"
#include "game/world/triggers.h"
#include "game/world/water.h"
#include "game/world/world.h"

#include <fstream>
#include <vector>

namespace {

// The animation sets and the font the scenery objects load, written once for the run; their
// pictures come from the fuzz display.
const ScratchDir& ObjectFiles() {
    static const ScratchDir dir("map");
    static const bool written = [] {
        const auto write = [](const char* relative, const char* text) {
            std::filesystem::create_directories(
                std::filesystem::path(dir.path + "/" + relative).parent_path());
            std::ofstream(dir.path + "/" + relative) << text;
        };
        write("Graficos/Resorte.ani", "Animaciones { Idle Loop { (\"Graficos\\R.png\", 0.1) }\n"
                                      "Resorteando { (\"Graficos\\R.png\", 0.05) } }\n");
        write("Graficos/Dino.ani", "Animaciones { Quieto { (\"Graficos\\D.png\", 0.1) } }\n");
        write("Graficos/ArenaMovediza.ani",
              "Animaciones { Idle Loop { (\"Graficos\\A.png\", 0.1) } }\n");
        write("Fuentes/Tarvo.txt", "\"Fuentes\\T.png\" 97 0 0 8 10 98 8 0 16 10 64 0 0 9 9\n");
        return true;
    }();
    Check(written);
    return dir;
}

// The game's side of the level and its objects: a world over the fuzz display whose events
// answer plainly, with every second tracked item already taken.
class TFuzzWorld : public TWorldEvents {
public:
    TFuzzWorld(TFuzzDisplay& display, TFileSystem& files)
        : assets(display, files, nullptr), services{display, assets, random, controls},
          world(services, *this) {}

    bool AddScore(int32_t) override { return false; }
    bool AddLife() override { return false; }
    bool IsItemTaken(int32_t index) override { return index % 2 == 1; }
    void SetItemTaken(int32_t) override {}
    void SetItemsTotal(int32_t total) override { itemsTotal = total; }
    void AddShotFired() override {}
    void AddShotHit() override {}
    TPlayer* GetPlayer() override { return player; }
    void SetPlayer(TPlayer* hero) override { player = hero; }
    void ClearPlayer(TPlayer& hero) override {
        if (player == &hero) {
            player = nullptr;
        }
    }
    bool IsGodMode() override { return false; }
    TLevel* GetLevel() override { return level; }
    TLevelState GetLevelState() override { return LEVEL_PLAY; }
    void AddAlien() override {}
    void RemoveAlien() override {}
    int32_t GetAliensAlive() override { return 0; }
    float GetLevelTime() override { return 100.0f; }
    void SetLevelTime(float) override {}
    void StopLevelClock() override {}
    void PlayMusic(const char*, bool) override {}
    void StopMusic() override {}
    void LevelCompleted(const char*) override {}
    void LevelExitBonus(const char*) override {}
    void LevelExitFall(const char*) override {}
    void LevelExitTimeUp(const char*) override {}

    TAssetCache assets; // no sound system: every sound is missing
    TRandomGenerator random{7};
    TControls controls;
    TWorldServices services;
    TWorld world;
    TPlayer* player = nullptr;
    TLevel* level = nullptr;
    int32_t itemsTotal = -1;
};

class TFuzzItem : public TCreature, public TTrackedItem {
public:
    TFuzzItem(const TVec2& pos, int32_t type)
        : TCreature({8, 8}, pos, {}, 1, 0, 0.5f, PHYS_GRAVITY | PHYS_FLOOR, 2), type(type) {}
    int32_t GetKind() const override { return TLevel::ITEM_KIND; }
    bool IsTracked() const override { return type > 0; }
    void SetCollectionIndex(int32_t) override {}
    int32_t type;
};

void RegisterKeywords(TEntityTable& table, TFuzzWorld& host) {
    RegisterPlayer(table, host.world);
    table.Register("Caracol", "", [](const TEntityArgs& a) {
        return new TCreature({12, 8}, a.pos, {a.mirror ? -50.0f : 50.0f, 0}, 1, 0.5f, 0.5f,
                             PHYS_GRAVITY | PHYS_FLOOR | PHYS_PLAYER | PHYS_PLATFORMS, 2);
    });
    table.Register("Item", "%d",
                   [](const TEntityArgs& a) { return new TFuzzItem(a.pos, a.ints[0]); });
    table.Register("Plataforma", "%f %f", [](const TEntityArgs& a) {
        return new TPlatformBody(a.pos, a.reals[0], a.reals[1], 0);
    });
    table.Register("FinDeNivel", "%d %s", [](const TEntityArgs& a) {
        return new TAreaEntity(a.pos, {static_cast<float>(a.ints[0] % 1000), 40},
                               PHYS_ALL_ENTITIES);
    });
    RegisterSpring(table, host.world);
    RegisterWater(table, host.world);
    RegisterTextBox(table, host.world);
    RegisterSun(table, host.world);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    TFileSystem files;
    files.AddSearchPath((ObjectFiles().path + "/").c_str());
    TFuzzDisplay display(files);
    {
        TFuzzWorld host(display, files);
        TEntityTable table;
        RegisterKeywords(table, host);
        TLevel level(host.world, table);
        host.level = &level;
        TMemoryStream stream("Mapas\\fuzz.map", bytes.data(), static_cast<int32_t>(size), false);
        try {
            level.Load("Mapas\\fuzz.map", stream);
            level.SpawnEntities();
        } catch (const TError& error) {
            const int32_t code = error.GetCode();
            FuzzCheck(code == ERR_FILE_NOT_FOUND || code == ERR_BAD_DATA ||
                      (code >= ERR_SCRIPT_END && code <= ERR_SCRIPT_FLOAT));
            return 0;
        }
        FuzzCheck(host.itemsTotal >= 0);
        for (int32_t step = 0; step < 20; ++step) {
            level.Update(0.01f);
            FuzzCheck(level.camX == level.camX); // never NaN from the camera limits
        }
        level.Draw();
    }
    // Fonts are kept by the display's resource manager until the display goes (a text box's
    // font and its picture among them), so they are let go as the display would first.
    display.getResourceManager().Clear();
    FuzzCheck(display.live == 0); // every picture was given back
    return 0;
}
