// The one list of creature families whose keywords the game knows.
#include "game/creatures/creatures.h"

#include "game/creatures/animals.h"
#include "game/creatures/bosses.h"
#include "game/creatures/martians.h"
#include "game/world/entity_table.h"
#include "game/world/world.h"

void RegisterCreatures(TEntityTable& table, TWorld& world) {
    RegisterAnimals(table, world);
    RegisterMartians(table, world);
    RegisterBosses(table, world);
}
