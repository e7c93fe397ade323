// TStone and TBoomerang, the hero's projectiles, and the game's side of them.
#pragma once

#include "game/world/bodies.h"

#include <cstdint>
#include <memory>

class TAnimationManager;
class TAnimationPlayer;
class TLevel;
class TSound;
class TSoundSystem;

// What the projectiles need from the game that runs them.
class TProjectileHost {
public:
    TProjectileHost() = default;
    TProjectileHost(const TProjectileHost&) = delete;
    TProjectileHost& operator=(const TProjectileHost&) = delete;
    virtual ~TProjectileHost() = default;

    // The game's shotsFired and shotsHit counters, shown by the tally.
    virtual void AddShotFired() = 0;
    virtual void AddShotHit() = 0;
    // The hero, or null once it has been removed.
    virtual TEntity* GetPlayer() = 0;
    // The running level, or null.
    virtual TLevel* GetLevel() = 0;
    // Null plays nothing.
    virtual TSoundSystem* GetSoundSystem() = 0;
    virtual TAnimationManager& GetAnimations() = 0;
};

// The two impact sounds of one projectile class, loaded once per sound system.
struct TImpactSounds {
    void Load(TSoundSystem* system, int32_t voices);
    void Release();
    // metal: the metal sound, else the plain one; a missing sound plays nothing.
    void Play(bool metal, float volume) const;

    TSound* plain = nullptr;
    TSound* metal = nullptr;
    TSoundSystem* source = nullptr;
    bool loaded = false;
};

class TStone : public TPointBody {
public:
    static constexpr int32_t KIND = 12;

    enum Phase : int32_t { FLYING = 0, SPENT = 1, REMOVED = 2 };

    // Counts one shot fired.
    TStone(TProjectileHost& host, const TVec2& position, const TVec2& velocity, bool facingLeft);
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

    // The shared sounds belong to the sound system they came from; the game calls this before
    // destroying that system.
    static void ReleaseSharedSounds();

    bool facingLeft;
    int32_t phase = FLYING;
    float fade = 1.0f;

private:
    void Spend();

    TProjectileHost* host;
    std::unique_ptr<TAnimationPlayer> sprite; // null when the set has no animations
    float spin = 1.0f;

    static TImpactSounds sounds;
};

class TBoomerang : public TPointBody {
public:
    static constexpr int32_t KIND = 13;
    static constexpr float SPEED = 900.0f;

    enum Phase : int32_t { OUTBOUND = 0, RETURNING = 1, DROPPING = 2, CAUGHT = 3 };

    TBoomerang(TProjectileHost& host, const TVec2& position, const TVec2& velocity,
               bool facingLeft);
    ~TBoomerang() override;

    void Draw(int32_t dx, int32_t dy) override;
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    int32_t GetKind() const override { return KIND; }

    // Falls out of play, in front of the scenery, for one second.
    void Drop();

    static void ReleaseSharedSounds();

    bool facingLeft;
    int32_t phase = OUTBOUND;
    float timer = 0.4f;

private:
    TProjectileHost* host;
    std::unique_ptr<TAnimationPlayer> sprite; // null when the set has no animations

    static TImpactSounds sounds;
};

// The hero's throw: weapon 1 a stone, 2 a boomerang; null for any other weapon.
TEntity* MakeProjectile(TProjectileHost& host, int32_t weapon, const TVec2& position,
                        const TVec2& velocity, bool facingLeft);
