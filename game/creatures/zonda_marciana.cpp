// The martian probe: flies like the bomb ship but keeps to the hero's side and fires its ray
// cannon three times a run, aiming where the hero is heading.
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"

#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr float FAR_AWAY = 490000.0f; // 700 pixels, squared
constexpr float ACCELERATION = 400.0f;
constexpr float SHOT_EVERY = 0.5f;
constexpr int32_t SHOTS = 3;
constexpr float RUN_TIME = 2.0f;
constexpr float SHOT_SPEED = 400.0f;

TMachineHits::TDeath Death() {
    TMachineHits::TDeath death;
    death.emitterTime = 3.0f;
    death.physics = 227;
    death.popupPoints = 1000;
    return death;
}

} // namespace

TZondaMarciana::TZondaMarciana(TWorld& gameWorld, const TVec2& position, bool mirror)
    : TAttackShip(gameWorld, {48.0f, 44.0f}, position, mirror, 1.0f,
                  gameWorld.ByDifficulty(5, 6, 7), Death(), "Atras"),
      picture(gameWorld.Assets().GetImage("Graficos\\Enemigos\\ZondaMarciana\\ZondaMarciana.png")) {
}

void TZondaMarciana::AttackStep(TPlayer& hero, float dt) {
    timer += dt;
    bool brake = (hero.pos - pos).LengthSquared() > FAR_AWAY;
    facingLeft = hero.pos.x < pos.x;
    const float side = pos.x >= hero.pos.x ? 1.0f : -1.0f;
    const TVec2 spot = hero.pos + TVec2(150.0f * side, -150.0f);
    Accelerate((spot - pos).Normalized() * ACCELERATION, dt);
    Damp(0.2f, dt);
    while (dropped < SHOTS && timer >= SHOT_EVERY * static_cast<float>(dropped + 1)) {
        ++dropped;
        Fire(hero);
    }
    if (dropped >= SHOTS && timer >= RUN_TIME) {
        brake = true;
    }
    if (brake) {
        state = BRAKE;
    }
}

void TZondaMarciana::Fire(TPlayer& hero) {
    // The cannon's muzzle is 50 pixels ahead of the centre and 5 above it.
    const TVec2 muzzle = pos + TVec2(facingLeft ? -50.0f : 50.0f, -5.0f);
    const TVec2 aim = (hero.pos + hero.vel * 0.5f - muzzle).Normalized();
    world->InsertBefore(*this, new TDisparoMarciano(*world, muzzle, aim * SHOT_SPEED, 1, false));
}

void TZondaMarciana::Hurt(int32_t damage, int32_t kind) {
    const bool wasDead = IsDead();
    TAlienMachine::Hurt(damage, kind);
    if (!wasDead && !IsDead() && TMachineHits::IsProjectile(kind)) {
        if (const TPlayer* hero = world->Player()) {
            facingLeft = hero->pos.x < pos.x;
        }
    }
}

void TZondaMarciana::DrawBody(int32_t dx, int32_t dy) {
    DrawCentredPicture(picture, pos, dx, dy, !facingLeft);
}

// The nozzle behind ends 48 pixels back and 2 below the centre; the flame trails from it.
TVec2 TZondaMarciana::FlameOffset() const {
    return {66.0f, 2.0f};
}
