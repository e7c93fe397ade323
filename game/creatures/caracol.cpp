// The snail: idles in one of three ways, crawls at the hero when he comes near and gives up
// when he gets behind it.
#include "game/creatures/animals.h"

#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr TAnimal::TDeath SNAIL_DEATH = {700.0f, true, 100};
constexpr int32_t IDLE_ANIMATIONS = 3; // "IDLE1", "IDLE2", "IDLE3", first in the set
constexpr float SIGHT_X_SQUARED = 250000.0f;
constexpr float SIGHT_Y_SQUARED = 10000.0f;
constexpr float GIVE_UP_DISTANCE_SQUARED = 250000.0f;
constexpr float BEHIND_DISTANCE = 100.0f;
constexpr float CRAWL_ACCELERATION = 1000.0f;
// A snail that has just set off never crawls slower than this.
constexpr float MIN_CRAWL_SPEED = 30.0f;

} // namespace

TCaracol::TCaracol(TWorld& world, const TVec2& pos, bool mirror)
    : TAnimal(world, "Graficos\\Enemigos\\Caracol.ani", nullptr, {26.0f, 24.0f}, pos, 200.0f, 0.5f,
              0.5f, 235, 2, SNAIL_DEATH),
      maxSpeed(world.ByDifficulty(40.0f, 50.0f, 60.0f)) {
    mass = 100.0f;
    facingLeft = !mirror;
    EnterIdle();
}

int32_t TCaracol::GetState() const {
    if (life == DYING) {
        return DYING_STATE;
    }
    return life == GONE ? GONE_STATE : state;
}

void TCaracol::EnterIdle() {
    state = IDLE;
    sprite.PlayRandom(*world, IDLE_ANIMATIONS);
}

void TCaracol::EnterAttack() {
    state = ATTACKING;
    if (const TPlayer* hero = world->Player()) {
        facingLeft = hero->pos.x < pos.x;
    }
    sprite.Play("Ataca");
}

bool TCaracol::Update(float dt) {
    if (life != ALIVE) {
        return UpdateDeath(dt);
    }
    const bool running = sprite.Update(dt);
    const TPlayer* hero = world->Player();
    if (state == IDLE) {
        if (running) {
            return true;
        }
        EnterIdle();
        if (hero != nullptr) {
            const TVec2 d = hero->pos - pos;
            if (d.x * d.x < SIGHT_X_SQUARED && d.y * d.y < SIGHT_Y_SQUARED) {
                EnterAttack();
            }
        }
        return true;
    }

    if (hero != nullptr && world->InPlay()) {
        const TVec2 d = hero->pos - pos;
        if (d.LengthSquared() > GIVE_UP_DISTANCE_SQUARED) {
            EnterIdle();
        }
        if (facingLeft ? d.x > BEHIND_DISTANCE : d.x < -BEHIND_DISTANCE) {
            EnterIdle();
        }
    } else {
        EnterIdle();
    }
    // The crawl of this step goes on even when it has just given up: it slides to a stop.
    Accelerate({facingLeft ? -CRAWL_ACCELERATION : CRAWL_ACCELERATION, 0.0f}, dt);
    const float speed = vel.Length();
    if (speed > maxSpeed) {
        vel *= maxSpeed / speed;
    } else if (speed < MIN_CRAWL_SPEED && speed > 0.0f) {
        vel *= MIN_CRAWL_SPEED / speed;
    }
    return true;
}
