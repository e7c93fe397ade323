// The three simpler body shapes: a moving point, an overlap-only rectangle and a platform top.
#pragma once

#include "game/world/entity.h"

// Stones, sparks and other small things: a point swept along its velocity.
class TPointBody : public TEntity {
public:
    TPointBody(const TVec2& pos, const TVec2& vel, float mass, float bounce, float friction,
               int32_t physics);

    int32_t GetFlags() const override { return LAYER_POINT_BODY | LAYER_PHYSICAL | LAYER_DYNAMIC; }
    void UpdateBounds(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestSegment(const TVec2& a, const TVec2& b, TCollisionInfo& info) override;
    void TestFloor(const TLineamiento& floor, TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

protected:
    bool SweepSegment(const TVec2& a, const TVec2& b, TCollisionInfo& info) const;
};

// Triggers: a rectangle centred on pos that only reports overlaps.
class TAreaEntity : public TEntity {
public:
    TAreaEntity(const TVec2& pos, const TVec2& size, int32_t physics);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetFlags() const override { return LAYER_AREA | LAYER_PHYSICAL | LAYER_DYNAMIC; }
    void UpdateBounds(float dt) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    float width;
    float height;
};

// Something to stand on: a horizontal top segment that the other bodies test against. It
// tests nothing itself.
class TPlatformBody : public TEntity {
public:
    TPlatformBody(const TVec2& pos, float width, float height, int32_t physics);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetFlags() const override {
        return LAYER_PLATFORM_TOP | LAYER_PHYSICAL | LAYER_DYNAMIC;
    }
    void UpdateBounds(float dt) override;
    // Called by the player when it lands here.
    virtual void OnStoodOn(TEntity& /*e*/) {}

    float width;
    float topOffset;
    TVec2 topA;
    TVec2 topB;
};
