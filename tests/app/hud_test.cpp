// The HUD against a recording display with small pictures of its own (what is drawn where,
// the clock's frames and ticks), and once from the built pack through the software renderer.
#include "app/hud.h"

#include "app_fixtures.h"
#include "engine/core/error.h"
#include "engine/display/animation.h"
#include "engine/display/display_factory.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "recording_display.h"
#include "sound_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const FONT_IMAGE = "Fuentes\\Tarvo.png";
const char* const TICK_SOUND = "Sonidos\\Reloj.wav";

// FakeGame serves every value the HUD reads from a plain field. The defaults are a hero with
// energy 21, weapon 1, two lives, rank 5, and 100 seconds left of a 100-second limit in level
// state 1.
class FakeGame : public THudSource {
public:
    bool HasHero() const override { return hero; }
    int32_t GetHeroEnergy() const override { return energy; }
    int32_t GetHeroWeapon() const override { return weapon; }
    int32_t GetLives() const override { return lives; }
    int32_t GetScore() const override { return score; }
    int32_t GetHiScoreRank() const override { return rank; }
    float GetHiScoreFlash() const override { return flash; }
    float GetLevelTime() const override { return levelTime; }
    float GetTimeLimit() const override { return timeLimit; }
    int32_t GetLevelState() const override { return levelState; }
    bool IsGodMode() const override { return godMode; }
    const char* GetUserName() const override { return userName; }

    bool hero = true;
    int32_t energy = 21;
    int32_t weapon = 1;
    int32_t lives = 2;
    int32_t score = 0;
    int32_t rank = 5;
    float flash = 0.0f;
    float levelTime = 100.0f;
    float timeLimit = 100.0f;
    // State 1 is the only state in which these tests expect the clock to move, and RunClock stops
    // as soon as it changes.
    int32_t levelState = 1;
    bool godMode = false;
    const char* userName = "Ana";
};

struct Picture {
    const char* file; // below the fixture directory
    int32_t width;
    int32_t height;
};

// Odd sizes among them, so centring by integer halves is seen.
const Picture PICTURES[] = {
    {"Graficos/Guis/MarcoEnergia.png", 262, 52}, {"Graficos/Guis/MarcoEnergiaDios.png", 262, 52},
    {"Graficos/Guis/MarcoPuntos.png", 146, 40},  {"Graficos/Guis/Energia.png", 189, 20},
    {"Graficos/Guis/Vida.png", 45, 43},          {"Graficos/Items/Piedras.png", 31, 30},
    {"Graficos/Items/Boomerangs.png", 40, 33},
};

class HudTest : public testing::Test {
protected:
    HudTest() : cwd(dir.Path()) {
        for (const Picture& picture : PICTURES) {
            WriteTestPng(dir, picture.file, picture.width, picture.height);
        }
        // The font has 95 cells, each 4 pixels wide, and the expected texts are centred or aligned
        // by 4 pixels per character.
        WriteTestPng(dir, "Fuentes/Tarvo.png", 95 * 4, 8);
        dir.Write("Fuentes/Tarvo.txt", GridFontFile(FONT_IMAGE));
        // Ten looping animations, Reloj0 to Reloj9, each hold one 21 x 21 picture. The frame index
        // the HUD picks therefore names the picture that gets drawn.
        std::string ani = "Animaciones {\n";
        for (int32_t k = 0; k < 10; ++k) {
            std::string name = "Reloj" + std::to_string(k);
            WriteTestPng(dir, "Graficos/Reloj/" + name + ".png", 21, 21);
            ani += "  " + name + " Loop { (\"Graficos\\Reloj\\" + name + ".png\", 1.0) }\n";
        }
        dir.Write("Graficos/Reloj.ani", ani + "}\n");
        files.AddSearchPath("");
    }

    std::unique_ptr<THud> MakeHud() {
        return std::make_unique<THud>(display, sound, sprites, game);
    }

    // Every picture drawn except the font's glyphs, in drawing order, and including the energy
    // bar's DRAW_REGION.
    std::vector<TDrawCall> Pictures() const {
        std::vector<TDrawCall> result;
        for (const TDrawCall& call : display.calls) {
            if ((call.kind == TDrawCall::DRAW || call.kind == TDrawCall::DRAW_REGION) &&
                call.surface != FONT_IMAGE) {
                result.push_back(call);
            }
        }
        return result;
    }

