// The three ships with a martian at the controls: the meteor ship of the volcano, the ray ship of
// the storm canyon and the antenna ship of the martian base. Each shows its pilot through a round
// window (he idles, winces when the ship is hit, celebrates a fallen hero and bails out when the
// ship is shot down) and owns parts that fly on their own: meteors, rocket fists and rays, shock
// waves and the antenna. Every part that keeps a link to its ship holds it through a handle, and
// the ship holds its parts the same way: either may be gone first.
#pragma once

#include "game/creatures/bosses.h"
#include "game/world/bodies.h"

#include <cstdint>

class TEntityTable;
class TPlayer;
class TSound;
class TSurface;
class TWorld;

// A ship with a cockpit. Its hits follow the exploding bosses' rules, and the cockpit shows them.
class TCockpitBoss : public TExplodingBoss {
public:
    static constexpr int32_t IDLE_ANIMATIONS = 3; // "Quieto", "Mira", "Teclea"
    static constexpr int32_t PILOT_LAYER = 14;

    TCockpitBoss(TWorld& world, const TVec2& pos, const TVec2& radii, int32_t energy,
                 int32_t physics, const char* cockpitAnimations);
    void Hurt(int32_t damage, int32_t kind) override;
    // The ships' own weapons do the harm: their hulls never touch the hero.
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    // The name of the pilot's animation, "" when none shows.
    const char* GetCockpitAnimation() const { return cockpitAnimation; }

protected:
    // Called once by every ship's Update: the pilot idles, or celebrates while the hero is down.
    void UpdateCockpit(float dt);
    void DrawCockpit(int32_t dx, int32_t dy) const;
    // The ship has just been shot down (after its pilot bailed out).
    virtual void ShotDown() {}

private:
    void PlayCockpit(const char* name);
    TSprite cockpit;
    const char* cockpitAnimation = "";
};

// --- The meteor ship -----------------------------------------------------------------------------

// A meteor: the big one the ship calls down on the hero, which bursts at its first contact into
// four pieces (numbers 1 to 4) that fly up and fall through the floor.
class TMeteoro : public TCreature {
public:
    static constexpr int32_t KIND = 52;     // a piece
    static constexpr int32_t BIG_KIND = 53; // the big meteor
    static constexpr int32_t PIECES = 4;

    // Piece 0 is the big meteor; 1 to 4 its pieces.
    TMeteoro(TWorld& world, const TVec2& pos, const TVec2& vel, int32_t damage, int32_t piece);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return piece == 0 ? BIG_KIND : KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    int32_t damage;
    int32_t piece;
    bool spent = false; // it has touched something: the big one has burst, a piece hurt once

private:
    void Burst();
    TWorld& world;
    TSurface* picture;
    TSound* crashSound;
};

// The meteor ship: it dashes off the screen, hovers over a low point firing sideways, climbs out
// of sight to call meteors down on the hero, then hovers high up dropping bombs.
class TBossNaveMeteoro : public TCockpitBoss {
public:
    static constexpr int32_t KIND = 48;
    static constexpr int32_t WAYPOINTS = 4;
    static constexpr float LOW_WAYPOINT_Y = 240.0f; // below it the ship fires; above, it bombs
    TBossNaveMeteoro(TWorld& world, const TVec2& pos);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    static TVec2 Waypoint(int32_t index);

    int32_t phase = 1;
    int32_t waypoint = 1;
    bool goingRight = false;
    int32_t marker = 0; // the whole seconds of timer at the last attack
    int32_t meteors = 0;
    float hoverTime;
    int32_t meteorCount;
    int32_t meteorDamage;

private:
    void Fight(float dt);
    void Tour(float dt);
    void Attack(const TVec2& at);
    TSurface* picture;
    TSound* fallSound;
};

// --- The ray ship --------------------------------------------------------------------------------

class TBossNaveLanzaRayos;

// A rocket fist: carried beside the ray ship, launched across the arena where it wraps round from
// side to side, low or high, until the ship calls it back; dropped when the ship dies.
class TPuno : public TCreature {
public:
    static constexpr int32_t KIND = 54;
    enum State : int32_t { ATTACHED = 0, LAUNCHED = 1, RELEASED = 2 };
    static constexpr float SPEED = 400.0f;
    TPuno(TWorld& world, const TVec2& pos, bool facingRight);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void Launch();
    void Release();
    void PlayAttackSound();

    bool facingRight; // also the way it flies
    bool high;        // the next pass runs at the upper height
    int32_t state = ATTACHED;
    bool armed = false; // its sound plays on the next pass that comes near the hero
    bool recall = false;

private:
    TWorld& world;
    TSurface* picture;
    TSound* attackSound;
    TSprite fire;
};

