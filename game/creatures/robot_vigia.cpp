// The lookout robot: raises its head when the hero comes near and fires bolts from its lens
// until he has gone, then lowers it again.
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"

#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr float REACH = 160000.0f; // 400 pixels, squared
// Units per second by which the head rises to HEAD_HIGH or sinks to HEAD_LOW.
constexpr float HEAD_SPEED = 30.0f;
constexpr float SHOT_SPEED = 300.0f;

TMachineHits::TDeath Death() {
    TMachineHits::TDeath death;
    death.emitterTime = 3.0f;
    death.physics = 227;
    death.popupPoints = 500;
    return death;
}

} // namespace

// Shots come closer together at higher difficulty: 0.9, 0.8 or 0.7 seconds apart.
TRobotVigia::TRobotVigia(TWorld& gameWorld, const TVec2& position)
    : TAlienMachine(gameWorld, {20.0f, 44.0f}, position, 600.0f, 0.1f, 0.5f, 243, 1,
                    gameWorld.ByDifficulty(5, 6, 7), Death()),
      interval(gameWorld.ByDifficulty(0.9f, 0.8f, 0.7f)),
      head(gameWorld.Assets().GetImage("Graficos\\Enemigos\\RobotVigia\\Robot_Vigia_Cabeza.png")),
      body(gameWorld.Assets().GetImage("Graficos\\Enemigos\\RobotVigia\\Robot_Vigia_Cuerpo.png")),
      alarm(gameWorld.Assets().GetSound("Sonidos\\Alerta.wav", 1)) {}

bool TRobotVigia::Update(float dt) {
    if (state == DROWNED) {
        return false;
    }
    if (IsDead()) {
        return UpdateWreck(dt);
    }
    if (const TPlayer* hero = world->Player()) {
        facingLeft = hero->pos.x < pos.x;
    }
    switch (state) {
    case WATCHING:
        // The alarm sounds once each time the head starts to rise.
        if (HeroWithin(REACH)) {
            PlaySound(alarm);
            state = RAISING;
        }
        break;
    case RAISING:
        headHeight += HEAD_SPEED * dt;
        if (headHeight >= HEAD_HIGH) {
            headHeight = HEAD_HIGH;
            state = FIRING;
            timer = 0.0f;
        }
        break;
    case FIRING:
        timer += dt;
        // A long frame can fire several shots: with interval 0.8 and timer 1.7, two bolts leave
        // and 0.1 remains.
        while (state == FIRING && timer > interval) {
            const TPlayer* hero = HeroInPlay();
            // Losing the hero ends the firing with the timer left as it is; the head starts back
            // down.
            if (hero == nullptr || HeroDistanceSquared() >= REACH) {
                state = LOWERING;
                break;
            }
            timer -= interval;
            const TVec2 lens = pos + TVec2(0.0f, -24.0f);
            // Bolts go from the lens, 24 units above the centre, straight at the hero's current
            // position.
            const TVec2 aim = (hero->pos - lens).Normalized();
            world->InsertBefore(*this,
                                new TDisparoMarciano(*world, lens, aim * SHOT_SPEED, 1, false));
        }
        break;
    // Any state not listed lowers the head; back at HEAD_LOW it watches again and can rise at once
    // if the hero is still near.
    default: // lowering
        headHeight -= HEAD_SPEED * dt;
        if (headHeight < HEAD_LOW) {
            headHeight = HEAD_LOW;
            state = WATCHING;
        }
        break;
    }
    return true;
}

void TRobotVigia::Drown() {
    Sink(state, DROWNED);
}

void TRobotVigia::Draw(int32_t dx, int32_t dy) {
    // The neck reaches down into the collar, so the head goes first.
    DrawCentredPicture(head, pos - TVec2(0.0f, headHeight), dx, dy, !facingLeft);
    DrawCentredPicture(body, pos, dx, dy, !facingLeft);
}
