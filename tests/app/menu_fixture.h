// The menu tests' common ground: small pictures and grid fonts of the menu's names, a sound
// system and a game that record what the menu asks of them, and steps driven through the
// recording display's input as the game drives them.
#pragma once

#include "app/menu.h"
#include "app/users.h"
#include "app_fixtures.h"
#include "engine/input/controls.h"
#include "engine/input/key_bindings.h"
#include "engine/platform/letterbox.h"
#include "engine/res/file_system.h"
#include "recording_display.h"
#include "sound_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace menu_test {

inline const char* const ITEM_FONT_IMAGE = "Fuentes\\KnobbyPine.png";
inline const char* const MESSAGE_FONT_IMAGE = "Fuentes\\Tarvo.png";
inline const char* const TITLE = "Graficos\\Guis\\Titulo.png";
inline const char* const BAR = "Graficos\\Guis\\Volumen.png";
inline const char* const POINTER = "Graficos\\Guis\\Puntero.png";
constexpr int32_t TITLE_WIDTH = 101;

class FakeMenuGame : public TMenuGame {
public:
    const TControls& GetControls() const override { return controls; }
    TUsers& GetUsers() override { return users; }
    TSoundSystem* GetSoundSystem() override { return sound; }
    void StartNewGame() override { events.push_back("StartNewGame"); }
    void ContinueGame() override { events.push_back("ContinueGame"); }
    void StartTutorial() override { events.push_back("StartTutorial"); }
    void ShowHiScores() override { events.push_back("ShowHiScores"); }
    // As the game does: ends the game and opens the main page.
    void OpenMainMenu() override {
        events.push_back("OpenMainMenu");
        if (menu != nullptr) {
            menu->OpenMain();
        }
    }
    void RequestQuit() override { events.push_back("RequestQuit"); }
    void AddUser(const char* name) override {
        events.push_back(std::string("AddUser ") + name);
        users.AddUser(name);
    }
    void DeleteCurrentUser() override {
        events.push_back("DeleteCurrentUser");
        users.DeleteCurrentUser();
    }

    TControls controls;
    TUsers users;
    TSoundSystem* sound = nullptr;
    TMenu* menu = nullptr;
    std::vector<std::string> events;
};

class MenuFixture : public testing::Test {
protected:
    static constexpr const char* MOVE = "Sonidos\\Mover.wav";
    static constexpr const char* SELECT = "Sonidos\\Elegir.wav";
    static constexpr const char* TYPE = "Sonidos\\Tipea.wav";

    MenuFixture() : cwd(dir.Path()) {
        WriteTestPng(dir, "Graficos/Guis/Titulo.png", TITLE_WIDTH, 41, 200);
        WriteTestPng(dir, "Graficos/Guis/Volumen.png", 144, 16, 180);
        WriteTestPng(dir, "Graficos/Guis/Puntero.png", 8, 8, 90);
        WriteTestPng(dir, "Fuentes/KnobbyPine.png", 95 * 4, 8, 255);
        dir.Write("Fuentes/KnobbyPine.txt", GridFontFile(ITEM_FONT_IMAGE));
        WriteTestPng(dir, "Fuentes/Tarvo.png", 95 * 4, 8, 250);
        dir.Write("Fuentes/Tarvo.txt", GridFontFile(MESSAGE_FONT_IMAGE));
        files.AddSearchPath("");
        // Volumes away from the defaults and from each other, so a slider that reads the wrong
        // one shows.
        sound.soundVolume = 0.5f;
        sound.musicVolume = 0.75f;
        game.sound = &sound;
        // The pointer starts away from the column, so it hovers over nothing.
        display.getMouse().moveTo(5, 5);
    }

    void MakeMenu() {
        menu = std::make_unique<TMenu>(display, game);
        game.menu = menu.get();
    }

