// The menu widgets: what each does with keys and mouse, and how each is drawn.
#include "app/menu_widgets.h"

#include "app/menu.h"
#include "app/users.h"
#include "engine/audio/sound_system.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/input/controls.h"
#include "engine/input/key_bindings.h"
#include "engine/platform/letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The highlight colour is kept at full alpha; every use goes through WithAlpha, which swaps in an
// alpha scaled by the highlight or flash amount.
const TColor HIGHLIGHT_COLOUR{1.0f, 0.49f, 0.39f, 1.0f};
const TColor CARET_COLOUR{1.0f, 0.95f, 0.84f, 1.0f};
// A flash set to 1 by a hover, click or key fades to nothing in a third of a second, because Fade
// takes FLASH_DECAY * dt off it every Update.
constexpr float FLASH_DECAY = 3.0f; // per second

// Never goes below 0, so the flash timers stop at 0 and DrawGlow then draws nothing.
float Fade(float value, float amount) {
    return std::max(value - amount, 0.0f);
}

// Clamps to 0..1; not a number counts as 0.
float Clamp01(float v) {
    // Written as a negated comparison because any comparison with NaN is false, so NaN, zero and
    // negatives all take this branch.
    if (!(v > 0.0f)) {
        return 0.0f;
    }
    return std::min(v, 1.0f);
}

// Keeps the colour's red, green and blue and replaces only its alpha.
TColor WithAlpha(const TColor& colour, float alpha) {
    return TColor{colour.r, colour.g, colour.b, alpha};
}

// Every read of users.users[currentUser] in this file is guarded by this, because currentUser can
// be negative or past userCount.
bool HasCurrentUser(const TUsers& users) {
    return users.currentUser >= 0 && users.currentUser < users.userCount;
}

// A box centred on (cx, cy) with half sizes that grow with flash, in the highlight colour.
void DrawGlow(TDisplay& display, int32_t cx, int32_t cy, int32_t halfWidth, int32_t halfHeight,
              float flash) {
    // Zero or negative flash draws nothing, which keeps the box from shrinking below its base
    // size.
    if (flash <= 0.0f) {
        return;
    }
    // The box spreads by up to 4 pixels each way while it fades. Truncation makes flash 1 give 4,
    // 0.5 give 2 and 0.2 give 0, while the alpha keeps fading with 0.7 * flash.
    const int32_t grow = TruncToInt(4.0f * flash);
    display.fillRect(cx - halfWidth - grow, cy - halfHeight - grow, cx + halfWidth + grow,
                     cy + halfHeight + grow, WithAlpha(HIGHLIGHT_COLOUR, 0.7f * flash));
}

} // namespace

// ---- TMenuItem ----

TMenuItem::TMenuItem(TMenu& menu, int32_t id, const char* text) : id(id), menu(&menu), text(text) {}

// An item not yet added to a page has a null page and is never focused.
bool TMenuItem::IsFocused() const {
    return page != nullptr && page->focus == this;
}

// The base version ignores the position. Refocusing the item that already has the focus plays no
// sound, so repeated mouse moves over one item stay quiet.
void TMenuItem::Focus(int32_t, int32_t) {
    if (page != nullptr && !IsFocused()) {
        menu->PlayMove();
        page->focus = this;
    }
}

// Accept is checked first and returns, so one frame's accept never also moves the focus. Up wins
// over down when both are pressed, and the ends of the column do not wrap because prev and next
// are null there.
void TMenuItem::HandleKeys() {
    const TControls& controls = menu->GetGame().GetControls();
    if (controls.acceptPressed) {
        Activate(-1, -1);
        return;
    }
    if (controls.upPressed) {
        if (prev != nullptr) {
            prev->Focus(-1, -1);
        }
    } else if (controls.downPressed) {
        if (next != nullptr) {
            next->Focus(-1, -1);
        }
    }
}

// The highlight is drawn first so the text sits on top of it.
void TMenuItem::Draw(int32_t x, int32_t y) {
    DrawHighlight(x, y);
    DrawText(x, y);
}

// At HIGHLIGHT_SPEED 4 the highlight fills or fades in a quarter second. For example, a focused
// item with dt 0.1 goes from 0.3 to 0.7, and the clamp keeps it within 0..1.
void TMenuItem::Update(float dt) {
    highlight += IsFocused() ? HIGHLIGHT_SPEED * dt : -HIGHLIGHT_SPEED * dt;
    highlight = std::clamp(highlight, 0.0f, 1.0f);
}

