// The bee: a figure of eight round its placement, set exactly each step.
#include "game/creatures/animals.h"

#include <cmath>
#include <numbers>

namespace {

constexpr TAnimal::TDeath BEE_DEATH = {600.0f, false, 150};
constexpr float HALF_WIDTH = 128.0f;
constexpr float HALF_HEIGHT = 64.0f;
constexpr float PERIOD = 4.0f;

} // namespace

TAbeja::TAbeja(TWorld& world, const TVec2& pos, bool mirror)
    : TAnimal(world, "Graficos\\Enemigos\\Abeja.ani", "Vuela", {16.0f, 24.0f}, pos, 100.0f, 0.0f,
              0.0f, 40, 2, BEE_DEATH),
      centre(pos), movingRight(mirror) {
    facingLeft = !movingRight;
}

bool TAbeja::Update(float dt) {
    if (life != ALIVE) {
        return UpdateDeath(dt);
    }
    sprite.Update(dt);
    phase += dt;
    if (phase > PERIOD) {
        phase -= PERIOD;
    }
    // A step of no time cannot reach the next point: the bee holds still rather than divide
    // by zero.
    if (dt <= 0.0f) {
        vel = TVec2();
        return true;
    }
    constexpr float PI = std::numbers::pi_v<float>;
    const TVec2 target(centre.x + HALF_WIDTH * std::cos(PI * phase / 2.0f),
                       centre.y + HALF_HEIGHT * std::sin(PI * phase));
    vel = (target - pos) * (1.0f / dt);
    movingRight = vel.x > 0.0f;
    facingLeft = !movingRight;
    return true;
}
