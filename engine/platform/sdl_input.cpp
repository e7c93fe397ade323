// Keyboard and joysticks through SDL.
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The slots that exist, so that two slots never hold the same pad and the keyboard can ask
// about Start and Back.
std::vector<TSdlJoystickDevice*>& Slots() {
    // Each device adds itself when constructed and removes itself when destroyed, so the list
    // holds the live slots in the order they were made.
    static std::vector<TSdlJoystickDevice*> slots;
    return slots;
}

} // namespace

void BuildSdlScanCodeMap(uint8_t map[KEY_COUNT]) {
    // Every scan code not set below maps to 0, meaning no game key; the map is indexed by SDL scan
    // code.
    std::memset(map, 0, KEY_COUNT);
    for (int32_t i = 0; i < 26; ++i) {
        // SDL numbers A to Z, 1 to 9 and keypad 1 to 9 contiguously, which these loops rely on.
        // The 0 keys are set on their own because SDL places them after 9.
        map[SDL_SCANCODE_A + i] = static_cast<uint8_t>(KEY_A + i);
    }
    map[SDL_SCANCODE_0] = KEY_0;
    for (int32_t i = 0; i < 9; ++i) {
        map[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(KEY_1 + i);
        map[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(KEY_NUMPAD1 + i);
    }
    map[SDL_SCANCODE_KP_0] = KEY_NUMPAD0;
    map[SDL_SCANCODE_LEFT] = KEY_LEFT;
    map[SDL_SCANCODE_RIGHT] = KEY_RIGHT;
    map[SDL_SCANCODE_UP] = KEY_UP;
    map[SDL_SCANCODE_DOWN] = KEY_DOWN;
    map[SDL_SCANCODE_TAB] = KEY_TAB;
    map[SDL_SCANCODE_LSHIFT] = KEY_LSHIFT;
    map[SDL_SCANCODE_LCTRL] = KEY_LCONTROL;
    map[SDL_SCANCODE_LALT] = KEY_LMENU;
    map[SDL_SCANCODE_RSHIFT] = KEY_RSHIFT;
    map[SDL_SCANCODE_RCTRL] = KEY_RCONTROL;
    map[SDL_SCANCODE_RALT] = KEY_RMENU;
    map[SDL_SCANCODE_RETURN] = KEY_RETURN;
    map[SDL_SCANCODE_SPACE] = KEY_SPACE;
    map[SDL_SCANCODE_KP_PLUS] = KEY_ADD;
    map[SDL_SCANCODE_KP_MINUS] = KEY_SUBTRACT;
    map[SDL_SCANCODE_ESCAPE] = KEY_ESCAPE;
    // The international keys keep their places among the twelve extra codes: kana, the
    // Brazilian /? key, convert and no-convert.
    map[SDL_SCANCODE_INTERNATIONAL2] = KEY_EXTRA_FIRST + 0;
    map[SDL_SCANCODE_INTERNATIONAL1] = KEY_EXTRA_FIRST + 3;
    map[SDL_SCANCODE_INTERNATIONAL4] = KEY_EXTRA_FIRST + 9;
    map[SDL_SCANCODE_INTERNATIONAL5] = KEY_EXTRA_FIRST + 11;
}

bool TSdlKeyboardDevice::ReadState(uint8_t state[KEY_COUNT]) {
    if (!acquired) {
        // When not acquired, every key reads as up and the read still counts as a success.
        std::memset(state, 0, KEY_COUNT);
        return true;
    }
    // Bring SDL's key array up to date without taking the events the pump will handle.
    SDL_PumpEvents();
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int32_t s = 0; s < KEY_COUNT; ++s) {
        // 0x80 marks a held key; indexes past the length of SDL's array read as up.
        state[s] = (s < count && keys[s] != 0) ? 0x80 : 0;
    }
    // A pad's Start or Back reads as Escape held, on top of the real keyboard's state.
    if (PadEscapeHeld()) {
        state[SDL_SCANCODE_ESCAPE] = 0x80;
    }
    return true;
}

void LoadControllerMappings() {
    const char* fileName = "gamecontrollerdb.txt";
    // A missing file is not treated as an error; both places are always tried.
    SDL_GameControllerAddMappingsFromFile(fileName);
    if (char* base = SDL_GetBasePath()) {
        std::string besideProgram = std::string(base) + fileName;
        // SDL's base path ends with a separator, so the file name is appended directly. The buffer
        // belongs to SDL and is freed with SDL_free.
        SDL_free(base);
        SDL_GameControllerAddMappingsFromFile(besideProgram.c_str());
    }
}

TSdlJoystickDevice::TSdlJoystickDevice(int32_t slot) {
    // Slots are made in order; the pads attached now go to them in SDL's order.
    (void)slot;
    // Registered before Refresh, so the taken check there already sees this slot. Earlier slots
    // search first, so with two pads the first-made slot takes SDL's first.
    Slots().push_back(this);
    Refresh();
}

TSdlJoystickDevice::~TSdlJoystickDevice() {
    Close();
    auto& slots = Slots();
    // Removed from the list so that PadEscapeHeld and other slots' Refresh never reach a destroyed
    // slot.
    slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

void TSdlJoystickDevice::Close() {
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
    }
    if (joystick != nullptr) {
        SDL_JoystickClose(joystick);
    }
    controller = nullptr;
    joystick = nullptr;
    // Setting instance back to -1 frees the pad for another slot's Refresh.
    instance = -1;
}

void TSdlJoystickDevice::Refresh() {
    // Does nothing until some session has started SDL's joystick subsystem.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
        return;
    }
    // Device additions and removals reach SDL's lists through its event pump.
    SDL_JoystickUpdate();
    // An unplugged pad is let go, so the slot can take another one in the search below.
    if (controller != nullptr && !SDL_GameControllerGetAttached(controller)) {
        Close();
    } else if (joystick != nullptr && !SDL_JoystickGetAttached(joystick)) {
        Close();
    }
    if (HasPad()) {
        return;
    }
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        const auto& slots = Slots();
        // A pad that another slot already holds is skipped, so two slots never read the same pad.
        const bool taken = std::any_of(slots.begin(), slots.end(), [&](const auto* other) {
            return other != this && other->instance == id;
        });
        if (id < 0 || taken) {
            continue;
        }
        // A pad with a known mapping opens as a controller. One without a mapping, or whose
        // controller open failed, opens as a plain joystick; if both fail, the next device is
        // tried.
        if (SDL_IsGameController(index)) {
            controller = SDL_GameControllerOpen(index);
        }
        if (controller == nullptr) {
            joystick = SDL_JoystickOpen(index);
        }
        if (HasPad()) {
            instance = id;
            return;
        }
    }
}

