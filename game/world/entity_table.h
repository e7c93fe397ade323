// TEntityTable: the map keywords and how each builds its live object. Each entity class
// registers its keyword, the scan format of its arguments and its maker where it is defined;
// the game fills one table and hands it to the level.
#pragma once

#include "engine/core/text_string.h"
#include "game/world/vec2.h"

#include <cstdint>
#include <functional>
#include <vector>

class TEntidadMapa;
class TLayerObject;

// What a maker receives: the placement and its arguments scanned with the keyword's format.
// Values the arguments fail to supply stay zero (or empty).
struct TEntityArgs {
    static constexpr int32_t MAX_VALUES = 4;

    TVec2 pos;           // the placement's x and y as reals
    bool mirror = false; // set: facing left
    int32_t x = 0;
    int32_t y = 0;
    const char* picture = "";
    const char* arguments = ""; // the whole text
    int32_t ints[MAX_VALUES] = {};
    float reals[MAX_VALUES] = {};
    TString word;
    int32_t scanned = 0; // how many conversions the arguments supplied
};

class TEntityTable {
public:
    using TMaker = std::function<TLayerObject*(const TEntityArgs&)>;

    struct TEntry {
        TString keyword;
        TString format;
        TMaker make;
    };

    // format: conversions "%d" (into ints), "%f" (into reals) and "%s" (into word), in the
    // order they fill; blanks match any blanks; empty when the keyword takes none. A format
    // with other conversions, or more than the slots hold, is TError 9 with the keyword.
    void Register(const char* keyword, const char* format, TMaker make);
    // The first entry of that keyword (without regard to case), or null.
    const TEntry* Find(const char* keyword) const;
    // TError 9 with the keyword when none matches.
    TLayerObject* Create(const TEntidadMapa& placement) const;

    // Scans text the way the standard formatted scan does for these conversions, stopping at
    // the first that fails; numbers out of range saturate.
    static void ScanArguments(const char* format, const char* text, TEntityArgs& args);

private:
    std::vector<TEntry> entries;
};
