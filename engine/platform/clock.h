// TClock: the millisecond tick count and the sleep that timing is built on, replaceable in tests.
#pragma once

#include <cstdint>

class TClock {
public:
    virtual ~TClock() = default;
    // Milliseconds since some fixed start; wraps around after 2^32.
    virtual uint32_t GetTicks() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The machine's own clock.
class TSystemClock : public TClock {
public:
    uint32_t GetTicks() override;
    void Sleep(uint32_t milliseconds) override;
};
