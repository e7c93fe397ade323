// TLayerObject, the base of everything a level layer holds, and TLayer, its two object lists.
#pragma once

#include <cstdint>

class TLayer;

// Flag bits of GetFlags.
enum TLayerFlag : int32_t {
    LAYER_MAP_ITEM = 1,
    LAYER_DYNAMIC = 2,
    LAYER_MAP_ENTITY = 4,
    LAYER_PHYSICAL = 8,
    LAYER_POINT_BODY = 0x10,
    LAYER_ELLIPSE = 0x20,
    LAYER_AREA = 0x40,
    LAYER_PLATFORM_TOP = 0x80,
};

// Objects live in intrusive lists so that removing one while a list is walked costs nothing.
class TLayerObject {
public:
    TLayerObject() = default;
    TLayerObject(const TLayerObject&) = delete;
    TLayerObject& operator=(const TLayerObject&) = delete;

    // Only map items mirror; everything else ignores it.
    virtual void Flip() {}
    // World position plus (dx, dy); the layer passes minus its scroll offsets.
    virtual void Draw(int32_t dx, int32_t dy) = 0;
    virtual ~TLayerObject() = default;
    virtual int32_t GetKind() const { return 0; }
    virtual int32_t GetFlags() const { return 0; }
    // Called each step for objects with the dynamic flag; false asks the layer to delete it.
    virtual bool Update(float /*dt*/) { return true; }

    TLayerObject* next = nullptr;
    TLayerObject* prev = nullptr;
    TLayer* layer = nullptr;
};

class TLayer {
public:
    TLayer() = default;
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;
    ~TLayer() { Clear(); }

    // Pushes at the front of the dynamic or the static list, by the object's flags.
    void Add(TLayerObject* object);
    // Unlinks without deleting; an object held by another layer is left alone.
    TLayerObject* Remove(TLayerObject* object);
    // Each dynamic object once, its successor read first, so that an object may add others
    // at the front or remove itself; those returning false are deleted.
    void Update(float dt);
    void Draw(int32_t x, int32_t y);
    void Clear();

    TLayerObject* staticList = nullptr;
    TLayerObject* dynamicList = nullptr;
    float speed = 1.0f;
};
