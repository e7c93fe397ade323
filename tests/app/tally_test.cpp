// The end-of-level tally against a recording display with pictures and a font of its own (the
// rows' paces, bonuses, best marks and texts), and once from the built pack through the
// software renderer.
#include "app/tally.h"

#include "app_fixtures.h"
#include "engine/core/error.h"
#include "engine/display/display_factory.h"
#include "engine/input/controls.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "recording_display.h"
#include "sound_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// DrawnTexts keeps only draw calls from this picture, so the texts the tests compare are the ones
// drawn with this font alone.
const char* const FONT_IMAGE = "Fuentes\\Tarvo.png";
const char* const FONT_NAME = "Fuentes\\Tarvo.txt";
// Width of the banner picture the fixture writes; tests derive the off-screen start (-201) and the
// centred x ((640 - 201) / 2 = 219.5 as a float, 219 as an int) from it.
constexpr int32_t BANNER_WIDTH = 201;

// Stands in for the game and records what the tally asks of it; AddScore keeps every amount in
// order in scoreAdds and always answers false.
class FakeGame : public TTallyGame {
public:
    const TControls& GetControls() const override { return controls; }
    TFont* GetFont() override { return font; }
    void PlayMusic(const char* name, bool loop) override {
        music = name;
        musicLoops = loop;
    }
    void UpdateLevel(float dt) override { levelUpdated += dt; }
    bool AddScore(int32_t points) override {
        score += points;
        scoreAdds.push_back(points);
        return false;
    }
    int32_t GetHeroEnergy() const override { return energy; }
    void SetHeroEnergy(int32_t value) override { energy = value; }
    float GetLevelTime() const override { return levelTime; }
    void SetLevelTime(float seconds) override { levelTime = seconds; }
    int32_t GetShotsFired() const override { return shotsFired; }
    int32_t GetShotsHit() const override { return shotsHit; }
    int32_t GetItemsTotal() const override { return static_cast<int32_t>(items.size()); }
    // An index outside items gives false rather than reading past the vector.
    bool IsItemTaken(int32_t index) const override {
        return index >= 0 && index < static_cast<int32_t>(items.size()) && items[index];
    }
    TUsers& GetUsers() override { return users; }
    const char* GetMapName() const override { return mapName.c_str(); }

    TControls controls;
    TFont* font = nullptr;
    std::string music;
    bool musicLoops = true;
    float levelUpdated = 0.0f;
    // Starts at 1000 so a test can see exactly what the tally added, e.g. 1000 + 230.
    int32_t score = 1000;
    std::vector<int32_t> scoreAdds;
    // With the default 5 energy and 3.5 s on the clock, the rules the tests check give 500 and 30
    // points.
    int32_t energy = 5;
    float levelTime = 3.5f;
    int32_t shotsFired = 0;
    int32_t shotsHit = 0;
    // Three items, two taken: getItemsCollected would be 2 for these defaults.
    std::vector<bool> items = {true, false, true};
    TUsers users;
    // The best-mark tests match this name against stored marks ignoring case.
    std::string mapName = "Mapas\\Bosque1.txt";
};

class TallyTest : public testing::Test {
protected:
    // dir is built before cwd moves into it, then the banner picture, the font picture and its
    // description are written before the display loads the font; Ana becomes the current user,
    // whose name the best mark shows.
    TallyTest() : cwd(dir.Path()) {
        WriteTestPng(dir, "Graficos/Guis/WellDone.png", BANNER_WIDTH, 50);
        WriteTestPng(dir, "Fuentes/Tarvo.png", 95 * 4, 8);
        dir.Write("Fuentes/Tarvo.txt", GridFontFile(FONT_IMAGE));
        files.AddSearchPath("");
        game.font = display.LoadFont(FONT_NAME);
        game.users.AddUser("Ana");
    }

    // Every call builds a fresh tally; construction itself starts the music, asks for the sounds
    // and loads the banner, so it can throw.
    std::unique_ptr<TTally> MakeTally() { return std::make_unique<TTally>(display, sound, game); }

