// TWindowDisplay: the display level every backend shares: the SDL window and its pump, the
// common window procedure, the cursor rule, the keyboard and joystick devices.
#pragma once

#include "engine/display/display.h"
#include "engine/input/input_devices.h"
#include "engine/platform/window.h"

#include <memory>
#include <vector>

class TWindowDisplay : public TDisplay {
public:
    // The icon resource of the game's own picture.
    static constexpr int32_t GAME_ICON = 131;

    // Creates the window (TError code 4 on failure) and opens the input devices; empty device
    // slots get the platform's own keyboard and joysticks.
    TWindowDisplay(TFileSystem& fileSystem, const char* title, int32_t width, int32_t height,
                   int32_t bpp, bool fullScreen, TWindowApi api = TWindowApi::PLAIN,
                   TInputDevices devices = {}, TClock* clock = nullptr);
    ~TWindowDisplay() override;

    // Blocks in the platform's event wait while the window is inactive.
    void waitMessage() override;
    // The cursor is hidden only over the client area and only when not wanted.
    void showCursor(bool wanted) override;
    // The input step, the cursor rule, then every waiting event through the window procedure;
    // a close received here is seen by the next call.
    bool update() override;
    // The working audio system, or the silent one when it cannot be built.
    std::unique_ptr<TSoundSystem> createSoundSystem() override;
    void setTitle(const char* text) override;
    void setIcon(int32_t resourceId) override;
    // Switches the window between its two forms; nothing happens when the form stays.
    void setFullScreen(bool value) override;
    void* getWindowHandle() override;

    // The common window procedure.
    void windowProc(const TWindowMessage& message);

    TPlatformWindow& getWindow() { return *window; }
    bool isCursorShown() const { return cursorShown; }

protected:
    void readInputDevices() override;

    std::unique_ptr<TPlatformWindow> window;
    std::unique_ptr<TKeyboardDevice> keyboardDevice;
    std::unique_ptr<TJoystickDevice> joystickDevices[2];
    bool cursorShown = true;
    bool cursorWanted = true;
    uint8_t scanCodeMap[KEY_COUNT] = {};
    uint8_t keyboardState[KEY_COUNT] = {};

private:
    std::vector<TWindowMessage> messages; // kept to spare an allocation per update
};
