// The hero's state machine, its responses to hits, items and platforms, and its drawing.
#include "game/world/player.h"

#include "engine/audio/sound_system.h"
#include "engine/display/animation.h"
#include "engine/display/surface.h"
#include "engine/input/controls.h"
#include "game/world/asset_cache.h"
#include "game/world/bodies.h"
#include "game/world/effects.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/projectiles.h"
#include "game/world/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The two half-heights differ by 20; StandingBody and CrouchingBody shift the centre by about that
// much so the feet stay near the same height.
constexpr float STANDING_RADIUS_Y = 50.0f;
constexpr float CROUCHING_RADIUS_Y = 30.0f;
constexpr float RUN_SPEED = 300.0f;
constexpr float THROW_DELAY = 0.09f;

// Indexed by SoundId, so this order must follow that enum; the constructor reads SOUND_COUNT
// entries from it.
const char* const SOUND_NAMES[] = {
    "Sonidos\\Arroja.wav", "Sonidos\\Salta.wav",  "Sonidos\\Herir.wav",  "Sonidos\\Muere.wav",
    "Sonidos\\Splash.wav", "Sonidos\\Recoge.wav", "Sonidos\\Puntos.wav",
};

// Towards the target speed by rate x dt, never past it; a body already beyond it is left.
void SpeedUp(float& v, float target, float rate, float dt) {
    if (target < 0.0f) {
        if (v > target) {
            // For example, with v = -100, target -300, rate 1200 and dt 0.1, v becomes max(-300,
            // -220) = -220; a further step of the same size would reach -340 and is clamped to
            // -300.
            v = std::max(target, v - rate * dt);
        }
    } else if (v < target) {
        v = std::min(target, v + rate * dt);
    }
}

} // namespace

// The first argument gives the body radii, so the hero starts in the standing shape; the
// constructor then makes itself the game's player, and the destructor undoes that.
TPlayer::TPlayer(TWorld& world, const TVec2& position, bool facingLeft)
    : TCreature({25.0f, STANDING_RADIUS_Y}, position, {}, 200.0f, 0.0f, 0.2f, 215, 2),
      facingLeft(facingLeft), world(&world) {
    TAnimation& set = world.Assets().GetAnimation("Graficos\\Dino.ani");
    // With an empty set, sprite stays null and animation stays -1, and every sprite use below
    // checks for that.
    if (set.GetCount() > 0) {
        sprite = std::make_unique<TAnimationPlayer>(set);
        animation = 0;
    }
    for (int32_t i = 0; i < SOUND_COUNT; ++i) {
        // The second argument is the voice count, as in TImpactSounds; only the splash gets two.
        sounds[i] = world.Assets().GetSound(SOUND_NAMES[i], i == SOUND_SPLASH ? 2 : 1);
    }
    world.events.SetPlayer(this);
}

TPlayer::~TPlayer() {
    // ClearPlayer clears the game's player only when it is this hero, so a newer hero that is
    // already registered is left in place.
    world->events.ClearPlayer(*this);
}

void TPlayer::PlaySound(SoundId id) const {
    if (sounds[id] != nullptr) {
        sounds[id]->Play(1.0f, 0.0f, 1.0f);
    }
}

const char* TPlayer::GetAnimationName() const {
    if (sprite == nullptr || animation < 0) {
        // Returning "" rather than null lets Fall pass the result straight to strcmp.
        return "";
    }
    const char* name = sprite->getEntry().name.Get();
    return name != nullptr ? name : "";
}

void TPlayer::PlayAnimation(const char* name, bool fromEnd) {
    if (sprite == nullptr) {
        return;
    }
    // Find gives a negative index for an unknown name, which leaves animation below zero; Draw
    // then shows nothing and SetSpriteSpeed does nothing until a known name is played.
    animation = sprite->getSet().Find(name);
    if (animation < 0) {
        return;
    }
    float start = 0.0f;
    if (fromEnd) {
        // Starting at totalDuration shows the last frame. Crouch(true) uses this after a crouch
        // throw to stay down instead of replaying the crouch-down motion.
        start = static_cast<float>(sprite->getSet().GetEntry(animation).totalDuration);
    }
    sprite->Play(animation, start, 1.0f);
}

void TPlayer::SetSpriteSpeed(float speed) {
    if (sprite != nullptr && animation >= 0) {
        SetAnimationSpeed(*sprite, speed);
    }
}

void TPlayer::StandingBody() {
    // The size check makes repeated calls harmless: the hero moves only when the shape actually
    // changes, so calling StandingBody every step does not lift it 21 px each time.
    if (radiusY != STANDING_RADIUS_Y) {
        SetRadii(radiusX, STANDING_RADIUS_Y);
        pos.y -= 21.0f;
    }
    drawOffsetY = 0;
}