    // Steps of 0.01 s until done says so; false when it never did within the limit.
    bool RunUntil(TTally& tally, const std::function<bool()>& done, float limit = 100.0f) {
        // Checks done before each step, so a tally already there gets no extra Update; with the
        // default limit that is about 10000 steps of simulated time.
        for (float t = 0.0f; t < limit; t += 0.01f) {
            if (done()) {
                return true;
            }
            tally.Update(0.01f);
        }
        return done();
    }

    // On failure the ASSERT only leaves this helper, so the calling test goes on with the tally
    // wherever it stopped.
    void RunToState(TTally& tally, int32_t state) {
        ASSERT_TRUE(RunUntil(tally, [&] { return tally.getState() == state; }))
            << "never reached state " << state;
    }

    // Runs the whole tally; the number of steps it took.
    int32_t RunToEnd(TTally& tally) {
        // Starts at 1 to count the final Update that returned false; the cap of 100000 steps is
        // 1000 s of simulated time.
        int32_t steps = 1;
        while (tally.Update(0.01f)) {
            if (++steps > 100000) {
                ADD_FAILURE() << "the tally never ended";
                break;
            }
        }
        return steps;
    }

    std::vector<TDrawnText> Redraw(TTally& tally) {
        // Clears earlier calls so the texts returned come from this one Draw only.
        display.calls.clear();
        tally.Draw();
        return DrawnTexts(display, FONT_IMAGE);
    }

    // Matches a whole drawn text exactly, not a part of one.
    bool Shows(TTally& tally, const std::string& text) {
        for (const TDrawnText& t : Redraw(tally)) {
            if (t.text == text) {
                return true;
            }
        }
        return false;
    }

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    // Declared after files so the display reads its pictures through the search path set in the
    // constructor.
    TRecordingDisplay display{files};
    TSoundLog sound;
    FakeGame game;
};

TEST_F(TallyTest, StartsWithMusicSoundsAndTheBannerOffScreen) {
    // 10 fired and 7 hit: the accuracy cases fit 50 × (2 × hits − fired), floored at 0, so 50 ×
    // (14 − 10) = 200.
    game.shotsFired = 10;
    game.shotsHit = 7;
    // Five items, three taken, so three are collected.
    game.items = {true, false, true, true, false};
    auto tally = MakeTally();
    EXPECT_EQ(game.music, "Musica\\Gana.mid");
    EXPECT_FALSE(game.musicLoops);
    // Each asked for once, with one voice.
    EXPECT_EQ(sound.voices, (std::map<std::string, int32_t>{{"Sonidos\\Mover.wav", 1},
                                                            {"Sonidos\\Puntos.wav", 1},
                                                            {"Sonidos\\Yeah.wav", 1}}));
    EXPECT_EQ(sound.asked.size(), 3u);
    EXPECT_EQ(tally->getState(), TTally::STATE_BANNER);
    // The banner starts exactly one width left of the screen, wholly out of sight.
    EXPECT_EQ(tally->getBannerX(), -static_cast<float>(BANNER_WIDTH));
    EXPECT_EQ(tally->getAccuracyBonus(), 200);
    EXPECT_EQ(tally->getItemsCollected(), 3);
}

TEST_F(TallyTest, BannerSlidesInThenThePanelAppearsAndTheLevelRunsMeanwhile) {
    auto tally = MakeTally();
    // Centre of a 640-wide screen for the banner: (640 − 201) / 2 = 219.5.
    float centre = (640.0f - BANNER_WIDTH) / 2.0f;
    tally->Update(0.5f);
    EXPECT_LT(tally->getBannerX(), centre);
    EXPECT_GT(tally->getBannerX(), -static_cast<float>(BANNER_WIDTH) - 640.0f);
    // 1.1 s in all overshoots the slide, so the x must stop at the centre rather than pass it.
    tally->Update(0.6f);
    EXPECT_FLOAT_EQ(tally->getBannerX(), centre);
    ASSERT_TRUE(RunUntil(*tally, [&] { return tally->getState() != TTally::STATE_BANNER; }));
    // The level keeps running under the banner for about four seconds before the panel starts.
    EXPECT_NEAR(game.levelUpdated, 4.0f, 0.02f);
    EXPECT_EQ(tally->getState(), TTally::STATE_PANEL_IN);
    // The panel takes half a second to appear.
    tally->Update(0.25f);
    // Half of the half-second fade gives alpha 0.5.
    EXPECT_FLOAT_EQ(tally->getAlpha(), 0.5f);
    tally->Update(0.25f);
    EXPECT_EQ(tally->getState(), TTally::STATE_ENERGY);
    EXPECT_FLOAT_EQ(tally->getAlpha(), 1.0f);
    float before = game.levelUpdated;
    tally->Update(0.01f);
    EXPECT_EQ(game.levelUpdated, before) << "the level runs only under the banner";
}