    // Returns the first call that draws the named surface, or null. The pointer points into
    // display.calls, so the next Redraw invalidates it.
    const TDrawCall* FindPicture(const std::string& name) const {
        for (const TDrawCall& call : display.calls) {
            if (call.surface == name) {
                return &call;
            }
        }
        return nullptr;
    }

    // The font's glyphs joined into the texts they spell, in drawing order.
    bool HasText(const std::string& text) const {
        // Only a whole text equal to the given one counts; one text inside another does not.
        for (const TDrawnText& t : DrawnTexts(display, FONT_IMAGE)) {
            if (t.text == text) {
                return true;
            }
        }
        return false;
    }

    void Redraw(THud& hud) {
        display.calls.clear();
        hud.Draw();
    }

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    TRecordingDisplay display{files};
    // sprites loads animations through the display's resource manager, which is why it is declared
    // after display.
    TAnimationManager sprites{display.getResourceManager(), files};
    TSoundLog sound;
    FakeGame game;
};

TEST_F(HudTest, DrawsEveryIndicatorAtItsPlaceInOrder) {
    game.energy = 7;
    game.weapon = 1;
    game.lives = 3;
    game.score = 12345;
    game.rank = 1;
    game.levelTime = 65.9f;
    auto hud = MakeHud();
    Redraw(*hud);

    struct Expected {
        const char* surface;
        TDrawCall::Kind kind;
        int32_t x;
        int32_t y;
    };
    // Positions are top-left corners. Centred pictures subtract half their size: Piedras (31 x 30)
    // at (364, 32) lands at (349, 17), Vida (45 x 43) at (305, 32) lands at (283, 11), and the 21
    // x 21 clock is centred at (430, 32).
    const Expected expected[] = {
        {"Graficos\\Guis\\MarcoEnergia.png", TDrawCall::DRAW, 10, 8},
        {"Graficos\\Guis\\Energia.png", TDrawCall::DRAW_REGION, 67, 28},
        {"Graficos\\Items\\Piedras.png", TDrawCall::DRAW, 364 - 15, 32 - 15},
        {"Graficos\\Guis\\Vida.png", TDrawCall::DRAW, 305 - 22, 32 - 21},
        {"Graficos\\Guis\\MarcoPuntos.png", TDrawCall::DRAW, 489, 12},
        {"Graficos\\Reloj\\Reloj0.png", TDrawCall::DRAW, 430 - 10, 32 - 10},
    };
    std::vector<TDrawCall> pictures = Pictures();
    ASSERT_EQ(pictures.size(), std::size(expected));
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(expected[i].surface);
        EXPECT_EQ(pictures[i].surface, expected[i].surface);
        EXPECT_EQ(pictures[i].kind, expected[i].kind);
        EXPECT_EQ(pictures[i].x, expected[i].x);
        EXPECT_EQ(pictures[i].y, expected[i].y);
    }
    // Energy 7 of 21 is a third of the 189-pixel bar, which is 63 pixels.
    const TRect& bar = pictures[1].clipRect;
    EXPECT_EQ(bar.x1, 0);
    EXPECT_EQ(bar.y1, 0);
    EXPECT_EQ(bar.x2, 63);
    EXPECT_EQ(bar.y2, 20);

    std::vector<TDrawnText> texts = DrawnTexts(display, FONT_IMAGE);
    // Three lives is one character centred on 305, so it starts at 303. Five score digits end at
    // 630, starting at 610. Rank 1 prints "2nd". 65.9 s prints 1:05, with the seconds cut down.
    // "Ana" is centred on 156, starting at 150.
    std::vector<TDrawnText> wanted = {
        {305 - 2, 18, "3"},      // lives, centred
        {630 - 20, 16, "12345"}, // score, right-aligned
        {500, 0, "2nd"},         // place
        {410, 18, "1:05"},       // clock
        {156 - 6, 0, "Ana"},     // user, centred
    };
    EXPECT_EQ(texts, wanted);
    // There is no flash, so no fill is drawn.
    EXPECT_EQ(display.count(TDrawCall::FILL_RECT), 0);
}