void TPlayer::CrouchingBody() {
    if (radiusY != CROUCHING_RADIUS_Y) {
        SetRadii(radiusX, CROUCHING_RADIUS_Y);
        pos.y += 19.0f;
    }
    drawOffsetY = -20;
}

void TPlayer::StandStill() {
    state = STANDING;
    PlayAnimation("Quieto");
    StandingBody();
    // Clearing idleShown makes the next end of "Quieto" play one wait animation, after which
    // StandStill runs again. The two therefore alternate.
    idleShown = 0;
    jumped = 0;
}

void TPlayer::StandUp() {
    state = STANDING;
    PlayAnimation("Pararse");
    StandingBody();
    jumped = 0;
    airborne = true;
    // idleShown = 1 makes the end of "Pararse" go straight to StandStill, with no wait animation
    // first.
    idleShown = 1;
}

void TPlayer::Run() {
    state = RUNNING;
    PlayAnimation("Corre");
}

void TPlayer::Crouch(bool fromEnd) {
    state = CROUCHING;
    PlayAnimation("Agacha", fromEnd);
    CrouchingBody();
}

void TPlayer::Jump() {
    // A hero that is not on the ground cannot jump; Launch is the path that skips this check.
    if (airborne) {
        return;
    }
    jumpLatch = false;
    stateTimer = 0.0f;
    state = JUMP_START;
    // vel.x squared >= 40000 means |vel.x| >= 200. A running jump starts its timer at 0.5, so the
    // JUMP_START block takes off at its first check; a standing jump first waits until more than
    // 0.1 s has built up.
    if (vel.x * vel.x >= 40000.0f) {
        stateTimer = 0.5f;
        PlayAnimation("Salta");
    } else {
        PlayAnimation("Salta_Parado");
    }
    PlaySound(SOUND_JUMP);
    jumped = 1;
}

void TPlayer::Fall() {
    // Keeps the kind of jump: a fall that follows the running "Salta" uses "Cae", and any other
    // animation uses "Cae_Parado".
    const bool running = std::strcmp(GetAnimationName(), "Salta") == 0;
    state = FALLING;
    PlayAnimation(running ? "Cae" : "Cae_Parado");
}

void TPlayer::Throw() {
    if (weapon == 0) {
        return;
    }
    state = THROWING;
    // The latches are set from firePressed and jumpPressed and cleared when the action starts, so
    // each throw or jump needs a new press.
    throwLatch = false;
    stateTimer = 0.0f;
    PlayAnimation("Arroja");
    PlaySound(SOUND_THROW);
}

void TPlayer::CrouchThrow() {
    if (weapon == 0) {
        return;
    }
    state = CROUCH_THROWING;
    throwLatch = false;
    stateTimer = 0.0f;
    PlayAnimation("Arroja_Agachado");
    PlaySound(SOUND_THROW);
}

void TPlayer::SpawnProjectile() {
    const float side = facingLeft ? -1.0f : 1.0f;
    // The shot starts 20 px ahead of the centre on the facing side and 5 px up. Stones (weapon 1)
    // are thrown upward at 200 px/s and boomerangs (weapon 2) slightly downward at 100 px/s.
    const TVec2 at{pos.x + 20.0f * side, pos.y - 5.0f};
    TVec2 velocity;
    if (weapon == 1) {
        velocity = {900.0f * side, -200.0f};
    } else if (weapon == 2) {
        velocity = {900.0f * side, 100.0f};
    } else {
        return;
    }
    // MakeProjectile returns a new object owned by the caller, or null for an unknown weapon.
    TEntity* projectile = MakeProjectile(*world, weapon, at, velocity, facingLeft);
    if (projectile == nullptr) {
        return;
    }
    if (layer != nullptr) {
        layer->Add(projectile);
    } else {
        delete projectile; // a hero outside any layer has nowhere to put it
    }
}

void TPlayer::InsertAfterSelf(TLayerObject* object) {
    world->InsertAfter(*this, object);
}

