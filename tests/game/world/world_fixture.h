// A level on a scratch folder and a recording display, with a game host and test-only keywords.
#pragma once

#include "fixtures.h"
#include "recording_display.h"
#include "sound_log.h"

#include "engine/display/animation.h"
#include "engine/input/controls.h"
#include "engine/res/file_system.h"
#include "game/world/bodies.h"
#include "game/world/creature.h"
#include "game/world/entity_table.h"
#include "game/world/items.h"
#include "game/world/level.h"
#include "game/world/map_items.h"
#include "game/world/player_host.h"
#include "game/world/triggers.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// The game's side of a level, recording what the level asks of it.
class TTestHost : public TLevelHost {
public:
    void PlayMusic(const char* name, bool loop) override {
        played.push_back(std::string(name != nullptr ? name : "(none)") + (loop ? " loop" : ""));
    }
    void StopMusic() override { ++stops; }
    TEntity* GetPlayer() override { return player; }
    bool IsItemTaken(int32_t index) override { return taken.count(index) != 0; }
    void SetItemsTotal(int32_t total) override { itemsTotal = total; }

    std::vector<std::string> played;
    int32_t stops = 0;
    TEntity* player = nullptr;
    std::set<int32_t> taken;
    int32_t itemsTotal = -1;
};

// An item; the test keyword's first integer says whether it is tracked.
class TTestItem : public TCreature, public TTrackedItem {
public:
    TTestItem(const TVec2& pos, bool tracked)
        : TCreature({8, 8}, pos, {}, 1, 0, 0.5f, 0, 2), tracked(tracked) {}
    int32_t GetKind() const override { return TLevel::ITEM_KIND; }
    bool IsTracked() const override { return tracked; }
    void SetCollectionIndex(int32_t value) override { index = value; }

    bool tracked;
    int32_t index = -1;
};

// A TGA picture of w x h, so that the resource manager loads it like any other.
std::string TgaPicture(int32_t w, int32_t h);

class WorldFixture {
public:
    WorldFixture();
    ~WorldFixture();

    // Writes the map under the scratch folder and loads it.
    void LoadMap(const std::string& text, const char* name = "uno.map");
    // All objects of a list, front first.
    static std::vector<TLayerObject*> List(TLayerObject* head);
    // A store of animation sets over the scratch folder, made when first asked for.
    TAnimationManager& Animations();
    // A picture of w x h under the scratch folder: PNG when the name says so, else TGA.
    void WritePicture(const std::string& relative, int32_t w, int32_t h);
    // "Fuentes\Tarvo.txt": every printable character 8 pixels wide and 10 high.
    void WriteFont();
    // "Graficos\Dino.ani" with every animation the hero plays.
    void WriteHeroAnimations();

    TempDir dir;
    TFileSystem files;
    std::unique_ptr<TRecordingDisplay> display;
    TTestHost host;
    TEntityTable table;
    std::unique_ptr<TLevel> level;
    // Arguments each test keyword was built with, in build order.
    std::vector<TEntityArgs> built;
    std::vector<std::string> pictures; // the placement's own text goes with it

private:
    void Record(const TEntityArgs& args);

    std::unique_ptr<TAnimationManager> animationStore;
};

// The game's side of the hero, the level objects and the triggers over a world fixture:
// whatever the objects ask of it is recorded. The pop-ups and tears it is asked for are not
// made (the game's own classes are tested by themselves).
class TFakeGame : public TPlayerHost, public TObjectHost, public TTriggerHost {
public:
    explicit TFakeGame(WorldFixture& world) : world(&world) {}

    // TPlayerHost
    const TControls& GetControls() override { return controls; }
    int32_t GetLevelState() override { return levelState; }
    bool IsGodMode() override { return godMode; }
    bool AddLife() override { return false; }
    bool AddScore(int32_t points) override;
    void SetItemTaken(int32_t) override {}
    TSoundSystem* GetSoundSystem() override { return &sounds; }
    TAnimationManager& GetAnimations() override { return world->Animations(); }
    TLevel* GetLevel() override { return world->level.get(); }
    void SetPlayer(TPlayer* hero) override;
    void ClearPlayer(TPlayer& hero) override;
    TEntity* SpawnProjectile(int32_t, const TVec2&, const TVec2&, bool) override { return nullptr; }
    TLayerObject* SpawnTear(const TVec2&, const TVec2&) override { return nullptr; }
    TLayerObject* SpawnTextPopup(const char*, int32_t, int32_t) override { return nullptr; }
    TLayerObject* SpawnScorePopup(int32_t, int32_t, int32_t) override { return nullptr; }
    // TObjectHost
    TSurface* GetImage(const char*) override { return nullptr; }
    TEntity* GetPlayer() override { return world->host.player; }
    int32_t Random() override { return 0; }
    TDisplay& GetDisplay() override { return *world->display; }
    TFont* GetFont() override { return font; }
    // TTriggerHost
    TPlayer* GetHero() override;
    int32_t GetAliensAlive() override { return 0; }
    float GetLevelTime() override { return 100.0f; }
    void SetLevelTime(float) override {}
    void LevelCompleted(const char*) override {}
    void LevelExitBonus(const char*) override {}
    void LevelExitFall(const char*) override {}
    void LevelExitTimeUp(const char*) override {}

    WorldFixture* world;
    TControls controls;
    TSoundLog sounds;
    TFont* font = nullptr;
    int32_t levelState = 1;
    bool godMode = false;
    std::vector<int32_t> scores; // each AddScore
};
