// A level on a scratch folder and a recording display, with a game host and test-only keywords.
#pragma once

#include "fixtures.h"
#include "recording_display.h"

#include "engine/res/file_system.h"
#include "game/world/bodies.h"
#include "game/world/creature.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/map_items.h"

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
};
