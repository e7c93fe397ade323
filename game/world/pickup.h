// TPickup, the hero's view of an item it can collect, and TItemRow, what collecting it gives.
#pragma once

#include <cstdint>

// What collecting an item gives: one row of the item table.
struct TItemRow {
    int32_t energy = 0;
    int32_t lives = 0;
    int32_t weapon = 0; // 1 stones, 2 boomerangs
    int32_t score = 0;
    bool tracked = false;    // the game remembers it was taken, across restarts of the map
    int32_t pickupSound = 0; // 0 the pick-up sound, 1 the points sound, else none
};

// Implemented by the items (kind 26) that the hero collects by touching them.
class TPickup {
public:
    TPickup() = default;
    TPickup(const TPickup&) = delete;
    TPickup& operator=(const TPickup&) = delete;
    virtual ~TPickup() = default;

    virtual bool IsAlive() const = 0;
    virtual TItemRow GetRow() const = 0;
    virtual int32_t GetCollectionIndex() const = 0;
    // It disappears in its next update.
    virtual void Collect() = 0;
};
