// The valley's animals (snail, bee, spider, squid, beetle, dragonfly, piranha), the campfire
// and the spiked hazards (rows of spikes, spiked balls). The animals are cross, not evil: one
// hit of anything sends them tumbling out of the picture, and touching them hurts the hero.
#pragma once

#include "game/world/bodies.h"
#include "game/world/creature.h"
#include "game/world/effects.h"
#include "game/world/handle.h"

#include <cstdint>

class TEntityTable;
class TSound;
class TSurface;
class TWorld;

// What the hero loses touching an animal, a fire, spikes or a spiked ball: 4, 5 or 6 by
// difficulty.
int32_t ContactDamage(const TWorld& world);

// An animal's body, sprite and life: alive, tumbling out of the picture, or gone. Its art faces
// left and is mirrored when it faces right. Only the hero is tested against it, and only while
// it is alive and the hero can be hurt; the contact hurts the hero and nothing else happens.
class TAnimal : public TCreature {
public:
    enum TLife : int32_t { ALIVE = 0, DYING = 1, GONE = 2 };

    // How an animal dies: the hop upward, whether it is pushed back against its heading and the
    // points a projectile kill gives.
    struct TDeath {
        float lift;
        bool pushBack;
        int32_t points;
    };

    void Draw(int32_t dx, int32_t dy) override;
    // One hit of any damage kills; a projectile (low byte of kind not zero) also gives a score
    // popup, inserted just before the animal.
    void Hurt(int32_t damage, int32_t kind) override;
    // Gone at the next update, without the death hop.
    void Drown() override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    bool IsAlive() const { return life == ALIVE; }
    // The number of the animation shown in its set, -1 when none.
    int32_t GetAnimationIndex() const { return sprite.GetIndex(); }

    TLife life = ALIVE;
    bool facingLeft = true;

protected:
    TAnimal(TWorld& world, const char* animations, const char* first, const TVec2& radii,
            const TVec2& pos, float mass, float bounce, float friction, int32_t physics,
            int32_t tag, const TDeath& death);

    // For a creature no longer alive: false once it should be removed (gone, or its tumble
    // has ended and it lies more than 480 pixels below the camera's top).
    bool UpdateDeath(float dt);

    TWorld* world;
    TSprite sprite;
    TSound* hurtSound; // the cache's
    TDeath death;
};

// The snail: it idles, and crawls at the hero when he comes within 500 pixels across and 100
// up or down; it gives up when he gets more than 100 pixels behind it.
class TCaracol : public TAnimal {
public:
    static constexpr int32_t KIND = 21;
    enum State : int32_t { IDLE = 0, ATTACKING = 1, DYING_STATE = 2, GONE_STATE = 3 };

    // Faces left unless the placement is mirrored.
    TCaracol(TWorld& world, const TVec2& pos, bool mirror);

    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    int32_t GetState() const;

    float maxSpeed;

private:
    void EnterIdle();
    void EnterAttack();

    int32_t state = IDLE;
};

// The bee: a figure of eight round its placement, 128 pixels across and 64 up and down.
class TAbeja : public TAnimal {
public:
    static constexpr int32_t KIND = 20;

    TAbeja(TWorld& world, const TVec2& pos, bool mirror);

    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    TVec2 centre;
    float phase = -1.0f;
    bool movingRight;
};

// The spider: it climbs its thread up to distance above its placement and lets itself down
// again, for ever.
class TArana : public TAnimal {
public:
    static constexpr int32_t KIND = 23;
    static constexpr float RADIUS = 18.0f;

    // distance and speed are taken as sizes (their signs do not matter); speed is scaled by
    // 0.9, 1.0 or 1.1 by difficulty.
    TArana(TWorld& world, const TVec2& pos, float distance, float speed);

    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    float homeY;
    float distance;
    float speed;
    bool climbing = true;
};

// The squid: it rests, shoots straight up, sinks back and rests again.
class TCalamar : public TAnimal {
public:
    static constexpr int32_t KIND = 19;
    enum State : int32_t { RESTING = 0, JUMPING = 1, FALLING = 2 };

    TCalamar(TWorld& world, const TVec2& pos, float jumpSpeed, float restTime, bool mirror);

    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    float jumpSpeed;
    float restTime;
    float timer = 0.0f;
    int32_t state = RESTING;
};

