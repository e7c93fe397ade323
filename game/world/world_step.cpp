// One world step. Pass 1 applies gravity (or lets a slow grounded body rest) and sweeps each
// body's box; pass 2 tests each body against the entities its physics bits name, then moves it
// through the step in sub-steps: the earliest floor contact in the remaining time is resolved
// by the body's response (which puts it at the contact point), and the rest of the time is
// simulated again. Ellipses are finally pushed out of any profile segment or corner they
// still overlap.
#include "game/world/world_step.h"

#include "game/world/creature.h"
#include "game/world/layer.h"
#include "game/world/lineamiento.h"

namespace {

constexpr float MIN_REMAINING = 0.001f;
constexpr float REST_SPEED_SQUARED = 50.0f;
// A body pinned in a wedge can meet contacts at time 0 again and again; after this many the
// rest of its step is dropped instead of looping for ever.
constexpr int MAX_CONTACTS = 32;

} // namespace

void TWorldStep::Run(TLayer* layers, int layerCount, const TLineamiento& floor, TEntity* player,
                     float dt) {
    physical.clear();
    platforms.clear();
    for (int n = 0; n < layerCount; ++n) {
        for (TLayerObject* object = layers[n].dynamicList; object != nullptr;
             object = object->next) {
            const int32_t flags = object->GetFlags();
            if ((flags & LAYER_PHYSICAL) == 0) {
                continue;
            }
            auto* e = dynamic_cast<TEntity*>(object);
            if (e == nullptr) {
                continue;
            }
            if ((e->physics & PHYS_GRAVITY) != 0) {
                if (e->canRest && !e->airborne && e->vel.LengthSquared() < REST_SPEED_SQUARED) {
                    e->vel = TVec2();
                } else {
                    e->airborne = true;
                    e->Accelerate(GRAVITY, dt);
                }
                e->canRest = true;
            }
            e->UpdateBounds(dt);
            physical.push_back(e);
            if ((flags & LAYER_PLATFORM_TOP) != 0) {
                platforms.push_back(e);
            }
        }
    }

    for (TEntity* e : physical) {
        if (player != nullptr) {
            player->UpdateBounds(dt);
        }
        Collide(*e, player, dt);

        float remaining = dt;
        for (int contacts = 0; remaining > MIN_REMAINING; ++contacts) {
            TCollisionInfo info(remaining);
            e->UpdateBounds(dt);
            if ((e->physics & PHYS_FLOOR) != 0) {
                e->TestFloor(floor, info);
            }
            if (!info.hit) {
                e->Move(remaining);
                break;
            }
            e->OnCollision(info);
            remaining -= info.time;
            if (contacts + 1 >= MAX_CONTACTS) {
                break;
            }
        }

        if ((e->physics & PHYS_FLOOR) != 0 && (e->GetFlags() & LAYER_ELLIPSE) != 0) {
            if (auto* creature = dynamic_cast<TCreature*>(e)) {
                creature->PushOutOfFloor(floor);
            }
        }
        e->UpdateBounds(dt);
    }
}

// One record serves all of e's candidates; contact and normal carry over between them.
void TWorldStep::TestPair(TEntity& e, TEntity& o, TCollisionInfo& info, float dt) {
    info.ResetForCandidate(dt);
    e.TestEntity(o, info);
    if (info.hit) {
        e.OnCollision(info);
    }
}

void TWorldStep::Collide(TEntity& e, TEntity* player, float dt) {
    TCollisionInfo info(dt);
    if ((e.physics & PHYS_ALL_ENTITIES) != 0) {
        for (TEntity* o : physical) {
            if (o != &e) {
                TestPair(e, *o, info, dt);
            }
        }
        return;
    }
    if ((e.physics & PHYS_PLATFORMS) != 0) {
        for (TEntity* o : platforms) {
            if (o != &e) {
                TestPair(e, *o, info, dt);
            }
        }
    }
    if ((e.physics & PHYS_PLAYER) != 0 && player != nullptr && player != &e) {
        TestPair(e, *player, info, dt);
    }
}