TEST_F(TallyTest, EnergyCountsAHundredAPointAndAFullBarIsPerfect) {
    struct Case {
        int32_t energy;
        int32_t bonus;
        const char* label;
    };
    // A hundred a point gives 2000 for 20, yet 21 pays 3000 and changes the label; zero and
    // negative energy pay nothing.
    const Case cases[] = {
        {21, 3000, "PERFECT!:"}, {20, 2000, "Energy bonus:"}, {1, 100, "Energy bonus:"},
        {0, 0, "Energy bonus:"}, {-3, 0, "Energy bonus:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.energy);
        game.energy = c.energy;
        // Reset each pass since the previous tally added its bonus to these.
        game.score = 1000;
        game.scoreAdds.clear();
        auto tally = MakeTally();
        RunToState(*tally, TTally::STATE_TIME);
        EXPECT_EQ(tally->getEnergyBonus(), c.bonus);
        // At the start of the time row only the energy row has counted, so the total is its bonus.
        EXPECT_EQ(tally->getTotal(), c.bonus);
        ASSERT_FALSE(game.scoreAdds.empty());
        // The energy bonus is the first amount handed to AddScore.
        EXPECT_EQ(game.scoreAdds.front(), c.bonus);
        EXPECT_EQ(game.score, 1000 + c.bonus);
        EXPECT_LE(game.energy, 0);
        std::vector<TDrawnText> texts = Redraw(*tally);
        EXPECT_NE(std::find(texts.begin(), texts.end(), TDrawnText{192, 150, c.label}),
                  texts.end());
        std::string number = std::to_string(c.bonus);
        // Numbers end at x 448, four pixels a character: "3000" starts at 448 − 16 = 432.
        TDrawnText shown{448 - 4 * static_cast<int32_t>(number.size()), 150, number};
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end());
    }
}

TEST_F(TallyTest, EnergyRunsAtItsOwnPaceEvenWithAcceptHeld) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        game.energy = 10;
        // Cleared each pass so the held accept of the last pass does not speed up the run to the
        // energy row.
        game.controls = TControls{};
        auto tally = MakeTally();
        RunToState(*tally, TTally::STATE_ENERGY);
        game.controls.accept = held;
        game.controls.acceptPressed = held;
        // The first point goes one second in, then one every 0.1 s.
        for (int32_t i = 0; i < 155; ++i) {
            tally->Update(0.01f);
        }
        EXPECT_EQ(game.energy, 10 - 6);
        EXPECT_EQ(tally->getEnergyBonus(), 600);
    }
}

TEST_F(TallyTest, NoEnergyGoesStraightOnAndTheTimeRowWaitsTwoAndAHalfSeconds) {
    game.energy = 0;
    game.levelTime = 30.0f;
    auto tally = MakeTally();
    RunToState(*tally, TTally::STATE_TIME);
    // With no energy the point-by-point sound never plays, but the points sound still plays once.
    EXPECT_EQ(sound.Plays("Sonidos\\Mover.wav"), 0);
    EXPECT_EQ(sound.Plays("Sonidos\\Puntos.wav"), 1);
    // 2.45 s, just short of the 2.5 s hold, so the clock must not have moved yet.
    for (int32_t i = 0; i < 245; ++i) {
        tally->Update(0.01f);
    }
    EXPECT_EQ(game.levelTime, 30.0f) << "counting began before the row's hold ended";
    for (int32_t i = 0; i < 10; ++i) {
        tally->Update(0.01f);
    }
    EXPECT_LT(game.levelTime, 30.0f);
}

