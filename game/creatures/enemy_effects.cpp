// Bombs, martian shots, debris, explosions, smoke and objects with a picture.
#include "game/creatures/enemy_effects.h"

#include "engine/audio/sound_system.h"
#include "engine/display/surface.h"
#include "game/world/asset_cache.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>

namespace {

constexpr const char* BOMB_ANIMATIONS = "Graficos\\Bomba.ani";
constexpr const char* SHOT_ANIMATIONS = "Graficos\\DisparoMarciano.ani";
constexpr const char* DEBRIS_ANIMATIONS = "Graficos\\Escombros.ani";
constexpr const char* EXPLOSION_ANIMATIONS = "Graficos\\Explosion.ani";
constexpr const char* SMOKE_ANIMATIONS = "Graficos\\Humo.ani";
constexpr const char* BLAST_SOUND = "Sonidos\\Explosion.wav";
constexpr int32_t BLAST_CHANNELS = 4;
constexpr float FALL_LIMIT = 480.0f;
// A bomb's knock on the floor is heard from this normal speed on, at full volume from the top.
constexpr float KNOCK_SPEED = 100.0f;
// The knock divided by this gives the bounce volume, capped at 1: a knock of 300 plays at 0.5, and
// 900 plays at full volume.
constexpr float LOUDEST_KNOCK_SPEED = 600.0f;

// The firing sound of each shot animation, then its impact sound.
constexpr const char* SHOT_SOUNDS[][2] = {
    {"Sonidos\\Disparo.wav", "Sonidos\\ChocaLazer.wav"},
    {"Sonidos\\Lazer.wav", "Sonidos\\ChocaLazer.wav"},
    {"Sonidos\\Metralla.wav", "Sonidos\\MetrallaChoca.wav"},
};
// This is the number of rows in SHOT_SOUNDS. The shot's constructor clamps its animation into 0 to
// 2, so animation 5 uses the machine gun's sounds and -1 uses the pellet's.
constexpr int32_t SHOT_SOUND_KINDS = 3;

// Centres the frame on pos: its top-left corner is pos truncated to whole pixels, less half the
// frame's size, plus the offset dx, dy. A null frame draws nothing.
void DrawPicture(TSurface* frame, const TVec2& pos, int32_t dx, int32_t dy, bool mirror,
                 float alpha) {
    if (frame == nullptr) {
        return;
    }
    frame->draw(TruncToInt(pos.x) - frame->getWidth() / 2 + dx,
                TruncToInt(pos.y) - frame->getHeight() / 2 + dy, mirror, false, alpha);
}

} // namespace

// With no level the camera counts as being at 0. For example, with camY 100 and y 600 the gap is
// 500, which is more than 480, so the result is true.
bool IsBelowView(const TWorld& world, float y) {
    const TLevel* level = world.events.GetLevel();
    const float camY = level != nullptr ? level->camY : 0.0f;
    return y - camY > FALL_LIMIT;
}

TBomba::TBomba(TWorld& world, const TVec2& position, const TVec2& velocity, bool mirror,
               float fuseTime)
    : TPointBody(position, velocity, 10.0f, 0.7f, 0.4f, PHYSICS), fuse(fuseTime), mirrored(mirror),
      world(&world), sprite(world, BOMB_ANIMATIONS, nullptr),
      bounceSound(world.Assets().GetSound("Sonidos\\Pump.wav", 2)),
      blastSound(world.Assets().GetSound(BLAST_SOUND, BLAST_CHANNELS)) {}

// Once exploded, the bomb stays only while its blast animation runs. A false result from
// sprite.Update ends the object.
bool TBomba::Update(float dt) {
    const bool running = sprite.Update(dt);
    if (exploded) {
        return running;
    }
    // The bomb explodes on the first step where the fuse drops below zero. That step still returns
    // true so the blast animation gets its frames.
    fuse -= dt;
    if (fuse < 0.0f) {
        Explode();
        return true;
    }
    // A rolling bomb spins faster.
    sprite.SetSpeed(std::clamp(vel.LengthSquared() * 0.0001f, 0.1f, 1.0f));
    // The spin rate is the squared speed times 0.0001, clamped to between 0.1 and 1. A bomb moving
    // at 50 spins at 0.25, and one moving at 100 or faster spins at full rate.
    return true;
}

// The bomb stops and clears its physics flags before the blast is checked. The push is the offset
// times BLAST_PUSH, so a hero nearer the centre of the 80-pixel radius is pushed less.
void TBomba::Explode() {
    exploded = true;
    sprite.Play(1);
    vel = TVec2();
    physics = 0;
    PlaySound(blastSound);
    TPlayer* hero = world->Player();
    // The bang plays even with no hero or outside play; only the hurt and push are skipped.
    if (hero == nullptr || !world->InPlay()) {
        return;
    }
    const TVec2 offset = hero->pos - pos;
    if (offset.LengthSquared() < BLAST_RADIUS_SQUARED) {
        hero->Hurt(world->ByDifficulty(3, 4, 5), 0);
        hero->ApplyImpulse(offset * BLAST_PUSH);
    }
}

