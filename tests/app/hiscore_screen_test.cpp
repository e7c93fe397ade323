// The hi-score screen against a recording display with small pictures of its own (timing,
// leaving, what is drawn where), the mode around it, and once from the built pack.
#include "app/hiscore_screen.h"

#include "app_fixtures.h"
#include "engine/core/error.h"
#include "engine/display/display_factory.h"
#include "engine/input/controls.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "recording_display.h"
#include "sound_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const FONT_IMAGE = "Fuentes\\KnobbyPine.png";
const char* const TITLE = "Graficos\\Guis\\HiScores.png";
const char* const STAR1 = "Graficos\\Guis\\Estrella1.png";
const char* const STAR2 = "Graficos\\Guis\\Estrella2.png";
const char* const LEAVE_SOUND = "Sonidos\\Elegir.wav";

class FakeGame : public THiScoreGame {
public:
    const TControls& GetControls() const override { return controls; }
    const std::array<THiScore, TUsers::HI_SCORE_COUNT>& GetHiScores() const override {
        return users.hiScores;
    }
    void EnterHiScoreMode() override { events.push_back("enter"); }
    void OpenMainMenu() override {
        events.push_back("menu");
        if (mode != nullptr) {
            mode->Close();
        }
    }
    TControls controls;
    TUsers users;
    std::vector<std::string> events;
    THiScoreMode* mode = nullptr;
};

class HiScoreScreenTest : public testing::Test {
protected:
    HiScoreScreenTest() : cwd(dir.Path()) {
        // Odd sizes, so centring by integer halves is seen.
        WriteTestPng(dir, "Graficos/Guis/HiScores.png", 201, 41, 200);
        WriteTestPng(dir, "Graficos/Guis/Estrella1.png", 15, 13, 150);
        WriteTestPng(dir, "Graficos/Guis/Estrella2.png", 9, 11, 100);
        WriteTestPng(dir, "Fuentes/KnobbyPine.png", 95 * 4, 8, 255);
        dir.Write("Fuentes/KnobbyPine.txt", GridFontFile(FONT_IMAGE));
        files.AddSearchPath("");
        const char* const names[] = {"Ana", "50%d", "", "Bea", "Zed"};
        const int32_t scores[] = {123456, 7000, 300, 5, -42};
        for (size_t i = 0; i < std::size(names); ++i) {
            game.users.hiScores[i].name = names[i];
            game.users.hiScores[i].score = scores[i];
        }
    }

    std::unique_ptr<THiScoreScreen> MakeScreen() {
        return std::make_unique<THiScoreScreen>(display, sound, game);
    }

    void Redraw(THiScoreScreen& screen) {
        display.calls.clear();
        screen.Draw();
    }

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    TRecordingDisplay display{files};
    TSoundLog sound;
    FakeGame game;
};

// Steps of 0.01 s until Update reports the screen gone; the count of steps taken.
int32_t RunUntilGone(THiScoreScreen& screen, int32_t limit) {
    for (int32_t steps = 1; steps <= limit; ++steps) {
        if (!screen.Update(0.01f)) {
            return steps;
        }
    }
    return -1;
}

