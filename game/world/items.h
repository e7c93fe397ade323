// TItem, the things the hero collects, with the item table, and the game's side of the level
// objects.
#pragma once

#include "game/world/bodies.h"
#include "game/world/level.h"
#include "game/world/player_host.h"

#include <cstdint>

class TAnimationManager;
class TDisplay;
class TEntityTable;
class TFont;
class TSoundSystem;
class TSurface;

// What items and platforms need from the game that runs them.
class TObjectHost {
public:
    TObjectHost() = default;
    TObjectHost(const TObjectHost&) = delete;
    TObjectHost& operator=(const TObjectHost&) = delete;
    virtual ~TObjectHost() = default;

    // A picture by name from the resource manager; null draws nothing.
    virtual TSurface* GetImage(const char* name) = 0;
    // The hero, or null once it has been removed.
    virtual TEntity* GetPlayer() = 0;
    // A non-negative random number.
    virtual int32_t Random() = 0;
    // Pictures and their references, through the display's resource manager.
    virtual TDisplay& GetDisplay() = 0;
    // Null plays nothing.
    virtual TSoundSystem* GetSoundSystem() = 0;
    virtual TAnimationManager& GetAnimations() = 0;
    // The game font the pop-ups are drawn in; null draws nothing.
    virtual TFont* GetFont() = 0;
    // True when the points crossed into an extra life that was given. (bool, as every host
    // interface's AddScore: the game implements them all with its one AddScore.)
    virtual bool AddScore(int32_t points) = 0;
};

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
    TItem(TObjectHost& host, const TVec2& position, int32_t type);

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
void RegisterItems(TEntityTable& table, TObjectHost& host);
