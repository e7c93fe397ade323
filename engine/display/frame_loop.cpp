// The frame loop. Each pass measures the frame time (clamped to 0..0.07 s) into an accumulator
// and runs fixed 0.01 s game steps while it is positive, so the game advances 100 steps per
// second whatever the frame rate and at most seven steps after a stall; a pass with no step due
// sleeps the rest of the step and draws nothing. Between steps the display is updated (input and
// window events), Alt+Return switches full screen, and in debug mode X saves a screenshot. At
// most one frame is drawn per pass; an inactive window freezes everything.
#include "engine/display/frame_loop.h"

#include "engine/display/timer.h"
#include "engine/input/key_code.h"

namespace {

void SwitchFullScreen(TDisplay& display, const TFrameLoopSettings& settings) {
    bool wanted = !display.isFullScreen();
    if (settings.configuredFullScreen != nullptr) {
        *settings.configuredFullScreen = wanted;
    }
    bool inside = display.getMouse().isInside();
    display.setFullScreen(wanted);
    display.showCursor(display.isFullScreen() ? false : inside);
}

} // namespace

void RunFrameLoop(TDisplay& display, TClock& clock, const std::function<void(float)>& step,
                  const std::function<void()>& draw, const TFrameLoopSettings& settings) {
    TTimer frameTimer(clock);
    frameTimer.reset();
    float accumulator = 0.0f;
    bool running = true;
    while (running) {
        frameTimer.tick();
        float dt = static_cast<float>(frameTimer.getDelta());
        if (dt < 0.0f) {
            dt = 0.0f;
        } else if (dt > FRAME_MAX_DELTA) {
            dt = FRAME_MAX_DELTA;
        }
        if (!display.isActive()) {
            display.waitMessage();
            running = display.update();
            continue;
        }
        if (settings.oneStepPerPass) {
            accumulator = FRAME_STEP;
        } else {
            accumulator += dt;
        }
        if (accumulator <= FRAME_ROUNDING) {
            // Truncated to whole milliseconds.
            uint32_t milliseconds =
                accumulator < 0.0f ? static_cast<uint32_t>(-accumulator * 1000.0f) : 0;
            if (milliseconds > 0) {
                clock.Sleep(milliseconds);
            }
            continue;
        }
        while (accumulator > FRAME_ROUNDING) {
            if (running) {
                step(FRAME_STEP);
            }
            accumulator -= FRAME_STEP;
            TKeyboard& keyboard = display.getKeyboard();
            if (keyboard.isPressed(KEY_RETURN) &&
                (keyboard.isDown(KEY_LMENU) || keyboard.isDown(KEY_RMENU))) {
                SwitchFullScreen(display, settings);
            }
            running = display.update();
            if (settings.debugMode != nullptr && *settings.debugMode &&
                display.getKeyboard().isPressed(KeyCodeOfLetter('X'))) {
                display.saveScreenshotFile();
            }
        }
        if (!running) {
            break;
        }
        if (!display.isActive()) {
            continue;
        }
        if (!display.beginFrame()) {
            continue;
        }
        draw();
        display.endFrame();
        display.present();
    }
}
