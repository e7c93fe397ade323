// The menu system: its ten pages, the queue of animated steps that every page change and
// action runs through, and the drawing of the title, the panel, the column and the pointer.
//
// How a page change runs: a widget pushes its steps at the head of the queue (in reverse order)
// and ends the running page step; Update then finishes it and starts the next step in the same
// game step. Steps that take no time (page switch, cursor, action) end in their first Step, so a
// chain of them runs within one Update. While any step runs, Update reports the game step as
// consumed, which is how the game pauses under a page.
#include "app/menu.h"

#include "app/menu_controls.h"
#include "app/users.h"
#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/input/controls.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

const char* const TITLE_NAME = "Graficos\\Guis\\Titulo.png";
const char* const BAR_NAME = "Graficos\\Guis\\Volumen.png";
const char* const POINTER_NAME = "Graficos\\Guis\\Puntero.png";
const char* const ITEM_FONT_NAME = "Fuentes\\KnobbyPine.txt";
const char* const MESSAGE_FONT_NAME = "Fuentes\\Tarvo.txt";

constexpr int32_t COLUMN_CENTRE_Y = 350;
constexpr int32_t COLUMN_LOWEST_END = 472;
constexpr int32_t CONTROLS_ROW_HEIGHT = 24;
constexpr float COLUMN_TRAVEL = 448.0f;
constexpr int32_t OFF_SCREEN_X = 2000;
constexpr float ANIMATION_SPEED = 2.0f; // an animation takes half a second

TFont* LoadFontOrFail(TDisplay& display, const char* name) {
    TFont* font = display.LoadFont(name);
    if (font == nullptr) {
        throw TError(ERR_FILE_NOT_FOUND, name);
    }
    return font;
}

// Moves an animation on by dt; true once it has reached its end.
bool Advance(float& p, float dt) {
    p = std::min(p + ANIMATION_SPEED * dt, 1.0f);
    return p >= 1.0f;
}

} // namespace

// The page itself: widgets react to keys and mouse until one of them ends it.
class TMenu::TPageStep : public TMenuTask {
public:
    explicit TPageStep(TMenu& menu) : menu(menu) {}
    bool Step(float dt) override {
        if (!ended) {
            menu.StepPage(dt);
        }
        return !ended;
    }
    void Draw() override { menu.DrawScreen(); }
    void End() { ended = true; }
    bool IsEnded() const { return ended; }

private:
    TMenu& menu;
    bool ended = false;
};

// The column slides in from the right while the panel darkens.
class TMenu::TPageIn : public TMenuTask {
public:
    explicit TPageIn(TMenu& menu) : menu(menu) {}
    void Start() override {
        p = 0.0f;
        menu.columnX = OFF_SCREEN_X;
    }
    bool Step(float dt) override {
        bool done = Advance(p, dt);
        menu.columnX = TruncToInt(static_cast<float>(COLUMN_X) - (1.0f - p * p) * COLUMN_TRAVEL);
        menu.panelAlpha = PANEL_ALPHA * p;
        return !done;
    }
    void Draw() override { menu.DrawScreen(); }

protected:
    TMenu& menu;
    float p = 0.0f;
};

// The column slides out to the left while the panel fades.
class TMenu::TPageOut : public TMenuTask {
public:
    explicit TPageOut(TMenu& menu) : menu(menu) {}
    void Start() override { p = 0.0f; }
    bool Step(float dt) override {
        bool done = Advance(p, dt);
        menu.columnX = TruncToInt(static_cast<float>(COLUMN_X) - p * p * COLUMN_TRAVEL);
        menu.panelAlpha = PANEL_ALPHA * (1.0f - p);
        return !done;
    }
    void Draw() override { menu.DrawScreen(); }

protected:
    TMenu& menu;
    float p = 0.0f;
};

// The page leaves and the title flies off to the right; afterwards no page is open.
class TMenu::TExit : public TPageOut {
public:
    using TPageOut::TPageOut;
    bool Step(float dt) override {
        bool running = TPageOut::Step(dt);
        menu.titleX =
            TruncToInt(static_cast<float>(320 - menu.TitleWidth() / 2) + p * p * COLUMN_TRAVEL);
        return running;
    }
    void Finish() override { menu.page = nullptr; }
};

