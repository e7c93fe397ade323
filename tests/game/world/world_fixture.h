// A level on a scratch folder and a recording display, over the fake world, with test-only
// keywords.
#pragma once

#include "fake_world.h"
#include "fixtures.h"
#include "recording_display.h"

#include "engine/res/file_system.h"
#include "game/world/bodies.h"
#include "game/world/creature.h"
#include "game/world/entity_table.h"
#include "game/world/items.h"
#include "game/world/level.h"
#include "game/world/map_items.h"
#include "game/world/triggers.h"

#include <memory>
#include <string>
#include <vector>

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

class WorldFixture {
public:
    WorldFixture();
    ~WorldFixture();

    // Writes the map under the scratch folder and loads it.
    void LoadMap(const std::string& text, const char* name = "uno.map");
    // All objects of a list, front first.
    static std::vector<TLayerObject*> List(TLayerObject* head);
    // A picture of w x h under the scratch folder: PNG when the name says so, else TGA.
    void WritePicture(const std::string& relative, int32_t w, int32_t h);
    // "Fuentes\Tarvo.txt": every printable character 8 pixels wide and 10 high.
    void WriteFont();
    // "Graficos\Dino.ani" with every animation the hero plays.
    void WriteHeroAnimations() { ::WriteHeroAnimations(dir); }

    TempDir dir;
    TFileSystem files;
    std::unique_ptr<TRecordingDisplay> display;
    // The game's side of every object: what they ask and tell is recorded there.
    TFakeWorld fake;
    TWorld& world;
    TEntityTable table;
    std::unique_ptr<TLevel> level; // the fake's running level
    // Arguments each test keyword was built with, in build order.
    std::vector<TEntityArgs> built;
    std::vector<std::string> pictures; // the placement's own text goes with it

private:
    void Record(const TEntityArgs& args);
};
