// The overview of a whole map for the people who make and review maps: the map drawn view by
// view, put together in one picture, scaled down and cut into rows that read on a screen, with
// the floor, the camera's limits and every placement marked.
#pragma once

#include <string>

class TDisplay;
class TEntityTable;
class TFont;
class TWorld;

// Writes the overview of map (a name in the pack, "Mapas\...") to file (PNG or another format
// the image writer knows by its extension). False with a message in error when the map is too
// large to draw or the picture cannot be written; a map that cannot be read throws its TError.
bool WriteMapOverview(TDisplay& display, TWorld& world, const TEntityTable& entities, TFont* font,
                      const char* map, const char* file, std::string& error);