void TMenuItem::DrawHighlight(int32_t x, int32_t y) const {
    const float h = highlight;
    if (!(h > 0.0f)) {
        return;
    }
    // The box's half width a shrinks as h grows, centred on x + 128, the middle of the default 256
    // width. h 0.5 gives a 160, h 1 gives a 128 (the full width). The half height b grows from 0
    // to rowHeight/2 - 1, which is 14 for a 30-pixel row.
    const int32_t a = TruncToInt((1.5f - 0.5f * h) * 128.0f);
    const int32_t b = TruncToInt(static_cast<float>(rowHeight / 2 - 1) * h);
    menu->GetDisplay().fillRect(x + 128 - a, Middle(y) - b, x + 128 + a, Middle(y) + b,
                                WithAlpha(HIGHLIGHT_COLOUR, 0.7f * h));
}

void TMenuItem::DrawText(int32_t x, int32_t y) const {
    // Without an item font the line draws no text, only its highlight.
    if (TFont* font = menu->GetItemFont()) {
        font->DrawText(x + 10, TextTop(y), "%s", text.CStr());
    }
}

// ---- TMenuPage ----

void TMenuPage::Link(std::unique_ptr<TMenuItem> item) {
    // The page is set before linking so IsFocused and Focus work as soon as the item is in the
    // column. Each new item becomes the last item's next, so the first item keeps a null prev and
    // the newest a null next.
    item->page = this;
    if (!items.empty()) {
        TMenuItem* last = items.back().get();
        last->next = item.get();
        item->prev = last;
    }
    items.push_back(std::move(item));
}

// A linear scan in column order, so with duplicate ids the upper item wins.
TMenuItem* TMenuPage::FindItem(int32_t itemId) const {
    for (const auto& item : items) {
        if (item->id == itemId) {
            return item.get();
        }
    }
    return nullptr;
}

// The sum of each item's rowHeight, for an empty page 0.
int32_t TMenuPage::TotalHeight() const {
    int32_t total = 0;
    for (const auto& item : items) {
        total += item->Height();
    }
    return total;
}

// ---- buttons ----

void TActionButton::Activate(int32_t, int32_t) {
    // The item's own id names the action handed to the menu.
    menu->QueueAction(id);
}

TLinkButton::TLinkButton(TMenu& menu, int32_t id, const char* text, int32_t targetPage,
                         int32_t targetItem)
    : TMenuItem(menu, id, text), targetPage(targetPage), targetItem(targetItem) {}

void TLinkButton::Activate(int32_t, int32_t) {
    // Reads the fields rather than constants, so TChoiceButton can retarget them just before this
    // runs.
    menu->QueueLink(targetPage, targetItem);
}

// Main page and Play are only the starting target; ChooseTarget overwrites them on every
// activation for the four ids it knows.
TChoiceButton::TChoiceButton(TMenu& menu, int32_t id, const char* text)
    : TLinkButton(menu, id, text, TMenu::PAGE_MAIN, TMenu::ITEM_PLAY) {}

void TChoiceButton::Activate(int32_t x, int32_t y) {
    // The target is chosen at the moment of activation, so it reflects the users as they are then.
    ChooseTarget();
    TLinkButton::Activate(x, y);
}

