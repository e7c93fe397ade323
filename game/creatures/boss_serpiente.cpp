// The swamp snake: a head trailing twelve coils, sweeping the arena low and high in waves and
// diving at the hero; only its coils can be hit, and only while its head is on the screen.
#include "game/creatures/bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <cmath>

namespace {

// Passing either end while sweeping or diving puts the head at the start of the next phase on the
// far side, with its speed zeroed and the wave restarted.
constexpr float LEFT_END = -300.0f;
constexpr float RIGHT_END = 2000.0f;
// Hits land only while the head is between these x values, a narrower band than the 0 to 1500 band
// that Fight uses to keep the cooldown held.
constexpr float HITTABLE_MIN_X = 50.0f;
constexpr float HITTABLE_MAX_X = 1450.0f;
constexpr int32_t SEGMENT_LAYER = 12;
constexpr float SHOT_SPEED = 500.0f;
// Compared with squared distances: 250000 is 500 squared, so the head fires only at a hero within
// 500 pixels.
constexpr float SHOT_RANGE_SQUARED = 250000.0f;

int32_t ContactDamage(const TWorld& world) {
    return world.ByDifficulty(3, 4, 5);
}

} // namespace

TBossSerpiente::TBossSerpiente(TWorld& gameWorld, const TVec2& position, int32_t mapEnergy)
    : TExplodingBoss(gameWorld, TVec2(LEFT_END, position.y + 50.0f), TVec2(28.0f, 28.0f), 2.0f,
                     200.0f, 0.1f, 0.1f, mapEnergy, PHYS_PLAYER, "Sonidos\\BHerir.wav"),
      home(position), shotTimer(gameWorld.ByDifficulty(10000.0f, 10000.0f, 0.0f)),
      picture(gameWorld.Assets().GetImage("Graficos\\Bosses\\Serpiente\\Cabeza.png")) {
    hurtCooldown = 0.0f; // the fight's gate still keeps hits out until the bar is full
}

// Phases run in the order 0, 1, 2, 4, 3, 5 and then back to 0. Phases 0 to 3 are wave sweeps (0
// low rightwards, 1 high leftwards, 2 high rightwards, 3 leftwards). Phase 2 turns into the
// rightward dive 4, and phase 3 turns into the leftward dive 5.
void TBossSerpiente::Fight(float dt) {
    waveClock += dt;
    if (phase <= 3) {
        const bool rightwards = phase == 0 || phase == 2;
        Accelerate(TVec2(rightwards ? SPEED : -SPEED, 0.0f), dt);
        // The vertical speed is set each step, not accelerated: a sine wave of amplitude SPEED
        // with a period of 2π/4, about 1.57 seconds. It starts at zero each time waveClock is
        // reset.
        vel.y = SPEED * std::sin(4.0f * waveClock);
    }
    const TPlayer* hero = world.Player();
    switch (phase) {
    case 0:
        if (pos.x > RIGHT_END) {
            pos = TVec2(RIGHT_END, home.y + 50.0f);
            vel = TVec2();
            waveClock = 0.0f;
            phase = 1;
        }
        break;
    case 1:
        if (pos.x < LEFT_END) {
            pos = TVec2(LEFT_END, home.y - 300.0f);
            vel = TVec2();
            waveClock = 0.0f;
            phase = 2;
        }
        break;
    case 2:
        // Phase 2 becomes a dive only when there is a hero, once the head is less than 300 pixels
        // to the hero's left.
        if (hero != nullptr && pos.x > hero->pos.x - 300.0f) {
            phase = 4;
        }
        break;
    case 4:
        if (hero == nullptr) {
            Accelerate(TVec2(4000.0f, 0.0f), dt);
        } else if (hero->pos.x < pos.x) {
            Accelerate(TVec2(1000.0f, -1000.0f), dt);
        } else {
            Accelerate((hero->pos - pos).Normalized() * 4000.0f, dt);
        }
        if (pos.x > RIGHT_END) {
            pos = TVec2(RIGHT_END, home.y - 200.0f);
            vel = TVec2();
            waveClock = 0.0f;
            phase = 3;
        }
        break;
    case 3:
        if (hero != nullptr && pos.x < hero->pos.x + 200.0f) {
            phase = 5;
        }
        break;
    case 5:
        if (hero == nullptr) {
            Accelerate(TVec2(-4000.0f, 0.0f), dt);
        } else if (hero->pos.x > pos.x) {
            Accelerate(TVec2(-1000.0f, -1000.0f), dt);
        } else {
            Accelerate((hero->pos - pos).Normalized() * 4000.0f, dt);
        }
        if (pos.x < LEFT_END) {
            pos = TVec2(LEFT_END, home.y + 50.0f);
            vel = TVec2();
            waveClock = 0.0f;
            phase = 0;
        }
        break;
    default:
        phase = 0;
        break;
    }

    if (pos.x < 0.0f || pos.x > 1500.0f) {
        // HURT_COOLDOWN here is the snake's own 1 second. Because it is set again on every
        // off-screen step, the countdown only begins once the head is back on the screen.
        hurtCooldown = HURT_COOLDOWN; // no hits while it is off the screen
    }
    // 400 is 20 squared: any speed above 20 is rescaled to exactly SPEED, so (30, 0) becomes (400,
    // 0).
    if (vel.LengthSquared() > 400.0f) {
        vel = vel.Normalized() * SPEED;
    }
    if (shotTimer >= 0.0f) {
        shotTimer -= dt;
    } else if (hero != nullptr && (hero->pos - pos).LengthSquared() < SHOT_RANGE_SQUARED) {
        const TVec2 aim = (hero->pos - pos).Normalized();
        const TVec2 muzzle(pos.x + (aim.x < 0.0f ? -10.0f : 10.0f), pos.y);
        world.InsertBefore(*this,
                           new TDisparoMarciano(world, muzzle, aim * SHOT_SPEED, 1, aim.x > 0.0f));
        // Adding 3 keeps the overshoot: a timer at -0.02 becomes 2.98.
        shotTimer += 3.0f;
    }
}

