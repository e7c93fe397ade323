// The menu system against a recording display and a fake game: opening, where each page leads,
// the new-user form, deleting users, the pause, transitions that ignore keys, the drawing, the
// mouse, and once from the built pack.
#include "app/menu.h"

#include "app/menu_background.h"
#include "engine/core/error.h"
#include "engine/res/image.h"
#include "engine/res/stream.h"
#include "menu_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

class MenuTest : public MenuFixture {
protected:
    MenuTest() { MakeMenu(); }
};

TEST_F(MenuTest, NothingRunsOrDrawsUntilOpened) {
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(Step());
    Redraw();
    EXPECT_TRUE(display.calls.empty());
    // The sounds are asked for with their voices.
    EXPECT_EQ(sound.voices[SELECT], 2);
    EXPECT_EQ(sound.voices[MOVE], 2);
    EXPECT_EQ(sound.voices[TYPE], 1);
}

TEST_F(MenuTest, OpenMainHidesTheCursorSwingsTheTitleInAndFocusesPlay) {
    menu->OpenMain();
    EXPECT_TRUE(Step());
    // Cursor hidden, then the page with Play focused (one move sound), then the animation.
    std::vector<TDrawCall> cursor = display.callsOf(TDrawCall::SHOW_CURSOR);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_FALSE(cursor[0].flag);
    EXPECT_EQ(PageId(), TMenu::PAGE_MAIN);
    EXPECT_EQ(Focused(), "Play");
    EXPECT_EQ(sound.Plays(MOVE), 1);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(menu->IsPageStepRunning());

    // Half way (p = 0.5): the title swings past the centre, the column is still to the right.
    for (int32_t i = 1; i < 25; ++i) {
        Step();
    }
    const float w = TITLE_WIDTH;
    const float swing = std::cos(4.0f * 3.14159265f * 0.125f) * 0.25f * (320.0f + w / 2.0f);
    EXPECT_NEAR(menu->getTitleX(), 320 - TITLE_WIDTH / 2 + swing, 1.0);
    EXPECT_NEAR(menu->getColumnX(), 192 - 336, 1);
    EXPECT_FLOAT_EQ(menu->getPanelAlpha(), 0.25f);

    // Half a second in all, then the page waits with everything at rest.
    int32_t more = Settle();
    EXPECT_GE(25 + more, 49);
    EXPECT_LE(25 + more, 51);
    EXPECT_EQ(menu->getTitleX(), 320 - TITLE_WIDTH / 2);
    EXPECT_EQ(menu->getColumnX(), 192);
    EXPECT_FLOAT_EQ(menu->getPanelAlpha(), 0.5f);
    EXPECT_TRUE(Step());
    EXPECT_TRUE(menu->IsOpen());
}

