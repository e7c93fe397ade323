// The saw robot: patrols back and forth round its post; its blade reaches the hero from
// further than its body does.
#include "game/creatures/martians.h"

#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>

namespace {

constexpr float TOP_SPEED = 500.0f;
constexpr float ACCELERATION = 1500.0f;
// Caps the horizontal speed each frame, below TOP_SPEED, which only decides whether to keep
// accelerating.
constexpr float MAX_ACROSS = 400.0f;

TMachineHits::TDeath Death() {
    TMachineHits::TDeath death;
    death.emitterTime = 3.0f;
    death.physics = 227;
    death.popupPoints = 500;
    return death;
}

} // namespace

// homeX is the centre of the patrol and mirror sets the first heading.
TRobotSierra::TRobotSierra(TWorld& gameWorld, const TVec2& position, bool mirror, float patrolRange)
    : TAlienMachine(gameWorld, {20.0f, 42.0f}, position, 300.0f, 0.1f, 0.2f, 235, 1,
                    gameWorld.ByDifficulty(3, 4, 5), Death()),
      homeX(position.x), range(patrolRange), headingLeft(mirror),
      sprite(gameWorld, "Graficos\\Enemigos\\RobotSierra.ani", "Caminando") {}

bool TRobotSierra::Update(float dt) {
    if (drowned) {
        return false;
    }
    sprite.Update(dt);
    if (IsDead()) {
        return UpdateWreck(dt);
    }
    // The heading turns only once the robot is past an edge: home 1000 and range 200 turn it left
    // beyond 1200 and right below 800, so it overshoots by its stopping distance.
    if (pos.x > homeX + range) {
        headingLeft = true;
    } else if (pos.x < homeX - range) {
        headingLeft = false;
    }
    // Acceleration stops once the whole speed, falling included, reaches 500.
    if (vel.LengthSquared() < TOP_SPEED * TOP_SPEED) {
        Accelerate(TVec2(headingLeft ? -ACCELERATION : ACCELERATION, 0.0f), dt);
    }
    vel.x = std::clamp(vel.x, -MAX_ACROSS, MAX_ACROSS);
    return true;
}

void TRobotSierra::TestEntity(TEntity& other, TCollisionInfo& info) {
    const TPlayer* hero = world->Player();
    // Only the world's hero is tested, and never while he is invulnerable; every other entity
    // passes through.
    if (IsDead() || hero == nullptr || &other != hero || hero->IsInvulnerable()) {
        return;
    }
    ReachesHero(*this, other, info);
}

void TRobotSierra::OnCollision(TCollisionInfo& info) {
    if (info.hit && info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        // The blade deals 4, 5 or 6 by difficulty.
        info.other->Hurt(world->ByDifficulty(4, 5, 6), 0);
        return;
    }
    TCreature::OnCollision(info);
}

void TRobotSierra::Killed(int32_t /*kind*/) {
    sprite.Play("Pierde");
}

void TRobotSierra::Drown() {
    // Drowning happens once and never to a wreck; from the next frame Update returns false.
    if (!drowned && !IsDead()) {
        drowned = true;
        physics = PHYS_GRAVITY;
        Splash();
    }
}

void TRobotSierra::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, !headingLeft, 1.0f);
}
