// The game object over the built pack: construction, the logo, score and lives, the level's
// sub-states and exits, the pause, the live hi-score place and the users file at the end.
#include "game_fixture.h"

#include "app/globals.h"
#include "engine/core/error.h"
#include "engine/input/key_code.h"
#include "game/world/player.h"

#include <filesystem>

namespace {

// Sound names as the sound log counts them.
constexpr const char* SND_LIFE = "Sonidos\\Vida.wav";
constexpr const char* SND_YEAH = "Sonidos\\Yeah.wav";
constexpr const char* SND_FALL = "Sonidos\\Caer.wav";

TEST_F(GameTest, StartsWithTheLogoAndTheTitleMusicThenOpensTheMenu) {
    REQUIRE_PACK();
    MakeGame();
    EXPECT_EQ(game->mode, TGame::MODE_LOGO);
    // The log writes a looping tune with a trailing " loop".
    EXPECT_EQ(sound.musicStarted, std::vector<std::string>{"Musica\\Intro.mid loop"});
    ASSERT_NE(game->getMenuBackground(), nullptr);
    EXPECT_FALSE(game->getMenu()->IsOpen());
    EXPECT_EQ(game->users.hiScores[0].score, 50000);
    EXPECT_STREQ(game->users.hiScores[4].name.Get(), "Ardel");

    // 499 steps are 4.99 s; the 500th step ends the five-second logo and opens the menu.
    Step(499);
    EXPECT_EQ(game->mode, TGame::MODE_LOGO);
    Step(1);
    EXPECT_EQ(game->mode, TGame::MODE_MENU);
    EXPECT_TRUE(game->getMenu()->IsOpen());
    // The title tune plays on: it is not started again.
    EXPECT_EQ(sound.musicStarted.size(), 1u);
}

TEST_F(GameTest, WithoutThePackTheGameCannotStart) {
    // Removing the pack from the scratch folder makes the game's own opening of it fail.
    std::filesystem::remove(dir.Path() + "/Datos.ppk");
    try {
        MakeGame();
        FAIL() << "a game without its pack";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_BAD_DATA);
        EXPECT_STREQ(error.GetText(), "Can't open Datos.ppk");
    }
}

TEST_F(GameTest, ScoreCrossingThirtyThousandsGivesOneLifeOrTenThousandPoints) {
    REQUIRE_PACK();
    MakeGame();
    struct Case {
        int32_t score, lives, points;
        int32_t wantScore, wantLives;
        bool wantResult;
        int32_t lifeSounds;
    };
    // Each case is score, lives and points added, then the score, lives, AddScore result and life
    // sounds expected; e.g. 29990 + 20 = 30010 crosses 30000 and gives the third life, while with
    // 9 lives the same crossing adds 10000 instead (40010) and still plays the life sound once.
    const Case cases[] = {
        {29990, 2, 20, 30010, 3, true, 1},
        {59990, 2, 30020, 90010, 3, true, 1}, // two boundaries at once: still one life
        {29990, 9, 20, 40010, 9, false, 1},   // a full reserve pays points instead
        {10, 2, 100, 110, 2, false, 0},
        {30010, 2, -20, 29990, 2, false, 0},
    };
    for (const Case& c : cases) {
        game->run.score = c.score;
        game->run.lives = c.lives;
        const int32_t before = sound.Plays(SND_LIFE);
        // Streaming the score and points names the case that failed.
        EXPECT_EQ(game->run.AddScore(c.points), c.wantResult) << c.score << " + " << c.points;
        EXPECT_EQ(game->run.score, c.wantScore) << c.score << " + " << c.points;
        EXPECT_EQ(game->run.lives, c.wantLives) << c.score << " + " << c.points;
        EXPECT_EQ(sound.Plays(SND_LIFE) - before, c.lifeSounds) << c.score << " + " << c.points;
    }
}

