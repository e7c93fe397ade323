// Water and the hazards that go with it: the swaying water surface, quicksand and the
// invisible deadly water.
#pragma once

#include "game/world/bodies.h"
#include "game/world/effects.h"

#include <cstdint>

class TDisplay;
class TEntityTable;
class TSurface;
class TTriggerHost;

// The water surface, decoration only: a row of tiles swaying 16 pixels sideways every two
// seconds and 8 pixels up and down every second. The two tile pictures are shared by all
// water objects alive and given back with the last one.
class TAgua : public TLayerObject {
public:
    static constexpr int32_t KIND = 5;
    static constexpr const char* SURFACE_TILE = "Graficos\\Agua\\Agua_128.png";
    static constexpr const char* BOTTOM_TILE = "Graficos\\Agua\\Agua128_Abajo.png";

    // (x, y) is the centre of the first tile; phase is in seconds.
    TAgua(TTriggerHost& host, int32_t x, int32_t y, bool mirrored, bool withBottom, int32_t count,
          float phase);
    ~TAgua() override;

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    int32_t GetFlags() const override { return LAYER_DYNAMIC; }
    bool Update(float dt) override;

    // How many water objects hold the shared pictures.
    static int32_t GetLiveCount() { return liveCount; }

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

    static TSurface* surfaceTile;
    static TSurface* bottomTile;
    static int32_t liveCount;
};

// Quicksand: whatever sinks in it is slowed, and swallowed once 75 pixels deep.
class TArenaMovediza : public TAreaEntity {
public:
    static constexpr int32_t KIND = 56;
    static constexpr int32_t PHYSICS = PHYS_ALL_ENTITIES;
    static constexpr float DEADLY_DEPTH = 75.0f;

    // count tiles of the animation's frame width, centred on the placement; a negative
    // count is none.
    TArenaMovediza(TTriggerHost& host, const TVec2& position, int32_t count);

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

    TLugarAhogacion(TTriggerHost& host, const TVec2& position, float width);

    void Draw(int32_t /*dx*/, int32_t /*dy*/) override {}
    int32_t GetKind() const override { return KIND; }
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void OnCollision(TCollisionInfo& info) override;

private:
    TTriggerHost* host;
};

// Makes the keywords "Agua", "ArenaMovediza" and "LugarAhogacion" build water for this host.
void RegisterWater(TEntityTable& table, TTriggerHost& host);
