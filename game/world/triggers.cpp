// The invisible end-of-level triggers.
#include "game/world/triggers.h"

#include "game/world/entity_table.h"
#include "game/world/player.h"

namespace {

constexpr int32_t PLAY = 1;
constexpr float WIDTH = 128.0f;
constexpr float HEIGHT = 64.0f;
// A fall exit runs under the whole level.
constexpr float FALL_WIDTH = 20000.0f;

} // namespace

TFinDeNivel::TFinDeNivel(TTriggerHost& host, const TVec2& position, int32_t kind,
                         const char* destination)
    : TAreaEntity(position, TVec2(kind == 3 ? FALL_WIDTH : WIDTH, HEIGHT), PHYS_PLAYER), kind(kind),
      destination(destination != nullptr ? destination : ""), host(&host) {}

bool TFinDeNivel::Update(float /*dt*/) {
    if (host->GetLevelState() != PLAY) {
        return true;
    }
    if (kind == 1 && host->GetAliensAlive() == 0) {
        EndLevel();
    } else if (kind == 3 && host->GetLevelTime() <= 0.0f) {
        host->LevelExitTimeUp(destination.Get());
        // Just above zero, so that the time-up exit is taken once.
        host->SetLevelTime(0.01f);
    }
    return true;
}

void TFinDeNivel::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (kind != 1 && &other == static_cast<TEntity*>(host->GetHero()) &&
        host->GetLevelState() == PLAY) {
        TAreaEntity::TestEntity(other, info);
    }
}

void TFinDeNivel::OnCollision(TCollisionInfo& info) {
    if (info.other != nullptr) {
        EndLevel();
    }
}

void TFinDeNivel::EndLevel() {
    TPlayer* hero = host->GetHero();
    if (hero == nullptr) {
        return;
    }
    hero->Celebrate();
    if (hero->state != TPlayer::CELEBRATING) {
        return;
    }
    switch (kind) {
    case 0:
    case 1:
        host->LevelCompleted(destination.Get());
        break;
    case 2:
        host->LevelExitBonus(destination.Get());
        break;
    case 3:
        host->LevelExitFall(destination.Get());
        break;
    default:
        break;
    }
}

void RegisterTriggers(TEntityTable& table, TTriggerHost& host) {
    table.Register("FinDeNivel", "%d %s", [&host](const TEntityArgs& args) -> TLayerObject* {
        return new TFinDeNivel(host, args.pos, args.ints[0], args.word.Get());
    });
}
