// The invisible end-of-level triggers.
#include "game/world/triggers.h"

#include "game/world/entity_table.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

// Height of every trigger, and width of every trigger except kind 3.
constexpr float WIDTH = 128.0f;
constexpr float HEIGHT = 64.0f;
// A fall exit runs under the whole level.
constexpr float FALL_WIDTH = 20000.0f;

} // namespace

// Only a kind 3 trigger gets the 20000-pixel width; a null destination becomes empty.
TFinDeNivel::TFinDeNivel(TWorld& world, const TVec2& position, int32_t kind,
                         const char* destination)
    : TAreaEntity(position, TVec2(kind == 3 ? FALL_WIDTH : WIDTH, HEIGHT), PHYS_PLAYER), kind(kind),
      destination(destination != nullptr ? destination : ""), world(&world) {}

// Kind 1 ends by the alien count rather than by contact, and kind 3 also ends when the level clock
// runs out; nothing happens outside play.
bool TFinDeNivel::Update(float /*dt*/) {
    if (!world->InPlay()) {
        return true;
    }
    if (kind == 1 && world->events.GetAliensAlive() == 0) {
        EndLevel();
    } else if (kind == 3 && world->events.GetLevelTime() <= 0.0f) {
        world->events.LevelExitTimeUp(destination.Get());
        // Just above zero, so that the time-up exit is taken once.
        world->events.SetLevelTime(0.01f);
    }
    return true;
}

void TFinDeNivel::TestEntity(TEntity& other, TCollisionInfo& info) {
    // Kind 1 never reports contact, so it ends only from Update; the other kinds react to the hero
    // alone.
    if (kind != 1 && &other == static_cast<TEntity*>(world->Player()) && world->InPlay()) {
        TAreaEntity::TestEntity(other, info);
    }
}

void TFinDeNivel::OnCollision(TCollisionInfo& info) {
    // TestEntity passes only the hero, so any contact here is his.
    if (info.other != nullptr) {
        EndLevel();
    }
}

void TFinDeNivel::EndLevel() {
    TPlayer* hero = world->Player();
    if (hero == nullptr) {
        return;
    }
    hero->Celebrate();
    if (hero->state != TPlayer::CELEBRATING) {
        return;
    }
    // Kinds 0 and 1 both complete the level; an unknown kind makes the hero celebrate but leads
    // nowhere.
    switch (kind) {
    case 0:
    case 1:
        world->events.LevelCompleted(destination.Get());
        break;
    case 2:
        world->events.LevelExitBonus(destination.Get());
        break;
    case 3:
        world->events.LevelExitFall(destination.Get());
        break;
    default:
        break;
    }
}

void RegisterTriggers(TEntityTable& table, TWorld& world) {
    // ints[0] is the trigger kind and word is its destination.
    table.Register("FinDeNivel", "%d %s", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TFinDeNivel(world, args.pos, args.ints[0], args.word.Get());
    });
}