void TChoiceButton::ChooseTarget() {
    TUsers& users = menu->GetGame().GetUsers();
    const bool noUsers = users.userCount <= 0;
    // A current user outside the list (a file may leave none chosen) counts as one with no
    // saved game: the pages that follow let the player pick or add one.
    const bool saved =
        HasCurrentUser(users) && !users.users[users.currentUser].savedPosition.IsEmpty();
    // Ids other than these four keep whatever target they had.
    switch (id) {
    case TMenu::ITEM_PLAY:
        if (noUsers) {
            targetPage = TMenu::PAGE_NEW_USER;
            targetItem = TMenu::ITEM_NEW_USER;
        } else if (!saved) {
            targetPage = TMenu::PAGE_PLAY;
            targetItem = TMenu::ITEM_TUTORIAL;
        } else {
            targetPage = TMenu::PAGE_PLAY_SAVED;
            targetItem = TMenu::ITEM_RESUME_GAME;
        }
        break;
    case TMenu::ITEM_USERS:
        targetPage = noUsers ? TMenu::PAGE_NEW_USER : TMenu::PAGE_USERS;
        targetItem = noUsers ? TMenu::ITEM_NEW_USER : TMenu::ITEM_USERS;
        break;
    case TMenu::ITEM_CANCEL:
        // Cancel goes back to the users list when there is one to return to, with New user
        // focused; with no users it returns to Play on the main page.
        targetPage = noUsers ? TMenu::PAGE_MAIN : TMenu::PAGE_USERS;
        targetItem = noUsers ? TMenu::ITEM_PLAY : TMenu::ITEM_NEW_USER;
        break;
    case TMenu::ITEM_DELETE_USER: {
        // The count is read before RunAction deletes, so the choice rests on how many users there
        // were. One user (before 1) leaves none, so the main page; 3 users leave 2, so the users
        // page.
        const int32_t before = users.userCount;
        menu->RunAction(TMenu::ITEM_DELETE_USER);
        targetPage = before < 2 ? TMenu::PAGE_MAIN : TMenu::PAGE_USERS;
        targetItem = before < 2 ? TMenu::ITEM_PLAY : TMenu::ITEM_USERS;
        break;
    }
    default:
        break;
    }
}

void TChoiceButton::Draw(int32_t x, int32_t y) {
    TMenuItem::Draw(x, y);
    // Only the Play button greets.
    if (id != TMenu::ITEM_PLAY) {
        return;
    }
    const TUsers& users = menu->GetGame().GetUsers();
    TFont* font = menu->GetMessageFont();
    if (font == nullptr || !HasCurrentUser(users)) {
        return;
    }
    const char* name = users.users[users.currentUser].name.CStr();
    int32_t width = 0;
    // Measured with the same format and name as the draw below, so the greeting is centred across
    // the whole display, 10 pixels from the top.
    font->Measure(&width, nullptr, "Hello %s, (Go to Users menu if not)", name);
    font->DrawText((menu->GetDisplay().getWidth() - width) / 2, 10,
                   "Hello %s, (Go to Users menu if not)", name);
}

// ---- TSlider ----

void TSlider::Refresh() {
    // Without a sound system the slider keeps its last value.
    TSoundSystem* sound = menu->GetGame().GetSoundSystem();
    if (sound != nullptr) {
        // Any id other than ITEM_MUSIC reads the sound volume.
        value =
            Clamp01(id == TMenu::ITEM_MUSIC ? sound->GetMusicVolume() : sound->GetSoundVolume());
    }
}

void TSlider::SetValue(float v) {
    // Clamping first makes steps past the ends stop there, e.g. value 0.97 + STEP 0.0625 becomes
    // 1.
    value = Clamp01(v);
    menu->PlayMove();
    TSoundSystem* sound = menu->GetGame().GetSoundSystem();
    if (sound == nullptr) {
        return;
    }
    if (id == TMenu::ITEM_MUSIC) {
        sound->SetMusicVolume(value);
    } else {
        sound->SetSoundVolume(value);
    }
}

bool TSlider::OnBar(int32_t x, int32_t y) {
    // True for y from 4 to 26 and any x from BAR_LEFT rightwards. A click beyond BAR_LEFT +
    // BAR_LENGTH gives over 1, which SetValue clamps. The keyboard's (-1, -1) is never on the bar.
    return y > 3 && y < 27 && x >= BAR_LEFT;
}

void TSlider::Focus(int32_t x, int32_t y) {
    TMenuItem::Focus(x, y);
    Hover(x, y);
}

void TSlider::Hover(int32_t x, int32_t y) {
    // Only a pointer over the bar flashes it; merely focusing the line does not.
    if (OnBar(x, y)) {
        flash = 1.0f;
    }
}

void TSlider::HandleKeys() {
    // The base handles accept and up and down first. Left and right are then checked separately,
    // so both in one frame cancel out but play the move sound twice.
    TMenuItem::HandleKeys();
    const TControls& controls = menu->GetGame().GetControls();
    if (controls.leftPressed) {
        SetValue(value - STEP);
        flash = 1.0f;
    }
    if (controls.rightPressed) {
        SetValue(value + STEP);
        flash = 1.0f;
    }
}

void TSlider::Drag(int32_t x, int32_t y) {
    // Dragging sets the value like a click, so the bar follows the pointer.
    Activate(x, y);
}