void TBomba::OnCollision(TCollisionInfo& info) {
    // This is read before TPointBody::OnCollision runs: it is the speed into the surface along its
    // normal, positive when moving toward it.
    const float knock = -vel.Dot(info.normal);
    TPointBody::OnCollision(info);
    if (knock > KNOCK_SPEED && bounceSound != nullptr) {
        bounceSound->Play(std::min(1.0f, knock / LOUDEST_KNOCK_SPEED), 0.0f, 1.0f);
    }
}

void TBomba::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, mirrored, 1.0f);
}

TDisparoMarciano::TDisparoMarciano(TWorld& world, const TVec2& position, const TVec2& velocity,
                                   int32_t animation, bool mirror)
    : TPointBody(position, velocity, 10.0f, 0.0f, 0.0f, PHYSICS),
      damage(world.ByDifficulty(3, 4, 5)), mirrored(mirror), world(&world),
      sprite(world.Assets().GetAnimation(SHOT_ANIMATIONS), nullptr), impactSound(nullptr) {
    sprite.Play(animation);
    const int32_t sounds = std::clamp(animation, 0, SHOT_SOUND_KINDS - 1);
    PlaySound(world.Assets().GetSound(SHOT_SOUNDS[sounds][0], 4), 0.6f);
    impactSound = world.Assets().GetSound(SHOT_SOUNDS[sounds][1], 4);
}

bool TDisparoMarciano::Update(float dt) {
    sprite.Update(dt);
    age += dt;
    return !spent && age < LIFETIME;
}

void TDisparoMarciano::OnCollision(TCollisionInfo& info) {
    if (spent) {
        return;
    }
    // Setting spent first means a later contact returns at once, so the hero is hurt at most once.
    // Update then ends the shot on its next step.
    spent = true;
    pos = info.contact;
    vel = TVec2();
    physics = 0;
    if (info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(damage, 0);
    }
    PlaySound(impactSound, 0.6f);
    // The smoke rises at 40 pixels a second and goes just before the shot in its layer.
    world->InsertBefore(*this, new THumo(*world, pos, TVec2(0.0f, -40.0f)));
}

void TDisparoMarciano::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, mirrored, 1.0f);
}

TEscombro::TEscombro(TWorld& world, const TVec2& position, const TVec2& velocity)
    : TPointBody(position, velocity, 20.0f, 0.7f, 0.4f, PHYSICS),
      sprite(world.Assets().GetAnimation(DEBRIS_ANIMATIONS), nullptr) {
    // The piece is picked at random from the set's first PIECES animations.
    sprite.PlayRandom(world, PIECES);
}

bool TEscombro::Update(float dt) {
    sprite.Update(dt);
    age += dt;
    return age < LIFETIME;
}

void TEscombro::Draw(int32_t dx, int32_t dy) {
    // Alpha stays at 1 until the last FADE_TIME of its life. At age 1.75 it is (2 - 1.75) / 0.5 =
    // 0.5.
    const float alpha = std::clamp((LIFETIME - age) / FADE_TIME, 0.0f, 1.0f);
    sprite.DrawCentred(pos, dx, dy, false, alpha);
}

TDriftingEffect::TDriftingEffect(TWorld& world, const char* animations, int32_t animation,
                                 const TVec2& position, const TVec2& velocity, bool mirror)
    : pos(position), vel(velocity), mirrored(mirror),
      sprite(world.Assets().GetAnimation(animations), nullptr) {
    sprite.Play(animation);
}

// The effect has no physics: it moves by vel*dt each step and ends when its animation reports it
// is over.
bool TDriftingEffect::Update(float dt) {
    pos = pos + vel * dt;
    return sprite.Update(dt);
}

void TDriftingEffect::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, mirrored, 1.0f);
}

TExplosion::TExplosion(TWorld& world, const TVec2& position, const TVec2& velocity,
                       int32_t animation, bool mirror)
    : TDriftingEffect(world, EXPLOSION_ANIMATIONS, animation, position, velocity, mirror) {
    // Every explosion plays the shared blast sound as it is made, on up to BLAST_CHANNELS
    // channels.
    PlaySound(world.Assets().GetSound(BLAST_SOUND, BLAST_CHANNELS));
}

THumo::THumo(TWorld& world, const TVec2& position, const TVec2& velocity)
    : TDriftingEffect(world, SMOKE_ANIMATIONS, 0, position, velocity, false) {}

TObjetoConImagen::TObjetoConImagen(TWorld& world, const char* pictureName, const TVec2& position,
                                   const TVec2& velocity, int32_t objectPhysics)
    : TPointBody(position, velocity, 10.0f, 0.7f, 0.4f, objectPhysics), world(&world),
      picture(world.Assets().GetImage(pictureName)) {}

bool TObjetoConImagen::Update(float /*dt*/) {
    // Only an object with the gravity flag is ever removed, and only once it is below view.
    // Without that flag it lasts for good.
    return (physics & PHYS_GRAVITY) == 0 || !IsBelowView(*world, pos.y);
}

void TObjetoConImagen::Draw(int32_t dx, int32_t dy) {
    // If the cache gave no picture, nothing is drawn.
    DrawPicture(picture, pos, dx, dy, false, 1.0f);
}
