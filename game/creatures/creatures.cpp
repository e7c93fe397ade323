// The one list of creature families whose keywords the game knows.
#include "game/creatures/creatures.h"

#include "game/creatures/martians.h"

#include "game/world/entity_table.h"
#include "game/world/world.h"

void RegisterCreatures(TEntityTable& table, TWorld& world) {
    // The enemy and boss families add their Register calls here as they arrive.
    RegisterMartians(table, world);
}
