// The spider: up its thread and down again, between its placement and distance above it.
#include "game/creatures/animals.h"

#include "game/world/world.h"

#include <cmath>

namespace {

constexpr TAnimal::TDeath SPIDER_DEATH = {600.0f, false, 100};

} // namespace

// Negative climb distances and speeds are taken as their size and non-finite ones as zero, and the
// speed is then scaled by difficulty: a speed of -50 becomes 45, 50 or 55. The spider starts out
// climbing.
TArana::TArana(TWorld& world, const TVec2& pos, float climb, float climbSpeed)
    : TAnimal(world, "Graficos\\Enemigos\\Arana.ani", "Moviendo", {TArana::RADIUS, TArana::RADIUS},
              pos, 200.0f, 0.0f, 0.0f, 40, 2, SPIDER_DEATH),
      homeY(pos.y), distance(std::isfinite(climb) ? std::fabs(climb) : 0.0f),
      speed((std::isfinite(climbSpeed) ? std::fabs(climbSpeed) : 0.0f) *
            world.ByDifficulty(0.9f, 1.0f, 1.1f)) {
    vel = TVec2(0.0f, -speed);
}

bool TArana::Update(float dt) {
    if (life != ALIVE) {
        return UpdateDeath(dt);
    }
    sprite.Update(dt);
    // The climb turns back at homeY - distance and the descent at homeY, so the thread spans
    // exactly distance pixels above the placement.
    if (climbing && pos.y <= homeY - distance) {
        climbing = false;
    } else if (!climbing && pos.y >= homeY) {
        climbing = true;
    }
    vel = TVec2(0.0f, climbing ? -speed : speed);
    return true;
}
