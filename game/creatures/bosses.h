// The bosses that end the chapters. TBoss gives each the same life: an introduction in which its
// energy bar fills unit by unit with a tick, a fight in which hits are spaced by a short
// invulnerability, and a death that stops the level clock and the arena tune. TExplodingBoss
// dies in a long chain of explosions; the alien balloon leaps and falls off the screen instead.
// Every boss counts as an alien alive while it exists, so the arena's exit stays shut until it
// is gone. Parts a boss owns (snake segments, saws) point back at it through handles: a part
// may outlive its boss, and a boss may outlive its released parts.
#pragma once

#include "game/creatures/machine_hits.h"
#include "game/world/creature.h"
#include "game/world/effects.h"
#include "game/world/handle.h"

#include <array>
#include <cstdint>
#include <memory>

class TEntityTable;
class TSound;
class TSurface;
class TWorld;

class TBoss : public TCreature {
public:
    enum State : int32_t {
        INTRODUCTION = 0,
        FIGHT = 1,
        NO_PLAYER = 2, // the alien balloon's wobble shares this number
        DYING = 3,
        NEW = 4,
    };
    static constexpr int32_t FLAGS = LAYER_BOSS | LAYER_ELLIPSE | LAYER_PHYSICAL | LAYER_DYNAMIC;
    // A map's energy is held to this range before the difficulty factor: zero or less would
    // make a boss that dies at once, a huge one a bar that never stops ticking.
    static constexpr int32_t MIN_ENERGY = 1;
    static constexpr int32_t MAX_ENERGY = 64;
    static constexpr float INTRO_WAIT = 2.0f;
    static constexpr float TICK_INTERVAL = 0.1f;
    static constexpr float FIGHT_DELAY = 1.0f; // after the bar is full
    static constexpr float NEVER = 100000.0f;  // a cooldown no fight outlasts
    // The energy bar: units of 9 x 16 pixels, 16 a row, rows 26 pixels apart.
    static constexpr int32_t BAR_UNIT_WIDTH = 9;
    static constexpr int32_t BAR_UNIT_HEIGHT = 16;
    static constexpr int32_t BAR_ROW_UNITS = 16;
    static constexpr int32_t BAR_TOP = 80;
    static constexpr int32_t BAR_ROW_STEP = 26;
    static constexpr int32_t KILL_POINTS = 5000;
    static constexpr int32_t HIT_POINTS = 10;
    // A dying boss falls and lands but is no target any more: stones that hit the wreck
    // would count as hits for the tally's accuracy.
    static constexpr int32_t WRECK_PHYSICS = PHYS_GRAVITY | PHYS_FLOOR;

    TBoss(TWorld& world, const TVec2& pos, const TVec2& radii, float hurtTime, float mass,
          float bounce, float friction, int32_t energy, int32_t physics, int32_t tag);
    ~TBoss() override;
    int32_t GetFlags() const override { return FLAGS; }
    // The life cycle shared by every boss; each boss's own update runs it.
    bool Update(float dt) override;

    // The energy the bar starts the fight with for a map's energy and a difficulty.
    static int32_t MaxEnergyFor(int32_t energy, int32_t difficulty);
    // True while a hit would count: in the fight, out of the cooldown, still alive.
    bool TakesHits() const { return state == FIGHT && hurtCooldown <= 0.0f && energy >= 1; }
    bool IsDying() const { return state == DYING; }
    void DrawEnergyBar() const;

    int32_t energy = 0;
    int32_t maxEnergy;
    float timer = INTRO_WAIT;
    float hurtTime;
    float hurtCooldown = NEVER;
    int32_t state = NEW;

protected:
    // The level's clock and the arena tune stop the moment a boss is beaten.
    void StopClockAndMusic();
    // An explosion and a piece of debris at a random point of the body, before the boss.
    void Burst();
    // The 5000 points of a kill by a projectile, rising from the boss.
    void KillPopup(int32_t kind);
    TWorld& world;

private:
    TSurface* barImage;
    TSound* tickSound;
};

// A boss whose death is a chain of explosions; its Hurt is the machines' rule with a bar.
class TExplodingBoss : public TBoss {
public:
    static constexpr float EXPLOSION_TIME = 6.0f;
    static constexpr float HURT_COOLDOWN = 2.0f;

    TExplodingBoss(TWorld& world, const TVec2& pos, const TVec2& radii, float hurtTime, float mass,
                   float bounce, float friction, int32_t energy, int32_t physics,
                   const char* hurtSound);
    bool Update(float dt) override;
    void Hurt(int32_t damage, int32_t kind) override;

protected:
    // The start of the death: clock and music stop, the emitter starts, the wreck falls.
    void Die(int32_t kind, float bounce, float friction);
    TSound* hurtSound;

private:
    std::unique_ptr<TExplosionEmitter> emitter;
};

// The flying saucer: sweeps dropping bombs, then falls on the hero with volleys of shots.
class TBossPlatillo : public TExplodingBoss {
public:
    static constexpr int32_t KIND = 40;
    TBossPlatillo(TWorld& world, const TVec2& pos, int32_t energy);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    TVec2 home;
    int32_t phase = 0;
    float phaseTimer = 0.0f;
    int32_t volley = 0;
    float maxSpeed;
    float dropInterval;

private:
    void Fight(float dt);
    void DropBombs(float dt);
    float RandomStartTimer();
    TSurface* picture;
};