bool TPlayer::Update(float dt) {
    // A negative step does nothing and keeps the hero alive.
    if (dt < 0.0f) {
        return true;
    }
    bool animEnded = true;
    if (sprite != nullptr && animation >= 0) {
        // The animation advances even during the ready banner, because the level-state check comes
        // after this. With no sprite, animEnded stays true, so states that wait for an animation's
        // end move on at once.
        animEnded = !sprite->Update(dt);
    }
    if (world->events.GetLevelState() == LEVEL_READY) {
        return true;
    }
    if (invulnerable > 0.0f) {
        invulnerable -= dt;
    }
    const TControls& c = world->services.controls;
    if (c.jumpPressed) {
        jumpLatch = true;
    }
    if (c.firePressed) {
        throwLatch = true;
    }

    // The state blocks are separate ifs in a fixed order, so a state entered in one block can be
    // handled by a later block in the same step. For example, a standing jump reaches the
    // JUMP_START block at once, while Jump from RUNNING waits until the next step.
    if (state == STANDING) {
        SetSpriteSpeed(1.0f);
        if (vel.y > 200.0f && airborne) {
            Fall();
        } else if (weapon != 0 && throwLatch && c.firePressed) {
            Throw();
        } else if (c.down) {
            Crouch(false);
        } else if (c.left || c.right) {
            Run();
        } else if (jumpLatch && c.jump) {
            Jump();
        } else if (animEnded) {
            if (idleShown == 0) {
                // Picks one of the two wait animations at random, with even odds.
                PlayAnimation(world->Random() % 2 == 0 ? "Espera2" : "Espera");
                idleShown = 1;
            } else {
                StandStill();
            }
        }
    }
    if (state == CROUCHING) {
        if (weapon != 0 && throwLatch && c.firePressed) {
            CrouchThrow();
        } else if (!c.down) {
            StandUp();
        } else if (facingLeft ? (c.right && !c.left) : (c.left && !c.right)) {
            StandUp();
        }
    }
    if (state == CROUCH_THROWING) {
        stateTimer += dt;
        if (stateTimer > THROW_DELAY) {
            SpawnProjectile();
            state = AFTER_CROUCH_THROW;
        }
    }
    if (state == AFTER_CROUCH_THROW && animEnded) {
        // The radius is already the crouching one, so CrouchingBody does not move the hero again.
        Crouch(true);
    }
    if (state == DROWNING) {
        // Returning here skips every later block, so a drowning hero cannot steer. The result
        // turns false once "Ahoga" ends.
        return !animEnded;
    }
    if (state == THROWING) {
        stateTimer += dt;
        if (stateTimer > THROW_DELAY) {
            SpawnProjectile();
            state = AFTER_THROW;
        }
    }
    if (state == AFTER_THROW && animEnded) {
        // jumped is set by Jump and cleared by StandStill and StandUp, so a throw begun during a
        // jump ends in a fall rather than a standing pose.
        if (jumped != 0) {
            Fall();
            jumped = 0;
        } else {
            StandStill();
        }
    }
    if (state == HURT && animEnded) {
        StandStill();
    }
    if (state == CELEBRATING) {
        vel.x = 0.0f;
    }
    if (state == DYING && animEnded) {
        const TLevel* level = world->events.GetLevel();
        const float camY = level != nullptr ? level->camY : 0.0f;
        // The hero is dropped only after the "Pierde" animation has ended and the hero is more
        // than VIEW_HEIGHT below the camera top; camY is 0 when no level is running. This and the
        // drowning return are the only false results.
        if (pos.y - camY > static_cast<float>(TLevel::VIEW_HEIGHT)) {
            return false;
        }
    }
    if (state == JUMP_START) {
        stateTimer += dt;
        if (stateTimer > 0.1f) {
            // Adds the take-off speed, which grows with the run speed. At vel.x 0 it is -500, at
            // 300 it is -500 - 250 = -750, and from |vel.x| 360 upward it stays capped at -800.
            vel.y += std::max(-800.0f, -500.0f - std::fabs(vel.x) * 250.0f / 300.0f);
            state = RISING;
        }
    }
    if (state == FALLING && !airborne) {
        StandStill();
    }
    if (state == RISING || state == FALLING) {
        if (throwLatch && c.firePressed) {
            Throw();
        } else if (c.left) {
            facingLeft = true;
            // Steering in the air uses half the ground rate (1200 against 2400), and the facing
            // follows the key held.
            SpeedUp(vel.x, -RUN_SPEED, 1200.0f, dt);
        } else if (c.right) {
            facingLeft = false;
            SpeedUp(vel.x, RUN_SPEED, 1200.0f, dt);
        }
    }
    if (state == RISING && vel.y > -1.0f) {
        // vel.y above -1 means the rise has reached its top.
        Fall();
    }
    if (state == RUNNING) {
        // The run animation plays in proportion to the speed, with a floor of 0.4. At 150 px/s it
        // plays at 0.5, and at 60 px/s the floor gives 0.4.
        SetSpriteSpeed(std::max(0.4f, std::fabs(vel.x) / RUN_SPEED));
        if (c.down) {
            Crouch(false);
        } else if (throwLatch && c.firePressed) {
            Throw();
        } else if (jumpLatch && c.jump) {
            Jump();
        } else if (vel.y > 200.0f && airborne) {
            Fall();
        } else if (c.left) {
            facingLeft = true;
            SpeedUp(vel.x, -RUN_SPEED, 2400.0f, dt);
        } else if (!c.right) {
            // With no direction held the hero stays RUNNING until its horizontal speed falls below
            // 10, which this block does nothing to reduce.
            if (std::fabs(vel.x) < 10.0f) {
                StandStill();
            }
        } else {
            facingLeft = false;
            SpeedUp(vel.x, RUN_SPEED, 2400.0f, dt);
        }
    }
    return true;
}

