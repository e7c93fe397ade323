// The martians and their machines: the martian on foot, the bomb, dive, spring-foot, spiked and
// lookout ships, the foot, saw and lookout robots and the probe. Every one of them counts among
// the level's aliens from the moment it is made until it is destroyed, so that an exit waiting
// for the aliens opens only when the last one is gone.
#pragma once

#include "game/creatures/machine_hits.h"
#include "game/world/creature.h"
#include "game/world/effects.h"
#include "game/world/handle.h"

#include <cstdint>

class TEntityTable;
class TPlayer;
class TSound;
class TSurface;
class TWorld;

// An alien's body: it counts itself in the world's aliens alive and knows where the hero is.
class TAlien : public TCreature {
public:
    TAlien(TWorld& world, const TVec2& radii, const TVec2& pos, float mass, float bounce,
           float friction, int32_t physics, int32_t tag);
    ~TAlien() override;

protected:
    // The hero while the level is in play, else null.
    TPlayer* HeroInPlay() const;
    // The squared distance from the hero, or a huge value without one.
    float HeroDistanceSquared() const;
    // A hero in play closer than the square root of squared.
    bool HeroWithin(float squared) const {
        return HeroInPlay() != nullptr && HeroDistanceSquared() < squared;
    }
    // Removes it from the targets of stones and boomerangs: a wreck is no target.
    void StopBeingTarget() { physics &= ~PHYS_TARGET; }
    // A large splash where it went under, just before it in its layer.
    void Splash();

    TWorld* world;
};

// A machine: an alien with hit points that breaks up in explosions when they run out.
class TAlienMachine : public TAlien {
public:
    TAlienMachine(TWorld& world, const TVec2& radii, const TVec2& pos, float mass, float bounce,
                  float friction, int32_t physics, int32_t tag, int32_t hitPoints,
                  const TMachineHits::TDeath& death);

    // The machine rules; a killing hit calls Killed after the wreck stops being a target.
    void Hurt(int32_t damage, int32_t kind) override;
    bool IsDead() const { return hits.IsDead(); }
    int32_t GetHitPoints() const { return hits.GetHitPoints(); }

protected:
    virtual void Killed(int32_t /*kind*/) {}
    // A machine that falls into water sinks once, under gravity alone; a wreck does not.
    template <typename TState, typename TDrowned>
    void Sink(TState& state, TDrowned drowned) {
        if (state != drowned && !IsDead()) {
            state = drowned;
            physics = PHYS_GRAVITY;
            Splash();
        }
    }
    // Runs the emitter of a wreck; false once it has finished.
    bool UpdateWreck(float dt) { return hits.Update(dt); }

    TMachineHits hits;
};

// True when other is the hero and the offset to its centre, scaled by its reciprocal radii, is
// shorter than 2: a reach of twice the hero's radii (the saw robot, the biting foot robot).
// Fills info as a contact of two ellipses.
bool ReachesHero(TCreature& self, TEntity& other, TCollisionInfo& info);

// --- The martian on foot ------------------------------------------------------------------------

class TMarciano : public TAlien {
public:
    static constexpr int32_t KIND = 0;
    static constexpr int32_t PHYSICS = 243;

    enum Mode : int32_t { STANDS = 0, SLEEPS = 1, HIDES = 2, HIDES_ON_POTTY = 3, DIES = 4 };
    enum State : int32_t {
        HIDDEN,
        APPEARING,
        ON_POTTY,
        ASLEEP,
        WAKING,
        STANDING,
        FLEEING,
        RUNNING,
        SHOOTING,
        HURT,
        CELEBRATING,
        DYING,
        GONE,
    };

    TMarciano(TWorld& world, const TVec2& position, bool mirror, int32_t mode);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Drown() override;
    void Hurt(int32_t damage, int32_t kind) override;

    // The name of the animation shown, "" when none.
    const char* GetAnimationName() const { return animationName; }

    int32_t mode;
    int32_t state = STANDING;
    int32_t hitPoints;
    bool facingLeft;
    float timer = 0.0f;
    float targetX = 0.0f; // where a run leads
    bool shotFired = false;

private:
    void Play(const char* name);
    void ChooseAction();
    void Stand();
    void Flee();
    void Run();
    void Shoot();
    void Celebrate();
    void Die(int32_t kind);
    void FaceHero();
    void LeavePotty();