// The beetle: it scurries back and forth across range pixels either side of its placement.
class TEscarabajo : public TAnimal {
public:
    static constexpr int32_t KIND = 24;
    static constexpr float ACCELERATION = 2000.0f;
    static constexpr float MIN_SPEED = 30.0f;

    TEscarabajo(TWorld& world, const TVec2& pos, bool mirror, float range);

    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    float homeX;
    float range;
    float maxSpeed;
};

// The dragonfly: it hovers until the hero comes within 400 pixels, then chases him, re-aiming
// now and then; it flies off upward when the level's results are counted.
class TLibelula : public TAnimal {
public:
    static constexpr int32_t KIND = 22;
    static constexpr float TOP_SPEED = 400.0f;

    TLibelula(TWorld& world, const TVec2& pos, bool mirror);

    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    float reaimInterval;
    float timer = 0.0f;
    TVec2 steering;
    bool flying = false;
};

// The piranha: it leaps at the hero from the water, lands, turns round and waits again.
class TPirana : public TAnimal {
public:
    static constexpr int32_t KIND = 25;
    enum State : int32_t { WAITING = 0, LEAPING = 1, FALLING = 2 };

    TPirana(TWorld& world, const TVec2& pos, bool mirror);

    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;

    int32_t state = WAITING;
};

// A campfire, 30 x 40 round its placement: it burns whatever it touches.
class TFogata : public TAreaEntity {
public:
    static constexpr int32_t KIND = 17;

    TFogata(TWorld& world, const TVec2& pos);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;

private:
    TWorld* world;
    TSprite sprite;
};

// A row of spikes: a left piece, count centre pieces and a right piece, its top-left corner at
// the placement. The hero touching it is hurt as by a fire.
class TPinche : public TAreaEntity {
public:
    static constexpr int32_t KIND = 29;
    // More centre pieces than this would be wider than any map.
    static constexpr int32_t MAX_PIECES = 4096;

    TPinche(TWorld& world, const TVec2& topLeft, int32_t count);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float /*dt*/) override { return true; }
    void OnCollision(TCollisionInfo& info) override;

    int32_t count;

private:
    TWorld* world;
    TSurface* left; // the cache's
    TSurface* centre;
    TSurface* right;
};

// What a spiked ball circles: its owner offers it through this (the spiked ship does).
class TSpikePivot {
public:
    virtual ~TSpikePivot() = default;
    virtual TVec2 GetPivotPosition() const = 0;
    // False once the owner is dying: its balls then fall away.
    virtual bool IsPivotActive() const = 0;
    virtual float GetPivotRadius() const = 0;
    // Half-turns per second.
    virtual float GetPivotTurnRate() const = 0;
};

// A spiked ball: it travels back and forth between two points, or circles a pivot. It cannot
// be hurt and hurts the hero it touches.
class TBolaPinche : public TCreature {
public:
    static constexpr int32_t KIND = 31;
    static constexpr float TURN_DISTANCE = 20.0f;
    static constexpr float PIVOT_MAX_SPEED = 1000.0f;
    static constexpr float RELEASE_TIME = 2.0f;
    enum State : int32_t { PATH = 0, CIRCLING = 1, RELEASED = 4 };

    // Between pos and target at up to maxSpeed.
    TBolaPinche(TWorld& world, const TVec2& pos, const TVec2& target, float maxSpeed);
    // Round the pivot of owner (which must also be a TSpikePivot), phase in turns (0 to 1).
    // A ball whose owner is gone, or no pivot, falls away as from a dying owner.
    TBolaPinche(TWorld& world, TLayerObject& owner, float phase);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    int32_t state;
    float maxSpeed;
    TVec2 pointA;
    TVec2 pointB;
    bool towardB = true;
    float phase = 0.0f;
    float angle = 0.0f;
    float timer = 0.0f;

private:
    bool UpdatePath(float dt);
    bool UpdateCircling(float dt);
    void Release();

    TWorld* world;
    TSurface* picture; // the cache's
    THandle<TLayerObject> owner;
};

// Makes the keywords of this family build their objects in this world.
void RegisterAnimals(TEntityTable& table, TWorld& world);
