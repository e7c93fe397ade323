// TPlayer: the hero, a creature driven by a state machine over the per-step controls.
#pragma once

#include "game/world/creature.h"
#include "game/world/pickup.h"

#include <cstdint>
#include <memory>

class TAnimation;
class TAnimationPlayer;
class TEntityTable;
class TSound;
class TWorld;

class TPlayer : public TCreature {
public:
    static constexpr int32_t KIND = 4;
    static constexpr int32_t MAX_ENERGY = 21;

    enum State : int32_t {
        STANDING = 0,
        RUNNING = 4,
        JUMP_START = 5,
        RISING = 6,
        FALLING = 7,
        HURT = 8,
        CELEBRATING = 9,
        THROWING = 10,
        AFTER_THROW = 11,
        CROUCHING = 12,
        CROUCH_THROWING = 14,
        AFTER_CROUCH_THROW = 15,
        DYING = 16,
        DROWNING = 17,
    };

    // Becomes the game's player.
    TPlayer(TWorld& world, const TVec2& position, bool facingLeft);
    ~TPlayer() override;

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    int32_t GetFlags() const override { return LAYER_ELLIPSE | LAYER_PHYSICAL | LAYER_DYNAMIC; }
    bool Update(float dt) override;
    void Drown() override;
    void Hurt(int32_t damage, int32_t kind) override;
    // Pushes from projectiles and hazards do not move the hero.
    void ApplyImpulse(const TVec2& /*j*/) override {}
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    void Die();
    void Celebrate();
    // Thrown up by a spring: straight into the rise, without the jump sound.
    void Launch();
    void AddEnergy(int32_t n);
    bool IsBusy() const;
    bool IsInvulnerable() const;

    // The name of the animation shown, "" when the sprite has none.
    const char* GetAnimationName() const;

    bool jumpLatch = false;
    bool throwLatch = false;
    int32_t drawOffsetY = 0;
    int32_t jumped = 0;
    int32_t idleShown = 0;
    int32_t energy = MAX_ENERGY;
    bool facingLeft;
    int32_t state = STANDING;
    float stateTimer = 1.0f;
    float invulnerable = 0.01f;
    int32_t weapon = 0;

private:
    enum SoundId : int32_t {
        SOUND_THROW,
        SOUND_JUMP,
        SOUND_HURT,
        SOUND_DEATH,
        SOUND_SPLASH,
        SOUND_PICKUP,
        SOUND_POINTS,
        SOUND_COUNT,
    };

    void PlaySound(SoundId id) const;

    // Starts an animation by name; a name the set lacks leaves the sprite without one.
    void PlayAnimation(const char* name, bool fromEnd = false);
    void SetSpriteSpeed(float speed);
    void StandingBody();
    void CrouchingBody();

    void StandStill();
    void StandUp();
    void Run();
    void Crouch(bool fromEnd);
    void Jump();
    void Fall();
    void Throw();
    void CrouchThrow();
    void SpawnProjectile();
    void InsertAfterSelf(TLayerObject* object);
    void Collect(TEntity& item, TPickup& pickup);
    void AddPopup(TLayerObject* popup);

    TWorld* world;
    std::unique_ptr<TAnimationPlayer> sprite; // null when the set has no animations
    int32_t animation = -1;                   // -1: the sprite shows nothing
    TSound* sounds[SOUND_COUNT] = {};         // the shared cache's
};

// Makes the keyword "Dino" build the hero in this world.
void RegisterPlayer(TEntityTable& table, TWorld& world);
