// TSol, the sun whose face and eyes follow the hero: happy, worried while he is hurt or
// drowning, sad once he dies or is gone.
#pragma once

#include "game/world/layer.h"
#include "game/world/vec2.h"

#include <cstdint>

class TEntityTable;
class TSurface;
class TWorld;

class TSol : public TLayerObject {
public:
    static constexpr int32_t KIND = 16;
    static constexpr float WORRY_TIME = 1.0f;
    static constexpr float EYE_SCALE = 0.015f;
    static constexpr float EYE_REACH_SQUARED = 6.0f;

    enum Mood : int32_t { HAPPY = 0, SAD = 1, WORRIED = 2 };

    TSol(TWorld& world, int32_t x, int32_t y);

    void Draw(int32_t dx, int32_t dy) override;
    int32_t GetKind() const override { return KIND; }
    int32_t GetFlags() const override { return LAYER_DYNAMIC; }
    bool Update(float dt) override;

    int32_t x;
    int32_t y;
    int32_t mood = HAPPY;
    float moodTimer = 0.0f;
    // Where the eyes look, from the centre of the face; kept while there is no hero.
    TVec2 eyes;

private:
    enum Picture : int32_t { FACE_HAPPY, FACE_SAD, FACE_WORRIED, EYES, PICTURE_COUNT };

    TWorld* world;
    TSurface* pictures[PICTURE_COUNT] = {}; // the shared cache's
};

// "Sol", at the placement's integer position.
void RegisterSun(TEntityTable& table, TWorld& world);
