/*
 * Checks the SDL input layer: the table that turns SDL scan codes into the game's key codes, the
 * keyboard device that reads nothing while unacquired and reports a pad's Start and Back as
 * Escape, and the joystick slots that take up, keep and let go of pads plugged in or out while
 * running. Pads are made with SDL's virtual joysticks through VirtualPad, whose presses reach SDL
 * at once through SDL_JoystickUpdate. Each test opens its own TSdlSession and requires it to be
 * ready before any device is made.
 */
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_session.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

TEST(SdlInput, ScanCodesMapToKeyCodes) {
    // The map has KEY_COUNT entries indexed by SDL scan code, so every scan code looked up below
    // must be smaller than KEY_COUNT.
    uint8_t map[KEY_COUNT];
    BuildSdlScanCodeMap(map);
    struct Case {
        SDL_Scancode scancode;
        int32_t key;
    };
    // F1, keypad Enter and Backspace map to KEY_NONE; the window turns keypad Enter and Backspace
    // into character messages instead.
    const Case cases[] = {
        {SDL_SCANCODE_A, KEY_A},
        {SDL_SCANCODE_X, KeyCodeOfLetter('X')},
        {SDL_SCANCODE_Z, KEY_Z},
        {SDL_SCANCODE_0, KEY_0},
        {SDL_SCANCODE_1, KEY_1},
        {SDL_SCANCODE_9, KEY_9},
        {SDL_SCANCODE_KP_0, KEY_NUMPAD0},
        {SDL_SCANCODE_KP_1, KEY_NUMPAD1},
        {SDL_SCANCODE_KP_9, KEY_NUMPAD9},
        {SDL_SCANCODE_LEFT, KEY_LEFT},
        {SDL_SCANCODE_RIGHT, KEY_RIGHT},
        {SDL_SCANCODE_UP, KEY_UP},
        {SDL_SCANCODE_DOWN, KEY_DOWN},
        {SDL_SCANCODE_TAB, KEY_TAB},
        {SDL_SCANCODE_LSHIFT, KEY_LSHIFT},
        {SDL_SCANCODE_LCTRL, KEY_LCONTROL},
        {SDL_SCANCODE_LALT, KEY_LMENU},
        {SDL_SCANCODE_RSHIFT, KEY_RSHIFT},
        {SDL_SCANCODE_RCTRL, KEY_RCONTROL},
        {SDL_SCANCODE_RALT, KEY_RMENU},
        {SDL_SCANCODE_RETURN, KEY_RETURN},
        {SDL_SCANCODE_SPACE, KEY_SPACE},
        {SDL_SCANCODE_KP_PLUS, KEY_ADD},
        {SDL_SCANCODE_KP_MINUS, KEY_SUBTRACT},
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
        {SDL_SCANCODE_F1, KEY_NONE},
        {SDL_SCANCODE_KP_ENTER, KEY_NONE},
        {SDL_SCANCODE_BACKSPACE, KEY_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map[c.scancode], c.key) << SDL_GetScancodeName(c.scancode);
    }
    // Every key the game names can be pressed, through exactly one scan code; the twelve extra
    // codes are reached only from the keyboard's international keys, each at most once.
    int32_t hits[KEY_COUNT] = {};
    // ASSERT rather than EXPECT: a value above KEY_ESCAPE would make the next line write past the
    // end of hits.
    for (int32_t s = 0; s < KEY_COUNT; ++s) {
        if (map[s] == KEY_NONE) {
            continue;
        }
        ASSERT_LE(map[s], KEY_ESCAPE) << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
        ++hits[map[s]];
        // Extra key codes may come only from the international scan codes.
        if (map[s] >= KEY_EXTRA_FIRST && map[s] <= KEY_EXTRA_LAST) {
            EXPECT_GE(s, SDL_SCANCODE_INTERNATIONAL1);
            EXPECT_LE(s, SDL_SCANCODE_INTERNATIONAL9);
        }
    }
    // Regular keys must be reached by exactly one scan code, extra keys by none or one.
    for (int32_t key = KEY_A; key <= KEY_ESCAPE; ++key) {
        const bool extra = key >= KEY_EXTRA_FIRST && key <= KEY_EXTRA_LAST;
        if (extra) {
            EXPECT_LE(hits[key], 1) << "key " << key;
        } else {
            EXPECT_EQ(hits[key], 1) << "key " << key;
        }
    }
}

TEST(SdlInput, KeyboardReadsNothingWhileUnacquired) {
    TSdlSession session(TSdlSession::VIDEO);
    ASSERT_TRUE(session.IsReady());
    TSdlKeyboardDevice device;
    uint8_t state[KEY_COUNT];
    // Filled with the pressed value 0x80 so that a read leaving the buffer untouched fails the
    // count of zeros.
    std::fill(std::begin(state), std::end(state), uint8_t{0x80});
    device.Unacquire();
    EXPECT_TRUE(device.ReadState(state));
    EXPECT_EQ(std::count(std::begin(state), std::end(state), 0), KEY_COUNT);
    // After Acquire only the return value is checked, since what the keyboard holds is not under
    // the test's control.
    device.Acquire();
    EXPECT_TRUE(device.ReadState(state));
}

