// The explosion emitter and the hit-point rules of the martian machines.
#include "game/creatures/machine_hits.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/creature.h"
#include "game/world/world.h"

#include <algorithm>

namespace {

constexpr int32_t HIT_POINTS = 10;

// A point of the body: within its radii of the centre.
TVec2 RandomPointOf(TWorld& world, const TCreature& body) {
    // Each radius is at least 1, so the modulus below never divides by zero; a radius of 12.7
    // gives 12, and a non-negative draw then lands in -12..11.
    const int32_t rx = std::max(1, TruncToInt(body.radiusX));
    const int32_t ry = std::max(1, TruncToInt(body.radiusY));
    const int32_t oy = world.Random() % (2 * ry) - ry; // the vertical draw first
    const int32_t ox = world.Random() % (2 * rx) - rx;
    return body.pos + TVec2(static_cast<float>(ox), static_cast<float>(oy));
}

} // namespace

TExplosionEmitter::TExplosionEmitter(TWorld& gameWorld, TCreature& target, float duration)
    : world(&gameWorld), entity(&target), timeLeft(duration), finished(duration <= 0.0f) {}

bool TExplosionEmitter::Update(float dt) {
    if (finished) {
        return false;
    }
    TCreature* target = entity.Get();
    timeLeft -= dt;
    if (target == nullptr || timeLeft < 0.0f) {
        finished = true;
        return false;
    }
    untilNext -= dt;
    // A long step fires several bursts: from untilNext 0, a dt of 0.35 leaves -0.35, and adding
    // INTERVAL three times (-0.2, -0.05, 0.1) fires three.
    while (untilNext <= 0.0f) {
        untilNext += INTERVAL;
        Burst(*target);
    }
    return true;
}

void TExplosionEmitter::Burst(TCreature& target) {
    const TVec2 at = RandomPointOf(*world, target);
    world->InsertBefore(target, new TExplosion(*world, at, TVec2(0.0f, -100.0f)));
    // Debris is flung sideways at ten times its offset from the centre, so a point 12 left of it
    // flies at -120, and always upward at 400.
    const TVec2 fling((at.x - target.pos.x) * 10.0f, -400.0f);
    world->InsertBefore(target, new TEscombro(*world, at, fling));
}

TMachineHits::TMachineHits(int32_t points, const TDeath& machineDeath)
    : hitPoints(points), death(machineDeath) {}

bool TMachineHits::Hurt(TWorld& world, TCreature& machine, int32_t damage, int32_t kind) {
    // The score is paid before the dead check, so projectile hits on a wreck still score.
    if (IsProjectile(kind)) {
        world.events.AddScore(HIT_POINTS);
    }
    if (dead) {
        return false;
    }
    // Saturating: a huge damage from a map never wraps round to healing.
    hitPoints =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{hitPoints} - damage, 0, INT32_MAX));
    // A negative damage raises the points instead.
    if (hitPoints >= 1) {
        return false;
    }
    dead = true;
    // An emitterTime of 0 or less makes an emitter that is finished from the start, so the wreck's
    // next Update returns false.
    emitter = std::make_unique<TExplosionEmitter>(world, machine, death.emitterTime);
    machine.bounce = 0.5f;
    machine.friction = 0.3f;
    machine.physics = death.physics;
    if (IsProjectile(kind) && death.popupPoints > 0) {
        world.InsertBefore(machine, new TScorePopup(world, TruncToInt(machine.pos.x),
                                                    TruncToInt(machine.pos.y), death.popupPoints));
    }
    return true;
}

bool TMachineHits::Update(float dt) {
    if (!dead) {
        return true;
    }
    return emitter != nullptr && emitter->Update(dt);
}
