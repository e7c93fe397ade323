// The spiked ship: takes position above and beyond the hero, swoops at him with four spiked
// balls whirling round it, and brakes to a stop. The balls are its own: each circles the
// ship's pivot and is let go when the ship dies, drowns or is gone.
#include "game/creatures/martians.h"

#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float REACH = 160000.0f;    // 400 pixels, squared
constexpr float TOO_FAR = 1000000.0f; // 1000
// Squared like the others: about 22 pixels.
constexpr float ON_TARGET = 500.0f;   // squared pixels
constexpr float POSITION_TIME = 2.0f;
constexpr float ATTACK_TIME = 2.0f;

TMachineHits::TDeath Death() {
    TMachineHits::TDeath death;
    death.emitterTime = 2.5f;
    death.physics = 227;
    death.popupPoints = 3000;
    return death;
}

} // namespace

// home and target both start at the spawn point, and TakePosition overwrites target.
TNavePinches::TNavePinches(TWorld& gameWorld, const TVec2& position)
    : TAlienMachine(gameWorld, {48.0f, 37.0f}, position, 100.0f, 0.1f, 0.3f,
                    PHYS_FLOOR | PHYS_TARGET, 1, gameWorld.ByDifficulty(4, 5, 6), Death()),
      home(position), target(position),
      picture(gameWorld.Assets().GetImage("Graficos\\Enemigos\\NavePinches\\NavePinches.png")) {}

// ballsBuilt is set first so Update calls this once. Phases step by 0.25, a quarter turn apart
// once PlaceOnPivot doubles them, and each ball is inserted before the ship.
void TNavePinches::BuildBalls() {
    ballsBuilt = true;
    for (int32_t i = 0; i < BALLS; ++i) {
        const float phase = 0.25f * static_cast<float>(i);
        world->InsertBefore(*this, new TBolaPincheGiratoria(*world, *this, phase));
    }
}

// With no hero the ship falls back to IDLE. Otherwise it heads for a spot 200 up and 200 beyond
// the hero on the far side: with the ship at x=300 and the hero at x=500, target x is 700.
void TNavePinches::TakePosition() {
    const TPlayer* hero = world->Player();
    if (hero == nullptr) {
        state = IDLE;
        return;
    }
    state = POSITION;
    timer = 0.0f;
    const bool heroToRight = hero->pos.x > pos.x;
    target = hero->pos + TVec2(heroToRight ? 200.0f : -200.0f, -200.0f);
}

// The swoop opens with a kick of 300 downward and 50 horizontally away from the hero. Steering in
// Update then pulls the ship back toward the spot above him.
void TNavePinches::Attack() {
    const TPlayer* hero = world->Player();
    if (hero == nullptr) {
        state = BRAKE;
        return;
    }
    state = ATTACK;
    timer = 0.0f;
    vel.x += hero->pos.x > pos.x ? -50.0f : 50.0f;
    vel.y += 300.0f;
}

bool TNavePinches::Update(float dt) {
    if (state == DROWNED) {
        return false;
    }
    // Balls are built on the first update with an active pivot, before the wreck check, so even a
    // dead ship can build them.
    if (!ballsBuilt && IsPivotActive()) {
        BuildBalls();
    }
    if (IsDead()) {
        return UpdateWreck(dt);
    }
    if (const TPlayer* hero = world->Player()) {
        facingLeft = hero->pos.x < pos.x;
    }
    switch (state) {
    case IDLE:
        swing = 0.0f;
        Damp(0.01f, dt);
        if (HeroWithin(REACH)) {
            TakePosition();
        }
        break;
    case POSITION:
        timer += dt;
        // A pull proportional to the gap, with damping, springs the ship to target. POSITION_TIME
        // starts the attack after 2 seconds even if the spot is never reached.
        Accelerate(target - pos, dt);
        Damp(0.2f, dt);
        if ((target - pos).LengthSquared() < ON_TARGET || timer > POSITION_TIME) {
            Attack();
        }
        break;
    case ATTACK: {
        const TPlayer* hero = HeroInPlay();
        if (hero == nullptr) {
            state = BRAKE;
            break;
        }
        timer += dt;
        const TVec2 spot = hero->pos + TVec2(0.0f, -100.0f);
        Accelerate((spot - pos) * 2.0f, dt);
        Damp(0.2f, dt);
        // swing oscillates between -20 and 20 at 10 radians per second, about 1.6 cycles a second.
        swing = 20.0f * std::sin(10.0f * timer);
        // The swoop breaks off when the hero is over 1000 pixels from the aim spot or after
        // ATTACK_TIME.
        if ((spot - pos).LengthSquared() > TOO_FAR || timer >= ATTACK_TIME) {
            state = BRAKE;
        }
        break;
    }
    default: // braking
        // pow(0.001, dt) cuts swing to a thousandth per second of braking whatever the frame rate.
        // IDLE resumes below 1 pixel per second.
        Damp(0.02f, dt);
        if (vel.LengthSquared() < 1.0f) {
            state = IDLE;
            swing = 0.0f;
        } else {
            swing *= std::pow(0.001f, dt);
        }
        break;
    }
    return true;
}

