// The flight of the bomb ship and the probe: hovering where they were placed, attack runs at
// the hero while he is near and in play, and braking to a stop between runs.
#include "game/creatures/martians.h"

#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr const char* FIRE_ANIMATIONS = "Graficos\\Fuego.ani";
constexpr float ATTACK_REACH = 160000.0f; // 400 pixels, squared
constexpr float RUN_IN_SPEED = 100.0f;

} // namespace

TAttackShip::TAttackShip(TWorld& gameWorld, const TVec2& radii, const TVec2& position, bool mirror,
                         float bodyBounce, int32_t hitPoints, const TMachineHits::TDeath& death,
                         const char* flameAnimation)
    : TAlienMachine(gameWorld, radii, position, 100.0f, bodyBounce, 0.0f, PHYS_FLOOR | PHYS_TARGET,
                    1, hitPoints, death),
      facingLeft(!mirror), home(position), flame(gameWorld, FIRE_ANIMATIONS, flameAnimation) {
    Hover();
}

void TAttackShip::Hover() {
    state = HOVER;
    if (const TPlayer* hero = world->Player()) {
        facingLeft = hero->pos.x < pos.x;
    }
}

void TAttackShip::StartAttack() {
    const TPlayer* hero = HeroInPlay();
    if (hero == nullptr) {
        Hover();
        return;
    }
    state = ATTACK;
    facingLeft = hero->pos.x < pos.x;
    vel = (hero->pos - pos).Normalized() * RUN_IN_SPEED;
    timer = 0.0f;
    dropped = 0;
}

bool TAttackShip::Update(float dt) {
    if (IsDead()) {
        return UpdateWreck(dt);
    }
    flame.Update(dt);
    switch (state) {
    case HOVER:
        Damp(0.01f, dt);
        if (HeroWithin(ATTACK_REACH)) {
            StartAttack();
        }
        break;
    case ATTACK:
        if (TPlayer* hero = HeroInPlay()) {
            AttackStep(*hero, dt);
        } else {
            state = BRAKE;
        }
        break;
    default:
        Damp(0.01f, dt);
        if (vel.LengthSquared() < 1.0f) {
            StartAttack();
        }
        break;
    }
    return true;
}

void TAttackShip::Draw(int32_t dx, int32_t dy) {
    // The engine is out once the machine is a wreck.
    if (!IsDead()) {
        TVec2 offset = FlameOffset();
        if (!facingLeft) {
            offset.x = -offset.x;
        }
        flame.DrawCentred(pos + offset, dx, dy, !facingLeft, 1.0f);
    }
    DrawBody(dx, dy);
}