bool TPlayer::IsBusy() const {
    // In these states the hero ignores items and energy, and IsInvulnerable treats it as
    // untouchable.
    return state == HURT || state == CELEBRATING || state == DYING || state == DROWNING;
}

bool TPlayer::IsInvulnerable() const {
    return IsBusy() || invulnerable > 0.0f || world->events.IsGodMode();
}

void TPlayer::AddEnergy(int32_t n) {
    if (IsBusy()) {
        return;
    }
    // Energy is capped at MAX_ENERGY: for example, 19 + 5 gives 21.
    energy = std::min(MAX_ENERGY, energy + n);
}

void TPlayer::Hurt(int32_t damage, int32_t /*kind*/) {
    if (IsInvulnerable()) {
        return;
    }
    // Restores the standing shape first so that a crouching hero is knocked back at full size.
    StandingBody();
    energy -= damage;
    invulnerable = 1.5f;
    // Energy at or below zero kills, for example 1 - 2 = -1. Otherwise the hero has 1.5 s of
    // invulnerability and is pushed up and 100 px/s away from the way it faces.
    if (energy < 1) {
        Die();
        return;
    }
    vel.y = -400.0f;
    vel.x += facingLeft ? 100.0f : -100.0f;
    PlaySound(SOUND_HURT);
    state = HURT;
    PlayAnimation("Herido");
    // The two tears start 10 px either side of the centre and fly apart at the hero's speed plus
    // or minus 100.
    InsertAfterSelf(
        new TLagrima(*world, {pos.x - 10.0f, pos.y - 30.0f}, {vel.x - 100.0f, vel.y - 200.0f}));
    InsertAfterSelf(
        new TLagrima(*world, {pos.x + 10.0f, pos.y - 30.0f}, {vel.x + 100.0f, vel.y - 200.0f}));
}

void TPlayer::Die() {
    if (state == DYING || state == DROWNING) {
        return;
    }
    TLevel* level = world->events.GetLevel();
    // Moves the hero in front of the level's other objects; this needs a level and a layer.
    if (level != nullptr && layer != nullptr) {
        level->BringToFront(this);
    }
    vel.x *= 0.1f;
    energy = 0;
    state = DYING;
    // Narrowing physics to PHYS_GRAVITY makes the hero leap up at 900 px/s and fall with most of
    // its horizontal speed removed.
    physics = PHYS_GRAVITY;
    vel.y = -900.0f;
    vel.x += facingLeft ? 100.0f : -100.0f;
    PlayAnimation("Pierde");
    PlaySound(SOUND_DEATH);
}

void TPlayer::Drown() {
    if (state == DYING || state == DROWNING) {
        return;
    }
    vel = {0.0f, -1000.0f};
    state = DROWNING;
    facingLeft = false;
    PlayAnimation("Ahoga");
    physics = PHYS_GRAVITY;
    PlaySound(SOUND_SPLASH);
}

void TPlayer::Celebrate() {
    // Only a grounded-looking state with a vertical speed of at most 30 may celebrate; in any
    // other case the call does nothing.
    if ((state != STANDING && state != RUNNING && state != CROUCHING) || std::fabs(vel.y) > 30.0f) {
        return;
    }
    vel = {};
    state = CELEBRATING;
    PlayAnimation("Festeja");
}

void TPlayer::Launch() {
    // Unlike Jump, this skips the airborne check, the sound, the JUMP_START delay and the jumped
    // flag; the caller sets the speed.
    jumpLatch = false;
    state = RISING;
    PlayAnimation(vel.x * vel.x >= 40000.0f ? "Salta" : "Salta_Parado");
}