TEST_F(TallyTest, TimeCountsTenAWholeSecondAndTheClockEndsAtATenth) {
    struct Case {
        float levelTime;
        int32_t bonus;
    };
    // Ten points a whole second: 12.5 s gives 120, 0.99 s gives 0; zero and negative clocks give
    // 0, and every case ends with the clock at 0.1.
    const Case cases[] = {{12.5f, 120}, {1.0f, 10}, {0.99f, 0}, {0.0f, 0}, {-4.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelTime);
        game.energy = 0;
        game.levelTime = c.levelTime;
        auto tally = MakeTally();
        RunToState(*tally, TTally::STATE_ACCURACY);
        EXPECT_EQ(tally->getTimeBonus(), c.bonus);
        EXPECT_EQ(tally->getTotal(), c.bonus);
        EXPECT_FLOAT_EQ(game.levelTime, 0.1f);
    }
}

TEST_F(TallyTest, AClockTooLargeToCountEndsTheRowInsteadOfRunningForever) {
    game.energy = 0;
    // At 1e9 neighbouring float values are 64 apart, so taking off a fraction of a second leaves
    // the clock unchanged; the row must still end with it at 0.1.
    game.levelTime = 1.0e9f;
    auto tally = MakeTally();
    RunToState(*tally, TTally::STATE_ACCURACY);
    EXPECT_FLOAT_EQ(game.levelTime, 0.1f);
}

TEST_F(TallyTest, AcceptRunsTheLaterRowsFourTimesAsFastAndAPressSkipsASecond) {
    struct Case {
        bool held;
        bool pressed;
        float secondsCounted; // of the clock, in 0.2 s of counting
    };
    // Unhurried, the clock counts about 50 s per real second, so 10 in 0.2 s; held, four times
    // that, 40; one press adds another 50, one second's worth, giving 60.
    const Case cases[] = {{false, false, 10.0f}, {true, false, 40.0f}, {false, true, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << c.pressed);
        game.energy = 0;
        game.levelTime = 500.0f;
        game.controls = TControls{};
        auto tally = MakeTally();
        RunToState(*tally, TTally::STATE_TIME);
        // Waits out the row's 2.5 s hold so the 20 steps below are all counting.
        for (int32_t i = 0; i < 250; ++i) {
            tally->Update(0.01f);
        }
        float start = game.levelTime;
        game.controls.accept = c.held;
        game.controls.acceptPressed = c.pressed;
        for (int32_t i = 0; i < 20; ++i) {
            tally->Update(0.01f);
            game.controls.acceptPressed = false; // down on one step only
        }
        // The 1.5 s margin absorbs step rounding at the start and end of the window.
        EXPECT_NEAR(start - game.levelTime, c.secondsCounted, 1.5f);
    }
}

TEST_F(TallyTest, AccuracyPaysFiftyForEachHitBeyondHalfTheShots) {
    struct Case {
        int32_t fired;
        int32_t hit;
        int32_t bonus;
    };
    // Half of 10 is 5, so 5 hits pay 0 and 6 pay 100; 3 of 3 pays 50 × (6 − 3) = 150; no shots
    // pays 0.
    const Case cases[] = {
        {0, 0, 0}, {10, 4, 0}, {10, 5, 0}, {10, 6, 100}, {3, 3, 150}, {7, 6, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fired << " fired, " << c.hit << " hit");
        game.energy = 0;
        game.levelTime = 0.0f;
        game.shotsFired = c.fired;
        game.shotsHit = c.hit;
        game.scoreAdds.clear();
        auto tally = MakeTally();
        // The accuracy bonus is known right after construction, before any row counts.
        EXPECT_EQ(tally->getAccuracyBonus(), c.bonus);
        RunToState(*tally, TTally::STATE_ITEMS);
        EXPECT_EQ(tally->getAccuracyShown(), c.bonus);
        EXPECT_EQ(tally->getTotal(), c.bonus);
        // The energy and time rows each add their (zero) bonus once, then accuracy adds its own:
        // three calls in order.
        EXPECT_EQ(game.scoreAdds, (std::vector<int32_t>{0, 0, c.bonus}));
    }
}