void TSlider::Activate(int32_t x, int32_t y) {
    if (OnBar(x, y)) {
        // The value grows linearly from BAR_LEFT, e.g. x 167 gives (167 - 95) / 144 = 0.5 and x
        // 239 gives 1.
        SetValue(static_cast<float>(x - BAR_LEFT) / static_cast<float>(BAR_LENGTH));
    }
}

void TSlider::Update(float dt) {
    TMenuItem::Update(dt);
    flash = Fade(flash, FLASH_DECAY * dt);
}

void TSlider::Draw(int32_t x, int32_t y) {
    TMenuItem::Draw(x, y);
    TDisplay& display = menu->GetDisplay();
    // 16 steps of BAR_STEP_WIDTH 9 make a 144-pixel bar.
    const int32_t barLength = 16 * BAR_STEP_WIDTH;
    // A dark trough that glows while the bar is touched.
    display.fillRect(x + BAR_X - 2, y + BAR_Y - 2, x + BAR_X + barLength + 2, y + BAR_Y + 18,
                     TColor{0.0f, 0.0f, 0.0f, 0.35f});
    // The glow is centred on the trough and spreads 2 pixels past the bar's ends.
    DrawGlow(display, x + BAR_X + barLength / 2, y + BAR_Y + 8, barLength / 2 + 2, 10, flash);
    TSurface* bar = menu->GetBar();
    // The filled part grows in whole steps: value 0.5 gives floor(8) = 8 steps, 72 pixels. It is
    // capped at the bar image's width, and at 0 when there is no image.
    const int32_t width = std::min(BAR_STEP_WIDTH * static_cast<int32_t>(std::floor(16.0f * value)),
                                   bar != nullptr ? bar->getWidth() : 0);
    // Width is above 0 only when bar is not null, because the cap above is 0 without one.
    if (width > 0) {
        // The leftmost width pixels of the bar image, 16 rows high.
        const TRect part{0, 0, width, 16};
        bar->drawRegion(x + BAR_X, y + BAR_Y, part, part, false, false, 1.0f);
    }
}

// ---- TSelector ----

TSelector::TSelector(TMenu& menu, int32_t id, const char* text, int32_t valueWidth)
    : TMenuItem(menu, id, text), valueWidth(valueWidth) {}

// The left arrow starts at 256 - valueWidth; with valueWidth 120 it spans x 136..151, and the
// right arrow spans 240..255. The y coordinate plays no part, and the keyboard's x of -1 hits
// neither arrow.
int32_t TSelector::ArrowAt(int32_t x, int32_t) const {
    if (x >= LeftArrowX() && x < LeftArrowX() + ARROW_WIDTH) {
        return -1;
    }
    if (x >= RIGHT_ARROW_X && x < RIGHT_ARROW_X + ARROW_WIDTH) {
        return 1;
    }
    return 0;
}

void TSelector::Focus(int32_t x, int32_t y) {
    TMenuItem::Focus(x, y);
    Hover(x, y);
}

// Hovering only flashes an arrow; it never changes the value.
void TSelector::Hover(int32_t x, int32_t y) {
    const int32_t arrow = ArrowAt(x, y);
    if (arrow < 0) {
        flashLeft = 1.0f;
    } else if (arrow > 0) {
        flashRight = 1.0f;
    }
}

// A click between the arrows, or from the keyboard, does nothing.
void TSelector::Activate(int32_t x, int32_t y) {
    const int32_t arrow = ArrowAt(x, y);
    if (arrow < 0) {
        flashLeft = 1.0f;
        Left();
    } else if (arrow > 0) {
        flashRight = 1.0f;
        Right();
    }
}

void TSelector::HandleKeys() {
    TMenuItem::HandleKeys();
    const TControls& controls = menu->GetGame().GetControls();
    if (controls.leftPressed) {
        flashLeft = 1.0f;
        Left();
    }
    if (controls.rightPressed) {
        flashRight = 1.0f;
        Right();
    }
}