void TNavePinches::Killed(int32_t /*kind*/) {
    state = DYING;
}

// The guard keeps Splash to one call. After this only gravity acts, and the next Update returns
// false.
void TNavePinches::Drown() {
    if (state == DROWNED) {
        return;
    }
    state = DROWNED;
    physics = PHYS_GRAVITY;
    Splash();
}

void TNavePinches::Draw(int32_t dx, int32_t dy) {
    DrawCentredPicture(picture, pos, dx, dy, !facingLeft);
}

TBolaPincheGiratoria::TBolaPincheGiratoria(TWorld& gameWorld, TNavePinches& owner, float ballPhase)
    : TCreature({26.0f, 26.0f}, PlaceOnPivot(owner, ballPhase, 0.0f), TVec2(), 500.0f, 0.0f, 0.0f,
                PHYS_PLAYER | PHYS_TARGET, 1),
      phase(ballPhase), world(&gameWorld), ship(&owner),
      picture(gameWorld.Assets().GetImage("Graficos\\Pinches\\BolaPinches.png")) {}

// phase and angle are in half-turns: theta = (2*phase + angle)*pi. So phase 0.25 gives pi/2, and
// angle spans a full turn within -2..2.
TVec2 TBolaPincheGiratoria::PlaceOnPivot(const TNavePinches& owner, float phase, float angle) {
    const float theta = (2.0f * phase + angle) * std::numbers::pi_v<float>;
    const float r = owner.GetPivotRadius();
    return owner.pos + TVec2(r * std::cos(theta), r * std::sin(theta));
}

// Drops the ship link, brings the ball to the front, leaves only gravity, tosses it up at 500 and
// lets it live FALL_TIME seconds.
void TBolaPincheGiratoria::Release() {
    released = true;
    ship.Reset();
    world->BringToFront(*this);
    physics = PHYS_GRAVITY;
    vel.y -= 500.0f;
    timer = FALL_TIME;
}

bool TBolaPincheGiratoria::Update(float dt) {
    if (released) {
        timer -= dt;
        return timer > 0.0f;
    }
    const TNavePinches* owner = ship.Get();
    if (owner == nullptr || !owner->IsPivotActive()) {
        Release();
        return true;
    }
    // Turn rate comes from the ship each step. The wrap keeps angle within -2..2 half-turns so it
    // never grows without bound.
    angle += owner->GetTurningRate() * dt;
    while (angle > 2.0f) {
        angle -= 2.0f;
    }
    while (angle < -2.0f) {
        angle += 2.0f;
    }
    if (dt > 0.0f) {
        // Velocity is chosen to close the gap to the ball's slot in exactly one frame, capped at
        // MAX_SPEED. A dt of zero leaves the ball still instead of dividing by zero.
        vel = (PlaceOnPivot(*owner, phase, angle) - pos) * (1.0f / dt);
        if (vel.LengthSquared() > MAX_SPEED * MAX_SPEED) {
            vel = vel.Normalized() * MAX_SPEED;
        }
    } else {
        vel = TVec2();
    }
    return true;
}

void TBolaPincheGiratoria::TestEntity(TEntity& other, TCollisionInfo& info) {
    const TPlayer* hero = world->Player();
    // Only the hero is tested, and never after release or while he is invulnerable.
    if (released || hero == nullptr || &other != hero || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}

void TBolaPincheGiratoria::OnCollision(TCollisionInfo& info) {
    // Spikes hurt and never bounce: the ball keeps its circle.
    if (info.hit && info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(world->ByDifficulty(4, 5, 6), 0);
    }
}

void TBolaPincheGiratoria::Draw(int32_t dx, int32_t dy) {
    DrawCentredPicture(picture, pos, dx, dy, false);
}
