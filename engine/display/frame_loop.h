// RunFrameLoop: the fixed-step main loop the application runs around its display.
#pragma once

#include "engine/display/display.h"
#include "engine/platform/clock.h"

#include <functional>

struct TFrameLoopSettings {
    // The application's configured full-screen flag, which Alt+Return changes (may be null).
    bool* configuredFullScreen = nullptr;
    // While it points to true, X saves a screenshot (may be null: never).
    const bool* debugMode = nullptr;
    // Automation: every pass advances exactly one step and draws, without looking at the clock
    // or sleeping.
    bool oneStepPerPass = false;
};

constexpr float FRAME_STEP = 0.01f;
constexpr float FRAME_MAX_DELTA = 0.07f;
// What float rounding leaves of whole steps (0.07 less seven times 0.01 is a few nanoseconds
// above zero): less than this is no time at all, so a clamped frame runs seven steps, not eight.
constexpr float FRAME_ROUNDING = 1e-6f;

// Runs until the display's update answers false. step(FRAME_STEP) advances the game one step;
// draw() draws one frame between beginFrame and endFrame.
void RunFrameLoop(TDisplay& display, TClock& clock, const std::function<void(float)>& step,
                  const std::function<void()>& draw, const TFrameLoopSettings& settings = {});