TEST_F(HiScoreScreenTest, KeyHeldWhileAppearingDoesNothingUntilFullyShown) {
    auto screen = MakeScreen();
    // Constructing the screen loads the leave sound once, with a voices count of 1, but does not
    // play it yet.
    EXPECT_EQ(sound.voices, (std::map<std::string, int32_t>{{LEAVE_SOUND, 1}}));
    // The key is held from the very first step, and it must be ignored for as long as the screen
    // is APPEARING.
    game.controls.any = true;
    int32_t steps = 0;
    while (screen->getState() == THiScoreScreen::APPEARING) {
        ASSERT_TRUE(screen->Update(0.01f));
        ++steps;
        // This guard stops the loop if the screen never leaves APPEARING, so a broken fade fails
        // the test instead of hanging it.
        ASSERT_LT(steps, 200);
    }
    // About one second, and the fade stopped at exactly 1.
    EXPECT_GE(steps, 99);
    EXPECT_LE(steps, 101);
    EXPECT_EQ(screen->getState(), THiScoreScreen::SHOWN);
    EXPECT_EQ(screen->getFade(), 1.0f);
    EXPECT_TRUE(sound.played.empty());

    // The key still held: it leaves on the next step, with the sound at full volume once.
    ASSERT_TRUE(screen->Update(0.01f));
    EXPECT_EQ(screen->getState(), THiScoreScreen::LEAVING);
    EXPECT_EQ(sound.played, std::vector<std::string>{"Sonidos\\Elegir.wav@1"});

    // Leaving takes about one more second, so the time counted from construction ends at 2 s or
    // later.
    int32_t leaving = RunUntilGone(*screen, 200);
    EXPECT_GE(leaving, 99);
    EXPECT_LE(leaving, 101);
    EXPECT_GE(screen->getTime(), 2.0f);
    EXPECT_EQ(screen->getFade(), 0.0f);
    // Gone stays gone, and the sound played only once.
    EXPECT_FALSE(screen->Update(0.01f));
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(HiScoreScreenTest, StaysShownWithoutAKey) {
    auto screen = MakeScreen();
    // 1000 steps of 0.01 s make ten seconds with no key, and the screen must stay shown and silent
    // through all of them.
    for (int32_t i = 0; i < 1000; ++i) {
        ASSERT_TRUE(screen->Update(0.01f));
    }
    EXPECT_EQ(screen->getState(), THiScoreScreen::SHOWN);
    EXPECT_TRUE(sound.played.empty());
    // A key that goes down and up again within the shown state is enough.
    game.controls.any = true;
    EXPECT_TRUE(screen->Update(0.01f));
    game.controls.any = false;
    EXPECT_GT(RunUntilGone(*screen, 200), 0);
}

TEST_F(HiScoreScreenTest, LongAndOddStepsKeepTheStatesApart) {
    struct Case {
        const char* what;
        float dt;
    };
    // A step of a whole second or more still needs one step to appear, one to notice the key
    // and one to leave; a step of no finite length changes nothing.
    const Case cases[] = {{"one second", 1.0f}, {"five seconds", 5.0f}};
    // Each case uses a fresh screen, and controls.any is cleared at the end of the case so the
    // next one starts with no key held.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = MakeScreen();
        game.controls.any = true;
        EXPECT_TRUE(screen->Update(c.dt));
        EXPECT_EQ(screen->getState(), THiScoreScreen::SHOWN);
        EXPECT_EQ(screen->getFade(), 1.0f);
        // The NaN step moves the state to LEAVING because of the key alone. The time plays no part
        // in that change.
        EXPECT_TRUE(screen->Update(std::numeric_limits<float>::quiet_NaN()));
        EXPECT_EQ(screen->getState(), THiScoreScreen::LEAVING);
        // The infinite step leaves the fade at 1, so leaving has not yet advanced.
        EXPECT_TRUE(screen->Update(std::numeric_limits<float>::infinity()));
        EXPECT_EQ(screen->getFade(), 1.0f);
        // The next step of at least one second completes leaving: Update returns false and the
        // fade reaches 0.
        EXPECT_FALSE(screen->Update(c.dt));
        EXPECT_EQ(screen->getFade(), 0.0f);
        game.controls.any = false;
    }
}

