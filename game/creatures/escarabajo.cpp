// The beetle: scurries back and forth round its placement.
#include "game/creatures/animals.h"

#include "game/world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TAnimal::TDeath BEETLE_DEATH = {900.0f, true, 100};

} // namespace

TEscarabajo::TEscarabajo(TWorld& world, const TVec2& pos, bool mirror, float patrolRange)
    : TAnimal(world, "Graficos\\Enemigos\\Escarabajo.ani", "Caminando", {26.0f, 18.0f}, pos, 100.0f,
              0.1f, 0.1f, 235, 2, BEETLE_DEATH),
      homeX(pos.x), range(patrolRange), maxSpeed(world.ByDifficulty(200.0f, 300.0f, 400.0f)) {
    facingLeft = !mirror;
}

bool TEscarabajo::Update(float dt) {
    if (life != ALIVE) {
        return UpdateDeath(dt);
    }
    sprite.Update(dt);
    if (facingLeft && pos.x < homeX - range) {
        facingLeft = false;
    } else if (!facingLeft && pos.x > homeX + range) {
        facingLeft = true;
    }
    Accelerate({facingLeft ? -ACCELERATION : ACCELERATION, 0.0f}, dt);
    vel.x = std::clamp(vel.x, -maxSpeed, maxSpeed);
    // Never slower than 30 toward its heading: once it has turned it sets straight off the
    // other way instead of crawling through a standstill.
    if (std::fabs(vel.x) < MIN_SPEED) {
        vel.x = facingLeft ? -MIN_SPEED : MIN_SPEED;
    }
    return true;
}
