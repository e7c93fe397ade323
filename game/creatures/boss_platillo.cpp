// The flying saucer: a bombing sweep leftwards, a lower one back rightwards, then a fall onto
// the hero with three widening volleys of shots, over and over.
#include "game/creatures/bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>

namespace {

constexpr float RIGHT_EDGE = 1700.0f;
constexpr float LEFT_EDGE = -150.0f;
constexpr float VOLLEY_INTERVAL = 0.5f;
constexpr int32_t VOLLEYS = 3;
constexpr float BOMB_FUSE = 3.0f;

} // namespace

// maxSpeed is 380, 350 or 320 by difficulty. dropInterval is 0.7, 0.6 or 0.5 seconds.
TBossPlatillo::TBossPlatillo(TWorld& gameWorld, const TVec2& position, int32_t mapEnergy)
    : TExplodingBoss(gameWorld, position, TVec2(70.0f, 50.0f), 2.0f, 1000.0f, 0.3f, 0.2f, mapEnergy,
                     PHYS_PLAYER | PHYS_TARGET, "Sonidos\\DHerir.wav"),
      home(position), maxSpeed(gameWorld.ByDifficulty(380.0f, 350.0f, 320.0f)),
      dropInterval(gameWorld.ByDifficulty(0.7f, 0.6f, 0.5f)),
      picture(gameWorld.Assets().GetImage("Graficos\\Bosses\\NavePlatillo\\NavePlatillo.png")) {}

// Starts the drop timer below zero, which delays the first bomb. With a start of -0.2 and an
// interval of 0.6, the first bomb falls after 0.8 seconds.
float TBossPlatillo::RandomStartTimer() {
    return static_cast<float>(world.Random()) * 0.4f / 32767.0f - 0.4f;
}

// The loop catches up on long steps, dropping bombs 45 px below the saucer that fall at 80 px/s.
void TBossPlatillo::DropBombs(float dt) {
    phaseTimer += dt;
    while (phaseTimer > dropInterval) {
        world.InsertBefore(*this, new TBomba(world, TVec2(pos.x, pos.y + 45.0f), TVec2(0.0f, 80.0f),
                                             false, BOMB_FUSE));
        phaseTimer -= dropInterval;
    }
}

// The cycle runs: fly off right 0, sweep left at home height 1, sweep right 70 px lower 2, fall
// from 700 above home at the hero's x 4, fire volleys 5, and back to 0.
void TBossPlatillo::Fight(float dt) {
    switch (phase) {
    case 0:
        Accelerate(TVec2(200.0f, 0.0f), dt);
        vel.x = std::min(vel.x, maxSpeed);
        if (pos.x > RIGHT_EDGE) {
            vel = TVec2();
            pos.y = home.y;
            phase = 1;
            // Hits count from the first bombing sweep.
            hurtCooldown = 0.0f;
            phaseTimer = RandomStartTimer();
        }
        break;
    case 1:
        DropBombs(dt);
        Accelerate(TVec2(-1000.0f, 0.0f), dt);
        vel.x = std::max(vel.x, -maxSpeed);
        if (pos.x < LEFT_EDGE) {
            vel = TVec2();
            pos.y = home.y + 70.0f;
            phase = 2;
            phaseTimer = RandomStartTimer();
        }
        break;
    case 2:
        DropBombs(dt);
        Accelerate(TVec2(1000.0f, 0.0f), dt);
        vel.x = std::min(vel.x, maxSpeed);
        if (pos.x > RIGHT_EDGE) {
            vel = TVec2();
            phase = 4;
            if (const TPlayer* hero = world.Player()) {
                pos.x = hero->pos.x;
            }
            pos.y = home.y - 700.0f;
        }
        break;
    case 4:
        Accelerate(TVec2(0.0f, 1000.0f), dt);
        // The fall is capped at 150 px/s.
        vel.y = std::min(vel.y, 150.0f);
        if (pos.y > home.y - 100.0f) {
            phase = 5;
            phaseTimer = 0.0f;
            volley = 0;
        }
        break;
    case 5: {
        phaseTimer += dt;
        if (phaseTimer > VOLLEY_INTERVAL) {
            // Each volley spreads wider. The upper shots leave at ±150 px/s for volley 0 and ±310
            // px/s for volley 2.
            const float n = static_cast<float>(volley);
            const struct {
                TVec2 at, vel;
                bool right;
            } shots[] = {
                {{-40.0f, -10.0f}, {-150.0f - 80.0f * n, 200.0f}, false},
                {{40.0f, -10.0f}, {150.0f + 80.0f * n, 200.0f}, true},
                {{-40.0f, 20.0f}, {-50.0f - 50.0f * n, 230.0f}, false},
                {{40.0f, 20.0f}, {50.0f + 50.0f * n, 230.0f}, true},
            };
            for (const auto& shot : shots) {
                // The shot pictures face left; a shot flying right is mirrored.
                world.InsertBefore(
                    *this, new TDisparoMarciano(world, pos + shot.at, shot.vel, 1, shot.right));
            }
            ++volley;
            phaseTimer -= VOLLEY_INTERVAL;
        }
        Damp(0.2f, dt);
        if (volley >= VOLLEYS) {
            phase = 0;
        }
        break;
    }
    default:
        phase = 0;
        break;
    }
}

bool TBossPlatillo::Update(float dt) {
    if (state == FIGHT) {
        Fight(dt);
    } else if (state == NO_PLAYER && pos.x <= home.x + 900.0f) {
        Accelerate(TVec2(100.0f, -50.0f), dt);
    } else if (state == NO_PLAYER) {
        vel = TVec2();
    }
    return TExplodingBoss::Update(dt);
}

// Leaving this empty means the saucer never registers contact with the hero.
void TBossPlatillo::TestEntity(TEntity& /*other*/, TCollisionInfo& /*info*/) {
    // The saucer flies over the hero: its bombs and shots do the harm.
}

void TBossPlatillo::Draw(int32_t dx, int32_t dy) {
    DrawCentredPicture(picture, pos, dx, dy, vel.x > 0.0f);
    DrawEnergyBar();
}
