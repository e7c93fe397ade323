// The widgets of the controls page: a line per action that takes the next key pressed as the
// action's key, and the button that brings back the default keys and pad buttons. The pad
// buttons themselves are selectors (TSelector with ITEM_PAD_JUMP and ITEM_PAD_FIRE).
#pragma once

#include "app/menu_widgets.h"
#include "engine/input/key_bindings.h"

#include <string>

// One action's keys: activating it waits for the next key pressed, which becomes the action's
// only key; Escape, a click or the focus moving away gives up waiting. Keys that another action
// shares are marked, and a key just taken that another action has is said on the message line.
class TKeyItem : public TMenuItem {
public:
    static constexpr int32_t KEYS_LEFT = 84; // where the keys' text may start

    TKeyItem(TMenu& menu, TAction action);
    void Refresh() override;
    void HandleKeys() override;
    void Activate(int32_t x, int32_t y) override;
    void Draw(int32_t x, int32_t y) override;
    void Update(float dt) override;

    bool IsWaiting() const { return waiting; }
    bool TakesEscape() const override { return waiting; }
    // The keys as drawn: their names with spaces between, as many as fit the width in pixels
    // (font null: all of them), the rest counted as "+N".
    std::string KeysText(int32_t width) const;
    // True when another action has one of this action's keys.
    bool HasConflict() const;

    TAction action;

private:
    void Bind(int32_t key);

    bool waiting = false;
};

// Brings back the default keys and pad buttons, staying on the page.
class TDefaultsButton : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
    void Activate(int32_t x, int32_t y) override;
};