    // Users named as given; the current one is the last.
    void AddUsers(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            game.users.AddUser(name.c_str());
        }
    }

    // One game step: the display's input read (with the keys held and the mouse moved or
    // clicked now), the controls read from it, then the menu. What Update reported.
    bool Step() {
        display.update();
        for (const auto& action : mouseActions) {
            action(display.getMouse());
        }
        mouseActions.clear();
        game.controls =
            ReadControls(display.getKeyboard(), *display.getJoystick(0), display.getMouse());
        return menu->Update(0.01f);
    }

    // A key held for one step and let go; the release is read before the next step, so taps
    // may follow each other.
    bool Tap(int32_t key) {
        display.setKey(key, true);
        bool consumed = Step();
        display.setKey(key, false);
        display.update();
        return consumed;
    }

    // Characters typed before the next step.
    void Type(const std::string& text) {
        for (char c : text) {
            display.getKeyboard().pushChar(static_cast<uint8_t>(c));
        }
    }

    // Steps until the page waits for the player; the steps taken, -1 past the limit.
    int32_t Settle(int32_t limit = 400) {
        for (int32_t steps = 0; steps < limit; ++steps) {
            if (menu->IsPageStepRunning()) {
                return steps;
            }
            Step();
        }
        return -1;
    }

    void OpenMainAndSettle() {
        menu->OpenMain();
        ASSERT_GE(Settle(), 0);
    }

    int32_t PageId() const { return menu->GetPage() != nullptr ? menu->GetPage()->id : -1; }

    // The focused item's text, "" when none.
    std::string Focused() const {
        const TMenuPage* page = menu->GetPage();
        return page != nullptr && page->focus != nullptr ? page->focus->text.CStr() : "";
    }

    // The shown page's item with that text.
    TMenuItem* Item(const std::string& text) const {
        if (menu->GetPage() != nullptr) {
            for (const auto& item : menu->GetPage()->items) {
                if (text == item->text.CStr()) {
                    return item.get();
                }
            }
        }
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    }

    // Focuses the item with that text and accepts it with Return, then lets the page change
    // run to its end.
    void Choose(const std::string& text) {
        TMenuItem* item = Item(text);
        ASSERT_NE(item, nullptr);
        item->Focus(-1, -1);
        Tap(KEY_RETURN);
        Settle();
    }

    // The top-left corner of the item with that text as drawn at rest.
    void ItemCorner(const std::string& text, int32_t& x, int32_t& y) const {
        x = menu->getColumnX();
        y = menu->ColumnTop();
        for (const auto& item : menu->GetPage()->items) {
            if (text == item->text.CStr()) {
                return;
            }
            y += item->Height();
        }
        ADD_FAILURE() << "no item " << text;
    }

    // Mouse input for the next step.
    void MoveMouse(int32_t x, int32_t y) {
        mouseActions.push_back([x, y](TMouse& mouse) { mouse.moveTo(x, y); });
    }
    void ClickMouse(int32_t x, int32_t y) {
        mouseActions.push_back([x, y](TMouse& mouse) {
            mouse.moveTo(x, y);
            mouse.pressButton(TMouse::BUTTON_LEFT);
        });
    }
    void ReleaseMouse() {
        mouseActions.push_back([](TMouse& mouse) { mouse.releaseButton(TMouse::BUTTON_LEFT); });
    }

    void Redraw() {
        display.calls.clear();
        menu->Draw();
    }

    // The options pages change the bindings and the scaling every display and control read
    // uses: each test starts from the defaults and leaves them so.
    struct TDefaultBindings {
        TDefaultBindings() { Reset(); }
        ~TDefaultBindings() { Reset(); }
        static void Reset() {
            SetKeyBindings(TKeyBindings());
            SetPictureScaling(TPictureScaling::FIT);
        }
        TDefaultBindings(const TDefaultBindings&) = delete;
        TDefaultBindings& operator=(const TDefaultBindings&) = delete;
    } defaultBindings;
    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    TRecordingDisplay display{files};
    TSoundLog sound;
    FakeMenuGame game;
    std::unique_ptr<TMenu> menu;
    std::vector<std::function<void(TMouse&)>> mouseActions;
};

} // namespace menu_test