// The probe: dives, fires salvoes from its three cannons, climbs away strafing and comes back
// across the arena dropping bombs.
class TBossZonda : public TExplodingBoss {
public:
    static constexpr int32_t KIND = 43;
    static constexpr int32_t SHOT_LAYER = 13;
    TBossZonda(TWorld& world, const TVec2& pos, bool facingRight);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    bool facingRight;
    int32_t phase = 0;
    int32_t counter = 0;
    float bombInterval;

private:
    void Fight(float dt);
    void Shoot(const TVec2& at, const TVec2& velocity, int32_t animation);
    TSurface* picture;
    std::array<std::unique_ptr<TSprite>, 4> fires;
};

class TBossSerpiente;

// One coil of the snake's body: it follows the head, hurts the hero it touches, passes the
// hits it takes to the head and, once the snake is dead, falls and fades.
class TSegmentoSerpiente : public TCreature {
public:
    static constexpr int32_t KIND = 50;
    static constexpr float SPACING = 18.0f;
    TSegmentoSerpiente(TWorld& world, TBossSerpiente& head);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Hurt(int32_t damage, int32_t kind) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void Release();
    bool IsReleased() const { return released; }

    float timer = 0.0f;

private:
    TWorld& world;
    THandle<TBossSerpiente> head;
    TSurface* picture;
    bool released = false;
};

// The swamp snake: a head and twelve coils sweeping the arena in waves and diving at the hero.
class TBossSerpiente : public TExplodingBoss {
public:
    static constexpr int32_t KIND = 44;
    static constexpr int32_t SEGMENTS = 12;
    static constexpr float SPEED = 400.0f;
    static constexpr float HURT_COOLDOWN = 1.0f;
    TBossSerpiente(TWorld& world, const TVec2& pos, int32_t energy);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Hurt(int32_t damage, int32_t kind) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    // A hit passed on by a coil: the head's rules without the head's own burst.
    void HurtThroughBody(int32_t damage, int32_t kind);
    TSegmentoSerpiente* Segment(int32_t i) const { return segments[static_cast<size_t>(i)].Get(); }

    TVec2 home;
    int32_t phase = 0;
    float waveClock = 0.0f;
    float shotTimer;

private:
    void Fight(float dt);
    void FollowHead(float dt);
    std::array<THandle<TSegmentoSerpiente>, SEGMENTS> segments;
    bool built = false;
    TSurface* picture;
};

class TBossNaveSierra;

// A saw of the saw ship: carried beside it, thrown across the arena, parked off screen until
// the ship takes it back, and dropped when the ship dies.
class TSierra : public TCreature {
public:
    static constexpr int32_t KIND = 59;
    enum State : int32_t { ATTACHED = 0, FLYING = 1, PARKED = 2, RELEASED = 3 };
    TSierra(TWorld& world, TBossNaveSierra& ship, bool forward);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void Launch(float speed);
    void Release(float shipX);
    void PlaySawSound();

    int32_t state = ATTACHED;
    float timer = 0.0f;

private:
    TWorld& world;
    TSound* sound;
    TSprite sprite;
};

// The saw ship: dives on the hero, throws its two saws sideways, then strafes the arena.
class TBossNaveSierra : public TExplodingBoss {
public:
    static constexpr int32_t KIND = 47;
    TBossNaveSierra(TWorld& world, const TVec2& pos);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    TSierra* LeftSaw() const { return leftSaw.Get(); }
    TSierra* RightSaw() const { return rightSaw.Get(); }

    bool goingRight = false; // the first strafing run, after the first dive, goes rightwards
    bool down = false;
    int32_t phase = 0;
    float launchSpeed;
    float shotInterval;

private:
    void Fight(float dt);
    void PlaceSaws();
    THandle<TSierra> leftSaw;
    THandle<TSierra> rightSaw;
    bool built = false;
    TSurface* head;
    TSurface* tail;
};

// The alien balloon: wobbles, crouches, leaps between five perches and shoots from its antenna.
class TBossAlienGlobo : public TBoss {
public:
    static constexpr int32_t KIND = 45;
    static constexpr int32_t TARGETS = 5;
    static constexpr float GRAVITY = 1400.0f;
    static constexpr float HURT_COOLDOWN = 2.0f;
    TBossAlienGlobo(TWorld& world, const TVec2& pos);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Hurt(int32_t damage, int32_t kind) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    // The launch speed of a leap over (dx, dy) (dx already stretched): 0 when no leap reaches.
    static float LaunchSpeed(float dx, float dy);
    // Perch `index` (taken round the five) of a balloon that starts standing at `start`: the
    // perches lie across the arena's width, their heights measured from the ground it starts on.
    static TVec2 Target(int32_t index, const TVec2& start);

    TVec2 start;      // where the map placed it, standing on the arena's ground
    float leg = 0.0f; // how far the body is pressed down toward its feet
    int32_t phase = 0;
    int32_t target = 0;
    int32_t shots = 0;
    float shotSpeed;
    float chargeRate;

private:
    void Fight(float dt);
    void Wobble(float dt);
    void DrawChain(const TVec2& from, const TVec2& to, int32_t balls, int32_t dx, int32_t dy) const;
    TSurface* head;
    TSurface* angryHead;
    TSurface* hurtHead;
    TSurface* antenna;
    TSurface* hand;
    TSurface* foot;
    TSurface* ball;
    TSound* springSound;
};

// A picture centred on pos (shifted by dx, dy); a missing picture draws nothing.
void DrawCentredPicture(TSurface* picture, const TVec2& pos, int32_t dx, int32_t dy, bool mirror,
                        float alpha = 1.0f);

// The family's keywords: "BossSerpiente" and "BossPlatillo" (with their energy), "BossNaveSierra",
// "BossAlienGlobo", "BossZonda" and the cockpit ships'.
void RegisterBosses(TEntityTable& table, TWorld& world);
