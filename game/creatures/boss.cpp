// The bosses' shared life: introduction, fight, death, the energy bar, and the family's keywords.
#include "game/creatures/bosses.h"

#include "engine/display/surface.h"
#include "game/creatures/cockpit_bosses.h"
#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/entity_table.h"
#include "game/world/world.h"

#include <algorithm>

namespace {

constexpr const char* BAR_IMAGE = "Graficos\\Guis\\Volumen.png";
constexpr const char* TICK_SOUND = "Sonidos\\Mover.wav";

} // namespace

void DrawCentredPicture(TSurface* picture, const TVec2& pos, int32_t dx, int32_t dy, bool mirror,
                        float alpha) {
    // A missing picture draws nothing.
    if (picture == nullptr) {
        return;
    }
    picture->draw(TruncToInt(pos.x) - picture->getWidth() / 2 + dx,
                  TruncToInt(pos.y) - picture->getHeight() / 2 + dy, mirror, false, alpha);
}

// The map value is clamped first, then raised by difficulty. A map value of 10 gives 10, 15 or 20.
// The integer division rounds down, so 7 on the middle setting gives 10. Any difficulty of zero or
// below counts as the lowest.
int32_t TBoss::MaxEnergyFor(int32_t mapEnergy, int32_t difficulty) {
    const int32_t base = std::clamp(mapEnergy, MIN_ENERGY, MAX_ENERGY);
    if (difficulty <= 0) {
        return base;
    }
    return difficulty == 1 ? base * 3 / 2 : base * 2;
}

TBoss::TBoss(TWorld& gameWorld, const TVec2& position, const TVec2& radii, float hurtSeconds,
             float bodyMass, float bodyBounce, float bodyFriction, int32_t mapEnergy,
             int32_t bodyPhysics, int32_t bodyTag)
    : TCreature(radii, position, TVec2(), bodyMass, bodyBounce, bodyFriction, bodyPhysics, bodyTag),
      maxEnergy(MaxEnergyFor(mapEnergy, gameWorld.Difficulty())), hurtTime(hurtSeconds),
      world(gameWorld), barImage(gameWorld.Assets().GetImage(BAR_IMAGE)),
      tickSound(gameWorld.Assets().GetSound(TICK_SOUND, 1)) {
    // Each boss counts as one alien in the world's events from construction until its destructor
    // takes it off again.
    world.events.AddAlien();
}

TBoss::~TBoss() {
    world.events.RemoveAlien();
}

bool TBoss::Update(float dt) {
    if (state == NEW) {
        state = INTRODUCTION;
    }
    // During the introduction the bar fills by one unit per TICK_INTERVAL, with a tick sound each
    // time. Adding the interval to the timer, instead of setting it, keeps the average rate even
    // when one frame is long. Once the bar is full, the fight begins after the timer has gone
    // FIGHT_DELAY below zero. Nothing advances while the level state is LEVEL_READY.
    if (state == INTRODUCTION && world.events.GetLevelState() != LEVEL_READY) {
        timer -= dt;
        if (timer < 0.0f) {
            if (energy < maxEnergy) {
                ++energy;
                PlaySound(tickSound);
                timer += TICK_INTERVAL;
            } else if (timer < -FIGHT_DELAY) {
                state = FIGHT;
            }
        }
    } else if (state == FIGHT) {
        hurtCooldown = std::max(0.0f, hurtCooldown - dt);
        // With no player the boss leaves FIGHT for NO_PLAYER, and this method has no way back from
        // that state.
        if (world.Player() == nullptr) {
            state = NO_PLAYER;
        }
    } else if (state == DYING) {
        timer -= dt;
        if (timer < 0.0f) {
            // In the base class a dying boss lasts until its timer passes zero.
            return false;
        }
    }
    return true;
}

void TBoss::DrawEnergyBar() const {
    if (barImage == nullptr) {
        return;
    }
    // The bar is centred on x = 320 at the width of one full row, however much energy it holds.
    const int32_t left = 320 - std::min(maxEnergy, BAR_ROW_UNITS) * BAR_UNIT_WIDTH / 2;
    // The rows overlap by one when energy is an exact multiple of BAR_ROW_UNITS. For example,
    // twice the row size gives three rows, and the loop below stops at the empty third.
    const int32_t rows = energy / BAR_ROW_UNITS + 1;
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t units = std::min(energy - row * BAR_ROW_UNITS, BAR_ROW_UNITS);
        if (units <= 0) {
            break; // a full last row leaves an empty one: nothing to draw
        }
        const TRect region{0, 0, units * BAR_UNIT_WIDTH, BAR_UNIT_HEIGHT};
        barImage->drawRegion(left, BAR_TOP + BAR_ROW_STEP * row, region, region, false, false,
                             1.0f);
    }
}

