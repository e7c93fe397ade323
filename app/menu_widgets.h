// The widgets of the menu pages (buttons, links, sliders, selectors, the name field and its Ok
// button) and TMenuPage, the column that holds them.
#pragma once

#include "engine/core/float_to_int.h"
#include "engine/core/text_string.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMenu;
class TMenuPage;

// One widget of a page. Positions given to Focus, Hover, Drag and Activate are relative to the
// item's top-left corner; (-1, -1) means the call comes from the keyboard.
class TMenuItem {
public:
    static constexpr float HIGHLIGHT_SPEED = 4.0f;

    TMenuItem(TMenu& menu, int32_t id, const char* text);
    virtual ~TMenuItem() = default;
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    int32_t Height() const { return rowHeight; }
    virtual int32_t Width() const { return 256; }
    // The page is about to be shown.
    virtual void Refresh() {}
    // Takes the page's focus, with the move sound, unless it has it.
    virtual void Focus(int32_t x, int32_t y);
    virtual void Hover(int32_t, int32_t) {}
    // The focused item's keys: accept activates, up and down move the focus.
    virtual void HandleKeys();
    // True while the item wants Escape for itself (a line waiting for a key), so that Escape
    // does not leave the page.
    virtual bool TakesEscape() const { return false; }
    virtual void Drag(int32_t, int32_t) {}
    virtual void Activate(int32_t, int32_t) {}
    // The highlight box, then the text.
    virtual void Draw(int32_t x, int32_t y);
    // The highlight grows while focused and fades otherwise.
    virtual void Update(float dt);

    bool IsFocused() const;

    int32_t id;
    TMenu* menu;
    TMenuPage* page = nullptr; // set when the page takes the item
    TMenuItem* next = nullptr; // neighbours in the column; null at the ends
    TMenuItem* prev = nullptr;
    float highlight = 0.0f;
    TString text;
    int32_t rowHeight = 30; // the line's height in the column

protected:
    // Where the line's text is drawn from its top edge, and the middle of its row.
    int32_t TextTop(int32_t y) const { return y - 2 - (30 - rowHeight) / 2; }
    int32_t Middle(int32_t y) const { return y + rowHeight / 2; }
    void DrawHighlight(int32_t x, int32_t y) const;
    void DrawText(int32_t x, int32_t y) const;
};

// A column of items, top to bottom.
class TMenuPage {
public:
    TMenuPage(TMenu& menu, int32_t id) : id(id), menu(&menu) {}
    TMenuPage(const TMenuPage&) = delete;
    TMenuPage& operator=(const TMenuPage&) = delete;

    // Appends the item below the others and returns it.
    template <typename Item>
    Item* Add(std::unique_ptr<Item> item) {
        Item* added = item.get();
        Link(std::move(item));
        return added;
    }
    // The first item of that id, or null.
    TMenuItem* FindItem(int32_t itemId) const;
    int32_t TotalHeight() const;

    int32_t id;
    TMenu* menu;
    std::vector<std::unique_ptr<TMenuItem>> items;
    TMenuItem* focus = nullptr;

private:
    void Link(std::unique_ptr<TMenuItem> item);
};

// Leaves the page and runs the action of its id.
class TActionButton : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
    void Activate(int32_t x, int32_t y) override;
};

// Leaves the page for another.
class TLinkButton : public TMenuItem {
public:
    TLinkButton(TMenu& menu, int32_t id, const char* text, int32_t targetPage, int32_t targetItem);
    void Activate(int32_t x, int32_t y) override;

    int32_t targetPage;
    int32_t targetItem;
};

// A link whose target depends on the users when it is activated ("Play", "Users", "Cancel",
// "Delete user", which deletes the current user first). "Play" also greets the current user.
class TChoiceButton : public TLinkButton {
public:
    TChoiceButton(TMenu& menu, int32_t id, const char* text);
    void Activate(int32_t x, int32_t y) override;
    void Draw(int32_t x, int32_t y) override;
    // Sets targetPage and targetItem.
    virtual void ChooseTarget();
};

