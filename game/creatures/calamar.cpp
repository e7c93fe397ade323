// The squid: rests, shoots straight up, sinks back with its arms spread, rests again.
#include "game/creatures/animals.h"

namespace {

constexpr TAnimal::TDeath SQUID_DEATH = {600.0f, false, 100};
// Rising speed is negative, so JUMPING turns to FALLING once the squid sinks faster than 10, just
// past the top of its jump.
constexpr float FALLING_SPEED = 10.0f;

} // namespace

TCalamar::TCalamar(TWorld& world, const TVec2& pos, float jump, float rest, bool mirror)
    : TAnimal(world, "Graficos\\Enemigos\\Calamar.ani", "Quieto", {20.0f, 30.0f}, pos, 200.0f, 0.0f,
              0.0f, 43, 2, SQUID_DEATH),
      jumpSpeed(jump), restTime(rest) {
    facingLeft = !mirror;
}

// A dead squid only runs its death. A live one cycles RESTING, JUMPING, FALLING and back to
// RESTING. The rest timer counts up from 0, so a restTime of 2 jumps on the first step past 2
// seconds.
bool TCalamar::Update(float dt) {
    if (life != ALIVE) {
        return UpdateDeath(dt);
    }
    sprite.Update(dt);
    switch (state) {
    case RESTING:
        timer += dt;
        if (timer > restTime) {
            state = JUMPING;
            vel = TVec2(0.0f, -jumpSpeed);
            airborne = true;
            sprite.Play("Salta");
        }
        break;
    case JUMPING:
        if (vel.y > FALLING_SPEED) {
            state = FALLING;
            sprite.Play("Cae");
        }
        break;
    default:
        // The default case is FALLING, which waits until airborne is cleared on landing.
        if (!airborne) {
            state = RESTING;
            timer = 0.0f;
            sprite.Play("Quieto");
        }
        break;
    }
    return true;
}
