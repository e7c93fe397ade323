// The keyboard state and its typed-character ring.
#include "engine/input/keyboard.h"

#include <cstring>

namespace {

constexpr uint32_t RING_SIZE = 32;

bool InRange(int32_t k) {
    return k >= 0 && k < KEY_COUNT;
}

} // namespace

// For KEY_ANY the answer comes from anyDown, which rollOver fills from the state it keeps as the
// previous one, not from the latest read.
bool TKeyboard::isDown(int32_t k) const {
    if (k == KEY_ANY) {
        return anyDown != 0;
    }
    return InRange(k) && current[k] != 0;
}

bool TKeyboard::isPressed(int32_t k) const {
    if (k == KEY_ANY) {
        return anyPressed != 0;
    }
    // A key held across two reads is down but not pressed: both current and previous hold 1.
    return InRange(k) && current[k] != 0 && previous[k] == 0;
}

uint8_t TKeyboard::popChar() {
    // Equal indices mean the ring is empty, so 0 doubles as "nothing waiting".
    if (charRead == charWrite) {
        return 0;
    }
    uint8_t c = chars[charRead];
    charRead = (charRead + 1) % RING_SIZE;
    return c;
}

void TKeyboard::pushChar(uint8_t c) {
    uint32_t next = (charWrite + 1) % RING_SIZE;
    if (next == charRead) {
        return; // full: one slot always stays free so that full and empty differ
    }
    chars[charWrite] = c;
    charWrite = next;
}

void TKeyboard::clear() {
    *this = TKeyboard();
}

void TKeyboard::rollOver() {
    anyPressed = 0;
    anyDown = 0;
    for (int32_t k = 0; k < KEY_COUNT; ++k) {
        if (current[k] != 0) {
            anyDown = 1;
            if (previous[k] == 0) {
                anyPressed = 1;
            }
        }
    }
    // The copy comes after the any-key scan, so the flags describe the very state that becomes the
    // previous one.
    std::memcpy(previous, current, sizeof current);
}

void TKeyboard::read(const uint8_t state[KEY_COUNT], const uint8_t map[KEY_COUNT]) {
    for (int32_t s = 0; s < KEY_COUNT; ++s) {
        // The high bit alone marks a key down, so 0x80 and 0x81 both give 1. map[s] is a byte, so
        // every write lands inside current.
        current[map[s]] = (state[s] & 0x80) != 0 ? 1 : 0;
    }
}

void TKeyboard::setDown(int32_t k, bool down) {
    if (InRange(k)) {
        current[k] = down ? 1 : 0;
    }
}

void TKeyboard::releaseAll() {
    // previous is left as it was, so no key reads as pressed until the next read brings it down
    // again.
    std::memset(current, 0, sizeof current);
}