    TSprite sprite;
    const char* animationName = "";
    TSound* hurtSound;
    TSound* deathSound;
    TSound* appearSound;
    bool dieAtOnce = false; // mode 4: the death starts on the first update, once in a layer
};

// --- The bomb ship and the probe: hover, attack runs and braking --------------------------------

class TAttackShip : public TAlienMachine {
public:
    enum State : int32_t { HOVER = 0, ATTACK = 2, BRAKE = 4 };

    bool Update(float dt) override;
    void Draw(int32_t dx, int32_t dy) override;

    int32_t state = HOVER;
    bool facingLeft;
    float timer = 0.0f;
    int32_t dropped = 0; // pairs of bombs or shots of this run
    TVec2 home;

protected:
    TAttackShip(TWorld& world, const TVec2& radii, const TVec2& pos, bool mirror, float bounce,
                int32_t hitPoints, const TMachineHits::TDeath& death, const char* flame);

    void Hover();
    void StartAttack();
    // One step of the run while the hero is in play; false when it should brake at once.
    virtual void AttackStep(TPlayer& hero, float dt) = 0;
    virtual void DrawBody(int32_t dx, int32_t dy) = 0;
    // Where the exhaust flame is drawn, relative to the ship facing left.
    virtual TVec2 FlameOffset() const = 0;

    TSprite flame;
};

class TNaveLanzaBombas : public TAttackShip {
public:
    static constexpr int32_t KIND = 8;

    TNaveLanzaBombas(TWorld& world, const TVec2& position, bool mirror);

    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

protected:
    void AttackStep(TPlayer& hero, float dt) override;
    void DrawBody(int32_t dx, int32_t dy) override;
    TVec2 FlameOffset() const override;

private:
    void DropPair();

    TSprite sprite;
};

class TZondaMarciana : public TAttackShip {
public:
    static constexpr int32_t KIND = 7;

    TZondaMarciana(TWorld& world, const TVec2& position, bool mirror);

    int32_t GetKind() const override { return KIND; }
    void Hurt(int32_t damage, int32_t kind) override;

protected:
    void AttackStep(TPlayer& hero, float dt) override;
    void DrawBody(int32_t dx, int32_t dy) override;
    TVec2 FlameOffset() const override;

private:
    void Fire(TPlayer& hero);

    TSurface* picture;
};

// --- The dive ship ------------------------------------------------------------------------------

class TNavePajaro : public TAlien {
public:
    static constexpr int32_t KIND = 39;

    enum State : int32_t { HANGING = 0, DIVING = 1, EXPLODED = 2 };

    TNavePajaro(TWorld& world, const TVec2& position, bool mirror);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Drown() override;
    void Hurt(int32_t damage, int32_t kind) override;
    void OnCollision(TCollisionInfo& info) override;

    int32_t state = HANGING;
    bool facingLeft;
    float diveSpeed;
    bool warned = false; // the dive's whistle has played

private:
    void Explode();

    TSurface* picture;
    TSound* diveSound;
};

// --- The spring-foot ship -----------------------------------------------------------------------

class TNavepie : public TAlienMachine {
public:
    static constexpr int32_t KIND = 9;

    enum State : int32_t {
        RESTING = 0,
        CROUCHING = 1,
        LEAPING = 2,
        RISING = 3,
        FALLING = 4,
        RECOVERING = 5,
        DROWNED = 6,
    };

    TNavepie(TWorld& world, const TVec2& position);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Drown() override;

    int32_t state = RESTING;
    float timer = 0.0f;
    float footOffset = 0.0f; // above 0 the body squats on its spring; below 0 the foot stretches

private:
    TSurface* body;
    TSurface* foot;
    TSound* springSound;
};

// --- The spiked ship and its balls --------------------------------------------------------------

class TNavePinches : public TAlienMachine {
public:
    static constexpr int32_t KIND = 32;
    static constexpr int32_t BALLS = 4;

    enum State : int32_t { IDLE = 0, ATTACK = 1, POSITION = 2, DYING = 3, BRAKE = 4, DROWNED = 6 };

    TNavePinches(TWorld& world, const TVec2& position);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Drown() override;

