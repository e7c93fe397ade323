// TItem, the things the hero collects, with the item table.
#pragma once

#include "game/world/bodies.h"
#include "game/world/level.h"
#include "game/world/pickup.h"

#include <cstdint>

class TEntityTable;
class TWorld;
class TSurface;

// One row of the item table.
struct TItemInfo {
    const char* picture;
    int32_t tracked;
    int32_t sound; // 0 the pick-up sound, 1 the points sound, 2 none
    int32_t lives;
    int32_t energy;
    int32_t score;
    int32_t weapon; // 1 stones, 2 boomerangs
};

class TItem : public TPointBody, public TPickup, public TTrackedItem {
public:
    static constexpr int32_t KIND = TLevel::ITEM_KIND;
    static constexpr int32_t TYPE_COUNT = 19;
    static constexpr int32_t PHYSICS = PHYS_PLAYER;
    static constexpr float BOB_HEIGHT = 10.0f;
    static constexpr float BOB_RATE = 8.0f; // radians per second

    // A type outside the table is TError 9.
    TItem(TWorld& world, const TVec2& position, int32_t type);

    static const TItemInfo& InfoOf(int32_t type);
    const TItemInfo& Info() const { return InfoOf(type); }

    void Draw(int32_t dx, int32_t dy) override;
    bool Update(float dt) override;
    int32_t GetKind() const override { return KIND; }
    // It tests nothing itself: the hero finds it.
    void TestEntity(TEntity& /*other*/, TCollisionInfo& /*info*/) override {}

    // TPickup
    bool IsAlive() const override { return alive; }
    TItemRow GetRow() const override;
    int32_t GetCollectionIndex() const override { return index; }
    void Collect() override { alive = false; }

    // TTrackedItem
    bool IsTracked() const override { return Info().tracked != 0; }
    void SetCollectionIndex(int32_t value) override { index = value; }

    int32_t index = -1;
    TSurface* image;
    float baseX;
    float baseY;
    bool alive = true;
    float phase;
    int32_t type;
};

// "Item" with its type.
void RegisterItems(TEntityTable& table, TWorld& world);
