// What breaking a machine takes: TExplosionEmitter, the chain of explosions and flying debris
// around a dying machine or boss, and TMachineHits, the hit points of the martian machines
// with the rules every one of them follows.
#pragma once

#include "game/world/handle.h"

#include <cstdint>
#include <memory>

class TCreature;
class TWorld;

// Spawns an explosion and a piece of debris at random points of its entity's body every
// INTERVAL seconds until its time is up or the entity is gone. The effects go into the
// entity's layer just before it.
class TExplosionEmitter {
public:
    static constexpr float INTERVAL = 0.15f;

    TExplosionEmitter(TWorld& world, TCreature& entity, float duration);

    // False once it has finished; it spawns nothing from then on.
    bool Update(float dt);
    bool HasFinished() const { return finished; }
    float GetTimeLeft() const { return timeLeft; }

private:
    void Burst(TCreature& entity);

    TWorld* world;
    THandle<TCreature> entity;
    float timeLeft;
    float untilNext = 0.0f; // the first burst comes at once
    bool finished = false;
};

// The hit points of a machine. A hit by a projectile (kind's low byte not zero) pays 10
// points; a dead machine ignores hits; the hit that brings it to 0 kills it: an explosion
// emitter runs on it, its body falls (or floats) as the machine's death says, and a projectile
// kill pays a score popup inserted before it.
class TMachineHits {
public:
    struct TDeath {
        float emitterTime = 3.0f;
        int32_t physics = 227; // gravity and the floor, with the bits the world step ignores
        int32_t popupPoints = 500;
    };

    TMachineHits(int32_t hitPoints, const TDeath& death);

    // True when this hit killed the machine.
    bool Hurt(TWorld& world, TCreature& machine, int32_t damage, int32_t kind);
    // Runs the emitter of a dead machine; false once it has finished (a dead machine is then
    // removed), true while the machine lives.
    bool Update(float dt);

    bool IsDead() const { return dead; }
    int32_t GetHitPoints() const { return hitPoints; }

    static bool IsProjectile(int32_t kind) { return (kind & 0xFF) != 0; }

private:
    int32_t hitPoints;
    TDeath death;
    bool dead = false;
    std::unique_ptr<TExplosionEmitter> emitter;
};