bool TSdlJoystickDevice::EscapeHeld() const {
    return controller != nullptr &&
           (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_START) != 0 ||
            SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK) != 0);
}

bool PadEscapeHeld() {
    const auto& slots = Slots();
    return std::any_of(slots.begin(), slots.end(),
                       [](const TSdlJoystickDevice* slot) { return slot->EscapeHeld(); });
}

namespace {

int32_t Position(Sint16 axis) {
    // Moves SDL's signed axis to 0..65535: -32768 becomes 0, 0 becomes 32768 (centred) and 32767
    // becomes 65535.
    return int32_t{axis} + 32768;
}

} // namespace

bool TSdlJoystickDevice::Read(uint32_t& buttons, int32_t& x, int32_t& y) {
    Refresh();
    // An empty slot reads as a pad let go: nothing held, the stick centred.
    buttons = 0;
    x = 32768;
    y = 32768;
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    if (controller != nullptr) {
        // Bit 0 is X, bit 1 is A, bit 2 is B and bit 3 is Y, so holding A and Y gives 0b1010 = 10.
        const SDL_GameControllerButton order[4] = {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_A,
                                                   SDL_CONTROLLER_BUTTON_B,
                                                   SDL_CONTROLLER_BUTTON_Y};
        for (uint32_t i = 0; i < 4; ++i) {
            if (SDL_GameControllerGetButton(controller, order[i]) != 0) {
                buttons |= 1u << i;
            }
        }
        x = Position(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
        y = Position(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
        left = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0;
        right = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0;
        up = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0;
        down = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0;
    } else if (joystick != nullptr) {
        int count = SDL_JoystickNumButtons(joystick);
        // A plain joystick's first four buttons become bits 0 to 3, or fewer when it has fewer
        // buttons.
        for (int i = 0; i < 4 && i < count; ++i) {
            if (SDL_JoystickGetButton(joystick, i) != 0) {
                buttons |= 1u << i;
            }
        }
        // A missing axis reads as centred.
        x = SDL_JoystickNumAxes(joystick) > 0 ? Position(SDL_JoystickGetAxis(joystick, 0)) : 32768;
        y = SDL_JoystickNumAxes(joystick) > 1 ? Position(SDL_JoystickGetAxis(joystick, 1)) : 32768;
        if (SDL_JoystickNumHats(joystick) > 0) {
            Uint8 hat = SDL_JoystickGetHat(joystick, 0);
            left = (hat & SDL_HAT_LEFT) != 0;
            right = (hat & SDL_HAT_RIGHT) != 0;
            up = (hat & SDL_HAT_UP) != 0;
            down = (hat & SDL_HAT_DOWN) != 0;
        }
    }
    // The d-pad counts as the stick pushed all the way.
    if (left != right) {
        x = left ? 0 : 65535;
    }
    if (up != down) {
        y = up ? 0 : 65535;
    }
    return true;
}
