// Water and the hazards that go with it: the invisible deadly water.
#pragma once

#include "game/world/bodies.h"

#include <cstdint>

class TEntityTable;
class TTriggerHost;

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

// Makes the keyword "LugarAhogacion" build deadly water for this host.
void RegisterWater(TEntityTable& table, TTriggerHost& host);
