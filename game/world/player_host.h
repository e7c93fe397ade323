// TPlayerHost, what the hero needs from the game that runs it, and TPickup, the hero's view of
// an item it can collect.
#pragma once

#include "game/world/vec2.h"

#include <cstdint>

class TAnimationManager;
class TEntity;
class TLayerObject;
class TLevel;
class TPlayer;
class TSoundSystem;
struct TControls;

// What collecting an item gives: one row of the item table.
struct TItemRow {
    int32_t energy = 0;
    int32_t lives = 0;
    int32_t weapon = 0; // 1 stones, 2 boomerangs
    int32_t score = 0;
    bool tracked = false;    // the game remembers it was taken, across restarts of the map
    int32_t pickupSound = 0; // 0 the pick-up sound, 1 the points sound, else none
};

// Implemented by the items (kind 26) that the hero collects by touching them.
class TPickup {
public:
    TPickup() = default;
    TPickup(const TPickup&) = delete;
    TPickup& operator=(const TPickup&) = delete;
    virtual ~TPickup() = default;

    virtual bool IsAlive() const = 0;
    virtual TItemRow GetRow() const = 0;
    virtual int32_t GetCollectionIndex() const = 0;
    // It disappears in its next update.
    virtual void Collect() = 0;
};

// The game's side of the hero. The objects a Spawn call makes are new, owned by the caller
// once returned; null means none was made, and then nothing is added.
class TPlayerHost {
public:
    TPlayerHost() = default;
    TPlayerHost(const TPlayerHost&) = delete;
    TPlayerHost& operator=(const TPlayerHost&) = delete;
    virtual ~TPlayerHost() = default;

    // The controls of the current step.
    virtual const TControls& GetControls() = 0;
    // The level sub-state: 0 the ready banner, 1 play, and so on.
    virtual int32_t GetLevelState() = 0;
    virtual bool IsGodMode() = 0;
    // False when lives are at their maximum (the game pays points instead).
    virtual bool AddLife() = 0;
    // True when the points crossed into an extra life that was given.
    virtual bool AddScore(int32_t points) = 0;
    virtual void SetItemTaken(int32_t index) = 0;
    // Null plays nothing.
    virtual TSoundSystem* GetSoundSystem() = 0;
    virtual TAnimationManager& GetAnimations() = 0;
    // The running level, or null.
    virtual TLevel* GetLevel() = 0;
    virtual void SetPlayer(TPlayer* hero) = 0;
    // Clears the game's player only when it is this hero.
    virtual void ClearPlayer(TPlayer& hero) = 0;

    // weapon 1 a stone, 2 a boomerang; the hero adds it to its layer.
    virtual TEntity* SpawnProjectile(int32_t weapon, const TVec2& pos, const TVec2& vel,
                                     bool facingLeft) = 0;
    // A tear particle; the hero inserts it right after itself.
    virtual TLayerObject* SpawnTear(const TVec2& pos, const TVec2& vel) = 0;
    // A rising text; the hero inserts it right after itself.
    virtual TLayerObject* SpawnTextPopup(const char* text, int32_t x, int32_t y) = 0;
    // A rising score that adds its points to the game; inserted right after the hero.
    virtual TLayerObject* SpawnScorePopup(int32_t score, int32_t x, int32_t y) = 0;
};