void TSelector::Left() {
    menu->PlayMove();
    TUsers& users = menu->GetGame().GetUsers();
    switch (id) {
    case TMenu::ITEM_DIFFICULTY:
        // Difficulty stays within 0..2; Left at 0 only plays the sound.
        if (users.GetDifficulty() > 0) {
            users.SetDifficulty(users.GetDifficulty() - 1);
        }
        break;
    case TMenu::ITEM_USERS:
        if (users.userCount > 0) {
            // Wraps from the first user to the last. With no valid current user (say -1, giving
            // -2), Left also lands on the last one.
            const int32_t previous = users.currentUser - 1;
            users.currentUser =
                previous >= 0 && previous < users.userCount ? previous : users.userCount - 1;
        }
        break;
    case TMenu::ITEM_MODE:
        // Left only ever chooses the window, and only switches when needed, so repeated presses do
        // not redo the change.
        if (menu->GetDisplay().isFullScreen()) {
            menu->GetDisplay().setFullScreen(false);
        }
        break;
    case TMenu::ITEM_PAD_JUMP:
    case TMenu::ITEM_PAD_FIRE:
        StepPadButton(-1);
        break;
    case TMenu::ITEM_SCALING:
        // Left always gives Fit and Right always Whole; there is no cycling between them.
        SetPictureScaling(TPictureScaling::FIT);
        break;
    default:
        break;
    }
}

void TSelector::Right() {
    menu->PlayMove();
    TUsers& users = menu->GetGame().GetUsers();
    switch (id) {
    case TMenu::ITEM_DIFFICULTY:
        if (users.GetDifficulty() < 2) {
            users.SetDifficulty(users.GetDifficulty() + 1);
        }
        break;
    case TMenu::ITEM_USERS:
        if (users.userCount > 0) {
            const int32_t following = users.currentUser + 1;
            // Wraps from the last user to the first; a current user of -1 steps to 0.
            users.currentUser = following >= 0 && following < users.userCount ? following : 0;
        }
        break;
    case TMenu::ITEM_MODE:
        if (!menu->GetDisplay().isFullScreen()) {
            menu->GetDisplay().setFullScreen(true);
        }
        break;
    case TMenu::ITEM_PAD_JUMP:
    case TMenu::ITEM_PAD_FIRE:
        StepPadButton(1);
        break;
    case TMenu::ITEM_SCALING:
        SetPictureScaling(TPictureScaling::WHOLE);
        break;
    default:
        break;
    }
}

TString TSelector::ValueText() const {
    const TUsers& users = menu->GetGame().GetUsers();
    switch (id) {
    case TMenu::ITEM_DIFFICULTY: {
        static const char* const names[] = {"Easy", "Normal", "Hard"};
        // The clamp keeps an out-of-range difficulty from indexing past the three names.
        return names[std::clamp(users.GetDifficulty(), 0, 2)];
    }
    case TMenu::ITEM_USERS:
        // An empty value when there is no valid current user.
        return HasCurrentUser(users) ? users.users[users.currentUser].name : TString();
    case TMenu::ITEM_MODE:
        return menu->GetDisplay().isFullScreen() ? "Full Screen" : "Window";
    case TMenu::ITEM_SCALING:
        return GetPictureScaling() == TPictureScaling::WHOLE ? "Whole" : "Fit";
    case TMenu::ITEM_PAD_JUMP:
    case TMenu::ITEM_PAD_FIRE: {
        const TKeyBindings& bindings = GetKeyBindings();
        const int32_t button =
            id == TMenu::ITEM_PAD_JUMP ? bindings.GetJumpButton() : bindings.GetFireButton();
        TString text;
        text.Format("Button %d", button);
        return text;
    }
    default:
        return TString();
    }
}

void TSelector::StepPadButton(int32_t step) {
    // Works on a local copy and stores it back whole, because SetPadButtons takes both buttons
    // together.
    TKeyBindings bindings = GetKeyBindings();
    int32_t jump = bindings.GetJumpButton();
    int32_t fire = bindings.GetFireButton();
    // The reference picks which of the two locals the step changes.
    int32_t& button = id == TMenu::ITEM_PAD_JUMP ? jump : fire;
    const int32_t stepped = button + step;
    // At either end nothing changes and nothing is stored, e.g. button 1 stepped by -1; Left or
    // Right has already played the move sound.
    if (stepped < 1 || stepped > TKeyBindings::PAD_BUTTON_COUNT) {
        return;
    }
    button = stepped;
    bindings.SetPadButtons(jump, fire);
    SetKeyBindings(bindings);
    // A shared button is allowed and stored; the message only tells the player.
    if (jump == fire) {
        TString message;
        message.Format("Jump and fire share pad button %d", jump);
        menu->ShowMessage(message.CStr());
    }
}

