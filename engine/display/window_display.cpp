// The window level of every backend. One update: the input step (edge state rolls over, the
// keyboard and the joysticks are read), the cursor rule, then the pump hands each waiting event
// to the window procedure as the message it stands for.
#include "engine/display/window_display.h"

#include "engine/audio/silent_sound_system.h"
#include "engine/audio/sound_system.h"
#include "engine/platform/app_icon.h"
#include "engine/platform/sdl_input.h"

TWindowDisplay::TWindowDisplay(TFileSystem& fileSystem, const char* title, int32_t width,
                               int32_t height, int32_t bpp, bool fullScreen, TWindowApi api,
                               TInputDevices devices, TClock* clock)
    : TDisplay(fileSystem, width, height, bpp, fullScreen, clock),
      window(std::make_unique<TPlatformWindow>(title, width, height, fullScreen, api)),
      keyboardDevice(std::move(devices.keyboard)) {
    // An empty slot falls back to the platform's device, so keyboardDevice is never null after
    // this.
    if (!keyboardDevice) {
        keyboardDevice = std::make_unique<TSdlKeyboardDevice>();
    }
    // The scan code map is built once, before the first read, and serves every later keyboard
    // read.
    keyboardDevice->BuildScanCodeMap(scanCodeMap);
    keyboardDevice->Acquire();
    LoadControllerMappings();
    for (int32_t i = 0; i < 2; ++i) {
        joystickDevices[i] = std::move(devices.joysticks[i]);
        if (!joystickDevices[i]) {
            joystickDevices[i] = std::make_unique<TSdlJoystickDevice>(i);
        }
        // Presence is decided now: a joystick plugged in later is never read.
        joysticks[i].setPresent(joystickDevices[i]->IsPresent());
    }
}

TWindowDisplay::~TWindowDisplay() {
    // Lets go of the keyboard before the unique_ptr destroys the device.
    keyboardDevice->Unacquire();
}

void TWindowDisplay::waitMessage() {
    // While active this returns at once, so the loop keeps running without waiting for events.
    if (!active) {
        window->WaitEvent();
    }
}

void TWindowDisplay::showCursor(bool wanted) {
    cursorWanted = wanted;
    bool inside = window->IsCursorInside();
    mouse.setInside(inside);
    // Wanted, or outside the client area, shows the cursor; unwanted and inside hides it.
    // cursorShown keeps SetCursorVisible from being called when nothing changes.
    if ((wanted || !inside) && !cursorShown) {
        window->SetCursorVisible(true);
        cursorShown = true;
    } else if (!wanted && inside && cursorShown) {
        window->SetCursorVisible(false);
        cursorShown = false;
    }
}

bool TWindowDisplay::update() {
    // The running flag is taken here, before this update's events are handled below.
    bool running = inputStep();
    // The rule is applied again each update, since the pointer may have left or entered the window
    // meanwhile.
    showCursor(cursorWanted);
    // Cleared rather than rebuilt, so the vector's capacity carries over.
    messages.clear();
    window->PollMessages(messages);
    for (const TWindowMessage& message : messages) {
        windowProc(message);
    }
    return running;
}

void TWindowDisplay::readInputDevices() {
    // A failed read keeps the state read before.
    keyboardDevice->ReadState(keyboardState);
    keyboard.read(keyboardState, scanCodeMap);
    for (int32_t i = 0; i < 2; ++i) {
        uint32_t buttons = 0;
        int32_t x = 0;
        int32_t y = 0;
        // An absent joystick is never asked, and a failed read leaves its last state in place.
        if (joysticks[i].isPresent() && joystickDevices[i]->Read(buttons, x, y)) {
            joysticks[i].setState(buttons, x, y);
        }
    }
}

void TWindowDisplay::windowProc(const TWindowMessage& message) {
    switch (message.kind) {
    case TWindowMessage::ACTIVATE:
        // Any nonzero value counts as becoming active.
        active = message.value != 0;
        if (active) {
            keyboardDevice->Acquire();
        } else {
            keyboardDevice->Unacquire();
        }
        break;
    case TWindowMessage::KILL_FOCUS:
        // Losing the focus lets go of every mouse button and key, so nothing stays held while the
        // up-events go elsewhere.
        mouse.releaseButtons();
        keyboard.releaseAll();
        break;
    case TWindowMessage::CLOSE:
        closeRequested = true;
        break;
    case TWindowMessage::CHAR:
        // Only the low byte of the character value is kept.
        keyboard.pushChar(static_cast<uint8_t>(message.value));
        break;
    case TWindowMessage::MOUSE_MOVE:
        mouse.moveTo(message.x, message.y);
        break;
    case TWindowMessage::LBUTTON_DOWN:
        mouse.pressButton(TMouse::BUTTON_LEFT);
        break;
    case TWindowMessage::LBUTTON_UP:
        mouse.releaseButton(TMouse::BUTTON_LEFT);
        break;
    case TWindowMessage::RBUTTON_DOWN:
        mouse.pressButton(TMouse::BUTTON_RIGHT);
        break;
    case TWindowMessage::RBUTTON_UP:
        mouse.releaseButton(TMouse::BUTTON_RIGHT);
        break;
    }
}

std::unique_ptr<TSoundSystem> TWindowDisplay::createSoundSystem() {
    try {
        return CreateSoundSystem(*fileSystem);
    } catch (...) {
        // Any exception while building the audio system gives the silent one instead of failing
        // the display.
        return std::make_unique<TSilentSoundSystem>();
    }
}

void TWindowDisplay::setTitle(const char* text) {
    window->SetTitle(text);
}

void TWindowDisplay::setIcon(int32_t resourceId) {
    // The game's icon is drawn by the program; any other id keeps the standard icon.
    if (resourceId == GAME_ICON) {
        // A square block of APP_ICON_SIZE x APP_ICON_SIZE 32-bit pixels, on the stack.
        uint32_t pixels[APP_ICON_SIZE * APP_ICON_SIZE];
        DrawAppIcon(pixels);
        window->SetIcon(pixels, APP_ICON_SIZE, APP_ICON_SIZE);
    }
}

void TWindowDisplay::setFullScreen(bool value) {
    if (value == fullScreen) {
        return;
    }
    window->SetFullScreen(value);
    fullScreen = value;
}

void* TWindowDisplay::getWindowHandle() {
    return window->GetHandle();
}