TEST_F(GameTest, DebugKeysAndTheFrameRateLineNeedDebugMode) {
    REQUIRE_PACK();
    MakeGame();
    StartMap("Flat", FlatMap());
    // F, G and L are the debug keys; with debug mode off each tap is ignored and the reserve stays
    // at 2.
    const int32_t F = KeyCodeOfLetter('F');
    const int32_t G = KeyCodeOfLetter('G');
    const int32_t L = KeyCodeOfLetter('L');
    Tap(F);
    Tap(G);
    Tap(L);
    EXPECT_FALSE(game->showFps);
    EXPECT_FALSE(game->session.godMode);
    EXPECT_EQ(game->run.lives, 2);

    // With debug mode on, F shows the frame rate, G turns god mode on and L adds a life, 2 to 3.
    gDebugMode = true;
    Tap(F);
    Tap(G);
    Tap(L);
    EXPECT_TRUE(game->showFps);
    EXPECT_TRUE(game->session.godMode);
    EXPECT_EQ(game->run.lives, 3);
    // Held, a key acts once.
    Hold(G, true);
    // Five held steps toggle god mode once, from on back to off.
    Step(5);
    EXPECT_FALSE(game->session.godMode);
}

TEST_F(GameTest, ALevelStartsWithTheReadyBannerThatAKeyCutsShort) {
    REQUIRE_PACK();
    MakeGame();
    // A 90 s limit, so the map's clock is told apart from the default 100.
    StartMap("Flat", FlatMap("", 90.0f));
    EXPECT_EQ(game->mode, TGame::MODE_LEVEL);
    EXPECT_EQ(game->session.state, LEVEL_READY);
    EXPECT_EQ(game->getMenuBackground(), nullptr);
    EXPECT_FLOAT_EQ(game->session.levelTime, 90.0f);
    // The ready banner lasts 5 s of state timer.
    EXPECT_FLOAT_EQ(game->session.stateTimer, 5.0f);
    ASSERT_NE(game->session.player, nullptr);
    EXPECT_EQ(game->run.lives, 2);
    // The camera is placed from the hero and kept inside the camera profiles.
    EXPECT_FLOAT_EQ(game->session.GetLevel()->camX, 0.0f);
    EXPECT_FLOAT_EQ(game->session.GetLevel()->camY, 0.0f);

    // Before the banner has come in a key does nothing.
    Hold(KEY_SPACE, true);
    // 50 steps are 0.5 s, so the timer can only have come down to 4.5, which is above 4.4: the
    // held key did not cut it short.
    Step(50);
    EXPECT_GT(game->session.stateTimer, 4.4f);
    Hold(KEY_SPACE, false);
    Step(30);
    // "any key" tells of the read before the latest one: the second step held counts.
    Hold(KEY_SPACE, true);
    // Two held steps after the release cut the banner to its last 0.5 s.
    Step(2);
    EXPECT_FLOAT_EQ(game->session.stateTimer, 0.5f);
    Hold(KEY_SPACE, false);
    // The 0.5 s left take 50 steps, or 51 when the timer reaches zero a step late.
    const int32_t steps = StepUntil([&] { return game->session.state == LEVEL_PLAY; }, 100);
    EXPECT_GE(steps, 50);
    EXPECT_LE(steps, 51);
    EXPECT_FLOAT_EQ(game->session.levelTime, 90.0f); // the clock waits for play
    Step(100);
    // 100 steps of play take one second off the clock.
    EXPECT_NEAR(game->session.levelTime, 89.0f, 1e-3);
}

