// The dragonfly: hovers until the hero comes near, then chases him, re-aiming at random
// intervals; when the level's results are counted it flies off upward.
#include "game/creatures/animals.h"

#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr TAnimal::TDeath DRAGONFLY_DEATH = {600.0f, false, 300};
// Compared against the squared hero distance, so the sight reach is 400.
constexpr float SIGHT_SQUARED = 160000.0f;
constexpr float TAKE_OFF_SPEED = 100.0f;
constexpr float STEERING = 400.0f;
constexpr float FLY_OFF = -100.0f;

} // namespace

TLibelula::TLibelula(TWorld& world, const TVec2& pos, bool mirror)
    : TAnimal(world, "Graficos\\Enemigos\\Libelula.ani", "Volando", {25.0f, 16.0f}, pos, 100.0f,
              0.0f, 0.3f, 42, 2, DRAGONFLY_DEATH),
      reaimInterval(world.ByDifficulty(0.3f, 0.2f, 0.1f)) {
    facingLeft = !mirror;
}

bool TLibelula::Update(float dt) {
    if (life != ALIVE) {
        return UpdateDeath(dt);
    }
    sprite.Update(dt);
    const TPlayer* hero = world->Player();
    // While hovering only the sight check runs; no steering or speed cap is applied.
    if (!flying) {
        if (hero != nullptr && (hero->pos - pos).LengthSquared() < SIGHT_SQUARED) {
            flying = true;
            vel.y = TAKE_OFF_SPEED;
            // Zeroing the timer makes the next update aim at once.
            timer = 0.0f;
        }
        return true;
    }
    timer -= dt;
    if (timer <= 0.0f) {
        if (world->events.GetLevelState() == LEVEL_TALLY) {
            steering = TVec2(0.0f, FLY_OFF);
        } else if (hero != nullptr) {
            steering = (hero->pos - pos).Normalized() * STEERING;
            facingLeft = !(vel.x > 0.0f);
        } else {
            // With no hero the dragonfly goes back to hovering and waits for one to come into
            // sight.
            flying = false;
            return true;
        }
        // The next re-aim comes after reaimInterval scaled by Random()/32767: with an interval of
        // 0.2 and a draw of 16383 that is about 0.1 seconds; a draw of 0 re-aims on the next
        // update.
        timer += reaimInterval * static_cast<float>(world->Random()) / 32767.0f;
    }
    Accelerate(steering, dt);
    const float speed = vel.Length();
    // Scaling by TOP_SPEED / speed keeps the heading and cuts only the length.
    if (speed > TOP_SPEED) {
        vel *= TOP_SPEED / speed;
    }
    return true;
}