TEST_F(TallyTest, ItemsAreCountedWithoutPointsAndTheTallyEnds) {
    game.energy = 2;
    game.levelTime = 3.0f;
    game.items = {true, false, true, true, false};
    auto tally = MakeTally();
    RunToState(*tally, TTally::STATE_ITEMS);
    // The items row starts from 0 of the total and counts up to those taken.
    EXPECT_TRUE(Shows(*tally, "0/5"));
    RunToState(*tally, TTally::STATE_PANEL_OUT);
    EXPECT_EQ(tally->getItemsShown(), 3);
    EXPECT_TRUE(Shows(*tally, "3/5"));
    // Energy 2 pays 200, 3 s pay 30; items add no points.
    EXPECT_EQ(tally->getTotal(), 200 + 30);
    EXPECT_EQ(game.score, 1000 + 230);
    RunToEnd(*tally);
    EXPECT_EQ(tally->getAlpha(), 0.0f);
    EXPECT_LE(tally->getBannerX(), -static_cast<float>(BANNER_WIDTH));
    // The panel fading out and the banner leaving add nothing to the score.
    EXPECT_EQ(game.score, 1000 + 230);
}

TEST_F(TallyTest, AFirstFinishShowsFirstGoalThenAnnouncesTheNewMark) {
    game.energy = 3;
    auto tally = MakeTally();
    // The mark for this map is created as soon as the tally is built, before any row counts.
    ASSERT_EQ(game.users.bestMarkCount, 1);
    EXPECT_EQ(std::string(game.users.bestMarks[0].mapName.CStr()), game.mapName);
    RunToState(*tally, TTally::STATE_ENERGY);
    EXPECT_TRUE(Shows(*tally, "First goal on this level!"));
    EXPECT_FALSE(Shows(*tally, "Best mark performed"));
    RunToState(*tally, TTally::STATE_TIME);
    // The new mark is announced once the energy row pays 300, more than a new mark's starting
    // score.
    EXPECT_EQ(sound.Plays("Sonidos\\Yeah.wav"), 1);
    EXPECT_TRUE(tally->isNewBest());
    EXPECT_FLOAT_EQ(tally->getFlash(), 1.0f);
    std::vector<TDrawnText> texts = Redraw(*tally);
    EXPECT_NE(std::find(texts.begin(), texts.end(), TDrawnText{192, 350, "Best mark performed"}),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), TDrawnText{192, 380, "by: Ana"}), texts.end());
    // "300" is three characters, so it starts at 448 − 12.
    EXPECT_NE(std::find(texts.begin(), texts.end(), TDrawnText{448 - 12, 380, "300"}), texts.end());
    EXPECT_FALSE(Shows(*tally, "First goal on this level!"));
    RunToEnd(*tally);
    // Later points raise the mark without announcing it again.
    EXPECT_EQ(game.users.bestMarks[0].score, tally->getTotal());
    EXPECT_GT(tally->getTotal(), 300);
    EXPECT_EQ(sound.Plays("Sonidos\\Yeah.wav"), 1);
    EXPECT_EQ(tally->getFlash(), 0.0f);
}