TEST_F(GameTest, EscapeOpensThePauseOnlyInPlayAndThePauseFreezesTheLevel) {
    REQUIRE_PACK();
    MakeGame();
    StartMap("Flat", FlatMap());
    // Escape during the ready banner opens nothing.
    Tap(KEY_ESCAPE);
    EXPECT_FALSE(game->getMenu()->IsOpen());
    // A zero timer ends the banner within the next two steps, the shortcut these tests take to
    // reach play.
    game->session.stateTimer = 0.0f;
    Step(2);
    ASSERT_EQ(game->session.state, LEVEL_PLAY);

    Tap(KEY_ESCAPE);
    // The menu is checked one step after the tap's own step.
    Step(1);
    EXPECT_TRUE(game->getMenu()->IsOpen());
    const float clock = game->session.levelTime;
    const float heroX = game->session.player->pos.x;
    Hold(KEY_RIGHT, true);
    // A second of holding right while paused neither runs the clock nor moves the hero.
    Step(100);
    EXPECT_FLOAT_EQ(game->session.levelTime, clock);
    EXPECT_FLOAT_EQ(game->session.player->pos.x, heroX);
}

TEST_F(GameTest, RunningOutOfTimeKillsTheHeroUnlessHeIsAlreadyDyingOrDrowning) {
    REQUIRE_PACK();
    MakeGame();
    StartMap("Flat", FlatMap());
    game->session.stateTimer = 0.0f;
    Step(2);
    // Less than one 0.01 s step is left, so the next step runs the clock out.
    game->session.levelTime = 0.005f;
    Step(1);
    EXPECT_EQ(game->session.state, LEVEL_DYING);
    // The clock stops at 0 rather than going negative.
    EXPECT_FLOAT_EQ(game->session.levelTime, 0.0f);
    ASSERT_NE(game->session.player, nullptr);
    EXPECT_EQ(game->session.player->state, TPlayer::DYING);

    // Already dying or drowning: the clock running out changes nothing, and the hero goes his
    // own way out (drowning is not turned into the death hop).
    struct Case {
        const char* what;
        void (TPlayer::*busy)();
        int32_t state;
    };
    // Each case puts the hero into its state first by calling that member through a pointer to
    // member function.
    for (const Case& c : {Case{"dying", &TPlayer::Die, TPlayer::DYING},
                          Case{"drowning", &TPlayer::Drown, TPlayer::DROWNING}}) {
        SCOPED_TRACE(c.what);
        StartMap("Flat", FlatMap());
        game->session.stateTimer = 0.0f;
        Step(2);
        (game->session.player->*c.busy)();
        game->session.levelTime = 0.005f;
        Step(1);
        EXPECT_EQ(game->session.state, LEVEL_PLAY);
        ASSERT_NE(game->session.player, nullptr);
        EXPECT_EQ(game->session.player->state, c.state);
        EXPECT_FLOAT_EQ(game->session.levelTime, 0.0f);
        // The hero gets at most 2000 steps, 20 s, to finish his own way out and be removed.
        EXPECT_LT(StepUntil([&] { return game->session.player == nullptr; }, 2000), 2000);
        Step(1);
        // The lost-life state follows one step after the hero is gone.
        EXPECT_EQ(game->session.state, LEVEL_LIFE_LOST);
    }
}

TEST_F(GameTest, ALostLifeRestartsTheMapKeepingScoreLivesAndTakenItems) {
    REQUIRE_PACK();
    MakeGame();
    StartMap("Flat", FlatMap());
    game->session.stateTimer = 0.0f;
    Step(2);
    game->run.score = 1234;
    // Score, a taken item and shots are set before the death, so the restart can show which of
    // them survive.
    game->run.itemTaken[3] = true;
    game->run.shotsFired = 5;
    game->run.shotsHit = 2;
    game->session.player->Die();
    StepUntil([&] { return game->session.state == LEVEL_LIFE_LOST; }, 3000);
    ASSERT_EQ(game->session.state, LEVEL_LIFE_LOST);
    EXPECT_EQ(game->run.lives, 1);
    // The lost-life tune has no " loop" in the log: it is played once.
    EXPECT_EQ(sound.musicStarted.back(), "Musica\\Pierde.mid");
    // The lost-life state lasts 500 steps, 5 s, before the same map starts again.
    Step(499);
    EXPECT_EQ(game->session.state, LEVEL_LIFE_LOST);
    Step(1);
    EXPECT_EQ(game->mode, TGame::MODE_LEVEL);
    EXPECT_EQ(game->session.state, LEVEL_READY);
    EXPECT_STREQ(game->GetMapName(), "Mapas\\Flat.txt");
    EXPECT_NE(game->session.player, nullptr);
    EXPECT_EQ(game->run.score, 1234);
    EXPECT_EQ(game->run.lives, 1);
    EXPECT_TRUE(game->run.itemTaken[3]);
    // The shots of the tally start again from zero with the map, unlike score, lives and items.
    EXPECT_EQ(game->run.shotsFired, 0);
    EXPECT_EQ(game->run.shotsHit, 0);
}

