// The probe: it drops into the arena, fires nine shots from its three cannons, climbs away
// strafing, and crosses the arena high up dropping bombs before it turns round.
#include "game/creatures/bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/level.h"
#include "game/world/world.h"

#include <cmath>

namespace {

constexpr float BOMB_FUSE = 3.0f;
// The heights of its flight are drawn for a probe placed this high, 540 pixels above its
// arena's floor; a probe placed elsewhere flies as much higher or lower.
constexpr float PLACED_Y = -200.0f;
// Slower than this up or down, a probe touching the floor sits on it (stones still nudge it).
constexpr float SETTLED_SPEED = 30.0f;
// A body resting on the floor stops a hair above it.
constexpr float GROUND_GAP = 5.0f;
constexpr int32_t SALVO_SHOTS = 9;
constexpr int32_t STRAFE_PAIRS = 10;
// The thruster nozzles under the hull, for a probe facing left: x ahead of the centre and the
// fire's centre below it.
constexpr float NOZZLE_X[4] = {-40.0f, -12.0f, 16.0f, 44.0f};
constexpr float NOZZLE_Y[4] = {86.0f, 92.0f, 92.0f, 86.0f};

} // namespace

TBossZonda::TBossZonda(TWorld& gameWorld, const TVec2& position, bool right)
    : TExplodingBoss(gameWorld, position, TVec2(80.0f, 70.0f), 1.0f, 1000.0f, 0.3f, 0.2f, 10,
                     PHYS_FLOOR | PHYS_PLAYER | PHYS_TARGET, "Sonidos\\DHerir.wav"),
      facingRight(right), startY(position.y),
      bombInterval(gameWorld.ByDifficulty(0.7f, 0.6f, 0.5f)),
      picture(gameWorld.Assets().GetImage("Graficos\\Bosses\\Zonda\\Zonda.png")) {
    for (auto& fire : fires) {
        fire = std::make_unique<TSprite>(gameWorld, "Graficos\\Fuego.ani", "Abajo");
    }
    // The fires start out of step so they flicker apart.
    for (size_t i = 0; i < fires.size(); ++i) {
        fires[i]->Update(0.01f * static_cast<float>(i * 3));
    }
}

void TBossZonda::Shoot(const TVec2& offset, const TVec2& velocity, int32_t animation) {
    const float side = facingRight ? 1.0f : -1.0f;
    world.AddToLayer(new TDisparoMarciano(world, TVec2(pos.x + side * offset.x, pos.y + offset.y),
                                          TVec2(side * velocity.x, velocity.y), animation,
                                          facingRight),
                     SHOT_LAYER);
}

float TBossZonda::Height(float y) const {
    return startY + y - PLACED_Y;
}

void TBossZonda::Fight(float dt) {
    const float side = facingRight ? 1.0f : -1.0f;
    switch (phase) {
    case 0: // descent
        Accelerate(TVec2(0.0f, 600.0f), dt);
        Damp(0.1f, dt);
        if (pos.y > Height(250.0f)) {
            phase = 1;
            timer = 0.0f;
            counter = 0;
        }
        break;
    case 1: // salvo
        Damp(0.01f, dt);
        timer -= dt;
        if (timer < 0.0f) {
            timer += 0.3f;
            if (counter < SALVO_SHOTS) {
                const float c = static_cast<float>(counter);
                switch (counter % 3) {
                case 0:
                    Shoot(TVec2(5.0f, -82.0f), TVec2(400.0f, -10.0f - 15.0f * c), 1);
                    break;
                case 1:
                    Shoot(TVec2(70.0f, -60.0f), TVec2(400.0f, 60.0f - 15.0f * c), 1);
                    break;
                default:
                    Shoot(TVec2(90.0f, 0.0f), TVec2(400.0f, 150.0f - 15.0f * c), 1);
                    break;
                }
                ++counter;
            }
        }
        if (counter >= SALVO_SHOTS) {
            phase = 2;
            vel.x += side * 600.0f;
            timer = 0.3f;
            counter = 0;
        }
        break;
    case 2: // climb
        Accelerate(TVec2(side * 100.0f, -400.0f), dt);
        Damp(0.1f, dt);
        timer -= dt;
        if (timer < 0.0f) {
            timer += 0.19f;
            if (counter < STRAFE_PAIRS) {
                Shoot(TVec2(90.0f, 5.0f), TVec2(600.0f, 250.0f), 2);
                Shoot(TVec2(65.0f, 20.0f), TVec2(600.0f, 250.0f), 2);
                ++counter;
            }
        }
        if (pos.y < Height(-500.0f)) {
            vel = TVec2(side * 600.0f, 0.0f);
            pos = TVec2(facingRight ? -500.0f : 2000.0f, Height(0.0f));
            timer = 0.5f;
            phase = 3;
        }
        break;
    case 3: // bombing run
        if (facingRight) {
            Accelerate(pos.x <= 1400.0f ? TVec2(600.0f, 0.0f) : TVec2(0.0f, -500.0f), dt);
        } else {
            Accelerate(pos.x >= 150.0f ? TVec2(-600.0f, 0.0f) : TVec2(0.0f, -500.0f), dt);
        }
        Damp(0.1f, dt);
        timer -= dt;
        if (timer < 0.0f) {
            timer += bombInterval;
            if (pos.x > 50.0f && pos.x < 1500.0f) {
                const TVec2 hatch(facingRight ? pos.x - 50.0f : pos.x + 50.0f, pos.y + 45.0f);
                world.AddToLayer(new TBomba(world, hatch, TVec2(0.0f, 80.0f), false, BOMB_FUSE),
                                 SHOT_LAYER);
            }
        }
        if (pos.y < Height(-500.0f)) {
            facingRight = !facingRight;
            pos = TVec2(facingRight ? 100.0f : 1450.0f, Height(-500.0f));
            vel = TVec2();
            phase = 0;
            timer = 0.0f;
            counter = 0;
        }
        break;
    default:
        phase = 0;
        break;
    }
}

bool TBossZonda::Update(float dt) {
    for (auto& fire : fires) {
        fire->Update(dt);
    }
    if (state == NEW) {
        // Hits count from the first step of the fight, not from the first step of all:
        // the bar must be full before the probe can be hurt.
        hurtCooldown = 0.0f;
    }
    if (state == NO_PLAYER) {
        Damp(0.01f, dt);
        Accelerate(TVec2(0.0f, -500.0f), dt);
        return true;
    }
    if (state == FIGHT) {
        Fight(dt);
    }
    return TExplodingBoss::Update(dt);
}

void TBossZonda::TestEntity(TEntity& /*other*/, TCollisionInfo& /*info*/) {
    // The probe hovers over the hero: its shots and bombs do the harm.
}

bool TBossZonda::OnTheGround() const {
    const TLevel* level = world.events.GetLevel();
    if (level == nullptr || std::fabs(vel.y) > SETTLED_SPEED) {
        return false;
    }
    return pos.y + radiusY >=
           static_cast<float>(level->floor.HeightAt(TruncToInt(pos.x))) - GROUND_GAP;
}

void TBossZonda::Draw(int32_t dx, int32_t dy) {
    if (state != DYING && !OnTheGround()) {
        for (size_t i = 0; i < fires.size(); ++i) {
            const float ox = facingRight ? -NOZZLE_X[i] : NOZZLE_X[i];
            fires[i]->DrawCentred(TVec2(pos.x + ox, pos.y + NOZZLE_Y[i]), dx, dy, false, 1.0f);
        }
    }
    DrawCentredPicture(picture, pos, dx, dy, facingRight);
    DrawEnergyBar();
}
