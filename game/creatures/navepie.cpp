// The spring-foot ship: squats on its spring, leaps at the hero and fires down both sides as
// it tops its rise.
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"

#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float REACH = 160000.0f; // 400 pixels, squared
constexpr float CROUCH_TIME = 0.1f;
constexpr float STRETCH = -40.0f;
constexpr float LEAP_SPEED = 800.0f;
constexpr float MAX_LEAP_ACROSS = 400.0f;
constexpr float FOOT_DECAY = 0.000001f; // the foot's offset left after a second

TMachineHits::TDeath Death() {
    TMachineHits::TDeath death;
    death.emitterTime = 3.0f;
    death.physics = 227;
    death.popupPoints = 500;
    return death;
}

} // namespace

TNavepie::TNavepie(TWorld& gameWorld, const TVec2& position)
    : TAlienMachine(gameWorld, {32.0f, 56.0f}, position, 300.0f, 0.1f, 0.5f, 251, 1,
                    gameWorld.ByDifficulty(4, 5, 6), Death()),
      body(gameWorld.Assets().GetImage("Graficos\\Enemigos\\NavePie\\NavePie.png")),
      foot(gameWorld.Assets().GetImage("Graficos\\Enemigos\\NavePie\\NavePie_Pie.png")),
      springSound(gameWorld.Assets().GetSound("Sonidos\\ResorteGrande.wav", 1)) {}

bool TNavepie::Update(float dt) {
    if (state == DROWNED) {
        return false;
    }
    // The foot eases back both for the wreck and while recovering, scaled by FOOT_DECAY^dt each
    // frame. The -40 stretch becomes about -10 after 0.1 s, since 0.000001^0.1 ≈ 0.25.
    if (IsDead() || state == RECOVERING) {
        footOffset *= std::pow(FOOT_DECAY, dt);
    }
    if (IsDead()) {
        return UpdateWreck(dt);
    }
    switch (state) {
    case RESTING:
        // A crouch starts only from the ground.
        if (!airborne && HeroWithin(REACH)) {
            state = CROUCHING;
            timer = 0.0f;
        }
        break;
    case CROUCHING:
        timer += dt;
        // The body sinks by sqrt(2000*t): 10 pixels at 0.05 s, about 14 at the end of the crouch.
        footOffset = std::sqrt(2000.0f * timer);
        if (timer > CROUCH_TIME) {
            state = LEAPING;
            // A negative offset means the foot is pushed down out of the body.
            footOffset = STRETCH;
            PlaySound(springSound);
            const TPlayer* hero = world->Player();
            // The leap's sideways part is the hero's x offset capped at 400 either way; with no
            // hero the ship leaps straight up.
            const float across =
                hero != nullptr ? std::clamp(hero->pos.x - pos.x, -MAX_LEAP_ACROSS, MAX_LEAP_ACROSS)
                                : 0.0f;
            ApplyImpulse(TVec2(across, -LEAP_SPEED) * mass);
        }
        break;
    // LEAPING lasts exactly one update before RISING starts checking the vertical speed.
    case LEAPING:
        state = RISING;
        break;
    case RISING:
        // y grows downward, so vel.y above 10 means the ship has passed the top. Both rim shots
        // fire once, 30 pixels out, with the ship's velocity plus 500 outward and 500 down.
        if (vel.y > 10.0f) {
            // The rim guns fire down and outward as the ship tops its rise.
            world->InsertBefore(*this, new TDisparoMarciano(*world, pos + TVec2(30.0f, -35.0f),
                                                            vel + TVec2(500.0f, 500.0f), 0, false));
            world->InsertBefore(*this,
                                new TDisparoMarciano(*world, pos + TVec2(-30.0f, -35.0f),
                                                     vel + TVec2(-500.0f, 500.0f), 0, false));
            state = FALLING;
        }
        break;
    case FALLING:
        if (!airborne) {
            state = RECOVERING;
        }
        break;
    case RECOVERING:
        // Squared compare: the offset snaps to 0 once it is within about 0.32 pixels.
        if (footOffset * footOffset < 0.1f) {
            footOffset = 0.0f;
            state = RESTING;
        }
        break;
    default:
        break;
    }
    return true;
}

void TNavepie::Drown() {
    Sink(state, DROWNED);
}

void TNavepie::Draw(int32_t dx, int32_t dy) {
    // Squatting lowers the body onto its spring; stretching pushes the foot down out of it.
    const TVec2 bodyAt = pos + TVec2(0.0f, std::max(footOffset, 0.0f));
    const TVec2 footAt = pos + TVec2(0.0f, std::max(-footOffset, 0.0f));
    // The foot is drawn first so the body covers where they overlap.
    DrawCentredPicture(foot, footAt, dx, dy, false);
    DrawCentredPicture(body, bodyAt, dx, dy, false);
}
