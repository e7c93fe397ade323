// TResorte, the spring that throws the hero up when he lands on it.
#pragma once

#include "game/world/bodies.h"
#include "game/world/effects.h"

#include <cstdint>

class TEntityTable;
class TSound;
class TWorld;

class TResorte : public TPlatformBody {
public:
    static constexpr int32_t KIND = 30;
    static constexpr int32_t PHYSICS = PHYS_PLAYER;
    static constexpr float WIDTH = 50.0f;
    static constexpr float HEIGHT = 18.0f;
    static constexpr float LAUNCH_SPEED = 1000.0f;

    TResorte(TWorld& world, const TVec2& position);
    ~TResorte() override;

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    // Throws the hero up unless he is busy or the spring is still bouncing.
    void OnStoodOn(TEntity& e) override;

    bool bouncing = false;

private:
    TSprite sprite;
    TSound* sound; // the shared cache's
};

// "Resorte".
void RegisterSpring(TEntityTable& table, TWorld& world);
