// The bomb ship: runs at a point above the hero and drops three pairs of bombs on the way.
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"

#include "game/world/player.h"
#include "game/world/world.h"

namespace {

// Compared with squared distances, so no square root is needed. Beyond 500 pixels from the hero
// the ship brakes whatever else happens in the step.
constexpr float FAR_AWAY = 250000.0f; // 500 pixels, squared
constexpr float ACCELERATION = 300.0f;
// Pair n, counting from 1, falls due once timer reaches n * PAIR_EVERY. The three pairs therefore
// go at 0.5, 1.0 and 1.5 seconds, all before RUN_TIME.
constexpr float PAIR_EVERY = 0.5f;
constexpr int32_t PAIRS = 3;
constexpr float RUN_TIME = 2.0f;
constexpr float FUSE = 3.0f;

TMachineHits::TDeath Death() {
    TMachineHits::TDeath death;
    death.emitterTime = 3.0f;
    death.physics = 227;
    death.popupPoints = 500;
    return death;
}

} // namespace

TNaveLanzaBombas::TNaveLanzaBombas(TWorld& gameWorld, const TVec2& position, bool mirror)
    : TAttackShip(gameWorld, {48.0f, 48.0f}, position, mirror, 0.3f,
                  gameWorld.ByDifficulty(4, 5, 6), Death(), "Abajo"),
      sprite(gameWorld, "Graficos\\Enemigos\\NaveLanzaBombas.ani", "Idle") {}

bool TNaveLanzaBombas::Update(float dt) {
    sprite.Update(dt);
    return TAttackShip::Update(dt);
}

void TNaveLanzaBombas::AttackStep(TPlayer& hero, float dt) {
    timer += dt;
    bool brake = (hero.pos - pos).LengthSquared() > FAR_AWAY;
    // Aims 150 pixels above the hero rather than at him, so the bombs fall from over his head.
    const TVec2 aim = (hero.pos + TVec2(0.0f, -150.0f) - pos).Normalized();
    Accelerate(aim * ACCELERATION, dt);
    // A purely vertical aim keeps the last facing instead of flipping it.
    if (aim.x != 0.0f) {
        facingLeft = aim.x < 0.0f;
    }
    Damp(0.2f, dt);
    // A loop rather than an if, so one long frame drops every pair it owes. For example, timer
    // jumping from 0.4 to 1.1 drops pairs 1 and 2 together.
    while (dropped < PAIRS && timer >= PAIR_EVERY * static_cast<float>(dropped + 1)) {
        DropPair();
    }
    // The run ends only once every pair is gone and RUN_TIME has passed.
    if (dropped >= PAIRS && timer >= RUN_TIME) {
        brake = true;
    }
    if (brake) {
        state = BRAKE;
    }
}

// dropped is counted here, which is what ends the loop in AttackStep. The two bombs sit 20 pixels
// to each side and are thrown outward at 200 on top of the ship's own velocity, and the second
// gets the opposite facing.
void TNaveLanzaBombas::DropPair() {
    ++dropped;
    world->InsertBefore(*this, new TBomba(*world, pos + TVec2(20.0f, 23.0f),
                                          vel + TVec2(200.0f, 40.0f), facingLeft, FUSE));
    world->InsertBefore(*this, new TBomba(*world, pos + TVec2(-20.0f, 23.0f),
                                          vel + TVec2(-200.0f, 40.0f), !facingLeft, FUSE));
}

void TNaveLanzaBombas::DrawBody(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, !facingLeft, 1.0f);
}

// The nozzle under the belly, 38 pixels below the centre; the flame hangs from it.
TVec2 TNaveLanzaBombas::FlameOffset() const {
    return {0.0f, 56.0f};
}