TEST_F(HiScoreScreenTest, FullyShownDrawsBoxTitleRowsAndStars) {
    auto screen = MakeScreen();
    screen->Update(1.0f); // time 1, fade 1
    Redraw(*screen);

    // There are six fills: the dark box first, then one band for each of the five rows.
    std::vector<TDrawCall> fills = display.callsOf(TDrawCall::FILL_RECT);
    ASSERT_EQ(fills.size(), 6u);
    // The box spans 400 x 320 pixels, from (120, 75) to (520, 395), and is black at 30% alpha.
    EXPECT_EQ(fills[0].clipRect.x1, 120);
    EXPECT_EQ(fills[0].clipRect.y1, 75);
    EXPECT_EQ(fills[0].clipRect.x2, 520);
    EXPECT_EQ(fills[0].clipRect.y2, 395);
    EXPECT_NEAR(fills[0].colour.a, 0.3f, 1e-6);
    EXPECT_EQ(fills[0].colour.r, 0.0f);
    // Band alpha falls by 0.05 per row, from 0.35 down to 0.15. Rows are 40 pixels apart and each
    // band is 26 pixels high.
    const float bandAlpha[] = {0.35f, 0.3f, 0.25f, 0.2f, 0.15f};
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TDrawCall& band = fills[static_cast<size_t>(i) + 1];
        EXPECT_EQ(band.clipRect.x1, 140);
        EXPECT_EQ(band.clipRect.y1, 184 + 40 * i);
        EXPECT_EQ(band.clipRect.x2, 500);
        EXPECT_EQ(band.clipRect.y2, 210 + 40 * i);
        EXPECT_NEAR(band.colour.a, bandAlpha[i], 1e-6);
        EXPECT_EQ(band.colour.g, 1.0f);
    }

    std::vector<TDrawCall> titles = display.callsOf(TDrawCall::DRAW, TITLE);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].x, 220);
    EXPECT_EQ(titles[0].y, 110);

    // Names at x 160, scores right-aligned to 480; texts are printed as they stand.
    std::vector<TDrawnText> wanted = {
        {160, 180, "Ana"},       {480 - 24, 180, "123456"}, {160, 220, "50%d"},
        {480 - 16, 220, "7000"}, {480 - 12, 260, "300"},    {160, 300, "Bea"},
        {480 - 4, 300, "5"},     {160, 340, "Zed"},         {480 - 12, 340, "-42"},
    };
    // A score ends at x 480, less 4 pixels per character, so "7000" starts at 464. The empty third
    // name draws no text, only its score 300.
    EXPECT_EQ(DrawnTexts(display, FONT_IMAGE), wanted);

    std::vector<TDrawCall> star1 = display.callsOf(TDrawCall::DRAW, STAR1);
    std::vector<TDrawCall> star2 = display.callsOf(TDrawCall::DRAW, STAR2);
    // The ring has 32 stars that alternate between the two pictures. Star j is star2[j / 2] when j
    // is even and star1[j / 2] when j is odd, so j = 31 is star1[15].
    ASSERT_EQ(star1.size(), 16u);
    ASSERT_EQ(star2.size(), 16u);
    // Even stars are the second picture, odd ones the first, centred on the ring.
    struct Star {
        const TDrawCall& call;
        int32_t x;
        int32_t y;
    };
    // Each expected position subtracts half the picture size by integer division: star2 is 9 x 11,
    // giving 4 and 5, and star1 is 15 x 13, giving 7 and 6.
    const Star stars[] = {
        {star2[0], 404 - 4, 439 - 5},  // j = 0
        {star1[0], 441 - 7, 419 - 6},  // j = 1
        {star2[4], 519 - 4, 155 - 5},  // j = 8
        {star1[15], 363 - 7, 452 - 6}, // j = 31
    };
    for (const Star& star : stars) {
        EXPECT_EQ(star.call.x, star.x);
        EXPECT_EQ(star.call.y, star.y);
    }
    // Stars come last, over the table.
    EXPECT_EQ(display.calls.back().surface, STAR1);
}