// The title swings in from the right edge and settles in the centre while the column comes in.
class TMenu::TMainIn : public TPageIn {
public:
    using TPageIn::TPageIn;
    void Start() override {
        TPageIn::Start();
        menu.titleX = -menu.TitleWidth() / 2;
        menu.messageTime = 0.0f;
    }
    bool Step(float dt) override {
        bool running = TPageIn::Step(dt);
        const float w = static_cast<float>(menu.TitleWidth());
        const float swing = std::cos(4.0f * std::numbers::pi_v<float> * p * p * p);
        menu.titleX = TruncToInt(static_cast<float>(320 - menu.TitleWidth() / 2) +
                                 swing * (1.0f - p) * (1.0f - p) * (320.0f + w / 2.0f));
        return running;
    }
};

class TMenu::TPageSwitch : public TMenuTask {
public:
    TPageSwitch(TMenu& menu, int32_t pageId, int32_t itemId)
        : menu(menu), pageId(pageId), itemId(itemId) {}
    void Start() override { menu.SwitchPage(pageId, itemId); }
    bool Step(float) override { return false; }
    void Draw() override { menu.DrawScreen(); }

private:
    TMenu& menu;
    int32_t pageId;
    int32_t itemId;
};

// The system cursor: the menu draws its own pointer while a page is open; in full screen the
// system cursor stays hidden.
class TMenu::TCursorStep : public TMenuTask {
public:
    TCursorStep(TMenu& menu, bool shown) : menu(menu), shown(shown) {}
    void Start() override { menu.display->showCursor(shown && !menu.display->isFullScreen()); }
    bool Step(float) override { return false; }
    void Draw() override { menu.DrawScreen(); }

private:
    TMenu& menu;
    bool shown;
};

class TMenu::TActionStep : public TMenuTask {
public:
    TActionStep(TMenu& menu, int32_t action) : menu(menu), action(action) {}
    void Start() override { menu.RunAction(action); }
    bool Step(float) override { return false; }
    void Draw() override { menu.DrawScreen(); }

private:
    TMenu& menu;
    int32_t action;
};

TMenu::TMenu(TDisplay& display, TMenuGame& game) : display(&display), game(&game) {
    TSurface** const images[] = {&imgTitle, &imgBar, &imgPointer};
    const char* const names[] = {TITLE_NAME, BAR_NAME, POINTER_NAME};
    try {
        for (size_t i = 0; i < std::size(images); ++i) {
            *images[i] = display.GetImage(names[i]);
        }
        itemFont = LoadFontOrFail(display, ITEM_FONT_NAME);
        messageFont = LoadFontOrFail(display, MESSAGE_FONT_NAME);
        BuildPages();
    } catch (...) {
        // The destructor does not run for a half-built object: give back what was taken.
        pages.clear();
        for (TSurface** image : images) {
            display.Release(*image);
        }
        throw;
    }
    if (TSoundSystem* sound = game.GetSoundSystem()) {
        sndSelect = sound->GetSound("Sonidos\\Elegir.wav", 2);
        sndMove = sound->GetSound("Sonidos\\Mover.wav", 2);
        sndType = sound->GetSound("Sonidos\\Tipea.wav", 1);
    }
    titleX = 320 - TitleWidth() / 2;
}

TMenu::~TMenu() {
    // Steps and items refer to the pages; they go first.
    current.reset();
    tasks.clear();
    page = nullptr;
    pages.clear();
    display->Release(imgTitle);
    display->Release(imgBar);
    display->Release(imgPointer);
}