TEST_F(HudTest, IndicatorsFollowTheGame) {
    struct Case {
        const char* what;
        bool hero;
        int32_t energy;
        int32_t weapon;
        int32_t lives;
        bool godMode;
        int32_t rank;
        float levelTime;
        const char* userName;
        int32_t barWidth;       // -1: no bar
        const char* weaponIcon; // null: none
        const char* frame;
        std::vector<std::string> shownTexts;
        std::vector<std::string> hiddenTexts;
    };
    const char* const stones = "Graficos\\Items\\Piedras.png";
    const char* const boomerangs = "Graficos\\Items\\Boomerangs.png";
    const char* const plain = "Graficos\\Guis\\MarcoEnergia.png";
    const char* const god = "Graficos\\Guis\\MarcoEnergiaDios.png";
    // The bar shows energy / 21 of its 189 pixels, so 1 gives 9 and 5 gives 45. Energy over 21
    // fills the whole bar, and zero or less draws none. Weapon 1 shows stones, weapon 2
    // boomerangs, and any other weapon nothing. Ranks 0 to 4 show 1st to 5th. Ten lives or more
    // show no number. Times are cut to whole seconds, so -0.4 shows 0:00 and 600 shows 10:00.
    const Case cases[] = {
        {"full energy",
         true,
         21,
         2,
         9,
         false,
         0,
         125.7f,
         "Ana",
         189,
         boomerangs,
         plain,
         {"9", "1st", "2:05"},
         {}},
        {"one point",
         true,
         1,
         1,
         0,
         false,
         4,
         59.99f,
         "Ana",
         9,
         stones,
         plain,
         {"0", "5th", "0:59"},
         {}},
        {"energy beyond the bar",
         true,
         30,
         2,
         1,
         false,
         5,
         10.0f,
         "Ana",
         189,
         boomerangs,
         plain,
         {"1", "0:10"},
         {"1st", "5th"}},
        {"no energy, no weapon",
         true,
         0,
         0,
         2,
         false,
         5,
         0.0f,
         "Ana",
         -1,
         nullptr,
         plain,
         {"2", "0:00"},
         {}},
        {"negative energy, unknown weapon",
         true,
         -4,
         3,
         2,
         false,
         -1,
         3.0f,
         "Ana",
         -1,
         nullptr,
         plain,
         {"0:03"},
         {}},
        {"no hero",
         false,
         21,
         1,
         2,
         false,
         2,
         33.0f,
         "Ana",
         -1,
         nullptr,
         plain,
         {"2", "3rd", "0:33"},
         {}},
        {"ten lives show no number",
         true,
         21,
         1,
         10,
         false,
         9,
         5.0f,
         "Ana",
         189,
         stones,
         plain,
         {"0:05"},
         {"10"}},
        {"god mode",
         true,
         5,
         1,
         99999,
         true,
         3,
         600.0f,
         "Ana",
         45,
         stones,
         god,
         {"4th", "10:00"},
         {"99999"}},
        {"debug user shows the hero",
         true,
         5,
         1,
         2,
         false,
         5,
         -0.4f,
         "gREMLIN!",
         45,
         stones,
         plain,
         {"Vorn", "0:00"},
         {"gREMLIN!"}},
    };
    // One HUD serves every case. Each case sets all the fields it checks before redrawing, so
    // nothing carries over between cases.
    auto hud = MakeHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.hero = c.hero;
        game.energy = c.energy;
        game.weapon = c.weapon;
        game.lives = c.lives;
        game.godMode = c.godMode;
        game.rank = c.rank;
        game.levelTime = c.levelTime;
        game.userName = c.userName;
        Redraw(*hud);

        const TDrawCall* bar = FindPicture("Graficos\\Guis\\Energia.png");
        if (c.barWidth < 0) {
            EXPECT_EQ(bar, nullptr);
        } else {
            ASSERT_NE(bar, nullptr);
            // Both the clip and source rectangles end at the bar width, so the bar is cut short
            // rather than scaled.
            EXPECT_EQ(bar->clipRect.x2, c.barWidth);
            EXPECT_EQ(bar->subRect.x2, c.barWidth);
        }
        for (const char* icon : {stones, boomerangs}) {
            // The pointers can be compared directly because the cases use these same constants. At
            // most one weapon icon appears.
            EXPECT_EQ(FindPicture(icon) != nullptr, c.weaponIcon == icon) << icon;
        }
        // God mode draws the other energy frame in place of the plain one.
        for (const char* frame : {plain, god}) {
            EXPECT_EQ(FindPicture(frame) != nullptr, c.frame == frame) << frame;
        }
        // Frame, lives icon, score frame and clock are always there.
        EXPECT_NE(FindPicture("Graficos\\Guis\\Vida.png"), nullptr);
        EXPECT_NE(FindPicture("Graficos\\Guis\\MarcoPuntos.png"), nullptr);
        EXPECT_NE(FindPicture("Graficos\\Reloj\\Reloj0.png"), nullptr);
        for (const std::string& text : c.shownTexts) {
            EXPECT_TRUE(HasText(text)) << text;
        }
        for (const std::string& text : c.hiddenTexts) {
            EXPECT_FALSE(HasText(text)) << text;
        }
    }
}