TEST_F(GameTest, TheLastLifeLostShowsTheGameOverShowThenTheMenu) {
    REQUIRE_PACK();
    MakeGame();
    // A one-slide game-over show of 0.5 s, written on disk where it comes before the pack's, keeps
    // the wait short.
    Write("Presentaciones/GameOver.pre", "Diapositiva { Tiempo 0.5 }\n");
    StartMap("Flat", FlatMap());
    // No lives in reserve, so this death is the last.
    game->run.lives = 0;
    game->session.stateTimer = 0.0f;
    Step(2);
    game->session.player->Die();
    StepUntil([&] { return game->session.state == LEVEL_GAME_OVER; }, 3000);
    ASSERT_EQ(game->session.state, LEVEL_GAME_OVER);
    // 500 steps of the game-over state lead to the show, and by then the level is gone.
    Step(500);
    EXPECT_EQ(game->mode, TGame::MODE_PRESENTATION);
    EXPECT_EQ(game->session.GetLevel(), nullptr);
    StepUntil([&] { return game->mode != TGame::MODE_PRESENTATION; }, 200);
    EXPECT_EQ(game->mode, TGame::MODE_MENU);
}

TEST_F(GameTest, OnlyTheFirstExitCountsAndANormalExitRecordsTheUsersPosition) {
    REQUIRE_PACK();
    MakeGame();
    game->AddUser("Vorn");
    StartMap("Flat", FlatMap());
    Write("Mapas/Next.txt", FlatMap());
    // Called before play, the exit is ignored and the state stays ready.
    game->session.LevelCompleted("Mapas\\Next.txt"); // not in play yet
    EXPECT_EQ(game->session.state, LEVEL_READY);
    game->session.stateTimer = 0.0f;
    Step(2);

    game->session.LevelCompleted("Mapas\\Next.txt");
    // A second exit in the same step replaces nothing: the state stays the tally and Next stays
    // the next position.
    game->session.LevelExitBonus("Mapas\\Bonus.txt");
    EXPECT_EQ(game->session.state, LEVEL_TALLY);
    ASSERT_NE(game->getTally(), nullptr);
    EXPECT_STREQ(game->session.nextPosition.Get(), "Mapas\\Next.txt");
    // The user's saved place is written only when the tally ends, not when the exit is taken.
    EXPECT_TRUE(game->users.users[0].savedPosition.IsEmpty());

    // The tally runs to its end, faster while accept is held.
    Hold(KEY_RETURN, true);
    // 6000 steps bound the tally even with accept held.
    StepUntil([&] { return game->session.state != LEVEL_TALLY; }, 6000);
    Hold(KEY_RETURN, false);
    EXPECT_EQ(game->session.state, LEVEL_TRANSITION);
    EXPECT_EQ(game->getTally(), nullptr);
    EXPECT_STREQ(game->users.users[0].savedPosition.Get(), "Mapas\\Next.txt");
    // Two steps of the transition state bring the next map's ready banner.
    Step(2);
    EXPECT_EQ(game->session.state, LEVEL_READY);
    EXPECT_STREQ(game->GetMapName(), "Mapas\\Next.txt");
    EXPECT_TRUE(game->session.nextPosition.IsEmpty());
}

