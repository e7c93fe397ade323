// TMenu: every front-end page (main, play, users, options, new user, pause...) as one menu that
// runs its page changes and actions as a queue of animated steps; TMenuGame, what it needs of
// the game.
#pragma once

#include "app/menu_widgets.h"
#include "engine/core/text_string.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class TDisplay;
class TFont;
class TSound;
class TSoundSystem;
class TSurface;
class TUsers;
struct TControls;

// The game as the menus see it; the game object implements it.
class TMenuGame {
public:
    virtual ~TMenuGame() = default;
    // This step's controls; read at every Update.
    virtual const TControls& GetControls() const = 0;
    // The users, their difficulty and the current one; read and changed by the pages.
    virtual TUsers& GetUsers() = 0;
    // Plays the menu's sounds and holds the sound and music volumes the sliders change; null
    // plays nothing. (A pointer, as every host interface's GetSoundSystem: the game implements
    // them all with one function.)
    virtual TSoundSystem* GetSoundSystem() = 0;

    // The actions of the buttons, each run once its page has left the screen. The menu has
    // closed its page before it calls any of them, so each may open another (OpenMainMenu
    // opens the main page).
    virtual void StartNewGame() = 0;
    virtual void ContinueGame() = 0;
    virtual void StartTutorial() = 0;
    virtual void ShowHiScores() = 0;
    // Ends the running game and opens the main page (TMenu::OpenMain).
    virtual void OpenMainMenu() = 0;
    virtual void RequestQuit() = 0;
    // The new-user form and the delete page change the users through the game, so that the
    // game raises its debug flag when the debug name appears.
    virtual void AddUser(const char* name) = 0;
    virtual void DeleteCurrentUser() = 0;

    TMenuGame() = default;
    TMenuGame(const TMenuGame&) = delete;
    TMenuGame& operator=(const TMenuGame&) = delete;
};

// Something that runs a queue of steps, one game step at a time.
class TTaskRunner {
public:
    virtual ~TTaskRunner() = default;
    // True while a step is running.
    virtual bool Update(float dt) = 0;
    // Finishes and deletes the running step.
    virtual void EndTask() = 0;
    virtual void Draw() = 0;

    TTaskRunner() = default;
    TTaskRunner(const TTaskRunner&) = delete;
    TTaskRunner& operator=(const TTaskRunner&) = delete;
};

// One queued step of the menu: an animation, a page change, an action or the page itself.
class TMenuTask {
public:
    virtual ~TMenuTask() = default;
    virtual void Start() {}
    virtual void Finish() {}
    // False once the step is over.
    virtual bool Step(float dt) = 0;
    virtual void Draw() = 0;

    TMenuTask() = default;
    TMenuTask(const TMenuTask&) = delete;
    TMenuTask& operator=(const TMenuTask&) = delete;
};

class TMenu : public TTaskRunner {
public:
    enum PageId : int32_t {
        PAGE_MAIN = 0,
        PAGE_OPTIONS = 1,
        PAGE_PLAY = 2,       // no saved game
        PAGE_PLAY_SAVED = 3, // a saved game to resume
        PAGE_USERS = 4,
        PAGE_NEW_USER = 5,
        PAGE_DELETE_USER = 6,
        PAGE_PAUSE = 7,
        PAGE_END_GAME = 8,
        PAGE_CONTROLS = 9,
        PAGE_COUNT = 10,
    };
    // What an item stands for; also the actions of the action buttons. Items of one page may
    // share an id (the name field and its Ok button); a page change focuses the first.
    enum ItemId : int32_t {
        ITEM_PLAY = 0,
        ITEM_NEW_GAME = 1,
        ITEM_TUTORIAL = 2,
        ITEM_RESUME_GAME = 3,
        ITEM_MODE = 4,
        ITEM_HI_SCORES = 6,
        ITEM_EXIT = 7,
        ITEM_BACK = 8, // also "Continue": the page closes and the game goes on
        ITEM_OPTIONS = 9,
        ITEM_CANCEL = 11,
        ITEM_END_GAME = 12,
        ITEM_SOUND = 13,
        ITEM_MUSIC = 14,
        ITEM_DIFFICULTY = 15,
        ITEM_USERS = 16,
        ITEM_NEW_USER = 17,
        ITEM_DELETE_USER = 18,
        ITEM_CONTROLS = 19,
        ITEM_KEY = 20, // an action's keys on the controls page
        ITEM_PAD_JUMP = 21,
        ITEM_PAD_FIRE = 22,
        ITEM_DEFAULTS = 23,
        ITEM_SCALING = 24,
    };
    static constexpr int32_t TITLE_Y = 20;
    static constexpr int32_t COLUMN_X = 192;
    static constexpr float PANEL_ALPHA = 0.5f;
    static constexpr float MESSAGE_TIME = 4.0f;