TEST_F(HudTest, HiScoreFlashStretchesClosesAndFades) {
    struct Case {
        float flash;
        bool drawn;
        TRect box;
        float alpha;
    };
    // The expected values fit one rule. Each side moves out by 100 (1 - flash)², while height and
    // alpha scale by 1 - (1 - flash)². For example, flash 0.5 moves each side 25 pixels from
    // 497..540 and gives alpha 0.75, and flash 0.1 gives a height of 5 and alpha 0.19.
    const Case cases[] = {
        {1.0f, true, {497, 0, 540, 30}, 1.0f},
        {0.5f, true, {472, 3, 565, 26}, 0.75f},
        {0.1f, true, {416, 12, 621, 17}, 0.19f},
        {3.0f, true, {497, 0, 540, 30}, 1.0f}, // longer than a second: the full block
        {0.0f, false, {}, 0.0f},
        {-0.2f, false, {}, 0.0f},
    };
    auto hud = MakeHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flash);
        game.flash = c.flash;
        Redraw(*hud);
        std::vector<TDrawCall> fills;
        for (const TDrawCall& call : display.calls) {
            if (call.kind == TDrawCall::FILL_RECT) {
                fills.push_back(call);
            }
        }
        // A flash of zero or below draws no fill at all.
        ASSERT_EQ(fills.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) {
            continue;
        }
        EXPECT_EQ(fills[0].clipRect.x1, c.box.x1);
        EXPECT_EQ(fills[0].clipRect.y1, c.box.y1);
        EXPECT_EQ(fills[0].clipRect.x2, c.box.x2);
        EXPECT_EQ(fills[0].clipRect.y2, c.box.y2);
        EXPECT_NEAR(fills[0].colour.a, c.alpha, 1e-4);
        EXPECT_EQ(fills[0].colour.r, 1.0f);
        EXPECT_EQ(fills[0].colour.g, 1.0f);
        EXPECT_EQ(fills[0].colour.b, 1.0f);
    }
}

// Runs the level clock as the game does: down by dt while playing, and at zero the time-out
// stops play with the clock at 0.
void RunClock(FakeGame& game, THud& hud, int32_t steps, bool running = true) {
    // The loop also stops once levelState leaves 1, so the time-out step is the last one run.
    for (int32_t i = 0; i < steps && game.levelState == 1; ++i) {
        if (running) {
            game.levelTime -= 0.01f;
        }
        hud.Update(0.01f);
        // The HUD is updated with the new time before this clamp, so on the time-out step it sees
        // the time just below zero.
        if (game.levelTime < 0.0f) {
            game.levelTime = 0.0f;
            game.levelState = 3;
        }
    }
}

TEST_F(HudTest, ClockRunsDownAndTicksTenTimesAtTheEnd) {
    game.timeLimit = 30.0f;
    game.levelTime = 30.0f;
    auto hud = MakeHud();
    EXPECT_EQ(sound.voices, (std::map<std::string, int32_t>{{TICK_SOUND, 1}}));
    EXPECT_EQ(hud->GetClockFrame(), 0);

    struct Checkpoint {
        float levelTime; // run until the clock is at or below this
        int32_t frame;
        size_t ticks;
    };
    // The frames fit floor(9 × elapsed / limit) above ten seconds: with 20, 15 and 10.5 s left of
    // 30, that gives frames 3, 4 and 5. Under ten seconds the frame is 9, and a tick plays each
    // time the whole second changes, ten in all by 0.5 s.
    const Checkpoint checkpoints[] = {
        {29.0f, 0, 0},  {20.0f, 3, 0}, {15.0f, 4, 0}, {10.5f, 5, 0},
        {9.995f, 9, 1}, {5.5f, 9, 5},  {0.5f, 9, 10},
    };
    for (const Checkpoint& checkpoint : checkpoints) {
        SCOPED_TRACE(checkpoint.levelTime);
        while (game.levelTime > checkpoint.levelTime) {
            RunClock(game, *hud, 1);
        }
        EXPECT_EQ(hud->GetClockFrame(), checkpoint.frame);
        EXPECT_EQ(sound.played.size(), checkpoint.ticks);
    }
    RunClock(game, *hud, 1000);
    EXPECT_EQ(game.levelState, 3);
    // Each of the ten ticks plays at volume 1.
    EXPECT_EQ(sound.played, std::vector<std::string>(10, "Sonidos\\Reloj.wav@1"));

    // After the time-out nothing moves, and the clock reads 0:00 on its last picture.
    game.levelState = 3;
    hud->Update(0.01f);
    Redraw(*hud);
    EXPECT_TRUE(HasText("0:00"));
    EXPECT_NE(FindPicture("Graficos\\Reloj\\Reloj9.png"), nullptr);
    EXPECT_EQ(sound.played.size(), 10u);
}