TEST(SdlInput, EmptySlotsReadAsReleasedAndCentred) {
    TSdlSession session(TSdlSession::CONTROLLERS);
    ASSERT_TRUE(session.IsReady());
    // No real joystick may be attached, or slot 0 would not be empty.
    ASSERT_EQ(SDL_NumJoysticks(), 0);
    TSdlJoystickDevice device(0);
    EXPECT_TRUE(device.IsPresent());
    EXPECT_FALSE(device.HasPad());
    // Outputs start at values Read must overwrite; an empty slot answers true with no buttons and
    // both axes at the centre, 32768.
    uint32_t buttons = 99;
    int32_t x = 5;
    int32_t y = 6;
    EXPECT_TRUE(device.Read(buttons, x, y));
    EXPECT_EQ(buttons, 0u);
    EXPECT_EQ(x, 32768);
    EXPECT_EQ(y, 32768);
}

namespace {

// A pad made through SDL's virtual joysticks: a game controller with every button and axis.
class VirtualPad {
public:
    VirtualPad() {
        // Attaches a game controller with every axis and button and no hats; the returned device
        // index is used only to open it.
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        // Ready stays false when either the attach or the open fails.
        if (index >= 0) {
            handle = SDL_JoystickOpen(index); // the virtual pad is driven through a handle
        }
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Ready() const { return handle != nullptr; }
    void Press(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(handle, button, down ? 1 : 0);
        // Updating at once makes the new button state visible to the next read.
        SDL_JoystickUpdate();
    }
    void Unplug() {
        if (handle == nullptr) {
            return;
        }
        // The device index is found before closing because the lookup needs the open handle, and
        // it may differ from the index at attach once other pads come and go.
        const int device = DeviceIndex();
        SDL_JoystickClose(handle);
        // Clearing the handle makes the destructor's call return early after an explicit Unplug.
        handle = nullptr;
        SDL_JoystickDetachVirtual(device);
        SDL_JoystickUpdate();
    }

private:
    // Maps the handle's instance id back to its current device index, or -1 when SDL no longer
    // lists it.
    int DeviceIndex() const {
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                return i;
            }
        }
        return -1;
    }

    int index = -1;
    SDL_Joystick* handle = nullptr;
};

struct PadRead {
    // Whether Read returned true.
    bool answered = false;
    uint32_t buttons = 0;
    int32_t x = 0;
    int32_t y = 0;
};

PadRead ReadPad(TSdlJoystickDevice& device) {
    PadRead read;
    read.answered = device.Read(read.buttons, read.x, read.y);
    return read;
}

} // namespace

TEST(SdlInput, PadsComeAndGoWhileTheGameRuns) {
    TSdlSession session(TSdlSession::CONTROLLERS);
    ASSERT_TRUE(session.IsReady());
    // Both slots exist before any pad, so each must pick up pads that arrive later.
    TSdlJoystickDevice first(0);
    TSdlJoystickDevice second(1);
    EXPECT_FALSE(first.HasPad());

    // Switched on after the start: the first slot takes it, the second stays empty.
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->Ready()) << SDL_GetError();
    pad->Press(SDL_CONTROLLER_BUTTON_A, true);
    // The read is what lets the first slot take up the new pad.
    PadRead read = ReadPad(first);
    EXPECT_TRUE(first.HasPad());
    EXPECT_EQ(read.buttons, 2u) << "A is button 2";
    // With only one pad, reading the second slot must leave it empty rather than share the first
    // slot's pad.
    ReadPad(second);
    EXPECT_FALSE(second.HasPad());

    // A second pad goes to the second slot.
    VirtualPad other;
    ASSERT_TRUE(other.Ready());
    ReadPad(second);
    EXPECT_TRUE(second.HasPad());

    // Unplugged mid-press: the slot lets go of everything it held.
    pad->Unplug();
    read = ReadPad(first);
    // The slot still answers, but with every button released and the axis centred.
    EXPECT_TRUE(read.answered);
    EXPECT_EQ(read.buttons, 0u);
    EXPECT_EQ(read.x, 32768);
    EXPECT_FALSE(first.HasPad()) << "the other pad stays with the second slot";
    EXPECT_TRUE(second.HasPad());

    // Plugged in again, it is read again.
    pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->Ready());
    pad->Press(SDL_CONTROLLER_BUTTON_X, true);
    read = ReadPad(first);
    EXPECT_TRUE(first.HasPad());
    // Only X is reported, so nothing of the old pad's A press survives.
    EXPECT_EQ(read.buttons, 1u) << "X is button 1";
}

TEST(SdlInput, StartAndBackReadAsEscape) {
    // VIDEO is needed as well, for the keyboard device.
    TSdlSession session(TSdlSession::VIDEO | TSdlSession::CONTROLLERS);
    ASSERT_TRUE(session.IsReady());
    TSdlJoystickDevice slot(0);
    VirtualPad pad;
    ASSERT_TRUE(pad.Ready());
    // Refresh binds the pad to the slot without a read.
    slot.Refresh();
    ASSERT_TRUE(slot.HasPad());
    TSdlKeyboardDevice keyboard;
    uint8_t state[KEY_COUNT];
    // The keyboard state is indexed by SDL scan code; each button must show Escape as 0x80 while
    // held and 0 once released.
    for (SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
        pad.Press(button, true);
        ASSERT_TRUE(keyboard.ReadState(state));
        EXPECT_EQ(state[SDL_SCANCODE_ESCAPE], 0x80) << button;
        pad.Press(button, false);
        ASSERT_TRUE(keyboard.ReadState(state));
        EXPECT_EQ(state[SDL_SCANCODE_ESCAPE], 0) << button;
    }
    // Without the focus the pad's buttons are not keys either.
    pad.Press(SDL_CONTROLLER_BUTTON_START, true);
    // Start is still held here, yet the unacquired keyboard must report Escape released.
    keyboard.Unacquire();
    ASSERT_TRUE(keyboard.ReadState(state));
    EXPECT_EQ(state[SDL_SCANCODE_ESCAPE], 0);
}
