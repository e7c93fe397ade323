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

// What the level needs from the game that runs it: the music, the hero and the record of
// items collected in this run.
class TLevelHost {
public:
    TLevelHost() = default;
    TLevelHost(const TLevelHost&) = delete;
    TLevelHost& operator=(const TLevelHost&) = delete;
    virtual ~TLevelHost() = default;

    virtual void PlayMusic(const char* name, bool loop) = 0;
    virtual void StopMusic() = 0;
    // The hero, or null; building the hero's placement makes it the game's player.
    virtual TEntity* GetPlayer() = 0;
    virtual bool IsItemTaken(int32_t index) = 0;
    virtual void SetItemsTotal(int32_t total) = 0;
};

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

    // Pictures come from the display's resource manager and maps from its file system.
    TLevel(TDisplay& display, TLevelHost& host, const TEntityTable& entities);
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
    TLevelHost* host;
    const TEntityTable* entities;
    TWorldStep world;
};
