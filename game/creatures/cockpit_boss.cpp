// What the three cockpit ships share: the pilot behind the glass, the hits he feels, his leap out
// of a ship that is shot down, and the family's keywords.
#include "game/creatures/cockpit_bosses.h"

#include "game/creatures/martians.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <cstring>

namespace {

bool HeroIsDown(const TPlayer* hero) {
    return hero != nullptr && (hero->state == TPlayer::DYING || hero->state == TPlayer::DROWNING);
}

} // namespace

TCockpitBoss::TCockpitBoss(TWorld& gameWorld, const TVec2& position, const TVec2& radii,
                           int32_t energy, int32_t bodyPhysics, const char* cockpitAnimations)
    : TExplodingBoss(gameWorld, position, radii, 1.0f, 1000.0f, 0.3f, 0.2f, energy, bodyPhysics,
                     "Sonidos\\MHerir.wav"),
      cockpit(gameWorld, cockpitAnimations, nullptr) {
    PlayCockpit("Quieto");
}

void TCockpitBoss::PlayCockpit(const char* name) {
    cockpitAnimation = cockpit.Play(name) ? name : "";
}

void TCockpitBoss::UpdateCockpit(float dt) {
    const bool running = cockpit.Update(dt);
    if (state == DYING) {
        return; // "Pierde" stays on its last frame: a cracked, empty cockpit
    }
    const bool celebrating = std::strcmp(cockpitAnimation, "Festeja") == 0;
    if (HeroIsDown(world.Player())) {
        if (!celebrating) {
            PlayCockpit("Festeja");
        }
        return;
    }
    // Back to idling once the current animation is over; a celebration stops when the hero is
    // up again, and goes on for ever once he is gone.
    if (!running || (celebrating && world.Player() != nullptr)) {
        if (cockpit.PlayRandom(world, IDLE_ANIMATIONS)) {
            static const char* const IDLES[IDLE_ANIMATIONS] = {"Quieto", "Mira", "Teclea"};
            const int32_t index = cockpit.GetIndex();
            cockpitAnimation = index >= 0 && index < IDLE_ANIMATIONS ? IDLES[index] : "";
        } else {
            cockpitAnimation = "";
        }
    }
}

void TCockpitBoss::DrawCockpit(int32_t dx, int32_t dy) const {
    cockpit.DrawCentred(pos, dx, dy, false, 1.0f);
}

void TCockpitBoss::Hurt(int32_t damage, int32_t kind) {
    // Only in the fight: hits while the bar fills would otherwise kill a ship whose bar holds a
    // unit or two.
    if (!TakesHits()) {
        return;
    }
    Burst();
    PlayCockpit("Herido");
    PlaySound(hurtSound);
    if (TMachineHits::IsProjectile(kind)) {
        world.events.AddScore(HIT_POINTS);
    }
    energy -= std::max(0, damage);
    hurtCooldown = HURT_COOLDOWN;
    if (energy >= 1) {
        return;
    }
    Die(kind, 0.5f, 0.3f);
    PlayCockpit("Pierde");
    // The pilot bails out: a martian already dying leaps up and falls away.
    world.AddToLayer(new TMarciano(world, pos, false, TMarciano::DIES), PILOT_LAYER);
    ShotDown();
}

void TCockpitBoss::TestEntity(TEntity& /*other*/, TCollisionInfo& /*info*/) {}

bool ReachedFloor(const TWorld& world, const TVec2& pos, float radiusY, float& y) {
    const TLevel* level = world.events.GetLevel();
    if (level == nullptr || level->floor.count < 2) {
        return false;
    }
    const int32_t x = TruncToInt(pos.x);
    if (x < level->floor.FirstX() || x > level->floor.LastX()) {
        return false; // off the floor's ends: nothing under it
    }
    const float floorY = static_cast<float>(level->floor.HeightAt(x));
    if (pos.y + radiusY < floorY) {
        return false;
    }
    y = floorY - radiusY;
    return true;
}

void RegisterCockpitBosses(TEntityTable& table, TWorld& world) {
    table.Register("BossNaveMeteoro", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TBossNaveMeteoro(world, args.pos);
    });
    table.Register("BossNaveLanzaRayos", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TBossNaveLanzaRayos(world, args.pos);
    });
    table.Register("BossNaveAntena", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TBossNaveAntena(world, args.pos);
    });
}