TEST_F(TallyTest, AnExistingMarkIsFoundIgnoringCaseAndOnlyBeatenByMore) {
    struct Case {
        int32_t oldScore;
        int32_t newScore;
        const char* holder;
        int32_t yeahs;
    };
    // This run's total is 500 + 35 * 10 = 850.
    const Case cases[] = {{2000, 2000, "Bea", 0}, {850, 850, "Bea", 0}, {849, 850, "Ana", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldScore);
        game.energy = 5;
        game.levelTime = 35.5f;
        game.items = {};
        game.users.bestMarkCount = 2;
        game.users.bestMarks[0] = {"Mapas\\Otro.txt", "Cid", 10};
        // Stored in upper case, yet it is this map's mark: no third entry is added.
        game.users.bestMarks[1] = {"MAPAS\\BOSQUE1.TXT", "Bea", c.oldScore};
        // Cleared each pass so the cheer count covers this tally alone.
        sound.played.clear();
        auto tally = MakeTally();
        RunToEnd(*tally);
        EXPECT_EQ(tally->getTotal(), 850);
        EXPECT_EQ(game.users.bestMarkCount, 2);
        EXPECT_EQ(game.users.bestMarks[1].score, c.newScore);
        EXPECT_STREQ(game.users.bestMarks[1].userName.CStr(), c.holder);
        EXPECT_EQ(game.users.bestMarks[0].score, 10);
        EXPECT_EQ(sound.Plays("Sonidos\\Yeah.wav"), c.yeahs);
    }
}

TEST_F(TallyTest, AFullTableOfMarksIsLeftAsItIs) {
    // Fills every slot with another map, so there is no room for this one.
    game.users.bestMarkCount = TUsers::MAX_BEST_MARKS;
    for (int32_t i = 0; i < TUsers::MAX_BEST_MARKS; ++i) {
        TString name;
        name.Format("Mapas\\M%d.txt", i);
        game.users.bestMarks[i] = {name, "Cid", 5};
    }
    game.energy = 2;
    auto tally = MakeTally();
    RunToEnd(*tally);
    EXPECT_EQ(game.users.bestMarkCount, TUsers::MAX_BEST_MARKS);
    for (int32_t i = 0; i < TUsers::MAX_BEST_MARKS; ++i) {
        ASSERT_EQ(game.users.bestMarks[i].score, 5) << i;
    }
    // The result is still shown and announced.
    EXPECT_EQ(tally->getMark().score, tally->getTotal());
    EXPECT_STREQ(tally->getMark().userName.CStr(), "Ana");
}

TEST_F(TallyTest, ThePanelAndItsRowsAreDrawnInPlace) {
    game.energy = 0;
    game.levelTime = 0.0f;
    game.items = {true, true};
    auto tally = MakeTally();
    // Half-way in, the panel's columns are still off to the left.
    RunToState(*tally, TTally::STATE_PANEL_IN);
    // A quarter second into the half-second fade, alpha is 0.5.
    tally->Update(0.25f);
    Redraw(*tally);
    ASSERT_FALSE(display.calls.empty());
    // The panel's fill is drawn first, under its lines and the banner.
    EXPECT_EQ(display.calls[0].kind, TDrawCall::FILL_RECT);
    int32_t lines = 0;
    for (const TDrawCall& call : display.calls) {
        if (call.kind == TDrawCall::LINE) {
            ++lines;
            EXPECT_FLOAT_EQ(call.colour.a, 0.35f);
        }
    }
    EXPECT_GT(lines, 0);
    EXPECT_FLOAT_EQ(display.calls[0].colour.a, 0.25f);
    const TDrawCall* banner = nullptr;
    for (const TDrawCall& call : display.calls) {
        if (call.surface == "Graficos\\Guis\\WellDone.png") {
            banner = &call;
        }
    }
    ASSERT_NE(banner, nullptr);
    // Integer pixel position: 439 / 2 rounds down to 219.
    EXPECT_EQ(banner->x, (640 - BANNER_WIDTH) / 2);
    EXPECT_EQ(banner->y, 85);
    EXPECT_TRUE(DrawnTexts(display, FONT_IMAGE).empty()) << "no rows before the counting";

    RunToState(*tally, TTally::STATE_ITEMS);
    std::vector<TDrawnText> texts = Redraw(*tally);
    // Rows sit 30 pixels apart from y 150, labels at x 192, numbers ending at 448; the total sits
    // lower at 300 and the first-goal line at 350.
    std::vector<TDrawnText> wanted = {
        {192, 150, "Energy bonus:"},
        {448 - 4, 150, "0"},
        {192, 180, "Time bonus:"},
        {448 - 4, 180, "0"},
        {192, 210, "Accuracy bonus:"},
        {448 - 4, 210, "0"},
        {192, 240, "Items collected:"},
        {448 - 12, 240, "0/2"},
        {192, 300, "Total bonus:"},
        {448 - 4, 300, "0"},
        {192, 350, "First goal on this level!"},
    };
    EXPECT_EQ(texts, wanted);
    // The glow behind the counting row (the items row).
    bool glow = false;
    for (const TDrawCall& call : display.calls) {
        if (call.kind == TDrawCall::FILL_RECT && call.colour.r == 1.0f && call.colour.g == 0.49f) {
            glow = true;
            EXPECT_FLOAT_EQ(call.colour.a, 0.6f);
            // The glow reaches 5 pixels past the columns on either side, from 187 to 453, and lies
            // a little below the row's y of 240.
            EXPECT_EQ(call.clipRect.x1, 192 - 5);
            EXPECT_EQ(call.clipRect.y1, 242);
            EXPECT_EQ(call.clipRect.x2, 448 + 5);
            EXPECT_EQ(call.clipRect.y2, 267);
        }
    }
    EXPECT_TRUE(glow);
}