void TMenu::BuildPages() {
    pages.clear();
    for (int32_t id = 0; id < PAGE_COUNT; ++id) {
        pages.push_back(std::make_unique<TMenuPage>(*this, id));
    }
    auto action = [this](int32_t id, const char* text) {
        return std::make_unique<TActionButton>(*this, id, text);
    };
    auto link = [this](int32_t id, const char* text, int32_t targetPage, int32_t targetItem) {
        return std::make_unique<TLinkButton>(*this, id, text, targetPage, targetItem);
    };
    auto choice = [this](int32_t id, const char* text) {
        return std::make_unique<TChoiceButton>(*this, id, text);
    };
    auto slider = [this](int32_t id, const char* text) {
        return std::make_unique<TSlider>(*this, id, text);
    };
    auto selector = [this](int32_t id, const char* text, int32_t valueWidth) {
        return std::make_unique<TSelector>(*this, id, text, valueWidth);
    };

    TMenuPage& main = *pages[PAGE_MAIN];
    main.Add(choice(ITEM_PLAY, "Play"));
    main.Add(choice(ITEM_USERS, "Users"));
    main.Add(link(ITEM_OPTIONS, "Options", PAGE_OPTIONS, ITEM_BACK));
    main.Add(action(ITEM_EXIT, "Exit"));

    TMenuPage& options = *pages[PAGE_OPTIONS];
    options.Add(slider(ITEM_SOUND, "Sound"));
    options.Add(slider(ITEM_MUSIC, "Music"));
    options.Add(selector(ITEM_MODE, "Mode", 170));
    options.Add(selector(ITEM_SCALING, "Scaling", 130));
    options.Add(link(ITEM_CONTROLS, "Controls", PAGE_CONTROLS, ITEM_KEY));
    options.Add(link(ITEM_BACK, "Back", PAGE_MAIN, ITEM_OPTIONS));

    TMenuPage& controls = *pages[PAGE_CONTROLS];
    for (int32_t index = 0; index < ACTION_COUNT; ++index) {
        controls.Add(std::make_unique<TKeyItem>(*this, static_cast<TAction>(index)));
    }
    controls.Add(selector(ITEM_PAD_JUMP, "Pad jump", 110));
    controls.Add(selector(ITEM_PAD_FIRE, "Pad fire", 110));
    controls.Add(std::make_unique<TDefaultsButton>(*this, ITEM_DEFAULTS, "Defaults"));
    controls.Add(link(ITEM_BACK, "Back", PAGE_OPTIONS, ITEM_CONTROLS));
    // Eleven lines fit between the title and the screen's foot only closer together.
    for (const auto& item : controls.items) {
        item->rowHeight = CONTROLS_ROW_HEIGHT;
    }

    TMenuPage& play = *pages[PAGE_PLAY];
    play.Add(action(ITEM_NEW_GAME, "New Game"));
    play.Add(action(ITEM_TUTORIAL, "Tutorial"));
    play.Add(selector(ITEM_DIFFICULTY, "Difficulty", 128));
    play.Add(link(ITEM_BACK, "Back", PAGE_MAIN, ITEM_PLAY));

    TMenuPage& playSaved = *pages[PAGE_PLAY_SAVED];
    playSaved.Add(action(ITEM_RESUME_GAME, "Resume Game"));
    playSaved.Add(action(ITEM_NEW_GAME, "New Game"));
    playSaved.Add(action(ITEM_TUTORIAL, "Tutorial"));
    playSaved.Add(selector(ITEM_DIFFICULTY, "Difficulty", 128));
    playSaved.Add(link(ITEM_BACK, "Back", PAGE_MAIN, ITEM_PLAY));

    TMenuPage& users = *pages[PAGE_USERS];
    users.Add(selector(ITEM_USERS, "User", 180));
    users.Add(action(ITEM_HI_SCORES, "See Hi-Scores"));
    users.Add(link(ITEM_NEW_USER, "New user", PAGE_NEW_USER, ITEM_NEW_USER));
    users.Add(link(ITEM_DELETE_USER, "Delete user", PAGE_DELETE_USER, ITEM_BACK));
    users.Add(link(ITEM_BACK, "Back", PAGE_MAIN, ITEM_PLAY));

    TMenuPage& newUser = *pages[PAGE_NEW_USER];
    TTextField* field =
        newUser.Add(std::make_unique<TTextField>(*this, ITEM_NEW_USER, "Name", "Vorn"));
    newUser.Add(std::make_unique<TOkButton>(*this, ITEM_NEW_USER, "Ok", *field));
    newUser.Add(choice(ITEM_CANCEL, "Cancel"));

    TMenuPage& deleteUser = *pages[PAGE_DELETE_USER];
    deleteUser.Add(choice(ITEM_DELETE_USER, "Delete user"));
    deleteUser.Add(link(ITEM_BACK, "Back", PAGE_USERS, ITEM_DELETE_USER));

    TMenuPage& pause = *pages[PAGE_PAUSE];
    pause.Add(action(ITEM_BACK, "Continue"));
    pause.Add(slider(ITEM_SOUND, "Sound"));
    pause.Add(slider(ITEM_MUSIC, "Music"));
    pause.Add(selector(ITEM_MODE, "Mode", 170));
    pause.Add(link(ITEM_END_GAME, "End Game", PAGE_END_GAME, ITEM_BACK));

    TMenuPage& endGame = *pages[PAGE_END_GAME];
    endGame.Add(link(ITEM_BACK, "Continue Game", PAGE_PAUSE, ITEM_BACK));
    endGame.Add(action(ITEM_END_GAME, "End Game"));
}