// The ray: a red warning column where the hero will be, then a second of white fire from the sky
// to the floor.
class TRayo : public TAreaEntity {
public:
    static constexpr int32_t KIND = 55;
    enum State : int32_t { WARNING = 0, FIRING = 1 };
    static constexpr float FIRE_TIME = 1.0f;
    TRayo(TWorld& world, const TVec2& pos, float lead);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    float timer;
    float lead;
    int32_t state = WARNING;
    int32_t puffs = 0; // the whole part of timer squared times 16 at the last puff

private:
    void Puff();
    int32_t FloorUnder() const;
    TWorld& world;
    TSound* blastSound;
};

// The ray ship: it shadows the hero from above shooting, bombs twice, launches its fists and
// climbs out of sight to strike three rays, then takes its fists back.
class TBossNaveLanzaRayos : public TCockpitBoss {
public:
    static constexpr int32_t KIND = 49;
    static constexpr int32_t VOLLEYS = 2;
    static constexpr int32_t RAYS = 3;
    static constexpr int32_t FIST_LAYER = 12;
    static constexpr float INTRO_WAIT = 4.0f;
    TBossNaveLanzaRayos(TWorld& world, const TVec2& pos);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    TPuno* RightFist() const { return rightFist.Get(); }
    TPuno* LeftFist() const { return leftFist.Get(); }

    int32_t phase = 0;
    int32_t counter = 0;
    float rayLead;

protected:
    void ShotDown() override;

private:
    void Fight(float dt);
    void Approach(float dt);
    void Bomb(float dt);
    void PlaceFists();
    THandle<TPuno> rightFist;
    THandle<TPuno> leftFist;
    bool built = false;
    TSurface* picture;
};

// --- The antenna ship ----------------------------------------------------------------------------

// A shock wave: it rises from the ship's antenna out of sight, waits, then falls on where the hero
// stands and bursts on the first thing it meets.
class TOndaDeChoque : public TCreature {
public:
    static constexpr int32_t KIND = 57;
    enum State : int32_t { RISING = 0, WAITING = 1, FALLING = 2, BURSTING = 3 };
    static constexpr float TOP = -300.0f;
    static constexpr float WAIT = 0.8f;
    static constexpr float SPEED = 500.0f;
    TOndaDeChoque(TWorld& world, const TVec2& pos);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void TestFloor(const TLineamiento& floor, TCollisionInfo& info) override;

    int32_t state = RISING;
    float timer = 0.0f;

private:
    void Burst();
    TWorld& world;
    TSprite sprite;
    TSound* burstSound;
};

class TBossNaveAntena;

// The antenna mast: a heavy armoured body riding above the hull that stops stones without harm.
class TAntenaNave : public TCreature {
public:
    static constexpr int32_t KIND = 58;
    static constexpr float HEIGHT = 80.0f; // its centre above the ship's
    TAntenaNave(TBossNaveAntena& ship);
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Draw(int32_t dx, int32_t dy) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

private:
    THandle<TBossNaveAntena> ship;
};

// The antenna ship: it tours the arena firing broadsides from its wing guns, drops into the
// middle to send up shock waves and climbs out strafing to start again from the other side.
class TBossNaveAntena : public TCockpitBoss {
public:
    static constexpr int32_t KIND = 46;
    static constexpr int32_t WAYPOINTS = 7;
    static constexpr int32_t SHOT_LAYER = 13;
    static constexpr int32_t BROADSIDE_SHOTS = 6;
    static constexpr int32_t WAVES = 6;
    static constexpr int32_t STRAFE_PAIRS = 10;
    TBossNaveAntena(TWorld& world, const TVec2& pos);
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    static TVec2 Waypoint(int32_t index);
    TAntenaNave* Antenna() const { return antenna.Get(); }

    bool facingRight = false;
    bool goingRight = false; // the direction of the tour
    int32_t phase = 0;
    int32_t waypoint = 1;
    int32_t counter = 0;

private:
    void Fight(float dt);
    void Shoot(const TVec2& offset, const TVec2& velocity, int32_t animation);
    THandle<TAntenaNave> antenna;
    bool built = false;
    TSurface* picture;
    TSprite leftFire;
    TSprite rightFire;
};

// True once a body falling straight down at a steady speed has reached the floor under it; y is
// then the height at which it rests on it. The world's sweep can miss a body that steps exactly
// onto the floor at the end of a step, which a steady fall from a round height does.
bool ReachedFloor(const TWorld& world, const TVec2& pos, float radiusY, float& y);

// "BossNaveMeteoro", "BossNaveLanzaRayos" and "BossNaveAntena".
void RegisterCockpitBosses(TEntityTable& table, TWorld& world);