// The tutorial is practice: however it is started, its tally leaves the user's place in the
// story where it was.
TEST_F(GameTest, TheTutorialsExitKeepsTheUsersPlaceInTheStory) {
    REQUIRE_PACK();
    MakeGame();
    game->AddUser("Vorn");
    for (bool fromMenu : {true, false}) {
        // Set again each round, so the second round checks the same starting place.
        game->users.users[0].savedPosition = "Mapas\\Valle2.txt";
        if (fromMenu) {
            game->StartTutorial();
        } else {
            game->StartAtMap("Mapas\\tutorial.txt");
        }
        // Both ways of starting the tutorial give the 99999 lives that make it practice.
        EXPECT_EQ(game->run.lives, 99999) << fromMenu;
        game->session.stateTimer = 0.0f;
        Step(2);
        // The exit names a show, not a map, and still leads through the tally.
        game->session.LevelCompleted("Presentaciones\\FinTutorial.pre");
        ASSERT_EQ(game->session.state, LEVEL_TALLY);
        Hold(KEY_RETURN, true);
        StepUntil([&] { return game->session.state != LEVEL_TALLY; }, 6000);
        Hold(KEY_RETURN, false);
        EXPECT_EQ(game->session.state, LEVEL_TRANSITION);
        EXPECT_STREQ(game->users.users[0].savedPosition.Get(), "Mapas\\Valle2.txt") << fromMenu;
    }
}