    // Builds the ten pages and loads the pictures, fonts and sounds. A picture or font found
    // nowhere is TError 8 with its name; a sound that cannot be opened stays silent. No page
    // is open until OpenMain or OpenPause.
    TMenu(TDisplay& display, TMenuGame& game);
    ~TMenu() override;

    // One game step of the queue; true while a step runs, which means the menu consumed the
    // game step (the game pauses).
    bool Update(float dt) override;
    void EndTask() override;
    // Draws through the running step; nothing when none runs.
    void Draw() override;

    // A page is shown.
    bool IsOpen() const { return page != nullptr; }
    // The main page with "Play" focused; a page already open is replaced.
    void OpenMain();
    // The pause page with "Continue" focused; a page already open is replaced.
    void OpenPause();
    // The form's error line, shown under the column for four seconds.
    void ShowMessage(const char* text);

    // What the widgets ask of the menu.
    //
    // Leaves the page for page targetPage, focusing its first item of id targetItem: clears the
    // focus, queues the page-out animation, the page change, the page-in animation and the new
    // page, ends the running page and plays the select sound.
    void QueueLink(int32_t targetPage, int32_t targetItem);
    // Leaves the page and then runs the action: clears the focus, queues the exit animation,
    // the cursor shown again and the action, ends the running page and plays the select sound.
    void QueueAction(int32_t action);
    // Runs the action of that id at once (see ItemId); unknown ids do nothing.
    void RunAction(int32_t action);
    void PlayMove();
    void PlaySelect();
    void PlayType();

    TMenuGame& GetGame() const { return *game; }
    TDisplay& GetDisplay() const { return *display; }
    TFont* GetItemFont() const { return itemFont; }
    TFont* GetMessageFont() const { return messageFont; }
    TSurface* GetBar() const { return imgBar; }
    // Seconds the page steps have run, for blinking.
    float GetClock() const { return clock; }

    // The page shown, or null.
    TMenuPage* GetPage() const { return page; }
    // The page of that id, or null.
    TMenuPage* FindPage(int32_t id) const;
    // Null when no step runs.
    const TMenuTask* GetCurrentTask() const { return current.get(); }
    // True when the running step is the page itself and no widget has ended it yet: the page
    // waits for the player, and widgets react to keys and mouse.
    bool IsPageStepRunning() const;
    const char* GetMessage() const { return message.CStr(); }
    float getMessageTime() const { return messageTime; }
    int32_t getTitleX() const { return titleX; }
    int32_t getColumnX() const { return columnX; }
    float getPanelAlpha() const { return panelAlpha; }

    // The column's top edge: the items' total height centred on y = 350, raised as far as a
    // long column needs to end above the screen's foot.
    int32_t ColumnTop() const;

private:
    class TPageStep;
    class TPageIn;
    class TPageOut;
    class TExit;
    class TMainIn;
    class TPageSwitch;
    class TCursorStep;
    class TActionStep;

    void BuildPages();
    // Queues the sequence that opens a page from nothing (the cursor hidden, the page change,
    // the title swinging in, the page), after ending a page step that is running.
    void QueueOpen(int32_t pageId, int32_t itemId);
    void Push(std::unique_ptr<TMenuTask> task);
    // Ends the running page step, if that is the running step.
    void EndPageStep();
    // Shows the page of that id (its items refresh) and focuses its first item of itemId.
    void SwitchPage(int32_t pageId, int32_t itemId);
    // One game step of the page: message timer, items, mouse, then the focused item's keys.
    void StepPage(float dt);
    // Title, panel, items, message line and pointer.
    void DrawScreen();
    int32_t TitleWidth() const;

    TDisplay* display;
    TMenuGame* game;

    std::list<std::unique_ptr<TMenuTask>> tasks; // the head runs next
    std::unique_ptr<TMenuTask> current;
    float messageTime = 0.0f;
    TString message;
    TSurface* imgTitle = nullptr;
    TSurface* imgBar = nullptr;
    TSurface* imgPointer = nullptr;
    TFont* itemFont = nullptr;    // the resource manager's
    TFont* messageFont = nullptr; // the resource manager's
    std::vector<std::unique_ptr<TMenuPage>> pages;
    TMenuPage* page = nullptr;
    TSound* sndSelect = nullptr; // the sound system's
    TSound* sndMove = nullptr;
    TSound* sndType = nullptr;
    int32_t titleX = 0;
    int32_t columnX = COLUMN_X;
    float panelAlpha = PANEL_ALPHA;
    float clock = 0.0f;
};