void TSelector::Update(float dt) {
    TMenuItem::Update(dt);
    // Each arrow's flash fades on its own.
    flashLeft = Fade(flashLeft, FLASH_DECAY * dt);
    flashRight = Fade(flashRight, FLASH_DECAY * dt);
}

void TSelector::Draw(int32_t x, int32_t y) {
    TMenuItem::Draw(x, y);
    TDisplay& display = menu->GetDisplay();
    // Each glow is centred on its arrow with a half width of 8.
    const int32_t half = ARROW_WIDTH / 2;
    DrawGlow(display, x + LeftArrowX() + half, Middle(y), half, 10, flashLeft);
    DrawGlow(display, x + RIGHT_ARROW_X + half, Middle(y), half, 10, flashRight);
    TFont* font = menu->GetItemFont();
    if (font == nullptr) {
        return;
    }
    // Centres a string between two offsets from x; integer division can put it half a pixel left.
    auto centred = [&](int32_t left, int32_t right, const char* what) {
        int32_t width = 0;
        font->Measure(&width, nullptr, "%s", what);
        font->DrawText(x + (left + right - width) / 2, TextTop(y), "%s", what);
    };
    centred(LeftArrowX(), LeftArrowX() + ARROW_WIDTH, "<");
    centred(RIGHT_ARROW_X, RIGHT_ARROW_X + ARROW_WIDTH, ">");
    const TString value = ValueText();
    // The value is centred in the space between the end of the left arrow and the start of the
    // right one.
    centred(LeftArrowX() + ARROW_WIDTH, RIGHT_ARROW_X, value.CStr());
}

// ---- TTextField ----

TTextField::TTextField(TMenu& menu, int32_t id, const char* label, const char* initialText)
    : TMenuItem(menu, id, label) {
    // The label's width is measured once, here. Without a font it stays 0, and the 20 added below
    // is the gap before the text.
    if (TFont* font = menu.GetItemFont()) {
        font->Measure(&labelWidth, nullptr, "%s", label);
    }
    labelWidth += 20;
    SetBuffer(initialText);
}

void TTextField::SetBuffer(const char* newText) {
    // Zeroes the whole buffer, then copies at most MAX_LENGTH (30) characters, so a 40-character
    // text keeps its first 30. The cursor ends after the last character.
    std::memset(buffer, 0, sizeof buffer);
    if (newText != nullptr) {
        std::memcpy(buffer, newText, std::min(std::strlen(newText), sizeof buffer - 1));
    }
    cursor = static_cast<int32_t>(std::strlen(buffer));
}

void TTextField::Focus(int32_t x, int32_t y) {
    // Already focused: returning here keeps repeated Focus calls from mouse moves clearing what is
    // being typed.
    if (IsFocused()) {
        return;
    }
    TMenuItem::Focus(x, y);
    // Keys pressed before the field took the focus do not type.
    menu->GetDisplay().getKeyboard().clear();
}

void TTextField::HandleKeys() {
    TMenuItem::HandleKeys();
    if (!IsFocused()) {
        return; // the focus moved on; what is typed belongs to no field now
    }
    TKeyboard& keyboard = menu->GetDisplay().getKeyboard();
    // Left and right keep the cursor within 0..length; a non-zero buffer[cursor] means the cursor
    // is not yet at the end.
    if (keyboard.isPressed(KEY_LEFT) && cursor > 0) {
        --cursor;
    }
    if (keyboard.isPressed(KEY_RIGHT) && buffer[cursor] != '\0') {
        ++cursor;
    }
    // Drains queued characters until the queue is empty or Return stops the loop, leaving any
    // later characters in the queue.
    for (uint8_t c = keyboard.popChar(); c != 0; c = keyboard.popChar()) {
        if (!Type(c)) {
            break;
        }
    }
}

bool TTextField::Type(uint8_t c) {
    // Every character plays the typing sound, refused ones included.
    menu->PlayType();
    const int32_t length = static_cast<int32_t>(std::strlen(buffer));
    if (c == '\r') {
        Confirm();
        return false;
    }
    if (c == '\b') {
        if (cursor > 0) {
            // Shifts the tail and its terminator one place left. For "abc" with cursor 2, two
            // bytes ("c" and the terminator) move, giving "ac" with cursor 1.
            std::memmove(buffer + cursor - 1, buffer + cursor,
                         static_cast<size_t>(length - cursor + 1));
            --cursor;
        }
        return true;
    }
    if (CanInsert(c)) {
        // Shifts the tail and terminator one place right to open a gap. CanInsert has ensured
        // length is under MAX_LENGTH, so the result fits in the 31-byte buffer.
        std::memmove(buffer + cursor + 1, buffer + cursor,
                     static_cast<size_t>(length - cursor + 1));
        buffer[cursor] = static_cast<char>(c);
        ++cursor;
    }
    return true;
}

