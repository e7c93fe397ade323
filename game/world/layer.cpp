// The layer's intrusive lists: front insertion, insertion beside an object, unlinking, the
// update walk and draw order.
#include "game/world/layer.h"

namespace {

// Deletes every object of one list from the head onwards and leaves head null. Each object is
// unlinked and its layer cleared before delete, so a Remove reached from a destructor finds no
// layer and returns at once.
void DeleteList(TLayerObject*& head) {
    while (head != nullptr) {
        TLayerObject* object = head;
        head = object->next;
        object->next = nullptr;
        object->prev = nullptr;
        object->layer = nullptr;
        delete object;
    }
}

} // namespace

// Empties the shared anchor, so every handle taken through GetAnchor reads null from now on. The
// anchor itself lives on until its last shared_ptr goes.
TLayerObject::~TLayerObject() {
    if (anchor != nullptr) {
        anchor->object = nullptr;
    }
}

// Made on the first call only; later calls return the same anchor, so all handles to one object
// are cleared together by the destructor.
const std::shared_ptr<TAnchor>& TLayerObject::GetAnchor() {
    if (anchor == nullptr) {
        anchor = std::make_shared<TAnchor>(TAnchor{this});
    }
    return anchor;
}

// An object whose flags hold LAYER_DYNAMIC (2) belongs to dynamicList, any other to staticList.
// The head is returned by reference so that callers can replace it in place.
TLayerObject*& TLayer::HeadFor(const TLayerObject* object) {
    return (object->GetFlags() & LAYER_DYNAMIC) != 0 ? dynamicList : staticList;
}

void TLayer::Add(TLayerObject* object) {
    if (object == nullptr) {
        return;
    }
    // Front insertion is why an object added during Update waits for the next step: the walk has
    // already passed the head.
    TLayerObject*& head = HeadFor(object);
    object->next = head;
    object->prev = nullptr;
    if (head != nullptr) {
        head->prev = object;
    }
    head = object;
    object->layer = this;
}

bool TLayer::CanLinkBeside(const TLayerObject* anchor, const TLayerObject* object) {
    // Comparing the addresses of the two head references checks that anchor and object belong to
    // the same list without comparing their flags.
    return anchor != nullptr && anchor->layer == this && &HeadFor(anchor) == &HeadFor(object);
}

void TLayer::InsertBefore(TLayerObject* object, TLayerObject* anchor) {
    if (object == nullptr) {
        return;
    }
    if (!CanLinkBeside(anchor, object)) {
        Add(object);
        return;
    }
    object->layer = this;
    object->next = anchor;
    object->prev = anchor->prev;
    if (anchor->prev != nullptr) {
        anchor->prev->next = object;
    } else {
        // The anchor was the head, so the new object becomes the head of that list.
        HeadFor(anchor) = object;
    }
    anchor->prev = object;
}

void TLayer::InsertAfter(TLayerObject* object, TLayerObject* anchor) {
    if (object == nullptr) {
        return;
    }
    if (!CanLinkBeside(anchor, object)) {
        Add(object);
        return;
    }
    // An object linked right after the one Update is visiting is not visited this step, because
    // walkNext was read before that update.
    object->layer = this;
    object->prev = anchor;
    object->next = anchor->next;
    if (anchor->next != nullptr) {
        anchor->next->prev = object;
    }
    anchor->next = object;
}

TLayerObject* TLayer::Remove(TLayerObject* object) {
    if (object == nullptr || object->layer != this) {
        return object;
    }
    // The running walk then goes on to the removed object's successor instead of following an
    // unlinked node.
    if (object == walkNext) {
        walkNext = object->next;
    }
    if (object->prev != nullptr) {
        object->prev->next = object->next;
    } else if (dynamicList == object) {
        dynamicList = object->next;
    } else if (staticList == object) {
        staticList = object->next;
    }
    if (object->next != nullptr) {
        object->next->prev = object->prev;
    }
    object->next = nullptr;
    object->prev = nullptr;
    object->layer = nullptr;
    return object;
}

void TLayer::Update(float dt) {
    // The successor is read before each update, as the walk always has; Remove keeps it valid
    // when an update takes that successor out of this list.
    TLayerObject* saved = walkNext; // a nested walk of the same layer gives it back
    for (TLayerObject* object = dynamicList; object != nullptr; object = walkNext) {
        walkNext = object->next;
        // An update returning false may have moved its object to another layer or unlinked it
        // already; it is removed from whichever layer holds it, if any, and then deleted.
        if (!object->Update(dt)) {
            if (object->layer != nullptr) {
                object->layer->Remove(object);
            }
            delete object;
        }
    }
    walkNext = saved;
}

void TLayer::Draw(int32_t x, int32_t y) {
    // Static objects are drawn before dynamic ones, so dynamic ones appear over the scenery of the
    // same layer. In each list the head is drawn first, so the object added last lies underneath.
    // The scroll offsets are negated so that screen position is world position minus scroll.
    for (TLayerObject* object = staticList; object != nullptr; object = object->next) {
        object->Draw(-x, -y);
    }
    for (TLayerObject* object = dynamicList; object != nullptr; object = object->next) {
        object->Draw(-x, -y);
    }
}

void TLayer::Clear() {
    // walkNext is reset so that it cannot point at an object deleted below.
    walkNext = nullptr;
    DeleteList(staticList);
    DeleteList(dynamicList);
}