TEST_F(HudTest, StoppedClockDoesNotTick) {
    game.timeLimit = 20.0f;
    // The first step takes the time to 5.49, the HUD's first update under ten seconds, and that
    // gives exactly one tick.
    game.levelTime = 5.5f;
    auto hud = MakeHud();
    RunClock(game, *hud, 1);
    ASSERT_EQ(sound.played.size(), 1u);
    // A boss holds the clock under ten seconds: the second never changes, so no more ticks.
    RunClock(game, *hud, 500, false);
    EXPECT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(hud->GetClockFrame(), 9);
}

TEST_F(HudTest, NothingMovesOutsidePlay) {
    game.timeLimit = 20.0f;
    game.levelTime = 3.0f;
    auto hud = MakeHud();
    // None of these states is 1, so Update neither moves the frame from 0 nor ticks, even with 3 s
    // left.
    for (int32_t state : {0, 2, 3, 5, 9}) {
        game.levelState = state;
        hud->Update(0.01f);
        EXPECT_EQ(hud->GetClockFrame(), 0) << state;
    }
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(HudTest, OddTimeLimitsKeepTheClockInItsFrames) {
    struct Case {
        const char* what;
        float limit;
        float levelTime;
        int32_t frame;
    };
    // A limit of zero or below counts as no limit and keeps frame 0 above ten seconds. More time
    // than the limit, or a huge time, also gives frame 0. Under ten seconds the frame is 9
    // whatever the limit is.
    const Case cases[] = {
        {"no limit", 0.0f, 50.0f, 0},
        {"negative limit", -5.0f, 50.0f, 0},
        {"more time than the limit", 20.0f, 45.0f, 0},
        {"no limit, last seconds", 0.0f, 4.0f, 9},
        {"huge time", 20.0f, 3.0e30f, 0},
    };
    auto hud = MakeHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.timeLimit = c.limit;
        game.levelTime = c.levelTime;
        hud->Update(0.01f);
        EXPECT_EQ(hud->GetClockFrame(), c.frame);
        Redraw(*hud);
        // The picture drawn is the one named for the frame, so the frame index and the drawing
        // agree.
        EXPECT_NE(FindPicture("Graficos\\Reloj\\Reloj" + std::to_string(c.frame) + ".png"),
                  nullptr);
    }
}

TEST_F(HudTest, MissingPictureIsAnErrorAndGivesBackTheRest) {
    std::remove((dir.Path() + "/Graficos/Items/Boomerangs.png").c_str());
    try {
        MakeHud();
        FAIL() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
        EXPECT_EQ(error.GetText(), std::string("Graficos\\Items\\Boomerangs.png"));
    }
    // Pictures loaded before the failure have been given back to the display.
    EXPECT_EQ(display.findSurface("Graficos\\Guis\\Vida.png"), nullptr);
    EXPECT_EQ(display.findSurface("Graficos\\Items\\Piedras.png"), nullptr);
}

TEST_F(HudTest, MissingFontOrClockIsAnError) {
    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        {"/Fuentes/Tarvo.txt", "Fuentes\\Tarvo.txt"},
        {"/Graficos/Reloj.ani", "Graficos\\Reloj.ani"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.Path() + c.file;
        // Adding 1 to c.file skips the leading slash, giving the path relative to dir that Read
        // and Write take.
        std::string kept = dir.Read(c.file + 1);
        std::remove(path.c_str());
        try {
            MakeHud();
            ADD_FAILURE() << "no error";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
            EXPECT_EQ(error.GetText(), std::string(c.name));
        }
        EXPECT_EQ(display.findSurface("Graficos\\Guis\\MarcoEnergia.png"), nullptr);
        dir.Write(c.file + 1, kept);
    }
}