TEST_F(HiScoreScreenTest, RowsSlideFromAlternateSidesAndLeaveTheOtherWay) {
    struct Case {
        const char* what;
        bool leaving;
        float fade;
        int32_t titleX;
        std::vector<TDrawnText> firstTwoRows;
    };
    // While appearing, the first row comes in from the left and the second from the right, and
    // leaving swaps the sides. A name and its score stay 320 apart either way, for example Ana at
    // -140 with its score ending at 180.
    const Case cases[] = {
        {"appearing, half way",
         false,
         0.5f,
         -30,
         {{-140, 180, "Ana"},
          {180 - 24, 180, "123456"},
          {460, 220, "50%d"},
          {780 - 16, 220, "7000"}}},
        {"leaving, half way",
         true,
         0.5f,
         -30,
         {{460, 180, "Ana"},
          {780 - 24, 180, "123456"},
          {-140, 220, "50%d"},
          {180 - 16, 220, "7000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = MakeScreen();
        // To reach LEAVING the screen needs one second to be fully shown, then one step with the
        // key held, and then the key is released.
        if (c.leaving) {
            screen->Update(1.0f);
            game.controls.any = true;
            screen->Update(0.01f);
            game.controls.any = false;
        }
        // Half a second more gives a fade of 0.5, whichever way the screen is going.
        screen->Update(0.5f);
        ASSERT_EQ(screen->getState(),
                  c.leaving ? THiScoreScreen::LEAVING : THiScoreScreen::APPEARING);
        ASSERT_FLOAT_EQ(screen->getFade(), c.fade);
        Redraw(*screen);
        std::vector<TDrawnText> texts = DrawnTexts(display, FONT_IMAGE);
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(std::vector<TDrawnText>(texts.begin(), texts.begin() + 4), c.firstTwoRows);
        std::vector<TDrawCall> titles = display.callsOf(TDrawCall::DRAW, TITLE);
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0].x, c.titleX);
        std::vector<TDrawCall> fills = display.callsOf(TDrawCall::FILL_RECT);
        ASSERT_EQ(fills.size(), 6u);
        // The box and bands shrink with the fade: at 0.5 the box starts at x 220 instead of 120
        // and ends at y 315 instead of 395.
        EXPECT_EQ(fills[0].clipRect.x1, 220);
        EXPECT_EQ(fills[0].clipRect.y2, 315);
        EXPECT_EQ(fills[1].clipRect.x1, 230);
        EXPECT_EQ(fills[1].clipRect.y1, 190);
        EXPECT_EQ(fills[1].clipRect.y2, 203);
        // At half fade the bands are not yet lit.
        EXPECT_EQ(fills[1].colour.a, 0.0f);
    }
}

TEST_F(HiScoreScreenTest, StarRingStartsWideAndClosesIn) {
    auto screen = MakeScreen();
    screen->Update(0.5f); // time 0.5, fade 0.5: radius 20 sin 0.5 + 300 + 200
    Redraw(*screen);
    std::vector<TDrawCall> star2 = display.callsOf(TDrawCall::DRAW, STAR2);
    std::vector<TDrawCall> star1 = display.callsOf(TDrawCall::DRAW, STAR1);
    ASSERT_FALSE(star1.empty());
    ASSERT_FALSE(star2.empty());
    // As in the fully shown test, each position is the ring point less half the picture size.
    EXPECT_EQ(star2[0].x, 421 - 4);
    EXPECT_EQ(star2[0].y, 739 - 5);
    EXPECT_EQ(star1[0].x, 516 - 7);
    EXPECT_EQ(star1[0].y, 710 - 6);
}

TEST_F(HiScoreScreenTest, MissingPictureOrFontIsAnErrorAndGivesBackTheRest) {
    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        {"Graficos/Guis/Estrella2.png", STAR2},
        {"Graficos/Guis/HiScores.png", TITLE},
        {"Fuentes/KnobbyPine.txt", "Fuentes\\KnobbyPine.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each removed file is kept in memory and written back at the end of the loop, so the next
        // case starts from the full set.
        std::string kept = dir.Read(c.file);
        std::remove((dir.Path() + "/" + c.file).c_str());
        try {
            MakeScreen();
            ADD_FAILURE() << "no error";
        } catch (const TError& error) {
            // The error text is the resource name with backslashes, not the path on disk.
            EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
            EXPECT_EQ(error.GetText(), std::string(c.name));
        }
        // Whichever load failed, none of the three pictures is still registered on the display
        // afterwards.
        for (const char* picture : {TITLE, STAR1, STAR2}) {
            EXPECT_EQ(display.findSurface(picture), nullptr) << picture;
        }
        dir.Write(c.file, kept);
    }
}

TEST_F(HiScoreScreenTest, ModeEntersRunsAndReturnsToTheMenu) {
    // Before ShowHiScores there is no screen, so Update and Draw do nothing and record nothing.
    THiScoreMode mode(display, sound, game);
    game.mode = &mode;
    mode.Update(0.01f); // nothing to run yet
    mode.Draw();
    EXPECT_TRUE(game.events.empty());
    EXPECT_TRUE(display.calls.empty());

    mode.ShowHiScores();
    EXPECT_EQ(game.events, std::vector<std::string>{"enter"});
    ASSERT_NE(mode.getScreen(), nullptr);
    game.controls.any = true;
    // The loop is capped at 400 steps. With the key held, the screen appears, leaves and is
    // removed in about 200.
    for (int32_t i = 0; i < 400 && mode.getScreen() != nullptr; ++i) {
        mode.Update(0.01f);
    }
    EXPECT_EQ(mode.getScreen(), nullptr);
    // The screen's end calls OpenMainMenu, which closes the mode through game.mode and gives back
    // its pictures.
    EXPECT_EQ(game.events, (std::vector<std::string>{"enter", "menu"}));
    EXPECT_EQ(display.findSurface(TITLE), nullptr);

    // Shown again, then closed by the game from outside: pictures given back.
    mode.ShowHiScores();
    EXPECT_NE(display.findSurface(TITLE), nullptr);
    // Closing from outside drops the screen without going through leaving.
    mode.Close();
    EXPECT_EQ(display.findSurface(TITLE), nullptr);
}

TEST_F(HiScoreScreenTest, ScreenThatCannotLoadLeavesTheGameAsItWas) {
    std::remove((dir.Path() + "/Graficos/Guis/Estrella1.png").c_str());
    THiScoreMode mode(display, sound, game);
    // The throw happens before EnterHiScoreMode is called, so no event is recorded and no screen
    // is kept.
    EXPECT_THROW(mode.ShowHiScores(), TError);
    EXPECT_TRUE(game.events.empty());
    EXPECT_EQ(mode.getScreen(), nullptr);
}

TEST(HiScorePack, DrawsFromTheBuiltPack) {
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    // The display is built from the packed resources. When that cannot be set up, it gives a skip
    // reason instead.
    TPackDisplay pack(PACK_PATH);
    if (!pack.skipReason.empty()) {
        VORN_SKIP_OR_FAIL(pack.skipReason);
    }
    TDisplay* display = pack.display.get();
    TSoundLog sound;
    FakeGame game;
    try {
        THiScoreScreen screen(*display, sound, game);
        // The two steps add up to 2.3 s: the screen is fully shown after the first second and
        // stays shown with no key.
        screen.Update(1.0f);
        screen.Update(1.3f);
        ASSERT_EQ(screen.getState(), THiScoreScreen::SHOWN);
        ASSERT_TRUE(display->beginFrame());
        display->clear(TColor{0.2f, 0.3f, 0.55f, 1.0f});
        screen.Draw();
        display->endFrame();
        TImage image;
        // Shoot captures the finished frame to the shot directory and reads it back into image.
        ASSERT_TRUE(pack.Shoot(std::string(HUD_SHOT_DIR) + "/hiscores.png", image));
        EXPECT_EQ(image.GetWidth(), 640);
        auto pixel = [&](int32_t x, int32_t y) { return PixelAt(image, x, y); };
        // The dark box darkens the background; the corner keeps it.
        EXPECT_NE(pixel(130, 85), pixel(5, 5));
    } catch (const TError& error) {
        FAIL() << "TError " << error.GetCode() << ": " << error.GetText();
    }
}

} // namespace
