// The world step: gravity, the entity tests and the swept movement against the floor profile.
#pragma once

#include "game/world/vec2.h"

#include <vector>

class TEntity;
struct TCollisionInfo;
class TLayer;
class TLineamiento;

// Gravity, in pixels per second squared.
inline const TVec2 GRAVITY{0.0f, 1400.0f};

// Runs one step over the physical entities of the layers (in layer order, each list from the
// front). The step's physical entities are gathered once, in pass 1: objects created during
// the step are first moved and tested in the next one, as the list walks would have it.
class TWorldStep {
public:
    // player may be null.
    void Run(TLayer* layers, int layerCount, const TLineamiento& floor, TEntity* player, float dt);

private:
    void Collide(TEntity& e, TEntity* player, float dt);
    static void TestPair(TEntity& e, TEntity& o, TCollisionInfo& info, float dt);

    // Kept between steps so that a step allocates nothing once the level has settled.
    std::vector<TEntity*> physical;
    std::vector<TEntity*> platforms;
};
