// The lookout ship: bobs at its post and, once it has spotted the hero, fires a bolt at him at
// a steady rate while he stays near.
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"

#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float REACH = 160000.0f; // 400 pixels, squared
constexpr float SHOT_SPEED = 300.0f;

TMachineHits::TDeath Death() {
    TMachineHits::TDeath death;
    death.emitterTime = 2.0f;
    death.physics = PHYS_TARGET; // it keeps floating; the target bit goes with the wreck
    death.popupPoints = 500;
    return death;
}

} // namespace

TNaveVigia::TNaveVigia(TWorld& gameWorld, const TVec2& position)
    : TAlienMachine(gameWorld, {28.0f, 40.0f}, position, 1000.0f, 0.1f, 0.5f, PHYS_TARGET, 1,
                    gameWorld.ByDifficulty(2, 3, 4), Death()),
      interval(gameWorld.ByDifficulty(1.0f, 0.9f, 0.8f)), home(position),
      picture(gameWorld.Assets().GetImage("Graficos\\Enemigos\\NaveVigia\\Nave_Vigia.png")),
      alarm(gameWorld.Assets().GetSound("Sonidos\\Alerta.wav", 1)) {}

bool TNaveVigia::Update(float dt) {
    if (IsDead()) {
        return UpdateWreck(dt);
    }
    phase += dt;
    if (phase > 2.0f) {
        phase -= 2.0f;
    }
    pos.y = home.y + 10.0f * std::sin(std::numbers::pi_v<float> * phase);
    vel.x += home.x - pos.x;
    if (state == WATCHING) {
        if (HeroWithin(REACH)) {
            PlaySound(alarm);
            state = ALERT;
            timer = 0.0f;
        }
        return true;
    }
    timer += dt;
    while (state == ALERT && timer > interval) {
        const TPlayer* hero = HeroInPlay();
        if (hero == nullptr || HeroDistanceSquared() >= REACH) {
            state = WATCHING;
            break;
        }
        timer -= interval;
        const TVec2 eye = pos + TVec2(0.0f, 20.0f);
        const TVec2 aim = (hero->pos - eye).Normalized();
        world->InsertBefore(*this, new TDisparoMarciano(*world, eye, aim * SHOT_SPEED, 1, false));
    }
    return true;
}

void TNaveVigia::Killed(int32_t /*kind*/) {
    vel = TVec2(); // the wreck hangs where it was hit while it burns
}

void TNaveVigia::Draw(int32_t dx, int32_t dy) {
    const TPlayer* hero = world->Player();
    const bool facingLeft = hero == nullptr || hero->pos.x < pos.x;
    DrawCentredPicture(picture, pos, dx, dy, !facingLeft);
}