// A volume from 0 to 1 drawn as a bar of 16 steps: "Sound" (ITEM_SOUND) or "Music"
// (ITEM_MUSIC).
class TSlider : public TMenuItem {
public:
    static constexpr float STEP = 0.0625f;
    static constexpr int32_t BAR_LEFT = 95;    // where a click means 0
    static constexpr int32_t BAR_LENGTH = 144; // a click this far on means 1
    static constexpr int32_t BAR_X = 102;
    static constexpr int32_t BAR_Y = 7;
    static constexpr int32_t BAR_STEP_WIDTH = 9;

    using TMenuItem::TMenuItem;
    // Reads the volume from the sound system.
    void Refresh() override;
    void Focus(int32_t x, int32_t y) override;
    void Hover(int32_t x, int32_t y) override;
    void HandleKeys() override;
    void Drag(int32_t x, int32_t y) override;
    void Activate(int32_t x, int32_t y) override;
    void Draw(int32_t x, int32_t y) override;
    void Update(float dt) override;
    // Clamps to 0..1, keeps it, plays the move sound and gives it to the sound system.
    virtual void SetValue(float v);

    float flash = 0.0f;
    float value = 0.0f;

private:
    static bool OnBar(int32_t x, int32_t y);
};

// A value stepped with left and right arrows: "Difficulty" (ITEM_DIFFICULTY), "User"
// (ITEM_USERS), "Mode" (ITEM_MODE, full screen or window), "Scaling" (ITEM_SCALING: the picture
// fits the screen, or keeps to whole multiples), or the pad button that jumps (ITEM_PAD_JUMP)
// or fires (ITEM_PAD_FIRE).
class TSelector : public TMenuItem {
public:
    static constexpr int32_t ARROW_WIDTH = 16;
    static constexpr int32_t RIGHT_ARROW_X = 240;

    TSelector(TMenu& menu, int32_t id, const char* text, int32_t valueWidth);
    void Focus(int32_t x, int32_t y) override;
    void Hover(int32_t x, int32_t y) override;
    void HandleKeys() override;
    void Activate(int32_t x, int32_t y) override;
    void Draw(int32_t x, int32_t y) override;
    void Update(float dt) override;
    // Both play the move sound and step the value when it can go that way.
    virtual void Left();
    virtual void Right();
    // The value as it is drawn ("Normal", the user's name, "Window"...).
    TString ValueText() const;

    int32_t valueWidth;
    float flashLeft = 0.0f;
    float flashRight = 0.0f;

private:
    int32_t LeftArrowX() const { return 256 - valueWidth; }
    // Moves the pad button by step within 1..4; a button that jump and fire now share is said.
    void StepPadButton(int32_t step);
    // -1 over the left arrow, 1 over the right one, else 0.
    int32_t ArrowAt(int32_t x, int32_t y) const;
};

class TOkButton;

// A line of typed text after a label; Return confirms it through the form's Ok button.
class TTextField : public TMenuItem {
public:
    static constexpr int32_t MAX_LENGTH = 30;
    static constexpr int32_t TEXT_SPACE = 225; // the label and the text stay narrower

    TTextField(TMenu& menu, int32_t id, const char* label, const char* initialText);
    void HandleKeys() override;
    void Draw(int32_t x, int32_t y) override;
    // Taking the focus also forgets the keys pressed and the characters typed before.
    void Focus(int32_t x, int32_t y) override;
    // Activates the form's Ok button.
    virtual void Confirm();

    const char* GetBuffer() const { return buffer; }
    void SetBuffer(const char* text);

    char buffer[MAX_LENGTH + 1] = {};
    int32_t labelWidth = 0;
    int32_t cursor = 0;
    TOkButton* ok = nullptr;

private:
    // Handles one typed character; false when it was Return (the form may have moved on).
    bool Type(uint8_t c);
    bool CanInsert(uint8_t c) const;
};

// Validates the new-user form: adds the typed name as a user and goes on to the play page.
class TOkButton : public TMenuItem {
public:
    TOkButton(TMenu& menu, int32_t id, const char* text, TTextField& field);
    void Refresh() override;
    void Activate(int32_t x, int32_t y) override;

    TTextField* field;
};