void TBoss::StopClockAndMusic() {
    world.events.StopLevelClock();
    world.events.StopMusic();
}

void TBoss::Burst() {
    // Both radii are at least 1 so that the modulo below never divides by zero.
    const int32_t rx = std::max(1, TruncToInt(radiusX));
    const int32_t ry = std::max(1, TruncToInt(radiusY));
    // Two values are taken from the world's random sequence in a fixed order: the first sets the
    // vertical offset and the second the horizontal one. Swapping the calls would swap which value
    // lands on which axis.
    const int32_t r1 = world.Random(); // the vertical draw first
    const int32_t r2 = world.Random();
    // For a non-negative draw the offset runs from -r/2 up to r - 1 - r/2 about the centre.
    const TVec2 at(pos.x + static_cast<float>(r2 % rx - rx / 2),
                   pos.y + static_cast<float>(r1 % ry - ry / 2));
    world.InsertBefore(*this, new TExplosion(world, at, TVec2(0.0f, -100.0f)));
    // The debris flies back toward the centre at ten times its offset, so a burst 20 pixels right
    // of centre sends it left at 200, thrown up at 400.
    world.InsertBefore(*this, new TEscombro(world, at, TVec2((pos.x - at.x) * 10.0f, -400.0f)));
}

void TBoss::KillPopup(int32_t kind) {
    // Points are awarded only for a projectile kill.
    if (TMachineHits::IsProjectile(kind)) {
        world.InsertBefore(
            *this, new TScorePopup(world, TruncToInt(pos.x), TruncToInt(pos.y), KILL_POINTS));
    }
}

TExplodingBoss::TExplodingBoss(TWorld& gameWorld, const TVec2& position, const TVec2& radii,
                               float hurtSeconds, float bodyMass, float bodyBounce,
                               float bodyFriction, int32_t mapEnergy, int32_t bodyPhysics,
                               const char* hurtSoundName)
    : TBoss(gameWorld, position, radii, hurtSeconds, bodyMass, bodyBounce, bodyFriction, mapEnergy,
            bodyPhysics, 1),
      hurtSound(gameWorld.Assets().GetSound(hurtSoundName, 1)) {}

bool TExplodingBoss::Update(float dt) {
    if (state != DYING) {
        return TBoss::Update(dt);
    }
    // An exploding boss ignores the base dying timer. It stays while the emitter reports true and
    // is released the first frame the emitter reports false.
    if (emitter != nullptr && emitter->Update(dt)) {
        return true;
    }
    emitter.reset();
    return false;
}

void TExplodingBoss::Hurt(int32_t damage, int32_t kind) {
    if (!TakesHits()) {
        return;
    }
    PlaySound(hurtSound);
    Burst();
    if (TMachineHits::IsProjectile(kind)) {
        world.events.AddScore(HIT_POINTS);
    }
    // Negative damage is clamped to nothing rather than healing. A boss dies once its energy falls
    // below 1.
    energy -= std::max(0, damage);
    hurtCooldown = HURT_COOLDOWN;
    if (energy < 1) {
        Die(kind, 0.5f, 0.3f);
    }
}

// The clock and music stop before the state changes. Bounce, friction and physics switch to the
// wreck's values, and hurtCooldown is set to NEVER.
void TExplodingBoss::Die(int32_t kind, float deathBounce, float deathFriction) {
    StopClockAndMusic();
    energy = 0;
    state = DYING;
    emitter = std::make_unique<TExplosionEmitter>(world, *this, EXPLOSION_TIME);
    bounce = deathBounce;
    friction = deathFriction;
    physics = WRECK_PHYSICS;
    KillPopup(kind);
    hurtCooldown = NEVER;
}

void RegisterBosses(TEntityTable& table, TWorld& world) {
    // A format of "%d" supplies args.ints[0], the map's energy, to the bosses that take it. The
    // lambdas hold the world by reference, so the world must outlive every use of the table.
    table.Register("BossSerpiente", "%d", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TBossSerpiente(world, args.pos, args.ints[0]);
    });
    table.Register("BossPlatillo", "%d", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TBossPlatillo(world, args.pos, args.ints[0]);
    });
    table.Register("BossNaveSierra", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TBossNaveSierra(world, args.pos);
    });
    table.Register("BossAlienGlobo", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TBossAlienGlobo(world, args.pos);
    });
    table.Register("BossZonda", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        // BossZonda receives the negated mirror flag.
        return new TBossZonda(world, args.pos, !args.mirror);
    });
    RegisterCockpitBosses(table, world);
}
