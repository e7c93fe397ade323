// The map keywords of the enemies and bosses: each creature's source registers its own through
// the function its family declares here, and RegisterCreatures calls them all.
#pragma once

class TEntityTable;
class TWorld;

// Every enemy and boss keyword, building its creature in this world.
void RegisterCreatures(TEntityTable& table, TWorld& world);