TEST_F(MenuTest, ChoiceButtonsPickTheirPageFromTheUsers) {
    struct Case {
        const char* what;
        std::vector<std::string> users;
        const char* savedPosition; // of the current user
        std::vector<std::string> path;
        int32_t page;
        const char* focused;
    };
    const Case cases[] = {
        {"no users, Play", {}, "", {"Play"}, TMenu::PAGE_NEW_USER, "Name"},
        {"no users, Users", {}, "", {"Users"}, TMenu::PAGE_NEW_USER, "Name"},
        {"no saved game, Play", {"Vorn"}, "", {"Play"}, TMenu::PAGE_PLAY, "Tutorial"},
        {"saved game, Play",
         {"Vorn"},
         "Mapas\\Valle1.txt",
         {"Play"},
         TMenu::PAGE_PLAY_SAVED,
         "Resume Game"},
        {"users, Users", {"Vorn"}, "", {"Users"}, TMenu::PAGE_USERS, "User"},
        {"no users, Cancel", {}, "", {"Play", "Cancel"}, TMenu::PAGE_MAIN, "Play"},
        {"users, Cancel",
         {"Vorn"},
         "",
         {"Users", "New user", "Cancel"},
         TMenu::PAGE_USERS,
         "New user"},
        {"options and back", {}, "", {"Options"}, TMenu::PAGE_OPTIONS, "Back"},
        {"options, back", {}, "", {"Options", "Back"}, TMenu::PAGE_MAIN, "Options"},
        {"options, controls", {}, "", {"Options", "Controls"}, TMenu::PAGE_CONTROLS, "Left"},
        {"controls, back",
         {},
         "",
         {"Options", "Controls", "Back"},
         TMenu::PAGE_OPTIONS,
         "Controls"},
        {"play, back", {"Vorn"}, "", {"Play", "Back"}, TMenu::PAGE_MAIN, "Play"},
        {"users, delete", {"Vorn"}, "", {"Users", "Delete user"}, TMenu::PAGE_DELETE_USER, "Back"},
        {"delete, back",
         {"Vorn"},
         "",
         {"Users", "Delete user", "Back"},
         TMenu::PAGE_USERS,
         "Delete user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.users = TUsers();
        AddUsers(c.users);
        if (!c.users.empty()) {
            game.users.users[game.users.currentUser].savedPosition = c.savedPosition;
        }
        OpenMainAndSettle();
        for (const std::string& step : c.path) {
            Choose(step);
        }
        EXPECT_EQ(PageId(), c.page);
        EXPECT_EQ(Focused(), c.focused);
        EXPECT_TRUE(menu->IsPageStepRunning());
        EXPECT_TRUE(game.events.empty());
    }
}

// Escape, and the pad's Start and Back that stand for it, leave a page the way its Back,
// Cancel or Continue does; the main page has no way back and stays.
TEST_F(MenuTest, EscapeLeavesAPageByItsWayBack) {
    struct Case {
        const char* what;
        std::vector<std::string> path;
        int32_t page;
        const char* focused;
    };
    const Case cases[] = {
        {"main", {}, TMenu::PAGE_MAIN, "Play"},
        {"options", {"Options"}, TMenu::PAGE_MAIN, "Options"},
        {"controls", {"Options", "Controls"}, TMenu::PAGE_OPTIONS, "Controls"},
        {"users", {"Users"}, TMenu::PAGE_MAIN, "Play"},
        {"new user", {"Users", "New user"}, TMenu::PAGE_USERS, "New user"},
        {"play", {"Play"}, TMenu::PAGE_MAIN, "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.users = TUsers();
        AddUsers({"Vorn"});
        OpenMainAndSettle();
        for (const std::string& step : c.path) {
            Choose(step);
        }
        Tap(KEY_ESCAPE);
        Settle();
        EXPECT_EQ(PageId(), c.page);
        EXPECT_EQ(Focused(), c.focused);
        EXPECT_TRUE(game.events.empty());
    }
    // The pause closes, and the game goes on.
    menu->OpenPause();
    Settle();
    Tap(KEY_ESCAPE);
    while (Step()) {
    }
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(MenuTest, NewUserFormAddsTrimmedNamesAndRefusesEmptyOrTakenOnes) {
    struct Case {
        const char* what;
        std::vector<std::string> users;
        const char* buffer; // the field's text before typing
        const char* typed;  // Return included where the form is confirmed
        const char* message;
        std::vector<std::string> names; // the users afterwards
    };
    const Case cases[] = {
        {"a blank after the name", {}, "Vorn", " \r", "", {"Vorn"}},
        {"the same name in small letters",
         {"Vorn"},
         "vorn",
         "\r",
         "This name is already used by other user",
         {"Vorn"}},
        {"an empty name", {}, "", "\r", "Name field is empty!", {}},
        {"blanks only", {"Ana"}, "   ", "\r", "Name field is empty!", {"Ana"}},
        {"a new name typed", {"Vorn"}, "", "Tarvo \r", "", {"Vorn", "Tarvo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.users = TUsers();
        game.events.clear();
        AddUsers(c.users);
        OpenMainAndSettle();
        Choose(c.users.empty() ? "Play" : "Users");
        if (!c.users.empty()) {
            Choose("New user");
        }
        ASSERT_EQ(PageId(), TMenu::PAGE_NEW_USER);
        ASSERT_EQ(Focused(), "Name");
        auto* field = static_cast<TTextField*>(Item("Name"));
        field->SetBuffer(c.buffer);
        Type(c.typed);
        Step();
        Settle();
        EXPECT_EQ(std::string(menu->GetMessage()), c.message);
        ASSERT_EQ(game.users.userCount, static_cast<int32_t>(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(std::string(game.users.users[i].name.CStr()), c.names[i]);
        }
        if (*c.message != '\0') {
            // Refused: the form stays, the message shows for four seconds.
            EXPECT_EQ(PageId(), TMenu::PAGE_NEW_USER);
            EXPECT_FLOAT_EQ(menu->getMessageTime(), 4.0f);
        } else {
            // Added and current, and on to the play page with Tutorial focused.
            EXPECT_EQ(game.users.currentUser, game.users.userCount - 1);
            EXPECT_EQ(PageId(), TMenu::PAGE_PLAY);
            EXPECT_EQ(Focused(), "Tutorial");
        }
        menu->ShowMessage("");
    }
}

TEST_F(MenuTest, MessageRunsDownOnlyWhileThePageWaitsAndMainInClearsIt) {
    OpenMainAndSettle();
    menu->ShowMessage("Name field is empty!");
    EXPECT_FLOAT_EQ(menu->getMessageTime(), 4.0f);
    for (int32_t i = 0; i < 100; ++i) {
        Step();
    }
    EXPECT_NEAR(menu->getMessageTime(), 3.0f, 1e-3);
    // During a page change it stands still.
    Item("Options")->Focus(-1, -1);
    Tap(KEY_RETURN);
    const float during = menu->getMessageTime();
    Step();
    EXPECT_EQ(menu->getMessageTime(), during);
    Settle();
    for (int32_t i = 0; i < 400; ++i) {
        Step();
    }
    EXPECT_EQ(menu->getMessageTime(), 0.0f);

    menu->ShowMessage("x");
    menu->OpenMain();
    Settle();
    EXPECT_EQ(menu->getMessageTime(), 0.0f);
}

TEST_F(MenuTest, SixtyFifthUserIsNotAddedButTheFormMovesOn) {
    for (int32_t i = 0; i < TUsers::MAX_USERS; ++i) {
        game.users.AddUser(("User" + std::to_string(i)).c_str());
    }
    OpenMainAndSettle();
    Choose("Users");
    Choose("New user");
    static_cast<TTextField*>(Item("Name"))->SetBuffer("Extra");
    Type("\r");
    Step();
    Settle();
    EXPECT_EQ(game.users.userCount, TUsers::MAX_USERS);
    EXPECT_EQ(std::string(menu->GetMessage()), "");
    EXPECT_EQ(PageId(), TMenu::PAGE_PLAY);
}

TEST_F(MenuTest, DeletingUsers) {
    struct Case {
        const char* what;
        std::vector<std::string> users;
        int32_t current;
        int32_t page;
        const char* focused;
        int32_t countAfter;
        int32_t currentAfter;
    };
    const Case cases[] = {
        {"the last of two", {"Vorn", "Ana"}, 1, TMenu::PAGE_USERS, "User", 1, 0},
        {"the first of three", {"Vorn", "Ana", "Bea"}, 0, TMenu::PAGE_USERS, "User", 2, 0},
        {"the only user", {"Vorn"}, 0, TMenu::PAGE_MAIN, "Play", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.users = TUsers();
        game.events.clear();
        AddUsers(c.users);
        game.users.currentUser = c.current;
        OpenMainAndSettle();
        Choose("Users");
        Choose("Delete user");
        ASSERT_EQ(PageId(), TMenu::PAGE_DELETE_USER);
        Choose("Delete user");
        EXPECT_EQ(game.events, std::vector<std::string>{"DeleteCurrentUser"});
        EXPECT_EQ(PageId(), c.page);
        EXPECT_EQ(Focused(), c.focused);
        EXPECT_EQ(game.users.userCount, c.countAfter);
        EXPECT_EQ(game.users.currentUser, c.currentAfter);
    }
    // With none left, Play opens the new-user form.
    Choose("Play");
    EXPECT_EQ(PageId(), TMenu::PAGE_NEW_USER);
    EXPECT_EQ(Focused(), "Name");
}

TEST_F(MenuTest, ActionsRunOnceThePageHasLeft) {
    struct Case {
        std::vector<std::string> path;
        const char* event;
        bool reopens; // the action opens the main page again
    };
    const Case cases[] = {
        {{"Play", "New Game"}, "StartNewGame", false},
        {{"Play", "Tutorial"}, "StartTutorial", false},
        {{"Play", "Resume Game"}, "ContinueGame", false},
        {{"Users", "See Hi-Scores"}, "ShowHiScores", false},
        {{"Exit"}, "RequestQuit", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        game.users = TUsers();
        game.events.clear();
        AddUsers({"Vorn"});
        game.users.users[0].savedPosition = "Presentaciones\\Valle.pre";
        OpenMainAndSettle();
        for (size_t i = 0; i + 1 < c.path.size(); ++i) {
            Choose(c.path[i]);
        }
        display.calls.clear();
        const int32_t selects = sound.Plays(SELECT);
        Item(c.path.back())->Focus(-1, -1);
        EXPECT_TRUE(Tap(KEY_RETURN));
        EXPECT_EQ(sound.Plays(SELECT), selects + 1);
        // The exit animation takes half a second; the action waits for its end, and that last
        // step is not consumed.
        int32_t steps = 1;
        while (Step()) {
            ASSERT_TRUE(game.events.empty());
            ++steps;
            ASSERT_LT(steps, 200);
        }
        EXPECT_GE(steps, 49);
        EXPECT_LE(steps, 51);
        EXPECT_EQ(game.events, std::vector<std::string>{c.event});
        EXPECT_FALSE(menu->IsOpen());
        EXPECT_EQ(menu->getTitleX(), 320 - TITLE_WIDTH / 2 + 448);
        // The cursor came back in the window.
        std::vector<TDrawCall> cursor = display.callsOf(TDrawCall::SHOW_CURSOR);
        ASSERT_EQ(cursor.size(), 1u);
        EXPECT_TRUE(cursor[0].flag);
        EXPECT_FALSE(Step());
        Redraw();
        EXPECT_TRUE(display.calls.empty());
    }
}

TEST_F(MenuTest, PauseConsumesEveryStepUntilContinueEnds) {
    menu->OpenPause();
    int32_t consumed = 0;
    while (!menu->IsPageStepRunning()) {
        ASSERT_TRUE(Step());
        ASSERT_LT(++consumed, 200);
    }
    EXPECT_EQ(PageId(), TMenu::PAGE_PAUSE);
    EXPECT_EQ(Focused(), "Continue");
    for (int32_t i = 0; i < 300; ++i) {
        ASSERT_TRUE(Step());
    }
    // Continue: every step until the page has gone is consumed; the first one after it is
    // the game's, and nothing was asked of the game.
    EXPECT_TRUE(Tap(KEY_RETURN));
    int32_t leaving = 1;
    while (Step()) {
        ASSERT_LT(++leaving, 200);
    }
    EXPECT_GE(leaving, 49);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(game.events.empty());
    EXPECT_FALSE(Step());
}

TEST_F(MenuTest, EndGameFromThePauseReturnsToTheMainPage) {
    menu->OpenPause();
    Settle();
    Choose("End Game");
    ASSERT_EQ(PageId(), TMenu::PAGE_END_GAME);
    EXPECT_EQ(Focused(), "Continue Game");
    Choose("Continue Game");
    EXPECT_EQ(PageId(), TMenu::PAGE_PAUSE);
    EXPECT_EQ(Focused(), "Continue");
    Choose("End Game");
    Choose("End Game");
    EXPECT_EQ(game.events, std::vector<std::string>{"OpenMainMenu"});
    EXPECT_EQ(PageId(), TMenu::PAGE_MAIN);
    EXPECT_EQ(Focused(), "Play");
    EXPECT_TRUE(menu->IsPageStepRunning());
}

TEST_F(MenuTest, FullScreenKeepsTheCursorHidden) {
    display.setFullScreen(true);
    OpenMainAndSettle();
    display.calls.clear();
    Choose("Exit");
    while (Step()) {
    }
    std::vector<TDrawCall> cursor = display.callsOf(TDrawCall::SHOW_CURSOR);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_FALSE(cursor[0].flag);
}

TEST_F(MenuTest, KeysDuringATransitionDoNothing) {
    AddUsers({"Vorn"});
    OpenMainAndSettle();
    Item("Options")->Focus(-1, -1);
    Tap(KEY_RETURN);
    // Every key and typed character while the column slides out and in again (a second in
    // all; the page itself starts within the step the animation ends).
    const int32_t keys[] = {KEY_RETURN, KEY_DOWN, KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_SPACE};
    for (int32_t step = 0; step < 95; ++step) {
        ASSERT_FALSE(menu->IsPageStepRunning()) << step;
        Type("x\r");
        Tap(keys[step % 6]);
    }
    const int32_t rest = Settle();
    EXPECT_GE(rest, 3);
    EXPECT_LE(rest, 6);
    EXPECT_EQ(PageId(), TMenu::PAGE_OPTIONS);
    EXPECT_EQ(Focused(), "Back");
    EXPECT_FLOAT_EQ(sound.soundVolume, 0.5f);
    EXPECT_FLOAT_EQ(sound.musicVolume, 0.75f);
    EXPECT_EQ(sound.Plays(SELECT), 1);
    EXPECT_TRUE(game.events.empty());
    // Once the page waits, keys work again.
    Tap(KEY_UP);
    EXPECT_EQ(Focused(), "Controls");
}

TEST_F(MenuTest, OpeningReplacesAPageThatIsOpen) {
    OpenMainAndSettle();
    Choose("Options");
    menu->OpenPause();
    Settle();
    EXPECT_EQ(PageId(), TMenu::PAGE_PAUSE);
    // Nothing of the options page is left to run: Continue closes the menu for good.
    Tap(KEY_RETURN);
    while (Step()) {
    }
    EXPECT_FALSE(menu->IsOpen());
    for (int32_t i = 0; i < 100; ++i) {
        EXPECT_FALSE(Step());
    }
}

TEST_F(MenuTest, DrawsTitlePanelColumnMessageGreetingAndPointer) {
    AddUsers({"Ana", "Vorn"});
    OpenMainAndSettle();
    for (int32_t i = 0; i < 30; ++i) {
        Step(); // the highlight of Play grows to 1
    }
    menu->ShowMessage("Hi");
    display.getMouse().moveTo(600, 400);
    Redraw();

    std::vector<TDrawCall> titles = display.callsOf(TDrawCall::DRAW, TITLE);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].x, 320 - TITLE_WIDTH / 2);
    EXPECT_EQ(titles[0].y, 20);

    // The panel for four items of 30: a = 132, b = 65; then Play's full highlight box.
    std::vector<TDrawCall> fills = display.callsOf(TDrawCall::FILL_RECT);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0].clipRect.x1, 188);
    EXPECT_EQ(fills[0].clipRect.y1, 285);
    EXPECT_EQ(fills[0].clipRect.x2, 452);
    EXPECT_EQ(fills[0].clipRect.y2, 415);
    EXPECT_FLOAT_EQ(fills[0].colour.a, 0.5f);
    EXPECT_EQ(fills[0].colour.r, 0.0f);
    EXPECT_EQ(fills[1].clipRect.x1, 192);
    EXPECT_EQ(fills[1].clipRect.y1, 291);
    EXPECT_EQ(fills[1].clipRect.x2, 448);
    EXPECT_EQ(fills[1].clipRect.y2, 319);
    EXPECT_NEAR(fills[1].colour.a, 0.7f, 1e-6);
    EXPECT_NEAR(fills[1].colour.g, 0.49f, 1e-6);

    // The items from y = 290 down, text at (x + 10, y - 2).
    const std::vector<TDrawnText> items = {
        {202, 288, "Play"}, {202, 318, "Users"}, {202, 348, "Options"}, {202, 378, "Exit"}};
    EXPECT_EQ(DrawnTexts(display, ITEM_FONT_IMAGE), items);
    // The greeting at the top and the message 60 pixels above the bottom, both centred.
    const std::string hello = "Hello Vorn, (Go to Users menu if not)";
    const int32_t helloWidth = 4 * static_cast<int32_t>(hello.size());
    const std::vector<TDrawnText> messages = {{(640 - helloWidth) / 2, 10, hello},
                                              {316, 420, "Hi"}};
    EXPECT_EQ(DrawnTexts(display, MESSAGE_FONT_IMAGE), messages);

    std::vector<TDrawCall> pointer = display.callsOf(TDrawCall::DRAW, POINTER);
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_EQ(pointer[0].x, 600);
    EXPECT_EQ(pointer[0].y, 400);
    EXPECT_EQ(display.calls.back().surface, POINTER);

    // No users: no greeting; the pointer outside the window: none drawn.
    game.users = TUsers();
    display.getMouse().setInside(false);
    menu->ShowMessage("");
    menu->Update(5.0f);
    Redraw();
    EXPECT_TRUE(DrawnTexts(display, MESSAGE_FONT_IMAGE).empty());
    EXPECT_TRUE(display.callsOf(TDrawCall::DRAW, POINTER).empty());
}

TEST_F(MenuTest, MouseFocusesAndClicksItemsWhereTheyAreDrawn) {
    OpenMainAndSettle();
    int32_t x = 0;
    int32_t y = 0;
    ItemCorner("Options", x, y);
    ASSERT_EQ(y, 350);
    const int32_t moves = sound.Plays(MOVE);
    // Just above Options is still Users; its top row is Options.
    MoveMouse(x + 100, y - 1);
    Step();
    EXPECT_EQ(Focused(), "Users");
    MoveMouse(x + 100, y);
    Step();
    EXPECT_EQ(Focused(), "Options");
    EXPECT_EQ(sound.Plays(MOVE), moves + 2);
    // Hovering without moving changes nothing; right of the column is no item.
    Step();
    MoveMouse(x + 256, y + 5);
    Step();
    EXPECT_EQ(Focused(), "Options");
    EXPECT_EQ(sound.Plays(MOVE), moves + 2);

    ClickMouse(x + 10, y + 29);
    Step();
    ReleaseMouse();
    Settle();
    EXPECT_EQ(PageId(), TMenu::PAGE_OPTIONS);
}

TEST_F(MenuTest, UpAndDownMoveTheFocusWithoutWrapping) {
    OpenMainAndSettle();
    const int32_t moves = sound.Plays(MOVE);
    Tap(KEY_UP);
    EXPECT_EQ(Focused(), "Play");
    EXPECT_EQ(sound.Plays(MOVE), moves);
    const char* const order[] = {"Users", "Options", "Exit", "Exit"};
    for (const char* expected : order) {
        Tap(KEY_DOWN);
        EXPECT_EQ(Focused(), expected);
    }
    EXPECT_EQ(sound.Plays(MOVE), moves + 3);
    // Held down, the key moves once.
    display.setKey(KEY_UP, true);
    Step();
    Step();
    display.setKey(KEY_UP, false);
    EXPECT_EQ(Focused(), "Options");
}

// A menu of its own in each case: fonts stay loaded once a menu has asked for them.
class MenuLoadTest : public MenuFixture {};

TEST_F(MenuLoadTest, MissingPictureOrFontIsAnErrorAndGivesBackTheRest) {
    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        {"Graficos/Guis/Puntero.png", POINTER},
        {"Graficos/Guis/Titulo.png", TITLE},
        {"Fuentes/Tarvo.txt", "Fuentes\\Tarvo.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string kept = dir.Read(c.file);
        std::remove((dir.Path() + "/" + c.file).c_str());
        try {
            TMenu broken(display, game);
            ADD_FAILURE() << "no error";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
            EXPECT_EQ(error.GetText(), std::string(c.name));
        }
        for (const char* picture : {TITLE, BAR, POINTER}) {
            EXPECT_EQ(display.findSurface(picture), nullptr) << picture;
        }
        dir.Write(c.file, kept);
    }
}

TEST_F(MenuTest, WithoutASoundSystemTheMenuIsSilentAndTheSlidersKeepTheirValue) {
    menu.reset();
    game.sound = nullptr;
    MakeMenu();
    OpenMainAndSettle();
    Choose("Options");
    ASSERT_EQ(Focused(), "Back");
    for (int32_t i = 0; i < 5; ++i) {
        Tap(KEY_UP);
    }
    ASSERT_EQ(Focused(), "Sound");
    Tap(KEY_RIGHT);
    EXPECT_FLOAT_EQ(static_cast<TSlider*>(Item("Sound"))->value, 0.0625f);
}

// The pixels in which two pictures of one size differ.
int32_t DifferingPixels(const TImage& a, const TImage& b) {
    EXPECT_EQ(a.GetWidth(), b.GetWidth());
    EXPECT_EQ(a.GetHeight(), b.GetHeight());
    int32_t count = 0;
    for (int32_t y = 0; y < std::min(a.GetHeight(), b.GetHeight()); ++y) {
        for (int32_t x = 0; x < std::min(a.GetWidth(), b.GetWidth()); ++x) {
            count += PixelAt(a, x, y) != PixelAt(b, x, y) ? 1 : 0;
        }
    }
    return count;
}

TImage LoadPicture(const std::string& path) {
    TImage image;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        TFileStream stream(file, path.c_str());
        image.Load(stream);
    }
    return image;
}

TEST(MenuPack, DrawsFromTheBuiltPack) {
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    TPackDisplay pack(PACK_PATH);
    if (!pack.skipReason.empty()) {
        VORN_SKIP_OR_FAIL(pack.skipReason);
    }
    TDisplay& display = *pack.display;
    TSoundLog sound;
    FakeMenuGame game;
    game.sound = &sound;
    game.users.AddUser("Vorn");
    try {
        TMenuBackground background(display);
        TMenu menu(display, game);
        game.menu = &menu;
        menu.OpenMain();
        for (int32_t i = 0; i < 100; ++i) {
            background.Update(0.01f);
            menu.Update(0.01f);
        }
        ASSERT_TRUE(menu.IsPageStepRunning());
        menu.ShowMessage("This name is already used by other user");
        display.getMouse().setInside(true);
        display.getMouse().moveTo(300, 300);
        ASSERT_TRUE(display.beginFrame());
        background.Draw();
        menu.Draw();
        display.endFrame();
        TImage image;
        ASSERT_TRUE(pack.Shoot(std::string(HUD_SHOT_DIR) + "/menu.png", image));
        auto pixel = [&](int32_t x, int32_t y) { return PixelAt(image, x, y); };
        // The focused item's highlight is reddish, over a panel that darkens the tiles.
        const uint32_t highlight = pixel(196, 305);
        EXPECT_GT((highlight >> 16) & 0xFF, highlight & 0xFF);
        EXPECT_NE(pixel(190, 400), pixel(150, 400));
        // The pointer, tip at the mouse, is green over the highlight.
        const uint32_t pointer = pixel(306, 306);
        EXPECT_GT((pointer >> 8) & 0xFF, (pointer >> 16) & 0xFF);

        // The play and options pages, also to be looked at: sliders, selectors and their
        // values. Each is a picture of its own, unlike the main page and each other,
        // and the file written holds the frame drawn.
        const TImage main = std::move(image);
        std::vector<TImage> pages;
        struct Shot {
            std::vector<std::string> path;
            const char* file;
            const char* message;
        };
        const Shot shots[] = {
            {{"Play"}, "/menu_play.png", ""},
            {{"Options"}, "/menu_options.png", ""},
            {{"Options", "Controls"}, "/menu_controls.png", "Space is also Fire's key"}};
        // Jump on Fire's Space: the controls page shows the two lines that share it.
        TKeyBindings shared;
        shared.SetKeys(TAction::JUMP, {KEY_SPACE});
        SetKeyBindings(shared);
        for (const Shot& shot : shots) {
            menu.OpenMain();
            for (const std::string& step : shot.path) {
                for (int32_t i = 0; i < 150; ++i) {
                    menu.Update(0.01f);
                }
                for (const auto& item : menu.GetPage()->items) {
                    if (step == item->text.CStr()) {
                        item->Activate(-1, -1);
                        break;
                    }
                }
            }
            for (int32_t i = 0; i < 150; ++i) {
                menu.Update(0.01f);
            }
            ASSERT_TRUE(menu.IsPageStepRunning());
            menu.ShowMessage(shot.message);
            ASSERT_TRUE(display.beginFrame());
            background.Draw();
            menu.Draw();
            display.endFrame();
            ASSERT_TRUE(pack.Shoot(std::string(HUD_SHOT_DIR) + shot.file, image));
            const TImage written = LoadPicture(std::string(HUD_SHOT_DIR) + shot.file);
            ASSERT_FALSE(written.IsEmpty()) << shot.file;
            EXPECT_EQ(DifferingPixels(written, image), 0) << shot.file;
            pages.push_back(std::move(image));
        }
        SetKeyBindings(TKeyBindings());
        // Only the menu's panel changes between pages (a tenth of the picture or so).
        const int32_t fiftieth = main.GetWidth() * main.GetHeight() / 50;
        EXPECT_GT(DifferingPixels(pages[0], main), fiftieth) << "the play page is the main one";
        EXPECT_GT(DifferingPixels(pages[1], main), fiftieth) << "the options page is the main one";
        EXPECT_GT(DifferingPixels(pages[0], pages[1]), fiftieth) << "play and options look alike";
        EXPECT_GT(DifferingPixels(pages[2], pages[1]), fiftieth) << "controls look like options";
    } catch (const TError& error) {
        FAIL() << "TError " << error.GetCode() << ": " << error.GetText();
    }
}

} // namespace