// Continuing resumes where the user's story stands: at a saved show, at a saved map, or, with
// no user or no place saved, from the opening show as a new game does. Every start gives two
// lives and forgets the items taken.
TEST_F(GameTest, ContinuingResumesTheSavedShowOrMapAndANewGameOpensWithTheIntro) {
    REQUIRE_PACK();
    MakeGame();
    Write("Presentaciones/Intro.pre", "Diapositiva { Tiempo 9 }\n");
    Write("Presentaciones/Saved.pre",
          "Diapositiva { Tiempo 9 }\nDiapositiva { Tiempo 9 }\nDiapositiva { Tiempo 9 }\n");
    Write("Mapas/Saved.txt", FlatMap());
    struct Case {
        const char* what;
        bool user;
        const char* saved; // the user's place in the story
        bool newGame;      // "New Game" rather than "Resume Game"
        int32_t mode;
        size_t slides; // of the show started
        const char* map;
    };
    // With no user or nothing saved the opening show of one slide starts; a saved show is told by
    // its three slides, and a new game ignores the saved map.
    const Case cases[] = {
        {"no user", false, "", false, TGame::MODE_PRESENTATION, 1, ""},
        {"nothing saved", true, "", false, TGame::MODE_PRESENTATION, 1, ""},
        {"a saved show", true, "Presentaciones\\Saved.pre", false, TGame::MODE_PRESENTATION, 3, ""},
        {"a saved map", true, "Mapas\\Saved.txt", false, TGame::MODE_LEVEL, 0, "Mapas\\Saved.txt"},
        {"a new game over a saved map", true, "Mapas\\Saved.txt", true, TGame::MODE_PRESENTATION, 1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh users table for each case, so no user carries over from the case before.
        game->users = TUsers();
        if (c.user) {
            game->AddUser("Vorn");
            game->users.users[0].savedPosition = c.saved;
        }
        // Lives and items are spoiled before each start to show that the start resets them.
        game->run.lives = 7;
        game->run.itemTaken.fill(true);
        if (c.newGame) {
            game->StartNewGame();
        } else {
            game->ContinueGame();
        }
        EXPECT_EQ(game->mode, c.mode);
        EXPECT_EQ(game->run.lives, 2);
        EXPECT_FALSE(game->run.itemTaken[0]);
        if (c.mode == TGame::MODE_PRESENTATION) {
            ASSERT_NE(game->getPresentation(), nullptr);
            EXPECT_EQ(game->getPresentation()->getSlides().size(), c.slides);
        } else {
            EXPECT_STREQ(game->GetMapName(), c.map);
        }
        if (c.user) {
            const char* kept = game->users.users[0].savedPosition.Get();
            // An empty saved place may come back as null, which is read here as empty text.
            EXPECT_STREQ(kept != nullptr ? kept : "", c.saved) << "moved on start";
        }
    }
}

TEST_F(GameTest, BonusAndFallExitsMoveOnWithoutRecordingThePosition) {
    REQUIRE_PACK();
    MakeGame();
    game->AddUser("Vorn");
    Write("Mapas/Bonus.txt", FlatMap());
    struct Case {
        bool bonus;
        int32_t steps; // until the next map
        const char* sound;
        const char* music;
    };
    // A bonus exit plays its tune and takes 401 steps to the next map; a fall plays the fall sound
    // and takes 201.
    for (const Case& c : {Case{true, 401, nullptr, "Musica\\PasarABonus.mid"},
                          Case{false, 201, SND_FALL, nullptr}}) {
        StartMap("Flat", FlatMap());
        game->session.stateTimer = 0.0f;
        Step(2);
        const int32_t falls = sound.Plays(SND_FALL);
        if (c.bonus) {
            game->session.LevelExitBonus("Mapas\\Bonus.txt");
        } else {
            game->session.LevelExitFall("Mapas\\Bonus.txt");
        }
        EXPECT_EQ(game->session.state, LEVEL_TRANSITION);
        if (c.music != nullptr) {
            EXPECT_EQ(sound.musicStarted.back(), c.music);
        }
        EXPECT_EQ(sound.Plays(SND_FALL) - falls, c.sound != nullptr ? 1 : 0);
        // One step short the old map is still loaded; the last step switches to the next one.
        Step(c.steps - 1);
        EXPECT_STREQ(game->GetMapName(), "Mapas\\Flat.txt");
        Step(1);
        EXPECT_STREQ(game->GetMapName(), "Mapas\\Bonus.txt");
        EXPECT_EQ(game->session.state, LEVEL_READY);
        // Neither exit touches the user's saved place.
        EXPECT_TRUE(game->users.users[0].savedPosition.IsEmpty());
    }
}

TEST_F(GameTest, PassingTwoHiScoresTakesTwoStepsAndTwoCheers) {
    REQUIRE_PACK();
    MakeGame();
    game->AddUser("Vorn");
    StartMap("Flat", FlatMap());
    Step(1);
    // Place 5 lies past the table's five places, 0 to 4: the score is not on it yet.
    EXPECT_EQ(game->run.hiScoreRank, 5);
    game->run.score = 25000; // above Drago's 20000 and Ardel's 10000
    // The place rises by one each step with one cheer each: 25000 first passes Ardel's 10000 at
    // place 4, then Drago's 20000 at place 3.
    Step(1);
    EXPECT_EQ(game->run.hiScoreRank, 4);
    EXPECT_EQ(sound.Plays(SND_YEAH), 1);
    Step(1);
    EXPECT_EQ(game->run.hiScoreRank, 3);
    EXPECT_EQ(sound.Plays(SND_YEAH), 2);
    // No higher score is passed, so the place and the cheer count stay.
    Step(5);
    EXPECT_EQ(game->run.hiScoreRank, 3);
    EXPECT_EQ(sound.Plays(SND_YEAH), 2);
    const auto& table = game->users.hiScores;
    EXPECT_STREQ(table[3].name.Get(), "Vorn");
    EXPECT_EQ(table[3].score, 25000);
    EXPECT_STREQ(table[4].name.Get(), "Drago");
    EXPECT_EQ(table[4].score, 20000);
    // Brisco's score, above 25000, keeps place 2.
    EXPECT_STREQ(table[2].name.Get(), "Brisco");
    // The place keeps the running score, and so does the user's best.
    game->run.score = 26000;
    Step(1);
    EXPECT_EQ(table[3].score, 26000);
    EXPECT_EQ(game->users.users[0].bestScore, 26000);
}

TEST_F(GameTest, TheTutorialHasLivesToSpareSoExtraLivesBecomePoints) {
    REQUIRE_PACK();
    MakeGame();
    Write("Mapas/Tutorial.txt", FlatMap());
    game->StartTutorial();
    EXPECT_EQ(game->run.lives, 99999);
    EXPECT_EQ(game->run.score, 0);
    // With lives far above the maximum, AddLife pays 10000 points instead and returns false.
    EXPECT_FALSE(game->run.AddLife());
    EXPECT_EQ(game->run.score, 10000);
    EXPECT_EQ(game->run.lives, 99999);
}

TEST_F(GameTest, TheUsersFileIsWrittenWhenTheGameEnds) {
    REQUIRE_PACK();
    MakeGame();
    game->AddUser("Vorn");
    // Adding a user alone writes nothing to disk; the file appears when the game is destroyed.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/saved.dat"));
    game.reset();
    ASSERT_TRUE(std::filesystem::exists(dir.Path() + "/saved.dat"));

    // A new game in the same folder reads the file back with its one user.
    MakeGame();
    ASSERT_EQ(game->users.userCount, 1);
    EXPECT_STREQ(game->users.users[0].name.Get(), "Vorn");
}

TEST_F(GameTest, AUserWithTheDebugNameTurnsDebugModeOn) {
    REQUIRE_PACK();
    MakeGame();
    EXPECT_FALSE(gDebugMode);
    // Naming the user this way turns the global debug flag on at once.
    game->AddUser("gremlin!");
    EXPECT_TRUE(gDebugMode);
}

TEST_F(GameTest, AMapWithoutTheHeroIsAnError) {
    REQUIRE_PACK();
    MakeGame();
    // A layer with no Entidad line holds no hero, and the error text is the map's name.
    Write("Mapas/Empty.txt", "Capa 10 Velocidad 1 { }\n");
    try {
        game->StartAtMap("Mapas\\Empty.txt");
        FAIL() << "a map without the hero";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), ERR_BAD_DATA);
        EXPECT_STREQ(error.GetText(), "Mapas\\Empty.txt");
    }
}

} // namespace

