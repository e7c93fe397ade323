// TLevel: one loaded map (sixteen parallax layers, the floor and camera profiles, colour,
// music and time limit), its two-pass loading and its step and frame.
#pragma once

#include "engine/core/text_string.h"
#include "game/world/layer.h"
#include "game/world/lineamiento.h"
#include "game/world/world_step.h"

#include <cstdint>

class TDisplay;
class TEntity;
class TEntityTable;
class TScriptReader;
class TStream;
class TWorld;
class TWorldEvents;

// Implemented by the items whose collection the game remembers across restarts of a map.
class TTrackedItem {
public:
    TTrackedItem() = default;
    TTrackedItem(const TTrackedItem&) = delete;
    TTrackedItem& operator=(const TTrackedItem&) = delete;
    virtual ~TTrackedItem() = default;
    virtual bool IsTracked() const = 0;
    virtual void SetCollectionIndex(int32_t index) = 0;
};

class TLevel {
public:
    static constexpr int32_t LAYER_COUNT = 16;
    static constexpr int32_t VIEW_WIDTH = 640;
    static constexpr int32_t VIEW_HEIGHT = 480;
    static constexpr int32_t ITEM_KIND = 26;

    // Pictures come from the display's resource manager and maps from its file system; the
    // world's events hear of its music, its hero and the items it holds.
    TLevel(TWorld& world, const TEntityTable& entities);
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;
    ~TLevel();

    // Reads "Mapas\..." or whatever name it is given through the file system. TError 9 with
    // the name for a missing file, an unknown entry or a layer number outside 0 to 15.
    void Load(const char* name);
    // The same, from a stream already open (closed by its owner).
    void Load(const char* name, TStream& stream);
    void SpawnEntities();
    void Update(float dt);
    void Draw();
    void ClampCamera();
    // The layer takes the object; a number outside 0 to 15 leaves it with the caller.
    void AddToLayer(TLayerObject* object, int32_t n);
    void RemoveFromLayers(TLayerObject* object);
    // In front of the scenery: layer 14.
    void BringToFront(TLayerObject* object);

    TLayer layers[LAYER_COUNT];
    float camX = 0.0f;
    float camY = 0.0f;
    TLineamiento floor;
    TLineamiento cameraMax;
    TLineamiento cameraMin;
    TString music;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    float timeLimit = 300.0f;
    TString mapName;

private:
    void Reset(const char* name);
    void ReadMap(TScriptReader& reader);
    void ReadLayer(TScriptReader& reader, TLayer& layer);
    void ReadItem(TScriptReader& reader, TLayer& layer, bool placement);
    void Adopt(TLayerObject* object);

    TDisplay* display;
    TWorldEvents* events;
    const TEntityTable* entities;
    TWorldStep world;
};