// Each attached coil is pulled to at most SPACING from the one ahead of it, starting from the
// head's next position. For example, a leader at (100, 0) and a coil at (60, 0) are 40 apart, so
// the coil moves to (82, 0). A coil already within 18 stays put.
void TBossSerpiente::FollowHead(float dt) {
    TVec2 leader = pos + vel * dt;
    for (const auto& handle : segments) {
        TSegmentoSerpiente* segment = handle.Get();
        if (segment == nullptr || segment->IsReleased()) {
            continue; // a released coil falls on its own; the chain closes up behind it
        }
        const TVec2 offset = leader - segment->pos;
        const float distance = offset.Length();
        if (distance > TSegmentoSerpiente::SPACING) {
            const TVec2 direction = offset * (1.0f / distance);
            segment->pos = leader - direction * TSegmentoSerpiente::SPACING;
            // This velocity is a unit direction; Draw uses its sign to mirror the picture.
            segment->vel = direction;
        }
        leader = segment->pos;
    }
}

bool TBossSerpiente::Update(float dt) {
    // The coils are created once, on the first step, through the built flag.
    if (state == NEW && !built) {
        built = true;
        for (auto& handle : segments) {
            auto* segment = new TSegmentoSerpiente(world, *this);
            handle = THandle<TSegmentoSerpiente>(segment);
            world.AddToLayer(segment, SEGMENT_LAYER);
        }
    }
    if (state == FIGHT) {
        Fight(dt);
    } else if (state == NO_PLAYER) {
        // With no hero, the head drifts right and up until it is 900 pixels right of home, then
        // stops.
        if (pos.x > home.x + 900.0f) {
            vel = TVec2();
        } else {
            Accelerate(TVec2(100.0f, -50.0f), dt);
        }
    }
    const bool alive = TExplodingBoss::Update(dt);
    // The coils follow the head in every state except DYING; by then they have been released and
    // fall on their own.
    if (state != DYING) {
        FollowHead(dt);
    }
    return alive;
}

// HurtThroughBody checks the same gate as Hurt, because coils call it directly. Score comes only
// from projectile kinds. Once energy drops below 1, the head is flung upward and every coil still
// present is released.
void TBossSerpiente::HurtThroughBody(int32_t damage, int32_t kind) {
    if (!TakesHits() || pos.x < HITTABLE_MIN_X || pos.x > HITTABLE_MAX_X) {
        return;
    }
    if (TMachineHits::IsProjectile(kind)) {
        world.events.AddScore(HIT_POINTS);
    }
    // Negative damage is clamped so that a hit never adds energy.
    energy -= std::max(0, damage);
    hurtCooldown = HURT_COOLDOWN;
    PlaySound(hurtSound);
    if (energy >= 1) {
        return;
    }
    Die(kind, 0.3f, 0.3f);
    vel.y = -600.0f;
    for (const auto& handle : segments) {
        if (TSegmentoSerpiente* segment = handle.Get()) {
            segment->Release();
        }
    }
}

void TBossSerpiente::Hurt(int32_t damage, int32_t kind) {
    // The gate is checked before Burst, so a blocked hit shows no explosion.
    if (!TakesHits() || pos.x < HITTABLE_MIN_X || pos.x > HITTABLE_MAX_X) {
        return;
    }
    Burst();
    HurtThroughBody(damage, kind);
}

void TBossSerpiente::OnCollision(TCollisionInfo& info) {
    if (info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(ContactDamage(world), 0);
        return;
    }
    TCreature::OnCollision(info);
}

