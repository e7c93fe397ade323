// Water and the hazards that go with it.
#include "game/world/water.h"

#include "game/world/entity_table.h"
#include "game/world/player.h"
#include "game/world/triggers.h"

TLugarAhogacion::TLugarAhogacion(TTriggerHost& host, const TVec2& position, float width)
    : TAreaEntity(position, TVec2(width, HEIGHT), PHYS_ALL_ENTITIES | PHYS_PLAYER), host(&host) {}

void TLugarAhogacion::TestEntity(TEntity& other, TCollisionInfo& info) {
    if ((other.physics & PHYS_DROWNS) != 0) {
        TAreaEntity::TestEntity(other, info);
    }
}

void TLugarAhogacion::OnCollision(TCollisionInfo& info) {
    if (info.other == nullptr) {
        return;
    }
    if (host->IsGodMode() && info.other == static_cast<TEntity*>(host->GetHero())) {
        if (info.other->vel.y > 0.0f) {
            info.other->vel.y *= -1.2f;
        }
        return;
    }
    info.other->Drown();
}

void RegisterWater(TEntityTable& table, TTriggerHost& host) {
    table.Register("LugarAhogacion", "%f", [&host](const TEntityArgs& args) -> TLayerObject* {
        return new TLugarAhogacion(host, args.pos, args.reals[0]);
    });
}
