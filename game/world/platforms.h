// TPlataforma, the platforms the hero stands on: fixed, falling after being stood on, or
// swinging between two points and carrying the hero.
#pragma once

#include "game/world/bodies.h"

#include <cstdint>

class TEntityTable;
class TWorld;
class TSurface;

class TPlataforma : public TPlatformBody {
public:
    // The number GetKind returns; other code tells entity types apart by comparing kinds like
    // this, as the projectiles do with TPlayer::KIND.
    static constexpr int32_t KIND = 35;
    static constexpr int32_t PHYSICS = PHYS_ALL_ENTITIES | PHYS_PLAYER;
    static constexpr float FALL_DELAY = 0.5f;
    static constexpr float FALL_LIFETIME = 4.0f;
    static constexpr float MAX_SPEED = 100.0f;
    static constexpr float CARRY_TIME = 0.03f;

    // mode and motion are stored as plain int32_t, so the explicit values here are what the
    // constructor's mode argument and any stored motion must match.
    enum Mode : int32_t { FIXED = 0, FALLING = 1, MOVING = 2 };
    enum Motion : int32_t { IDLE = 0, ABOUT_TO_FALL = 1, DROPPING = 2, TO_END = 3, TO_START = 4 };

    TPlataforma(TWorld& world, const char* pictureName, const TVec2& position, float width,
                float height, int32_t mode, const TVec2& travel);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void Move(float dt) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    // The hero's OnCollision calls this after a contact with a body whose flags include
    // LAYER_PLATFORM_TOP, and only after the creature's own collision response has run.
    void OnStoodOn(TEntity& e) override;

    TSurface* picture;
    float timer = 0.0f;
    float travelLength;
    int32_t motion;
    int32_t mode;
    TVec2 start;
    TVec2 end;
    float carryTimer = 0.0f;

private:
    void Swing(const TVec2& target, int32_t arrived, float dt);

    TWorld* world;
};

// "Plataforma", "PlataformaCaedora" and "PlataformaMovil".
void RegisterPlatforms(TEntityTable& table, TWorld& world);
