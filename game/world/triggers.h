// The invisible end-of-level triggers.
#pragma once

#include "engine/core/text_string.h"
#include "game/world/bodies.h"

#include <cstdint>

class TAnimationManager;
class TDisplay;
class TEntityTable;
class TLevel;
class TPlayer;
class TWorld;

// An invisible exit: 0 plain, 1 once the aliens are gone, 2 to a bonus map, 3 a fall that also
// takes the player on when the time runs out.
class TFinDeNivel : public TAreaEntity {
public:
    static constexpr int32_t KIND = 27;

    TFinDeNivel(TWorld& world, const TVec2& position, int32_t kind, const char* destination);

    void Draw(int32_t /*dx*/, int32_t /*dy*/) override {}
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void OnCollision(TCollisionInfo& info) override;

    int32_t kind;
    TString destination;

private:
    // Takes place only once the hero celebrates, which a hero in the air or moving fast does
    // not: the end is then retried at the next contact or step.
    void EndLevel();

    TWorld* world;
};

// Makes the keyword "FinDeNivel" build end-of-level triggers in this world.
void RegisterTriggers(TEntityTable& table, TWorld& world);
