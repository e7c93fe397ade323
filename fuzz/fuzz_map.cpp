// Fuzzing the map loader, then spawning its placements over keywords that build each body
// shape and the real scenery objects, and running a few world steps and frames over whatever
// the map declares.
#include "fuzz_display.h"
#include "fuzz_scratch.h"

#include "engine/core/error.h"
#include "engine/display/animation.h"
#include "engine/res/stream.h"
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
        write("Graficos/ArenaMovediza.ani",
              "Animaciones { Idle Loop { (\"Graficos\\A.png\", 0.1) } }\n");
        write("Fuentes/Tarvo.txt", "\"Fuentes\\T.png\" 97 0 0 8 10 98 8 0 16 10 64 0 0 9 9\n");
        return true;
    }();
    Check(written);
    return dir;
}

class TFuzzHost : public TLevelHost, public TObjectHost, public TTriggerHost {
public:
    TFuzzHost(TFuzzDisplay& display, TFileSystem& files)
        : display(&display), animations(display.getResourceManager(), files) {}

    void PlayMusic(const char*, bool) override {}
    void StopMusic() override {}
    TEntity* GetPlayer() override { return player; }
    bool IsItemTaken(int32_t index) override { return index % 2 == 1; }
    void SetItemsTotal(int32_t total) override { itemsTotal = total; }
    // TObjectHost
    TSurface* GetImage(const char*) override { return nullptr; }
    int32_t Random() override { return 7; }
    TDisplay& GetDisplay() override { return *display; }
    TSoundSystem* GetSoundSystem() override { return nullptr; }
    TAnimationManager& GetAnimations() override { return animations; }
    TFont* GetFont() override { return nullptr; }
    bool AddScore(int32_t) override { return false; }
    // TTriggerHost
    TPlayer* GetHero() override { return dynamic_cast<TPlayer*>(player); }
    int32_t GetLevelState() override { return 1; }
    bool IsGodMode() override { return false; }
    int32_t GetAliensAlive() override { return 0; }
    float GetLevelTime() override { return 100.0f; }
    void SetLevelTime(float) override {}
    void LevelCompleted(const char*) override {}
    void LevelExitBonus(const char*) override {}
    void LevelExitFall(const char*) override {}
    void LevelExitTimeUp(const char*) override {}
    TLevel* GetLevel() override { return level; }

    TFuzzDisplay* display;
    TAnimationManager animations;
    TEntity* player = nullptr;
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

void RegisterKeywords(TEntityTable& table, TFuzzHost& host) {
    table.Register("Dino", "", [&host](const TEntityArgs& a) {
        auto* hero = new TCreature({10, 20}, a.pos, {}, 1, 0, 0.5f, 215, 4);
        host.player = hero;
        return hero;
    });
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
    RegisterSpring(table, host);
    RegisterWater(table, host);
    RegisterTextBox(table, host);
    RegisterSun(table, host);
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
        TFuzzHost host(display, files);
        TEntityTable table;
        RegisterKeywords(table, host);
        TLevel level(display, host, table);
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
    FuzzCheck(display.live == 0); // every picture was given back
    return 0;
}