// Only a hero who is not invulnerable is tested, and only during FIGHT.
void TBossSerpiente::TestEntity(TEntity& other, TCollisionInfo& info) {
    auto* hero = dynamic_cast<TPlayer*>(&other);
    if (state != FIGHT || hero == nullptr || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}

// While coil 0 is attached, that coil draws the head in its own Draw; Draw skips the head then, so
// it is not drawn twice.
bool TBossSerpiente::HeadDrawnByCoil() const {
    const TSegmentoSerpiente* first = Segment(0);
    return first != nullptr && !first->IsReleased();
}

void TBossSerpiente::DrawHead(int32_t dx, int32_t dy) {
    DrawCentredPicture(picture, pos, dx, dy, vel.x > 0.0f);
    DrawEnergyBar();
}

void TBossSerpiente::Draw(int32_t dx, int32_t dy) {
    if (!HeadDrawnByCoil()) {
        DrawHead(dx, dy);
    }
}

// Every coil starts on the head's position; FollowHead spreads them out as the head moves.
TSegmentoSerpiente::TSegmentoSerpiente(TWorld& gameWorld, TBossSerpiente& owner)
    : TCreature(TVec2(28.0f, 28.0f), owner.pos, TVec2(), 200.0f, 0.1f, 0.1f,
                PHYS_PLAYER | PHYS_TARGET, 1),
      world(gameWorld), head(&owner),
      picture(gameWorld.Assets().GetImage("Graficos\\Bosses\\Serpiente\\Cuerpo.png")) {}

// An attached coil never expires; a released one lasts until its timer goes below zero.
bool TSegmentoSerpiente::Update(float dt) {
    if (!released) {
        return true;
    }
    timer -= dt;
    return timer >= 0.0f;
}

// Release is a one-off. The new physics drops the coil's player and target flags. For Random
// values from 0 to 32767, the kick is 400 to 800 upward, sideways speed is -200 to 200, and the
// fade lasts 3 to 5 seconds.
void TSegmentoSerpiente::Release() {
    if (released) {
        return;
    }
    released = true;
    physics = PHYS_GRAVITY | PHYS_FLOOR;
    const int32_t r1 = world.Random();
    const int32_t r2 = world.Random();
    const int32_t r3 = world.Random();
    vel.y -= 400.0f + static_cast<float>(r1) * 400.0f / 32767.0f;
    vel.x = static_cast<float>(r2) * 400.0f / 32767.0f - 200.0f;
    timer = 3.0f + static_cast<float>(r3) * 2.0f / 32767.0f;
}

void TSegmentoSerpiente::Hurt(int32_t damage, int32_t kind) {
    TBossSerpiente* owner = head.Get();
    // A hit on a released coil, or when the head is gone or not taking hits, is dropped without
    // smoke.
    if (released || owner == nullptr || !owner->TakesHits()) {
        return;
    }
    // For non-negative Random results these offsets lie between -2 and 2. The debris flies
    // sideways at -10 times the x offset, so a = 2 gives -20.
    const int32_t b = world.Random() % 5 - 2;
    const int32_t a = world.Random() % 5 - 2;
    const TVec2 at(pos.x + static_cast<float>(a), pos.y + static_cast<float>(b));
    world.InsertBefore(*this, new THumo(world, at, TVec2(0.0f, -100.0f)));
    world.InsertBefore(*this, new TEscombro(world, at, TVec2((pos.x - at.x) * 10.0f, -300.0f)));
    owner->HurtThroughBody(damage, kind);
}

void TSegmentoSerpiente::OnCollision(TCollisionInfo& info) {
    // Any collision with another entity ends here, and only the hero is hurt by it. Collisions
    // with no other entity go to TCreature.
    if (info.other != nullptr) {
        if (info.other->GetKind() == TPlayer::KIND) {
            info.other->Hurt(world.ByDifficulty(5, 6, 7), 0);
        }
        return;
    }
    TCreature::OnCollision(info);
}

void TSegmentoSerpiente::TestEntity(TEntity& other, TCollisionInfo& info) {
    auto* hero = dynamic_cast<TPlayer*>(&other);
    if (released || hero == nullptr || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}

void TSegmentoSerpiente::Draw(int32_t dx, int32_t dy) {
    // A released coil fades over its last second, as the alpha is min(timer, 1).
    DrawCentredPicture(picture, pos, dx, dy, vel.x > 0.0f, released ? std::min(timer, 1.0f) : 1.0f);
    // The coils lie in a layer in front of the head's; the last one drawn, next to the head,
    // puts the head back on top of them.
    TBossSerpiente* owner = head.Get();
    if (owner != nullptr && owner->Segment(0) == this && !released) {
        owner->DrawHead(dx, dy);
    }
}