namespace {

// The world's shared sounds belong to the game's cache: a later game over another sound system
// plays its hero's sounds there, never through a sound of the system that is gone.
TEST_F(GameTest, ASecondGameTakesTheWorldsSoundsFromItsOwnSoundSystem) {
    REQUIRE_PACK();
    MakeGame();
    StartMap("Flat", FlatMap());
    ASSERT_NE(game->session.player, nullptr);
    // Clearing invulnerability lets the hurt land and play its sound.
    game->session.player->invulnerable = 0.0f;
    game->session.player->Hurt(1, 0);
    EXPECT_EQ(sound.Plays("Sonidos\\Herir.wav"), 1);
    game.reset();

    // The second sound system is made after the first game is gone and is used only by the second
    // game.
    auto second = std::make_unique<TSoundLog>();
    game = std::make_unique<TGame>(files, *display, *second);
    StartMap("Flat", FlatMap());
    ASSERT_NE(game->session.player, nullptr);
    game->session.player->invulnerable = 0.0f;
    game->session.player->Hurt(1, 0);
    EXPECT_EQ(second->Plays("Sonidos\\Herir.wav"), 1);
    // The first log still counts one: the second game's hurt sound never reached it.
    EXPECT_EQ(sound.Plays("Sonidos\\Herir.wav"), 1);
    game.reset(); // before its sound system
}

} // namespace