void TPlayer::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (!bounds.Overlaps(other.bounds)) {
        return;
    }
    if (other.GetKind() == TLevel::ITEM_KIND) {
        const auto* pickup = dynamic_cast<const TPickup*>(&other);
        if (pickup == nullptr || !pickup->IsAlive() || IsBusy()) {
            return;
        }
        // Items are hit on the hero's own ellipse, widened to 1.2. For example, with radii 25 by
        // 50, an item 20 px to the side and 30 px up gives 0.64 + 0.36 = 1.0, which counts as a
        // touch.
        const float rx = (pos.x - other.pos.x) / radiusX;
        const float ry = (pos.y - other.pos.y) / radiusY;
        if (rx * rx + ry * ry < 1.2f) {
            info.hit = true;
            info.other = &other;
        }
        return;
    }
    // Any other entity is tested only when it is a platform top, so walls and enemies are not
    // handled on this path.
    if ((other.GetFlags() & LAYER_PLATFORM_TOP) != 0) {
        TCreature::TestEntity(other, info);
    }
}

void TPlayer::AddPopup(TLayerObject* popup) {
    InsertAfterSelf(popup);
}

void TPlayer::Collect(TEntity& item, TPickup& pickup) {
    const TItemRow row = pickup.GetRow();
    const int32_t x = TruncToInt(item.pos.x);
    const int32_t y = TruncToInt(item.pos.y);
    if (row.energy > 0) {
        PlaySound(SOUND_PICKUP);
        AddEnergy(row.energy);
    }
    if (row.lives > 0) {
        // AddLife returning false means lives are at their maximum, so the popup shows the points
        // paid instead of "1up".
        AddPopup(new TTextPopup(*world, x, y, "%s", world->events.AddLife() ? "1up" : "10000"));
    }
    if (row.weapon > 0) {
        weapon = row.weapon;
        if (row.weapon == 1) {
            AddPopup(new TTextPopup(*world, x, y, "Stones"));
        } else if (row.weapon == 2) {
            AddPopup(new TTextPopup(*world, x, y, "Boomerangs"));
        }
    }
    if (row.score > 0) {
        AddPopup(new TScorePopup(*world, x, y, row.score));
    }
    if (row.tracked) {
        world->events.SetItemTaken(pickup.GetCollectionIndex());
    }
    if (row.pickupSound == 0) {
        PlaySound(SOUND_PICKUP);
    } else if (row.pickupSound == 1) {
        PlaySound(SOUND_POINTS);
    }
    // Collect comes last, after every reward has been read from the row.
    pickup.Collect();
}

void TPlayer::OnCollision(TCollisionInfo& info) {
    if (!info.hit) {
        return;
    }
    TEntity* other = info.other;
    // Items give no physical response: the hero is neither stopped nor pushed by them.
    if (other != nullptr && other->GetKind() == TLevel::ITEM_KIND) {
        if (auto* pickup = dynamic_cast<TPickup*>(other)) {
            Collect(*other, *pickup);
        }
        return;
    }
    TCreature::OnCollision(info);
    if (other != nullptr && (other->GetFlags() & LAYER_PLATFORM_TOP) != 0) {
        if (auto* platform = dynamic_cast<TPlatformBody*>(other)) {
            platform->OnStoodOn(*this);
        }
    }
}

void TPlayer::Draw(int32_t dx, int32_t dy) {
    if (sprite == nullptr || animation < 0) {
        return;
    }
    TSurface* frame = sprite->GetImage();
    if (frame == nullptr) {
        return;
    }
    float alpha = 1.0f;
    if (invulnerable > 0.0f && world->InPlay() && state != CELEBRATING && state != DYING &&
        state != DROWNING) {
        // The alpha is 0.8 - 0.7 sin(12 pi t), which ranges from 0.1 to 1.5 and is clamped to 1;
        // the sine repeats every 1/6 s of invulnerability. At t = 1.5 the sine is 0, giving 0.8.
        alpha = std::min(1.0f,
                         0.8f - 0.7f * std::sin(std::numbers::pi_v<float> * invulnerable * 12.0f));
    }
    const int32_t x = TruncToInt(pos.x) - frame->getWidth() / 2 + dx;
    // The frame is centred on pos. drawOffsetY of -20 while crouched lifts the sprite to make up
    // for the 19 px the centre moved down.
    const int32_t y = TruncToInt(pos.y) - frame->getHeight() / 2 + drawOffsetY + dy;
    frame->draw(x, y, facingLeft, false, alpha);
}

void RegisterPlayer(TEntityTable& table, TWorld& world) {
    // The lambda keeps a reference to world, so the world must outlive the table's use of this
    // entry.
    table.Register("Dino", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TPlayer(world, args.pos, args.mirror);
    });
}
