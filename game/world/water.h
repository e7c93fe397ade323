// Water and the hazards that go with it: the swaying water surface, quicksand and the
// invisible deadly water.
#pragma once

#include "game/world/bodies.h"
#include "game/world/effects.h"

#include <cstdint>

class TDisplay;
class TEntityTable;
class TSurface;
class TWorld;

// The water surface, decoration only: a row of tiles swaying 16 pixels sideways every two
// seconds and 8 pixels up and down every second.
class TAgua : public TLayerObject {
public:
    static constexpr int32_t KIND = 5;
    static constexpr const char* SURFACE_TILE = "Graficos\\Agua\\Agua_128.png";
    static constexpr const char* BOTTOM_TILE = "Graficos\\Agua\\Agua128_Abajo.png";

    // (x, y) is the centre of the first tile; phase is in seconds.
    TAgua(TWorld& world, int32_t x, int32_t y, bool mirrored, bool withBottom, int32_t count,
          float phase);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    int32_t GetFlags() const override { return LAYER_DYNAMIC; }
    bool Update(float dt) override;

    float phase;
    int32_t x0;
    int32_t y0;
    int32_t x;
    int32_t y;
    bool mirrored;
    int32_t count;
    bool withBottom;

private:
    TDisplay* display;
    TSurface* surfaceTile; // the shared cache's
    TSurface* bottomTile;
};

// Quicksand: whatever sinks in it is slowed, and swallowed once 75 pixels deep.
class TArenaMovediza : public TAreaEntity {
public:
    static constexpr int32_t KIND = 56;
    static constexpr int32_t PHYSICS = PHYS_ALL_ENTITIES;
    static constexpr float DEADLY_DEPTH = 75.0f;

    // count tiles of the animation's frame width, centred on the placement; a negative
    // count is none.
    TArenaMovediza(TWorld& world, const TVec2& position, int32_t count);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    // Does all its work here and reports no contact.
    void TestEntity(TEntity& other, TCollisionInfo& info) override;

    int32_t count;
    int32_t tileWidth = 0;

private:
    TDisplay* display;
    TSprite sprite;
};

// Invisible water that drowns whatever can drown; a hero in god mode bounces off it instead.
class TLugarAhogacion : public TAreaEntity {
public:
    static constexpr int32_t KIND = 27;
    static constexpr float HEIGHT = 64.0f;

    TLugarAhogacion(TWorld& world, const TVec2& position, float width);

    void Draw(int32_t /*dx*/, int32_t /*dy*/) override {}
    int32_t GetKind() const override { return KIND; }
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void OnCollision(TCollisionInfo& info) override;

private:
    TWorld* world;
};

// Makes the keywords "Agua", "ArenaMovediza" and "LugarAhogacion" build water in this world.
void RegisterWater(TEntityTable& table, TWorld& world);
