// The controls page's widgets: taking a key for an action, showing shared keys, defaults.
#include "app/menu_controls.h"

#include "app/menu.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/input/keyboard.h"

#include <algorithm>
#include <cmath>

namespace {

const TColor CONFLICT_COLOUR{0.85f, 0.12f, 0.1f, 0.55f};

// The other action that has key, or the action itself when none does.
TAction OtherActionWith(const TKeyBindings& bindings, TAction action, int32_t key) {
    for (const TKeyConflict& conflict : bindings.FindConflicts()) {
        if (conflict.key != key || conflict.key == KEY_NONE) {
            continue;
        }
        if (conflict.first == action) {
            return conflict.second;
        }
        if (conflict.second == action) {
            return conflict.first;
        }
    }
    return action;
}

} // namespace

TKeyItem::TKeyItem(TMenu& menu, TAction action)
    : TMenuItem(menu, TMenu::ITEM_KEY, ActionName(action)), action(action) {}

void TKeyItem::Refresh() {
    waiting = false;
}

void TKeyItem::Update(float dt) {
    TMenuItem::Update(dt);
    // A wait belongs to the focused line; the mouse moving to another line ends it.
    if (waiting && !IsFocused()) {
        waiting = false;
    }
}

void TKeyItem::Activate(int32_t x, int32_t y) {
    Focus(x, y); // a click on another line moves the focus there first
    if (waiting) {
        waiting = false; // a click on the waiting line gives up
        menu->PlayMove();
        return;
    }
    // The key that activated the line went down this step: only a key that goes down in a
    // later step is taken.
    waiting = true;
    menu->PlaySelect();
}

void TKeyItem::HandleKeys() {
    if (!waiting) {
        TMenuItem::HandleKeys();
        return;
    }
    const TKeyboard& keyboard = menu->GetDisplay().getKeyboard();
    if (keyboard.isPressed(KEY_ESCAPE)) {
        waiting = false;
        menu->PlayMove();
        return;
    }
    for (int32_t key = KEY_A; key < KEY_ESCAPE; ++key) {
        if (keyboard.isPressed(key)) {
            Bind(key);
            return;
        }
    }
}

void TKeyItem::Bind(int32_t key) {
    waiting = false;
    TKeyBindings bindings = GetKeyBindings();
    bindings.SetKeys(action, {key});
    SetKeyBindings(bindings);
    menu->PlaySelect();
    const TAction other = OtherActionWith(bindings, action, key);
    if (other != action) {
        const std::string message = KeyName(key) + " is also " + ActionName(other) + "'s key";
        menu->ShowMessage(message.c_str());
    }
}

bool TKeyItem::HasConflict() const {
    const TKeyBindings& bindings = GetKeyBindings();
    return std::ranges::any_of(bindings.Keys(action), [&](int32_t key) {
        return OtherActionWith(bindings, action, key) != action;
    });
}

std::string TKeyItem::KeysText(int32_t width) const {
    const std::vector<int32_t>& keys = GetKeyBindings().Keys(action);
    TFont* font = menu->GetMessageFont();
    auto measure = [font](const std::string& text) {
        int32_t w = 0;
        if (font != nullptr) {
            font->Measure(&w, nullptr, "%s", text.c_str());
        }
        return w;
    };
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string longer = text.empty() ? KeyName(keys[i]) : text + " " + KeyName(keys[i]);
        const size_t rest = keys.size() - i - 1;
        const std::string tail = rest > 0 ? " +" + std::to_string(rest) : "";
        // Keep this key only if it fits together with the count of those after it.
        if (!text.empty() && measure(longer + tail) > width) {
            return text + " +" + std::to_string(keys.size() - i);
        }
        text = longer;
    }
    return text;
}

void TKeyItem::Draw(int32_t x, int32_t y) {
    TMenuItem::Draw(x, y);
    TFont* font = menu->GetMessageFont();
    // While it waits, "Press a key" blinks twice a second in place of the keys.
    if (font == nullptr || (waiting && std::fmod(menu->GetClock(), 0.5f) >= 0.25f)) {
        return;
    }
    const int32_t right = x + Width() - 10;
    const std::string text = waiting ? "Press a key" : KeysText(Width() - 10 - KEYS_LEFT);
    int32_t width = 0;
    font->Measure(&width, nullptr, "%s", text.c_str());
    if (!waiting && HasConflict()) {
        menu->GetDisplay().fillRect(right - width - 4, y + 2, right + 4, y + Height() - 2,
                                    CONFLICT_COLOUR);
    }
    font->DrawText(right - width, y + (Height() - font->GetLineHeight()) / 2, "%s", text.c_str());
}

void TDefaultsButton::Activate(int32_t, int32_t) {
    SetKeyBindings(TKeyBindings());
    menu->PlaySelect();
    menu->ShowMessage("Default controls back");
}