    // The pivot its balls circle.
    bool IsPivotActive() const { return state != DYING && state != DROWNED; }
    float GetPivotRadius() const { return 80.0f + swing; }
    float GetTurningRate() const { return vel.x * 0.003f; }

    int32_t state = IDLE;
    float timer = 0.0f;
    float swing = 0.0f;
    TVec2 home;
    TVec2 target;
    bool ballsBuilt = false;

protected:
    void Killed(int32_t kind) override;

private:
    void TakePosition();
    void Attack();
    void BuildBalls();

    TSurface* picture;
    bool facingLeft = true;
};

// A spiked ball circling its ship. It holds the ship by a handle: when the ship dies, drowns or
// is gone it is let go, falls out of the picture and is removed.
class TBolaPincheGiratoria : public TCreature {
public:
    static constexpr int32_t KIND = 31;
    static constexpr float MAX_SPEED = 1000.0f;
    static constexpr float FALL_TIME = 2.0f;

    TBolaPincheGiratoria(TWorld& world, TNavePinches& ship, float phase);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    bool IsReleased() const { return released; }
    // Where the pivot of this ship puts a ball of this phase at this angle.
    static TVec2 PlaceOnPivot(const TNavePinches& ship, float phase, float angle);

    float phase;
    float angle = 0.0f;
    float timer = 0.0f;

private:
    void Release();

    TWorld* world;
    THandle<TNavePinches> ship;
    TSurface* picture;
    bool released = false;
};

// --- The lookout ship and the lookout robot -----------------------------------------------------

class TNaveVigia : public TAlienMachine {
public:
    static constexpr int32_t KIND = 38;

    enum State : int32_t { WATCHING = 0, ALERT = 1 };

    TNaveVigia(TWorld& world, const TVec2& position);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    int32_t state = WATCHING;
    float timer = 0.0f;
    float phase = 0.0f;
    float interval;
    TVec2 home;

protected:
    void Killed(int32_t kind) override;

private:
    TSurface* picture;
    TSound* alarm;
};

class TRobotVigia : public TAlienMachine {
public:
    static constexpr int32_t KIND = 37;
    static constexpr float HEAD_LOW = 20.0f;
    static constexpr float HEAD_HIGH = 40.0f;

    enum State : int32_t { WATCHING = 0, RAISING = 2, FIRING = 3, LOWERING = 4, DROWNED = 6 };

    TRobotVigia(TWorld& world, const TVec2& position);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Drown() override;

    int32_t state = WATCHING;
    float timer = 0.0f;
    float headHeight = HEAD_LOW;
    float interval;
    bool facingLeft = true;

private:
    TSurface* head;
    TSurface* body;
    TSound* alarm;
};

// --- The foot robot and the saw robot -----------------------------------------------------------

class TRobotpie : public TAlienMachine {
public:
    static constexpr int32_t KIND = 10;

    enum State : int32_t {
        RESTING = 0,
        READY = 1,
        CROUCHING = 2,
        RISING = 3,
        FALLING = 4,
        DECIDING = 5,
        BITING = 6,
        THROWING = 7,
        DROWNED = 8,
    };

    TRobotpie(TWorld& world, const TVec2& position);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Drown() override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    const char* GetAnimationName() const { return animationName; }

    int32_t state = RESTING;
    float timer = 0.0f;
    bool thrown = false;
    bool facingLeft = true;

protected:
    void Killed(int32_t kind) override;

private:
    void Play(const char* name);
    void GetReady();
    void Leap();
    void ThrowBomb();
    void EndAction();

    TSprite sprite;
    const char* animationName = "";
    TSound* springSound;
    TSound* snapSound;
};

class TRobotSierra : public TAlienMachine {
public:
    static constexpr int32_t KIND = 33;
    static constexpr float RANGE = 120.0f;

    TRobotSierra(TWorld& world, const TVec2& position, bool mirror, float range);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Drown() override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    float homeX;
    float range;
    bool headingLeft;
    bool drowned = false;

protected:
    void Killed(int32_t kind) override;

private:
    TSprite sprite;
};

// A picture centred on pos, shifted by (dx, dy); a null picture draws nothing.
void DrawCentredPicture(TSurface* picture, const TVec2& pos, int32_t dx, int32_t dy, bool mirror);

// The martians' and their machines' map keywords.
void RegisterMartians(TEntityTable& table, TWorld& world);
