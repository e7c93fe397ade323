// The foot robot: hops at the hero on its spring foot, then bites him when he is close or
// throws a bomb out of its lid when he is not.
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"

#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>

namespace {

constexpr const char* ANIMATIONS = "Graficos\\Enemigos\\RobotPie.ani";
constexpr float REACH = 160000.0f;   // 400 pixels, squared
// Compared with HeroDistanceSquared in DECIDING, so a bite needs the hero within 30 units of the
// centre.
constexpr float BITE_REACH = 900.0f; // 30
// Seconds spent standing in READY before the crouch starts; GetReady resets the timer that counts
// it.
constexpr float READY_TIME = 0.1f;
constexpr float CROUCH_TIME = 0.14f;
// Seconds into the throw animation before the bomb leaves; the thrown flag keeps it to one bomb
// per throw.
constexpr float THROW_DELAY = 0.02f;
constexpr float LEAP_SPEED = 500.0f;
// Leap takes 1.3 times the horizontal gap to the hero and clamps it here: a hero 700 units away
// gives 910, cut to 800.
constexpr float MAX_LEAP_ACROSS = 800.0f;
constexpr float FUSE = 3.0f;
constexpr int32_t BITE_DAMAGE = 4;

// Passed by value to the TAlienMachine base in the constructor.
TMachineHits::TDeath Death() {
    TMachineHits::TDeath death;
    death.emitterTime = 2.0f;
    death.physics = 227;
    death.popupPoints = 700;
    return death;
}

} // namespace

// The base takes 2, 3 or 4 as the world's difficulty picks; the robot starts in RESTING with the
// idle animation.
TRobotpie::TRobotpie(TWorld& gameWorld, const TVec2& position)
    : TAlienMachine(gameWorld, {20.0f, 32.0f}, position, 300.0f, 0.1f, 0.5f, 251, 1,
                    gameWorld.ByDifficulty(2, 3, 4), Death()),
      sprite(gameWorld, ANIMATIONS, nullptr),
      springSound(gameWorld.Assets().GetSound("Sonidos\\Resorte.wav", 1)),
      snapSound(gameWorld.Assets().GetSound("Sonidos\\Tijera.wav", 1)) {
    Play("Idle");
}

void TRobotpie::Play(const char* name) {
    // animationName is emptied when sprite.Play reports failure, so it only ever names an
    // animation that is playing.
    animationName = sprite.Play(name) ? name : "";
}

// Entered after each action in play and whenever DECIDING finds no hero; the timer starts from
// zero for READY_TIME.
void TRobotpie::GetReady() {
    state = READY;
    timer = 0.0f;
    Play("Idle");
}

// Multiplying by mass makes the velocity change (across, -500) whatever the mass; with the hero
// 200 units to the right, across is 260.
void TRobotpie::Leap() {
    state = RISING;
    PlaySound(springSound);
    const TPlayer* hero = world->Player();
    const float across = hero != nullptr ? std::clamp((hero->pos.x - pos.x) * 1.3f,
                                                      -MAX_LEAP_ACROSS, MAX_LEAP_ACROSS)
                                         : 0.0f;
    ApplyImpulse(TVec2(across, -LEAP_SPEED) * mass);
}

// thrown is set before the hero check, so a throw with no hero in play still fires nothing more
// for the rest of the animation.
void TRobotpie::ThrowBomb() {
    thrown = true;
    const TPlayer* hero = HeroInPlay();
    if (hero == nullptr) {
        return;
    }
    // The aim leads the hero by his horizontal speed: a gap of 100 with the hero moving at 50
    // gives 180 across and 600 upward.
    const TVec2 throwVel((hero->pos.x - pos.x) * 1.3f + hero->vel.x, -600.0f);
    // The bomb starts 15 units above the centre; its flag is true when the hero is to the right.
    world->InsertBefore(
        *this, new TBomba(*world, pos + TVec2(0.0f, -15.0f), throwVel, hero->pos.x > pos.x, FUSE));
}

// In play the robot goes back to READY to hop again; otherwise it rests until the hero comes
// within REACH.
void TRobotpie::EndAction() {
    if (world->InPlay()) {
        GetReady();
    } else {
        state = RESTING;
        Play("Idle");
    }
}

// Returns false only once DROWNED; a dead robot hands over to UpdateWreck after the sprite has
// advanced, so the losing animation keeps running.
bool TRobotpie::Update(float dt) {
    if (state == DROWNED) {
        return false;
    }
    // False once the current animation has finished; BITING and THROWING end on that.
    const bool running = sprite.Update(dt);
    if (IsDead()) {
        return UpdateWreck(dt);
    }
    const TPlayer* hero = world->Player();
    if (hero != nullptr) {
        facingLeft = hero->pos.x < pos.x;
    }
    switch (state) {
    case RESTING:
        // A hop is only started from the ground.
        if (!airborne && HeroWithin(REACH)) {
            GetReady();
        }
        break;
    case READY:
        timer += dt;
        if (timer > READY_TIME) {
            state = CROUCHING;
            timer = 0.0f;
            Play("Saltar");
        }
        break;
    case CROUCHING:
        timer += dt;
        if (timer > CROUCH_TIME) {
            Leap();
        }
        break;
    case RISING:
        // The rise counts as over once the robot moves downward faster than 10.
        if (vel.y > 10.0f) {
            state = FALLING;
            Play("Caer");
        }
        break;
    case FALLING:
        if (!airborne) {
            state = DECIDING;
        }
        break;
    // With the hero beyond REACH none of the branches fires, so the robot stays in DECIDING,
    // rechecking every frame.
    case DECIDING:
        if (hero == nullptr) {
            GetReady();
        } else if (HeroDistanceSquared() < BITE_REACH) {
            state = BITING;
            Play("Muerde");
            PlaySound(snapSound);
        } else if (HeroDistanceSquared() < REACH) {
            state = THROWING;
            timer = 0.0f;
            thrown = false;
            Play("LanzaBomba");
        }
        break;
    case BITING:
        if (!running) {
            EndAction();
        }
        break;
    case THROWING:
        timer += dt;
        if (!thrown && timer >= THROW_DELAY) {
            ThrowBomb();
        }
        // The throw and its end can fall in the same frame when the animation is shorter than
        // THROW_DELAY.
        if (!running) {
            EndAction();
        }
        break;
    default:
        break;
    }
    return true;
}

void TRobotpie::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (IsDead()) {
        return;
    }
    // The bite's long reach is for the hero alone; platforms are tested as by any creature.
    const auto* hero = dynamic_cast<const TPlayer*>(&other);
    if (state == BITING && hero != nullptr) {
        // A hurt or dying hero is not tested at all during a bite, neither by the reach nor by the
        // ordinary test.
        if (hero->state != TPlayer::HURT && hero->state != TPlayer::DYING) {
            ReachesHero(*this, other, info);
        }
        return;
    }
    TCreature::TestEntity(other, info);
}

void TRobotpie::OnCollision(TCollisionInfo& info) {
    // Any hit on the player deals BITE_DAMAGE, whatever the state; only during a bite does it also
    // end the action.
    if (info.hit && info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(BITE_DAMAGE, 0);
        if (state == BITING) {
            EndAction();
        }
        return;
    }
    TCreature::OnCollision(info);
}

void TRobotpie::Killed(int32_t /*kind*/) {
    Play("Pierde");
}

void TRobotpie::Drown() {
    Sink(state, DROWNED);
}

// The sprite is drawn flipped when the robot faces right.
void TRobotpie::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, !facingLeft, 1.0f);
}
