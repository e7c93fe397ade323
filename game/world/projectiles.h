// TStone and TBoomerang, the hero's projectiles, and the game's side of them.
#pragma once

#include "game/world/bodies.h"

#include <cstdint>
#include <memory>

class TAnimationPlayer;
class TSound;
class TWorld;

// The two impact sounds of a projectile, from the shared cache.
struct TImpactSounds {
    TImpactSounds(TWorld& world, int32_t voices);
    // metal: the metal sound, else the plain one; a missing sound plays nothing.
    void Play(bool metal, float volume) const;

    TSound* plain;
    TSound* metal;
};

class TStone : public TPointBody {
public:
    static constexpr int32_t KIND = 12;

    enum Phase : int32_t { FLYING = 0, SPENT = 1, REMOVED = 2 };

    // Counts one shot fired.
    TStone(TWorld& world, const TVec2& position, const TVec2& velocity, bool facingLeft);
    ~TStone() override;

    void Draw(int32_t dx, int32_t dy) override;
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    int32_t GetKind() const override { return KIND; }
    // It vanishes in its next update.
    void Drown() override { phase = REMOVED; }

    // The speed the spin runs at, 0 when it has stopped.
    float GetSpinSpeed() const { return spin; }

    bool facingLeft;
    int32_t phase = FLYING;
    float fade = 1.0f;

private:
    void Spend();

    TWorld* world;
    std::unique_ptr<TAnimationPlayer> sprite; // null when the set has no animations
    float spin = 1.0f;

    TImpactSounds sounds;
};

class TBoomerang : public TPointBody {
public:
    static constexpr int32_t KIND = 13;
    static constexpr float SPEED = 900.0f;

    enum Phase : int32_t { OUTBOUND = 0, RETURNING = 1, DROPPING = 2, CAUGHT = 3 };

    TBoomerang(TWorld& world, const TVec2& position, const TVec2& velocity, bool facingLeft);
    ~TBoomerang() override;

    void Draw(int32_t dx, int32_t dy) override;
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    int32_t GetKind() const override { return KIND; }

    // Falls out of play, in front of the scenery, for one second.
    void Drop();

    bool facingLeft;
    int32_t phase = OUTBOUND;
    float timer = 0.4f;

private:
    TWorld* world;
    std::unique_ptr<TAnimationPlayer> sprite; // null when the set has no animations

    TImpactSounds sounds;
};

// The hero's throw: weapon 1 a stone, 2 a boomerang; null for any other weapon.
TEntity* MakeProjectile(TWorld& world, int32_t weapon, const TVec2& position, const TVec2& velocity,
                        bool facingLeft);