TEST_F(TallyTest, ABannerFoundNowhereIsAnError) {
    std::remove((dir.Path() + "/Graficos/Guis/WellDone.png").c_str());
    try {
        // The banner is loaded in the constructor, so building the tally is what throws.
        MakeTally();
        FAIL() << "no error";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_FILE_NOT_FOUND);
        // The error names the picture in the game's own backslash form.
        EXPECT_STREQ(error.GetText(), "Graficos\\Guis\\WellDone.png");
    }
}

TEST(TallyPackTest, DrawsFromThePackThroughTheSoftwareRenderer) {
    TPackDisplay pack(PACK_PATH);
    // Without a built pack or renderer the test is skipped or failed by the macro rather than run.
    if (!pack.skipReason.empty()) {
        VORN_SKIP_OR_FAIL(pack.skipReason);
    }
    TDisplay* display = pack.display.get();
    TSoundLog sound;
    FakeGame game;
    game.users.AddUser("Ana");
    // Energy 21 pays 3000, so the rows count enough to draw a full panel.
    game.energy = 21;
    game.levelTime = 42.0f;
    game.shotsFired = 12;
    game.shotsHit = 9;
    game.items = {true, true, false, true};
    try {
        game.font = display->LoadFont(FONT_NAME);
        ASSERT_NE(game.font, nullptr);
        TTally tally(*display, sound, game);
        // Bounded so a tally that never reaches the items row fails the assert below instead of
        // looping.
        for (int32_t i = 0; i < 100000 && tally.getState() != TTally::STATE_ITEMS; ++i) {
            tally.Update(0.01f);
        }
        ASSERT_EQ(tally.getState(), TTally::STATE_ITEMS);
        // The banner stays up while the rows count, so it must end above the first row.
        TSurface* banner = display->GetImage("Graficos\\Guis\\WellDone.png");
        // The first row is drawn at y 150.
        EXPECT_LE(85 + banner->getHeight(), 150);
        display->Release(banner);
        tally.Update(0.65f);
        EXPECT_EQ(tally.getEnergyBonus(), 3000);
        ASSERT_TRUE(display->beginFrame());
        display->clear(TColor{0.35f, 0.7f, 0.94f, 1.0f});
        tally.Draw();
        display->endFrame();
        TImage image;
        ASSERT_TRUE(pack.Shoot(std::string(HUD_SHOT_DIR) + "/tally.png", image));
        auto pixel = [&](int32_t x, int32_t y) { return PixelAt(image, x, y); };
        // A corner the panel and banner leave untouched shows the sky colour the frame was cleared
        // with.
        uint32_t sky = pixel(10, 470);
        EXPECT_NE(pixel(320, 420), sky) << "no panel";
        EXPECT_NE(pixel(320, 100), sky) << "no banner";
    } catch (const TError& error) {
        FAIL() << "TError " << error.GetCode() << ": " << error.GetText();
    }
}

} // namespace
