// TCreature: the elliptical body of walking, flying and swimming things, and its collisions.
#pragma once

#include "game/world/entity.h"

class TCreature : public TEntity {
public:
    TCreature(const TVec2& radii, const TVec2& pos, const TVec2& vel, float mass, float bounce,
              float friction, int32_t physics, int32_t tag);

    int32_t GetFlags() const override { return LAYER_ELLIPSE | LAYER_PHYSICAL | LAYER_DYNAMIC; }
    void UpdateBounds(float dt) override;
    void OnCollision(TCollisionInfo& info) override;
    void TestSegment(const TVec2& a, const TVec2& b, TCollisionInfo& info) override;
    void TestFloor(const TLineamiento& floor, TCollisionInfo& info) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    virtual void SetRadii(float rx, float ry);
    // A profile corner; a corner already inside the ellipse is a contact at time 0.
    virtual void TestPoint(const TVec2& p, TCollisionInfo& info);

    // Moves the body out of the profile's segments and corners until nothing overlaps it.
    void PushOutOfFloor(const TLineamiento& floor);

    float radiusX;
    float radiusY;
    float invRadiusX;
    float invRadiusY;

protected:
    // The swept test against segment a-b in the unit-circle space; true on a contact, with
    // time, hit, normal and contact set.
    bool SweepSegment(const TVec2& a, const TVec2& b, TCollisionInfo& info);
    void RefreshReciprocals();
    TVec2 InverseRadii() const { return {invRadiusX, invRadiusY}; }
};
