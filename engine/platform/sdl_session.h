// TSdlSession: holds SDL subsystems open for as long as it lives. SDL counts the holders, so
// a window, a probe and a message box can each hold their own.
#pragma once

#include <cstdint>

class TSdlSession {
public:
    enum Subsystem : uint32_t { VIDEO = 1, CONTROLLERS = 2 };

    explicit TSdlSession(uint32_t subsystems);
    ~TSdlSession();
    TSdlSession(const TSdlSession&) = delete;
    TSdlSession& operator=(const TSdlSession&) = delete;

    // False when SDL could not start what was asked (no display, for example).
    bool IsReady() const { return ready; }

private:
    uint32_t sdlFlags = 0;
    bool ready = false;
};
