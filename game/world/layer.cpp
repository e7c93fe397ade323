// The layer's intrusive lists: front insertion, unlinking, the update walk and draw order.
#include "game/world/layer.h"

namespace {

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

void TLayer::Add(TLayerObject* object) {
    if (object == nullptr) {
        return;
    }
    TLayerObject*& head = (object->GetFlags() & LAYER_DYNAMIC) != 0 ? dynamicList : staticList;
    object->next = head;
    object->prev = nullptr;
    if (head != nullptr) {
        head->prev = object;
    }
    head = object;
    object->layer = this;
}

TLayerObject* TLayer::Remove(TLayerObject* object) {
    if (object == nullptr || object->layer != this) {
        return object;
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
    TLayerObject* object = dynamicList;
    while (object != nullptr) {
        TLayerObject* successor = object->next;
        if (!object->Update(dt)) {
            delete Remove(object);
        }
        object = successor;
    }
}

void TLayer::Draw(int32_t x, int32_t y) {
    for (TLayerObject* object = staticList; object != nullptr; object = object->next) {
        object->Draw(-x, -y);
    }
    for (TLayerObject* object = dynamicList; object != nullptr; object = object->next) {
        object->Draw(-x, -y);
    }
}

void TLayer::Clear() {
    DeleteList(staticList);
    DeleteList(dynamicList);
}