bool TMenu::Update(float dt) {
    // A step of no finite length would leave the animations undefined for good: it is not taken.
    if (!std::isfinite(dt) || dt < 0.0f) {
        dt = 0.0f;
    }
    for (;;) {
        if (current == nullptr) {
            if (tasks.empty()) {
                return false;
            }
            current = std::move(tasks.front());
            tasks.pop_front();
            current->Start();
        }
        if (!current->Step(dt)) {
            EndTask();
        }
        if (current != nullptr) {
            return true;
        }
    }
}

void TMenu::EndTask() {
    if (current != nullptr) {
        // Taken out first: Finish may queue new steps but must not see itself as running.
        std::unique_ptr<TMenuTask> ending = std::move(current);
        ending->Finish();
    }
}

void TMenu::Draw() {
    if (current != nullptr) {
        current->Draw();
    }
}

void TMenu::OpenMain() {
    QueueOpen(PAGE_MAIN, ITEM_PLAY);
}

void TMenu::OpenPause() {
    QueueOpen(PAGE_PAUSE, ITEM_BACK);
}

void TMenu::ShowMessage(const char* text) {
    message = text;
    messageTime = MESSAGE_TIME;
}

void TMenu::QueueOpen(int32_t pageId, int32_t itemId) {
    // Whatever was still to come belongs to the page being replaced.
    EndPageStep();
    tasks.clear();
    Push(std::make_unique<TPageStep>(*this));
    Push(std::make_unique<TMainIn>(*this));
    Push(std::make_unique<TPageSwitch>(*this, pageId, itemId));
    Push(std::make_unique<TCursorStep>(*this, false));
}

void TMenu::QueueLink(int32_t targetPage, int32_t targetItem) {
    if (page != nullptr) {
        page->focus = nullptr;
    }
    Push(std::make_unique<TPageStep>(*this));
    Push(std::make_unique<TPageIn>(*this));
    Push(std::make_unique<TPageSwitch>(*this, targetPage, targetItem));
    Push(std::make_unique<TPageOut>(*this));
    EndPageStep();
    PlaySelect();
}

void TMenu::QueueAction(int32_t action) {
    if (page != nullptr) {
        page->focus = nullptr;
    }
    Push(std::make_unique<TActionStep>(*this, action));
    Push(std::make_unique<TCursorStep>(*this, true));
    Push(std::make_unique<TExit>(*this));
    EndPageStep();
    PlaySelect();
}

void TMenu::RunAction(int32_t action) {
    switch (action) {
    case ITEM_NEW_GAME:
        game->StartNewGame();
        break;
    case ITEM_TUTORIAL:
        game->StartTutorial();
        break;
    case ITEM_RESUME_GAME:
        game->ContinueGame();
        break;
    case ITEM_HI_SCORES:
        game->ShowHiScores();
        break;
    case ITEM_EXIT:
        game->RequestQuit();
        break;
    case ITEM_END_GAME:
        game->OpenMainMenu();
        break;
    case ITEM_DELETE_USER:
        game->DeleteCurrentUser();
        break;
    default: // ITEM_BACK ("Continue"): the page has closed and the game goes on
        break;
    }
}

void TMenu::PlayMove() {
    if (sndMove != nullptr) {
        sndMove->Play(1.0f, 0.0f, 1.0f);
    }
}

void TMenu::PlaySelect() {
    if (sndSelect != nullptr) {
        sndSelect->Play(1.0f, 0.0f, 1.0f);
    }
}

void TMenu::PlayType() {
    if (sndType != nullptr) {
        sndType->Play(1.0f, 0.0f, 1.0f);
    }
}

TMenuPage* TMenu::FindPage(int32_t id) const {
    for (const auto& candidate : pages) {
        if (candidate->id == id) {
            return candidate.get();
        }
    }
    return nullptr;
}

bool TMenu::IsPageStepRunning() const {
    const auto* step = dynamic_cast<const TPageStep*>(current.get());
    return step != nullptr && !step->IsEnded();
}

int32_t TMenu::ColumnTop() const {
    const int32_t height = page != nullptr ? page->TotalHeight() : 0;
    return std::min(COLUMN_CENTRE_Y - height / 2, COLUMN_LOWEST_END - height);
}

