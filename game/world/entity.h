// TEntity, the base of every physical object of a level, and TCollisionInfo, one contact.
#pragma once

#include "engine/core/float_to_int.h"
#include "game/world/layer.h"
#include "game/world/vec2.h"

#include <cstdint>

class TDisplay;
class TEntity;
class TLineamiento;

// Bits of TEntity::physics: what the world step does with an entity.
enum TPhysicsFlag : int32_t {
    PHYS_GRAVITY = 1,
    PHYS_FLOOR = 2,
    PHYS_ALL_ENTITIES = 4,
    PHYS_PLAYER = 8,
    PHYS_PLATFORMS = 0x10,
    PHYS_TARGET = 0x20,
    PHYS_DROWNS = 0x40,
    PHYS_SINKS = 0x80,
};

// The box swept by a body during the current step.
struct TBounds {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    // Inclusive: touching boxes overlap.
    bool Overlaps(const TBounds& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    bool Contains(const TVec2& p) const {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
    // Grows the side toward which the body moves by its motion over the step.
    void Extend(const TVec2& motion) {
        (motion.x > 0.0f ? maxX : minX) += motion.x;
        (motion.y > 0.0f ? maxY : minY) += motion.y;
    }
    void Move(const TVec2& delta) {
        minX += delta.x;
        maxX += delta.x;
        minY += delta.y;
        maxY += delta.y;
    }
};

// Filled by the tests, read by OnCollision. A test that finds a contact earlier than `time`
// lowers `time` to it, so a run of tests leaves the earliest contact.
struct TCollisionInfo {
    static constexpr int32_t FLOOR_TAG = 2;

    explicit TCollisionInfo(float available = 0.0f) : time(available) {}
    // Ready for the next candidate: contact and normal are kept on purpose.
    void ResetForCandidate(float available) {
        time = available;
        other = nullptr;
        hit = false;
        friction = 0.5f;
        bounce = 0.0f;
    }

    TVec2 contact;
    TVec2 normal;
    TEntity* other = nullptr;
    int32_t otherTag = FLOOR_TAG;
    float time;
    float friction = 0.5f;
    float bounce = 0.0f;
    bool hit = false;
};

class TEntity : public TLayerObject {
public:
    TEntity(const TVec2& pos, const TVec2& vel, float mass, float bounce, float friction,
            int32_t physics, int32_t tag);

    // The debug outline: a frame around the swept box, when an outline display is set.
    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return 0; }
    int32_t GetFlags() const override { return LAYER_DYNAMIC | LAYER_PHYSICAL; }
    bool Update(float dt) override;
    virtual void Drown() {}
    virtual void Hurt(int32_t /*damage*/, int32_t /*kind*/) {}
    // Impulses and forces divide by the mass; a massless body (triggers, platforms) is
    // immovable by them rather than flung to an infinite speed.
    virtual void ApplyImpulse(const TVec2& j);
    virtual void UpdateBounds(float /*dt*/) {}
    virtual void Accelerate(TVec2 a, float dt);
    virtual void ApplyForce(TVec2 f, float dt);
    virtual void Damp(float factor, float dt);
    virtual void Move(float dt);
    virtual void OnCollision(TCollisionInfo& /*info*/) {}
    virtual void TestSegment(const TVec2& /*a*/, const TVec2& /*b*/, TCollisionInfo& /*info*/) {}
    virtual void TestFloor(const TLineamiento& /*floor*/, TCollisionInfo& /*info*/) {}
    virtual void TestEntity(TEntity& /*other*/, TCollisionInfo& /*info*/) {}

    // Where the debug outlines go; null draws nothing.
    void SetOutlineDisplay(TDisplay* display) { outlineDisplay = display; }

    bool airborne = true;
    bool canRest = true;
    int32_t physics;
    int32_t tag;
    float bounce;
    float friction;
    TVec2 pos;
    TVec2 vel;
    float mass;
    TBounds bounds;

protected:
    void DrawFrame(float minX, float minY, float maxX, float maxY, int32_t dx, int32_t dy) const;

    TDisplay* outlineDisplay = nullptr;
};

// The default contact response: the normal part of the velocity is taken away, the tangential
// part is reduced in proportion to how hard the body hit (frictionSum x normal speed), and a
// rebound of bounce x normal speed is added when it reaches 100 pixels per second.
void ApplyContactResponse(TVec2& vel, const TVec2& normal, float frictionSum, float bounce);