bool TTextField::CanInsert(uint8_t c) const {
    const int32_t length = static_cast<int32_t>(std::strlen(buffer));
    // The users file cannot hold control characters or a double quote in a name.
    if (c < 32 || c == 127 || c == '"') {
        return false;
    }
    // A space cannot go at the very start, and the text never passes MAX_LENGTH characters.
    if ((c == ' ' && cursor == 0) || length >= MAX_LENGTH) {
        return false;
    }
    TFont* font = menu->GetItemFont();
    if (font == nullptr) {
        return false;
    }
    int32_t glyphWidth = 0;
    // Characters the font gives no width are refused.
    font->GetGlyphSize(&glyphWidth, nullptr, c);
    if (glyphWidth <= 0) {
        return false;
    }
    // Builds the text as it would be with c at the cursor, to measure it before anything changes.
    char longer[MAX_LENGTH + 2] = {};
    std::memcpy(longer, buffer, static_cast<size_t>(cursor));
    longer[cursor] = static_cast<char>(c);
    std::memcpy(longer + cursor + 1, buffer + cursor, static_cast<size_t>(length - cursor));
    int32_t width = 0;
    font->Measure(&width, nullptr, "%s", longer);
    // The text must stay strictly narrower than what the label leaves: with labelWidth 80 it must
    // measure under 145 pixels.
    return width < TEXT_SPACE - labelWidth;
}

void TTextField::Confirm() {
    // ok is set by TOkButton::Refresh; until then Return does nothing.
    if (ok != nullptr) {
        ok->Activate(-1, -1);
    }
}

void TTextField::Draw(int32_t x, int32_t y) {
    TMenuItem::Draw(x, y);
    TFont* font = menu->GetItemFont();
    if (font == nullptr) {
        return;
    }
    const int32_t textX = x + 10 + labelWidth;
    font->DrawText(textX, y - 2, "%s", buffer);
    // The caret shows for the first half of every second.
    if (IsFocused() && std::fmod(menu->GetClock(), 1.0f) < 0.5f) {
        // The caret sits after the width of the text before the cursor, 2 pixels wide and 24 tall.
        char before[MAX_LENGTH + 1] = {};
        std::memcpy(before, buffer, static_cast<size_t>(cursor));
        int32_t width = 0;
        font->Measure(&width, nullptr, "%s", before);
        menu->GetDisplay().fillRect(textX + width, y + 3, textX + width + 2, y + 27, CARET_COLOUR);
    }
}

// ---- TOkButton ----

TOkButton::TOkButton(TMenu& menu, int32_t id, const char* text, TTextField& field)
    : TMenuItem(menu, id, text), field(&field) {}

void TOkButton::Refresh() {
    // Links the field to this button each time the page is about to be shown, so Return in the
    // field reaches this form's Ok.
    field->ok = this;
}

void TOkButton::Activate(int32_t, int32_t) {
    char name[TTextField::MAX_LENGTH + 1] = {};
    std::memcpy(name, field->GetBuffer(), std::strlen(field->GetBuffer()));
    // Trailing spaces are dropped, so a name of only spaces counts as empty.
    for (size_t end = std::strlen(name); end > 0 && name[end - 1] == ' '; --end) {
        name[end - 1] = '\0';
    }
    if (name[0] == '\0') {
        menu->ShowMessage("Name field is empty!");
        return;
    }
    TUsers& users = menu->GetGame().GetUsers();
    for (int32_t i = 0; i < users.userCount; ++i) {
        // The trimmed name is compared without regard to case, so "Ann" and "ANN" count as the
        // same name.
        if (EqualsIgnoringCase(users.users[i].name.Get(), name)) {
            menu->ShowMessage("This name is already used by other user");
            return;
        }
    }
    // With 64 users the name is not added; the form moves on all the same.
    menu->GetGame().AddUser(name);
    // Goes to the play page whether or not AddUser added the name.
    menu->QueueLink(TMenu::PAGE_PLAY, TMenu::ITEM_TUTORIAL);
}
