// The world's conveniences over the game's services and events.
#include "game/world/world.h"

#include "engine/core/random.h"
#include "game/world/layer.h"
#include "game/world/level.h"

// Reads the game's shared generator, so every object that draws from it moves the same seeded
// sequence forward.
int32_t TWorld::Random() const {
    return services.random.Next();
}

int32_t TWorld::Difficulty() const {
    return services.difficulty;
}

void TWorld::InsertBefore(TLayerObject& self, TLayerObject* object) const {
    // A self outside any layer gives no list to insert into, so the object passed in is freed at
    // once and the caller must not touch it again.
    if (self.layer == nullptr) {
        delete object;
        return;
    }
    self.layer->InsertBefore(object, &self);
}

void TWorld::InsertAfter(TLayerObject& self, TLayerObject* object) const {
    if (self.layer == nullptr) {
        delete object;
        return;
    }
    self.layer->InsertAfter(object, &self);
}

void TWorld::AddToLayer(TLayerObject* object, int32_t n) const {
    TLevel* level = events.GetLevel();
    // The layer index is checked before the level uses it, so a negative or too large n frees the
    // object just as a missing level does.
    if (level == nullptr || n < 0 || n >= TLevel::LAYER_COUNT) {
        delete object;
        return;
    }
    level->AddToLayer(object, n);
}

void TWorld::BringToFront(TLayerObject& object) const {
    // With no running level nothing happens; object is only borrowed here, so nothing is deleted.
    if (TLevel* level = events.GetLevel()) {
        level->BringToFront(&object);
    }
}