TEST(HudPack, DrawsFromTheBuiltPack) {
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    TPackDisplay pack(PACK_PATH);
    if (!pack.skipReason.empty()) {
        VORN_SKIP_OR_FAIL(pack.skipReason);
    }
    TFileSystem& files = pack.files;
    TDisplay* display = pack.display.get();
    TSoundLog sound;
    FakeGame game;
    game.energy = 14;
    game.weapon = 2;
    game.lives = 3;
    game.score = 48250;
    game.rank = 1;
    // A flash of 0.7 draws the hi-score box, so the shot also covers that fill.
    game.flash = 0.7f;
    game.timeLimit = 200.0f;
    game.levelTime = 83.4f;
    game.userName = "Ana";
    try {
        TAnimationManager sprites(display->getResourceManager(), files);
        THud hud(*display, sound, sprites, game);
        hud.Update(0.01f);
        // 116.6 of 200 seconds have gone, and 9 × 0.583 rounds down to frame 5.
        EXPECT_EQ(hud.GetClockFrame(), 5);
        ASSERT_TRUE(display->beginFrame());
        display->clear(TColor{0.35f, 0.7f, 0.94f, 1.0f});
        hud.Draw();
        display->endFrame();
        TImage image;
        ASSERT_TRUE(pack.Shoot(std::string(HUD_SHOT_DIR) + "/hud.png", image));
        EXPECT_EQ(image.GetWidth(), 640);
        // Something other than the sky was drawn in the frame's corner and under the score.
        auto pixel = [&](int32_t x, int32_t y) { return PixelAt(image, x, y); };
        // The point (320, 400) lies below the HUD, so it keeps the cleared sky colour.
        uint32_t sky = pixel(320, 400);
        EXPECT_NE(pixel(40, 34), sky);
        EXPECT_NE(pixel(560, 30), sky);
    } catch (const TError& error) {
        FAIL() << "TError " << error.GetCode() << ": " << error.GetText();
    }
}

// The time is printed from x 410 on, over whatever the clock picture centred at x 430 holds:
// every frame must keep that ground clear so the time reads, and still show a clock.
TEST(HudPack, ClockFramesLeaveTheTimeAClearGround) {
    TempDir dir;
    WorkingDirectory cwd(dir.Path());
    TPackDisplay pack(PACK_PATH);
    if (!pack.skipReason.empty()) {
        VORN_SKIP_OR_FAIL(pack.skipReason);
    }
    TDisplay* display = pack.display.get();
    try {
        TAnimationManager sprites(display->getResourceManager(), pack.files);
        TAnimation* clock = sprites.Get("Graficos\\Reloj.ani");
        // There are ten frames, matching the ten Reloj pictures the HUD picks between.
        ASSERT_EQ(clock->GetCount(), 10);
        for (int32_t frame = 0; frame < clock->GetCount(); ++frame) {
            SCOPED_TRACE(frame);
            // A fresh player is started on index frame, so GetImage yields the picture for that
            // frame alone.
            TAnimationPlayer player(*clock);
            player.Play(frame, 0.0f, 1.0f);
            TSurface* image = player.GetImage();
            ASSERT_NE(image, nullptr);
            ASSERT_TRUE(display->beginFrame());
            display->clear(TColor{0.35f, 0.7f, 0.94f, 1.0f});
            // The frame is centred the same way the HUD draws the clock: at (430, 32), by integer
            // halves.
            image->draw(430 - image->getWidth() / 2, 32 - image->getHeight() / 2, false, false,
                        1.0f);
            display->endFrame();
            TImage shot;
            ASSERT_TRUE(pack.Shoot(std::string(HUD_SHOT_DIR) + "/clock.png", shot));
            const uint32_t sky = PixelAt(shot, 320, 240);
            int32_t clockPixels = 0;
            int32_t underTime = 0;
            // The scan covers the top 64 rows from x 380 to 499. Pixels left of 410 count as
            // clock, and those from 410 on count as under the time.
            for (int32_t y = 0; y < 64; ++y) {
                for (int32_t x = 380; x < 500; ++x) {
                    if (PixelAt(shot, x, y) != sky) {
                        ++(x < 410 ? clockPixels : underTime);
                    }
                }
            }
            EXPECT_GT(clockPixels, 200) << "no clock to the left of the time";
            EXPECT_EQ(underTime, 0) << "the clock reaches under the time";
        }
    } catch (const TError& error) {
        FAIL() << "TError " << error.GetCode() << ": " << error.GetText();
    }
}

} // namespace
