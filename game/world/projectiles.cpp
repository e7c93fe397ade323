// The stone's flight, bounces and fading, the boomerang's return, and their hits and sounds.
#include "game/world/projectiles.h"

#include "engine/audio/sound_system.h"
#include "engine/display/animation.h"
#include "engine/display/surface.h"
#include "game/world/asset_cache.h"
#include "game/world/effects.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>

namespace {

constexpr float MASS = 20.0f;
constexpr float BOUNCE = 0.7f;
constexpr float FRICTION = 0.4f;
constexpr int32_t STONE_PHYSICS = 215;
constexpr int32_t BOOMERANG_PHYSICS = PHYS_ALL_ENTITIES | PHYS_PLAYER;
constexpr int32_t METAL_TAG = 1;
// Seconds a spent stone lasts; Draw uses min(1, fade) as alpha, so the stone stays opaque until
// its last second and then fades out.
constexpr float SPENT_FADE = 3.0f;

std::unique_ptr<TAnimationPlayer> MakeSprite(TWorld& world, const char* name) {
    TAnimation& set = world.Assets().GetAnimation(name);
    // An empty set gives no sprite, and DrawSprite then draws nothing.
    if (set.GetCount() == 0) {
        return nullptr;
    }
    auto sprite = std::make_unique<TAnimationPlayer>(set);
    sprite->Play(0);
    return sprite;
}

void DrawSprite(const TAnimationPlayer* sprite, const TVec2& pos, int32_t dx, int32_t dy,
                bool mirror, float alpha) {
    if (sprite == nullptr) {
        return;
    }
    TSurface* frame = sprite->GetImage();
    if (frame == nullptr) {
        return;
    }
    const int32_t x = TruncToInt(pos.x) - frame->getWidth() / 2 + dx;
    const int32_t y = TruncToInt(pos.y) - frame->getHeight() / 2 + dy;
    frame->draw(x, y, mirror, false, alpha);
}

// Hurts and pushes an elliptical body; false for anything else.
bool Strike(TEntity* other, const TVec2& vel, float mass, int32_t damage) {
    if (other == nullptr || (other->GetFlags() & LAYER_ELLIPSE) == 0) {
        return false;
    }
    // The push is the projectile's momentum: a stone at 900 px/s with mass 20 gives 18000. The
    // hero's ApplyImpulse is empty, so the hero is never moved by this.
    other->ApplyImpulse(vel * mass);
    other->Hurt(damage, 1);
    return true;
}

} // namespace

TImpactSounds::TImpactSounds(TWorld& world, int32_t voices)
    : plain(world.Assets().GetSound("Sonidos\\Choca.wav", voices)),
      metal(world.Assets().GetSound("Sonidos\\ChocaMetal.wav", voices)) {}

void TImpactSounds::Play(bool useMetal, float volume) const {
    // Each sound is loaded with the voice count given, 2 for the stone and 4 for the boomerang; a
    // sound that failed to load is skipped.
    TSound* sound = useMetal ? metal : plain;
    if (sound != nullptr) {
        sound->Play(volume, 0.0f, 1.0f);
    }
}

TStone::TStone(TWorld& world, const TVec2& position, const TVec2& velocity, bool facingLeft)
    : TPointBody(position, velocity, MASS, BOUNCE, FRICTION, STONE_PHYSICS), facingLeft(facingLeft),
      world(&world), sounds(world, 2) {
    airborne = false;
    sprite = MakeSprite(world, "Graficos\\Piedra.ani");
    world.events.AddShotFired();
}

TStone::~TStone() = default;

void TStone::Spend() {
    phase = SPENT;
    // Restarting the fade here is why callers check for SPENT first; otherwise each later bounce
    // would reset the fade to 3 s.
    fade = SPENT_FADE;
}

bool TStone::Update(float dt) {
    // spin is 1 from 100 px/s upward and is forced to 0 below about 31.6 px/s, where the square
    // falls under 1000. A flying stone is spent when the square drops under 3000, about 54.8 px/s.
    spin = std::min(1.0f, vel.LengthSquared() * 0.0001f);
    if (spin < 0.1f) {
        spin = 0.0f;
    }
    if (sprite != nullptr) {
        sprite->Update(dt);
        SetAnimationSpeed(*sprite, spin);
    }
    if (phase == FLYING && spin < 0.3f) {
        Spend();
    }
    if (phase == SPENT) {
        fade -= dt;
        if (fade < 0.0f) {
            return false;
        }
    }
    return phase != REMOVED;
}

void TStone::TestEntity(TEntity& other, TCollisionInfo& info) {
    // A spent stone collides with nothing, and a flying one only with entities flagged
    // PHYS_TARGET.
    if (phase != SPENT && (other.physics & PHYS_TARGET) != 0) {
        TPointBody::TestEntity(other, info);
    }
}

