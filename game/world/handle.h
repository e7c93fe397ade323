// THandle: a weak reference to an object of a level. It reads empty once the object has been
// destroyed, so parts that outlive their owner (spiked balls, fists, saws, snake segments, a
// cockpit's pilot) can ask whether it is still there instead of following a dangling pointer.
#pragma once

#include "game/world/layer.h"

#include <memory>

template <class T>
class THandle {
public:
    THandle() = default;
    // Null makes an empty handle.
    explicit THandle(T* object) {
        if (object != nullptr) {
            anchor = object->GetAnchor();
        }
    }

    // The object, or null once it is gone.
    T* Get() const { return anchor != nullptr ? static_cast<T*>(anchor->object) : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { anchor.reset(); }

private:
    std::shared_ptr<TAnchor> anchor;
};
