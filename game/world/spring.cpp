// The spring: a platform top that throws the hero up at 1000 pixels per second.
#include "game/world/spring.h"

#include "game/world/asset_cache.h"
#include "game/world/entity_table.h"
#include "game/world/items.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr const char* ANIMATIONS = "Graficos\\Resorte.ani";
constexpr const char* IDLE = "Idle";
constexpr const char* BOUNCING = "Resorteando";
constexpr const char* SOUND = "Sonidos\\Resorte.wav";

} // namespace

TResorte::TResorte(TWorld& world, const TVec2& position)
    : TPlatformBody(position, WIDTH, HEIGHT, PHYSICS), sprite(world, ANIMATIONS, IDLE),
      sound(world.Assets().GetSound(SOUND, 2)) {}

TResorte::~TResorte() = default;

void TResorte::OnStoodOn(TEntity& e) {
    if (e.GetKind() != TPlayer::KIND || bouncing) {
        return;
    }
    // Only the hero can be launched; anything else of his kind is left alone.
    auto* hero = dynamic_cast<TPlayer*>(&e);
    if (hero == nullptr || hero->IsBusy()) {
        return;
    }
    sprite.Play(BOUNCING);
    bouncing = true;
    hero->vel.y = -LAUNCH_SPEED;
    hero->Launch();
    PlaySound(sound);
}

bool TResorte::Update(float dt) {
    sprite.Update(dt);
    // A set without the bounce animation ends it at once, so the spring never stays stuck.
    if (bouncing && sprite.HasEnded()) {
        sprite.Play(IDLE);
        bouncing = false;
    }
    return true;
}

void TResorte::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, false, 1.0f);
}

void RegisterSpring(TEntityTable& table, TWorld& world) {
    table.Register("Resorte", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TResorte(world, args.pos);
    });
}
