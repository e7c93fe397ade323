// TLayerObject, the base of everything a level layer holds, and TLayer, its two object lists.
#pragma once

#include <cstdint>
#include <memory>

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

    LAYER_BOSS = 0x100,
};

class TLayerObject;

// What an entity handle points at: cleared when its object is destroyed, so that every handle
// to the object reads empty from then on.
struct TAnchor {
    TLayerObject* object;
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
    virtual ~TLayerObject();
    virtual int32_t GetKind() const { return 0; }
    virtual int32_t GetFlags() const { return 0; }
    // Called each step for objects with the dynamic flag; false asks the layer to delete it.
    virtual bool Update(float /*dt*/) { return true; }

    // The anchor that handles to this object share; made when the first handle is.
    const std::shared_ptr<TAnchor>& GetAnchor();

    TLayerObject* next = nullptr;
    TLayerObject* prev = nullptr;
    TLayer* layer = nullptr;

private:
    std::shared_ptr<TAnchor> anchor;
};

class TLayer {
public:
    TLayer() = default;
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;
    ~TLayer() { Clear(); }

    // Pushes at the front of the dynamic or the static list, by the object's flags.
    void Add(TLayerObject* object);
    // Links object just before or just after anchor, which must be in this layer's list of the
    // same kind; otherwise the object is added at the front. Null objects are ignored.
    void InsertBefore(TLayerObject* object, TLayerObject* anchor);
    void InsertAfter(TLayerObject* object, TLayerObject* anchor);
    // Unlinks without deleting; an object held by another layer is left alone.
    TLayerObject* Remove(TLayerObject* object);
    // Each dynamic object once, in list order. An update may add, insert, remove or move other
    // objects (even to another layer) or itself: objects new to the list wait for the next
    // step, and a removed successor is skipped rather than followed. Those returning false are
    // deleted from whichever layer holds them by then.
    void Update(float dt);
    void Draw(int32_t x, int32_t y);
    void Clear();

    TLayerObject* staticList = nullptr;
    TLayerObject* dynamicList = nullptr;
    float speed = 1.0f;

private:
    TLayerObject*& HeadFor(const TLayerObject* object);
    // Anchor is in this layer, in the list object belongs to.
    bool CanLinkBeside(const TLayerObject* anchor, const TLayerObject* object);

    // The object the running Update visits next; Remove moves it on when it leaves the list.
    TLayerObject* walkNext = nullptr;
};