void TMenu::Push(std::unique_ptr<TMenuTask> task) {
    tasks.push_front(std::move(task));
}

void TMenu::EndPageStep() {
    if (auto* step = dynamic_cast<TPageStep*>(current.get())) {
        step->End();
    }
}

void TMenu::SwitchPage(int32_t pageId, int32_t itemId) {
    page = FindPage(pageId);
    if (page == nullptr) {
        return;
    }
    for (const auto& item : page->items) {
        item->Refresh();
    }
    if (TMenuItem* item = page->FindItem(itemId)) {
        item->Focus(0, 0);
    }
}

void TMenu::StepPage(float dt) {
    clock += dt;
    messageTime = std::max(messageTime - dt, 0.0f);
    if (page == nullptr) {
        return;
    }
    for (const auto& item : page->items) {
        item->Update(dt);
    }

    // The items are hit where they are drawn: the pointer's tip is its top-left pixel.
    TMouse& mouse = display->getMouse();
    if (mouse.isInside()) {
        const int32_t mx = mouse.getX();
        const int32_t my = mouse.getY();
        int32_t y = ColumnTop();
        for (const auto& item : page->items) {
            const int32_t height = item->Height();
            if (mx >= columnX && mx < columnX + item->Width() && my >= y && my < y + height) {
                const int32_t x = mx - columnX;
                const int32_t iy = my - y;
                if (mouse.wasClicked(TMouse::BUTTON_LEFT)) {
                    item->Activate(x, iy);
                } else if (mouse.isButtonDown(TMouse::BUTTON_LEFT)) {
                    item->Drag(x, iy);
                } else if (mouse.hasMoved()) {
                    item->Focus(x, iy);
                } else {
                    item->Hover(x, iy);
                }
                break;
            }
            y += height;
        }
    }

    // An activation above has cleared the focus if it ended the page.
    if (page != nullptr && page->focus != nullptr && IsPageStepRunning()) {
        const bool focusTakesEscape = page->focus->TakesEscape();
        page->focus->HandleKeys();
        // Escape (the pad's Start or Back too) leaves the page as its way back does: Back,
        // Cancel or Continue.
        if (!focusTakesEscape && game->GetControls().escapePressed && page != nullptr &&
            IsPageStepRunning()) {
            TMenuItem* back = page->FindItem(ITEM_BACK);
            if (back == nullptr) {
                back = page->FindItem(ITEM_CANCEL);
            }
            if (back != nullptr) {
                back->Activate(-1, -1);
            }
        }
    }
}

int32_t TMenu::TitleWidth() const {
    return imgTitle != nullptr ? imgTitle->getWidth() : 0;
}

void TMenu::DrawScreen() {
    if (imgTitle != nullptr) {
        imgTitle->draw(titleX, TITLE_Y, false, false, 1.0f);
    }
    if (page != nullptr) {
        const int32_t total = page->TotalHeight();
        const int32_t centre = ColumnTop() + total / 2;
        const float spread = 1.5f - panelAlpha;
        const int32_t a = TruncToInt(spread * 132.0f);
        const int32_t b = TruncToInt(static_cast<float>((total + 10) / 2) * spread);
        display->fillRect(320 - a, centre - b, 320 + a, centre + b,
                          TColor{0.0f, 0.0f, 0.0f, panelAlpha});
        int32_t y = ColumnTop();
        for (const auto& item : page->items) {
            item->Draw(columnX, y);
            y += item->Height();
        }
    }
    if (messageTime > 0.0f && messageFont != nullptr) {
        int32_t width = 0;
        int32_t height = 0;
        messageFont->Measure(&width, &height, "%s", message.CStr());
        const int32_t x = (display->getWidth() - width) / 2;
        int32_t y = display->getHeight() - 60;
        // A column that reaches down to the message line has it just above, on a dark strip
        // over the title's foot.
        if (page != nullptr && ColumnTop() + page->TotalHeight() > y) {
            y = ColumnTop() - height - 4;
            display->fillRect(x - 8, y, x + width + 8, y + height + 2,
                              TColor{0.0f, 0.0f, 0.0f, 0.7f});
        }
        messageFont->DrawText(x, y, "%s", message.CStr());
    }
    const TMouse& mouse = display->getMouse();
    if (mouse.isInside() && imgPointer != nullptr) {
        imgPointer->draw(mouse.getX(), mouse.getY(), false, false, 1.0f);
    }
}
