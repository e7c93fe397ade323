// The piranha: leaps at the hero out of the water, lands, turns round and waits again.
#include "game/creatures/animals.h"

#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr TAnimal::TDeath PIRANHA_DEATH = {900.0f, true, 300};
constexpr float REACH = 300.0f;
constexpr float LEAP_X = 250.0f;
constexpr float LEAP_Y = -1000.0f;
constexpr float FALLING_SPEED = -100.0f;

} // namespace

TPirana::TPirana(TWorld& world, const TVec2& pos, bool mirror)
    : TAnimal(world, "Graficos\\Enemigos\\Pirana.ani", "Idle", {26.0f, 18.0f}, pos, 100.0f, 0.0f,
              0.0f, 43, 2, PIRANHA_DEATH) {
    facingLeft = !mirror;
}

bool TPirana::Update(float dt) {
    if (life != ALIVE) {
        return UpdateDeath(dt);
    }
    sprite.Update(dt);
    switch (state) {
    case WAITING: {
        const TPlayer* hero = world->Player();
        if (hero == nullptr || !world->InPlay()) {
            break;
        }
        // Only the side it faces is limited: a hero anywhere behind the line 300 pixels past
        // it draws a leap.
        const float dx = hero->pos.x - pos.x;
        if (facingLeft ? dx < REACH : dx > -REACH) {
            state = LEAPING;
            vel = TVec2(facingLeft ? -LEAP_X : LEAP_X, LEAP_Y);
            airborne = true;
            sprite.Play("Muerde");
        }
        break;
    }
    case LEAPING:
        if (vel.y > FALLING_SPEED) {
            state = FALLING;
        }
        break;
    default:
        if (!airborne) {
            facingLeft = !facingLeft;
            state = WAITING;
            sprite.Play("Idle");
        }
        break;
    }
    return true;
}