void TStone::OnCollision(TCollisionInfo& info) {
    if (!info.hit) {
        return;
    }
    if (Strike(info.other, vel, mass, 1)) {
        world->events.AddShotHit();
    }
    // k is the speed into the surface per 1000, capped at 1: a head-on hit at 500 px/s gives 0.5.
    // Metal always sounds, at volume 0.5 to 1; other surfaces sound only when k is above 0.2.
    const float k = std::min(1.0f, -0.001f * vel.Dot(info.normal));
    if (info.otherTag == METAL_TAG) {
        sounds.Play(true, (std::max(0.0f, k) + 1.0f) * 0.5f);
    } else if (k > 0.2f) {
        sounds.Play(false, k);
    }
    if (phase != SPENT) {
        Spend();
    }
    // The base response runs last, after the sound has read the speed before the bounce.
    TPointBody::OnCollision(info);
}

void TStone::Draw(int32_t dx, int32_t dy) {
    DrawSprite(sprite.get(), pos, dx, dy, facingLeft, std::min(1.0f, fade));
}

TBoomerang::TBoomerang(TWorld& world, const TVec2& position, const TVec2& velocity, bool facingLeft)
    : TPointBody(position, velocity, MASS, BOUNCE, FRICTION, BOOMERANG_PHYSICS),
      facingLeft(facingLeft), world(&world), sounds(world, 4) {
    airborne = false;
    sprite = MakeSprite(world, "Graficos\\Boomerang.ani");
}

TBoomerang::~TBoomerang() = default;

void TBoomerang::Drop() {
    phase = DROPPING;
    // Moves the boomerang in front and gives it 1 s of falling under gravity before it is removed.
    if (TLevel* level = world->events.GetLevel()) {
        level->BringToFront(this);
    }
    physics = PHYS_GRAVITY;
    timer = 1.0f;
}

bool TBoomerang::Update(float dt) {
    if (sprite != nullptr) {
        sprite->Update(dt);
    }
    if (phase == OUTBOUND) {
        // While outbound it is pulled upward at 500 px/s² until the timer runs out.
        Accelerate({0.0f, -500.0f}, dt);
        timer -= dt;
        if (timer < 0.0f) {
            phase = RETURNING;
        }
    }
    if (phase == RETURNING) {
        if (TEntity* hero = world->Player()) {
            // On the hero itself any direction will do: the contact catches it.
            Accelerate((hero->pos - pos).Normalized() * 30000.0f, dt);
        } else {
            // With no hero left to return to, the boomerang falls instead.
            Drop();
        }
    }
    if (phase != DROPPING) {
        const float length = vel.Length();
        if (length > 0.0f) {
            // Holds the speed at SPEED in every phase except DROPPING; a zero velocity is left as
            // it is, to avoid dividing by zero.
            vel *= SPEED / length;
        }
        return phase != CAUGHT;
    }
    timer -= dt;
    return timer > 0.0f;
}

void TBoomerang::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (phase == DROPPING) {
        return;
    }
    if ((other.physics & PHYS_TARGET) != 0 ||
        (phase == RETURNING && other.GetKind() == TPlayer::KIND)) {
        TPointBody::TestEntity(other, info);
    }
}

void TBoomerang::OnCollision(TCollisionInfo& info) {
    if (!info.hit) {
        return;
    }
    if (info.other != nullptr && (info.other->GetFlags() & LAYER_ELLIPSE) != 0 &&
        info.other->GetKind() == TPlayer::KIND) {
        // Touching the hero never hurts it. The boomerang is caught only while returning, and
        // Update then ends it.
        if (phase == RETURNING) {
            phase = CAUGHT;
        }
        return;
    }
    Strike(info.other, vel, mass, 2);
    float k = -0.001f * vel.Dot(info.normal);
    if (k > 1.0f) {
        k = 1.0f;
    }
    // k is capped at 1 and sounds only above 0.3. Metal plays at (k + 1) / 2, so at k = 0.5 the
    // volume is 0.75.
    if (k > 0.3f) {
        sounds.Play(info.otherTag == METAL_TAG, info.otherTag == METAL_TAG ? (k + 1.0f) * 0.5f : k);
    }
    // Any other hit ends the flight, and the boomerang falls.
    if (phase != DROPPING) {
        Drop();
    }
    TPointBody::OnCollision(info);
}

void TBoomerang::Draw(int32_t dx, int32_t dy) {
    DrawSprite(sprite.get(), pos, dx, dy, facingLeft, 1.0f);
}

TEntity* MakeProjectile(TWorld& world, int32_t weapon, const TVec2& position, const TVec2& velocity,
                        bool facingLeft) {
    switch (weapon) {
    case 1:
        return new TStone(world, position, velocity, facingLeft);
    case 2:
        return new TBoomerang(world, position, velocity, facingLeft);
    // A weapon other than 1 or 2 gives null, which SpawnProjectile treats as nothing thrown.
    default:
        return nullptr;
    }
}
