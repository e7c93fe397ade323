// The martians and their machines: the martian's modes, choices, hurts and death; the bomb
// ship's and the probe's runs; each machine's main behaviour and its death by the machine
// rules; the aliens alive counted through a level's life; the spiked balls and their pivot.
#include "fake_world.h"
#include "fixtures.h"
#include "recording_display.h"
#include "world_test.h"

#include "engine/core/random.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"
#include "game/world/entity_table.h"
#include "game/world/layer.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/projectiles.h"
#include "game/world/triggers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixed step for direct Update calls; step counts times STEP approximate seconds.
constexpr float STEP = 0.01f;
// Layer that Add, All, Count and MakeHero use unless another layer number is given.
constexpr int32_t LAYER = 5;

// Each animation shows one picture for seconds; those named in loops loop.
std::string Animations(const std::vector<std::string>& names, float seconds,
                       const std::set<std::string>& loops = {}) {
    // Names listed in loops get " Loop" after them, so for the martian only "Duerme" and "Cagando"
    // repeat, while every other animation ends after its single frame; the state tests rely on
    // those endings.
    std::string text = "Animaciones {\n";
    for (const std::string& name : names) {
        text += "  " + name + (loops.count(name) != 0 ? " Loop" : "") +
                " { (\"Graficos\\Cosa.tga\", " + std::to_string(seconds) + ") }\n";
    }
    return text + "}\n";
}

class MartiansTest : public TWorldTest {
protected:
    // Writes every picture and animation the martians and machines load, replacing each empty png
    // with a real 4×4 image.
    MartiansTest() {
        dir.Write("Graficos/Cosa.tga", TgaPicture(8, 8));
        dir.Write("roca.tga", TgaPicture(8, 8));
        for (const char* name :
             {"Objetos/Pelela", "Objetos/diario", "Particulas/Lagrima",
              "Enemigos/NavePajaro/Nave_Pajaro", "Enemigos/NavePie/NavePie",
              "Enemigos/NavePie/NavePie_Pie", "Enemigos/NavePinches/NavePinches",
              "Enemigos/NaveVigia/Nave_Vigia", "Enemigos/RobotVigia/Robot_Vigia_Cabeza",
              "Enemigos/RobotVigia/Robot_Vigia_Cuerpo", "Enemigos/ZondaMarciana/ZondaMarciana",
              "Pinches/BolaPinches"}) {
            const std::string file = dir.Write(std::string("Graficos/") + name + ".png", "");
            TImage picture;
            picture.Create(4, 4, 24);
            picture.Save(file.c_str());
        }
        dir.Write("Graficos/Enemigos/Marciano.ani",
                  Animations({"Quieto", "Duerme", "Despierta", "Asustado", "Corre", "Dispara",
                              "Herido", "Pierde", "Festeja", "Cagando"},
                             0.5f, {"Duerme", "Cagando"}));
        dir.Write("Graficos/Enemigos/NaveLanzaBombas.ani", Animations({"Idle"}, 0.1f, {"Idle"}));
        dir.Write("Graficos/Enemigos/RobotPie.ani",
                  Animations({"Idle", "Saltar", "Caer", "Muerde", "LanzaBomba", "Pierde"}, 0.3f,
                             {"Idle", "Caer"}));
        dir.Write("Graficos/Enemigos/RobotSierra.ani",
                  Animations({"Caminando", "Pierde"}, 0.3f, {"Caminando"}));
        dir.Write("Graficos/Fuego.ani", Animations({"Abajo", "Atras"}, 0.04f, {"Abajo", "Atras"}));
        dir.Write("Graficos/Bomba.ani", Animations({"Rueda", "Explota"}, 0.5f));
        dir.Write("Graficos/DisparoMarciano.ani", Animations({"Bola", "Rayo", "Metralla"}, 0.1f));
        dir.Write("Graficos/Explosion.ani", Animations({"Grande", "Chica"}, 0.5f));
        dir.Write("Graficos/Humo.ani", Animations({"Sube"}, 0.5f));
        dir.Write("Graficos/ChorroDeAgua.ani", Animations({"Chico", "Mediano", "Grande"}, 0.3f));
        dir.Write("Graficos/Escombros.ani", Animations({"E0", "E1", "E2", "E3", "E4", "E5"}, 0.1f));
        dir.Write("Graficos/Piedra.ani", Animations({"Vuela", "Cae"}, 0.1f));
        dir.Write("Graficos/Dino.ani",
                  Animations({"Quieto", "Herido", "Pierde", "Ahoga", "Corre"}, 0.1f));
        // Registers the martian kinds in the fixture's table; the level-loading test spawns its
        // entities from that same table by the names in the map text.
        RegisterMartians(table, fake->world);
    }

    TWorld& World() { return fake->world; }
    TLayer& Layer(int32_t n = LAYER) { return level->layers[n]; }
    template <class T>
    T* Add(T* object) {
        Layer().Add(object);
        return object;
    }
    TPlayer* MakeHero(const TVec2& at) {
        auto* hero = Add(new TPlayer(World(), at, false));
        // Zeroing invulnerable lets hits and contacts land on the first step.
        hero->invulnerable = 0.0f;
        return hero;
    }
    // The objects of a kind in a layer's dynamic list, front first.
    template <class T>
    std::vector<T*> All(int32_t layer = LAYER) {
        std::vector<T*> found;
        for (TLayerObject* o = Layer(layer).dynamicList; o != nullptr; o = o->next) {
            if (auto* t = dynamic_cast<T*>(o)) {
                found.push_back(t);
            }
        }
        return found;
    }
    template <class T>
    int32_t Count(int32_t layer = LAYER) {
        return static_cast<int32_t>(All<T>(layer).size());
    }
    // Objects updated directly never go through the layer's removal, so the tests remove them from
    // their own layer and delete them here.
    void Delete(TLayerObject* object) {
        object->layer->Remove(object);
        delete object;
    }
};

// --- The martian --------------------------------------------------------------------------------

struct ModeCase {
    // Mode passed to the constructor; state, animation name and physics are what the martian must
    // start with.
    int32_t mode;
    int32_t state;
    const char* animation;
    int32_t physics;
};

class MartianModeTest : public MartiansTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MartianModeTest, StartsInTheStateOfItsMode) {
    const ModeCase& c = GetParam();
    auto* m = Add(new TMarciano(World(), {100, 100}, false, c.mode));
    EXPECT_EQ(m->state, c.state);
    EXPECT_STREQ(m->GetAnimationName(), c.animation);
    EXPECT_EQ(m->physics, c.physics);
    EXPECT_TRUE(m->facingLeft);
    display->calls.clear();
    m->Draw(0, 0);
    // A hidden martian makes no draw calls; every other mode draws.
    EXPECT_EQ(display->calls.empty(), c.state == TMarciano::HIDDEN) << "hidden is not drawn";
}

// Modes 7 and -1 fall back to the same start as mode 0. Modes 2 and 3 start hidden, with physics 3
// and an empty animation name.
INSTANTIATE_TEST_SUITE_P(Modes, MartianModeTest,
                         ::testing::Values(ModeCase{0, TMarciano::STANDING, "Quieto", 243},
                                           ModeCase{1, TMarciano::ASLEEP, "Duerme", 243},
                                           ModeCase{2, TMarciano::HIDDEN, "", 3},
                                           ModeCase{3, TMarciano::HIDDEN, "", 3},
                                           ModeCase{7, TMarciano::STANDING, "Quieto", 243},
                                           ModeCase{-1, TMarciano::STANDING, "Quieto", 243}));

// A mirrored mode-4 martian faces right and dies on its first step.
TEST_F(MartiansTest, ModeFourDiesOnItsFirstStepWithoutPoints) {
    MakeHero({1000, 100});
    auto* m = Add(new TMarciano(World(), {100, 100}, true, 4));
    EXPECT_FALSE(m->facingLeft);
    ASSERT_TRUE(m->Update(STEP));
    EXPECT_EQ(m->state, TMarciano::DYING);
    EXPECT_STREQ(m->GetAnimationName(), "Pierde");
    EXPECT_EQ(m->physics, 1);
    // The dying fall takes one tenth of the current horizontal speed minus 100; here the speed is
    // 0, so -100.
    EXPECT_FLOAT_EQ(m->vel.x, -100.0f);
    EXPECT_FLOAT_EQ(m->vel.y, -900.0f);
    // A dying martian moves to layer 14.
    EXPECT_EQ(m->layer, &level->layers[14]) << "falls in front of the scenery";
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\MMuere.wav"), 1);
    EXPECT_TRUE(fake->scores.empty());
}

// One appearance case: the hero's x against the martian at 100, the level state, and whether the
// martian appears.
struct AppearCase {
    const char* what;
    int32_t mode;
    float heroX; // the martian is at 100
    TLevelState state;
    bool appears;
};

class MartianAppearTest : public MartiansTest, public ::testing::WithParamInterface<AppearCase> {};

TEST_P(MartianAppearTest, ShowsItselfWithinThreeHundredPixelsInPlay) {
    const AppearCase& c = GetParam();
    fake->levelState = c.state;
    MakeHero({c.heroX, 100});
    auto* m = Add(new TMarciano(World(), {100, 100}, false, c.mode));
    // One step is enough to decide whether the martian appears.
    ASSERT_TRUE(m->Update(STEP));
    if (!c.appears) {
        EXPECT_EQ(m->state, TMarciano::HIDDEN) << c.what;
        EXPECT_EQ(fake->sounds.Plays("Sonidos\\MAparecer.wav"), 0);
        return;
    }
    EXPECT_EQ(m->state, TMarciano::APPEARING) << c.what;
    EXPECT_STREQ(m->GetAnimationName(), c.mode == 3 ? "Cagando" : "Festeja");
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\MAparecer.wav"), 1);
    // A hurt of 5 during the appearance is ignored.
    m->Hurt(5, 1);
    EXPECT_EQ(m->state, TMarciano::APPEARING) << "no hurt while appearing";
    // Together with the first step this makes 100 steps, about one second, with physics still 3;
    // two more steps pass the second and give the standing physics, 243.
    for (int i = 0; i < 99; ++i) {
        m->Update(STEP);
    }
    EXPECT_EQ(m->physics, 3) << "still not physical before the second is out";
    m->Update(STEP);
    m->Update(STEP);
    EXPECT_EQ(m->physics, 243);
}

// 299 pixels away appears and 300 does not, so the reach is strictly under 300. Mode 3 appears
// with "Cagando", the others with "Festeja".
INSTANTIATE_TEST_SUITE_P(
    Reach, MartianAppearTest,
    ::testing::Values(AppearCase{"hidden, hero 299 away", 2, 399, LEVEL_PLAY, true},
                      AppearCase{"hidden, hero 300 away", 2, 400, LEVEL_PLAY, false},
                      AppearCase{"on the potty, hero near", 3, 50, LEVEL_PLAY, true},
                      AppearCase{"hero near but not in play", 2, 150, LEVEL_READY, false}));

TEST_F(MartiansTest, MartianOnThePottyLeavesItAndTheNewspaperAndFlees) {
    TPlayer* hero = MakeHero({300, 100});
    auto* m = Add(new TMarciano(World(), {100, 100}, false, 3));
    float t = 0.0f;
    // Until the martian flees, nothing appears in layer 12; the ASSERT bounds the wait at three
    // seconds.
    while (m->state != TMarciano::FLEEING) {
        EXPECT_EQ(Count<TObjetoConImagen>(12), 0);
        ASSERT_TRUE(m->Update(STEP));
        t += STEP;
        ASSERT_LT(t, 3.0f);
    }
    EXPECT_NEAR(t, 2.0f, 0.03f) << "one second to appear, one more on the potty";
    ASSERT_EQ(Count<TObjetoConImagen>(12), 1) << "the potty";
    ASSERT_EQ(Count<TObjetoConImagen>(13), 1) << "the newspaper";
    // The potty lands in layer 12 and the newspaper in 13. The newspaper sits 10 pixels left of
    // and 20 above the martian at (100, 100).
    EXPECT_EQ(All<TObjetoConImagen>(12)[0]->physics, 0) << "the potty stays put";
    EXPECT_FLOAT_EQ(All<TObjetoConImagen>(13)[0]->pos.x, 90.0f);
    EXPECT_FLOAT_EQ(All<TObjetoConImagen>(13)[0]->pos.y, 80.0f);
    EXPECT_FALSE(m->facingLeft) << "the hero is to his right";
    // With the hero to his right, he faces the hero but leaps left and up, at (-200, -400).
    EXPECT_FLOAT_EQ(m->vel.x, -200.0f) << "leaps away from the hero";
    EXPECT_FLOAT_EQ(m->vel.y, -400.0f);
    EXPECT_STREQ(m->GetAnimationName(), "Asustado");
    (void)hero;
}

TEST_F(MartiansTest, SleepingMartianWakesWithinTwoHundredPixels) {
    // The hero starts 201 pixels away, too far to wake him; at 150 pixels he starts waking.
    TPlayer* hero = MakeHero({301, 100});
    auto* m = Add(new TMarciano(World(), {100, 100}, false, 1));
    m->Update(STEP);
    EXPECT_EQ(m->state, TMarciano::ASLEEP);
    hero->pos.x = 250;
    m->Update(STEP);
    EXPECT_EQ(m->state, TMarciano::WAKING);
    EXPECT_STREQ(m->GetAnimationName(), "Despierta");
    // 0.6 s outlasts the 0.5 s "Despierta" frame, so the waking ends within this one Update.
    m->Update(0.6f); // the waking ends with the hero 150 away: he stands
    EXPECT_EQ(m->state, TMarciano::STANDING);

    // Woken with the hero within 100 pixels: he flees or stands, both happen.
    std::set<int32_t> outcomes;
    hero->pos.x = 150;
    // With the hero 50 pixels away, the end of waking is random; forty fresh martians must show
    // both fleeing and standing.
    for (int i = 0; i < 40; ++i) {
        auto* w = Add(new TMarciano(World(), {100, 100}, false, 1));
        w->Update(STEP);
        w->Update(0.6f);
        outcomes.insert(w->state);
        Delete(w);
    }
    EXPECT_EQ(outcomes, (std::set<int32_t>{TMarciano::STANDING, TMarciano::FLEEING}));
}

// One choice case: the hero's offset from the martian at (1000, 100), whether there is a hero at
// all, and the level state.
struct ChoiceCase {
    const char* what;
    TVec2 heroOffset;
    bool hero;
    TLevelState state;
    std::set<int32_t> choices; // every one of them turns up in 60 tries, and nothing else
};

class MartianChoiceTest : public MartiansTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MartianChoiceTest, ChoosesByTheHerosDistance) {
    const ChoiceCase& c = GetParam();
    fake->levelState = c.state;
    if (c.hero) {
        MakeHero(TVec2(1000, 100) + c.heroOffset);
    }
    std::set<int32_t> seen;
    for (int i = 0; i < 60; ++i) {
        // Each try uses a fresh mode-0 martian, so only the random choice made when "Quieto" ends
        // differs from try to try.
        auto* m = Add(new TMarciano(World(), {1000, 100}, false, 0));
        m->Update(0.6f); // "Quieto" ends
        seen.insert(m->state);
        Delete(m);
    }
    EXPECT_EQ(seen, c.choices) << c.what;
}

// Close is (60, 40) away, middle 300, far 1000, very far 1600. With no hero he always celebrates,
// and outside play he always stands.
INSTANTIATE_TEST_SUITE_P(
    Distances, MartianChoiceTest,
    ::testing::Values(
        ChoiceCase{"close", {60, 40}, true, LEVEL_PLAY, {TMarciano::SHOOTING}},
        ChoiceCase{
            "middle", {-300, 0}, true, LEVEL_PLAY, {TMarciano::SHOOTING, TMarciano::RUNNING}},
        ChoiceCase{"far", {1000, 0}, true, LEVEL_PLAY, {TMarciano::STANDING, TMarciano::RUNNING}},
        ChoiceCase{"very far", {1600, 0}, true, LEVEL_PLAY, {TMarciano::STANDING}},
        ChoiceCase{"no hero", {}, false, LEVEL_PLAY, {TMarciano::CELEBRATING}},
        ChoiceCase{"not in play", {50, 0}, true, LEVEL_TALLY, {TMarciano::STANDING}}));

TEST_F(MartiansTest, RunningMartianHeadsForATargetAtMostTwoHundredPerSecond) {
    MakeHero({600, 100});
    for (int i = 0; i < 30; ++i) {
        // Only the tries that pick running are checked; the others are deleted and skipped.
        auto* m = Add(new TMarciano(World(), {1000, 100}, false, 0));
        m->Update(0.6f);
        if (m->state != TMarciano::RUNNING) {
            Delete(m);
            continue;
        }
        // His own side of the hero: either 100 to 200 from the hero, or 100 to 200 beyond
        // himself.
        const float t = m->targetX;
        // With the hero at 600 and the martian at 1000, a target between 700 and 800 is 100 to 200
        // short of the hero on the martian's side, and one between 1100 and 1200 is 100 to 200
        // beyond the martian.
        EXPECT_TRUE((t >= 700 && t <= 800) || (t >= 1100 && t <= 1200)) << t;
        for (int s = 0; s < 20; ++s) {
            m->Update(STEP);
            EXPECT_LE(std::fabs(m->vel.x), 200.0f);
        }
        const bool left = t < 1000.0f;
        // Both the run direction and the facing follow which side of his start the target lies on.
        EXPECT_EQ(m->vel.x < 0.0f, left) << t;
        EXPECT_EQ(m->facingLeft, left) << t;
        Delete(m);
    }
}

TEST_F(MartiansTest, ShootingMartianFiresOneShotAFifthOfASecondLater) {
    MakeHero({1000, 100});
    auto* m = Add(new TMarciano(World(), {1050, 100}, true, 0));
    m->Update(0.6f); // the hero is 50 away: he shoots
    ASSERT_EQ(m->state, TMarciano::SHOOTING);
    EXPECT_TRUE(m->facingLeft) << "turned to the hero";
    // Nineteen steps, 0.19 s, fire nothing; two more pass 0.2 s and fire the one shot.
    for (int i = 0; i < 19; ++i) {
        m->Update(STEP);
    }
    EXPECT_EQ(Count<TDisparoMarciano>(), 0);
    m->Update(STEP);
    m->Update(STEP);
    ASSERT_EQ(Count<TDisparoMarciano>(), 1);
    const TDisparoMarciano* shot = All<TDisparoMarciano>()[0];
    // The shot starts 20 pixels to his left and 5 below his centre, flying left at 400.
    EXPECT_FLOAT_EQ(shot->pos.x, 1030.0f);
    EXPECT_FLOAT_EQ(shot->pos.y, 105.0f);
    EXPECT_FLOAT_EQ(shot->vel.x, -400.0f);
    EXPECT_FLOAT_EQ(shot->vel.y, 0.0f);
    for (int i = 0; i < 10; ++i) {
        m->Update(STEP);
    }
    EXPECT_EQ(Count<TDisparoMarciano>(), 1) << "one shot only";
}

// One hurt case: difficulty, kind of hurt, and the number of damage-1 hurts that kill, which is 3,
// 4 or 5 for difficulty 0, 1 or 2.
struct MartianHurtCase {
    int32_t difficulty;
    int32_t kind;
    int32_t hits; // of damage 1 until he dies
    std::vector<int32_t> scores;
};

class MartianHurtTest : public MartiansTest,
                        public ::testing::WithParamInterface<MartianHurtCase> {};

TEST_P(MartianHurtTest, DiesAfterHisHitPointsWithPointsOnlyForAProjectile) {
    const MartianHurtCase& c = GetParam();
    fake->services.difficulty = c.difficulty;
    MakeHero({300, 100});
    auto* m = Add(new TMarciano(World(), {100, 100}, false, 0));
    // Each hurt short of the last leaves him HURT, turned to the hero, with an upward speed of
    // 400. A second hurt during that time changes nothing, so hitPoints drops by exactly one per
    // round. Then 0.6 s ends "Herido".
    for (int32_t i = 1; i < c.hits; ++i) {
        m->Hurt(1, c.kind);
        ASSERT_EQ(m->state, TMarciano::HURT);
        EXPECT_FALSE(m->facingLeft) << "turned to the hero";
        EXPECT_FLOAT_EQ(m->vel.y, -400.0f);
        m->Hurt(1, c.kind); // ignored while hurt
        EXPECT_EQ(m->hitPoints, c.hits - i);
        m->Update(0.6f); // "Herido" ends
        ASSERT_NE(m->state, TMarciano::HURT);
    }
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\MHerir.wav"), c.hits - 1);
    EXPECT_EQ(Count<TLagrima>(), 2 * (c.hits - 1)) << "two small particles each time";
    // With a horizontal speed of 50, the dying speed is 50 × 0.1 - 100 = -95.
    m->vel = {50, 0};
    m->Hurt(1, c.kind);
    EXPECT_EQ(m->state, TMarciano::DYING);
    EXPECT_EQ(m->physics, 1);
    EXPECT_FLOAT_EQ(m->vel.x, 5.0f - 100.0f);
    EXPECT_FLOAT_EQ(m->vel.y, -900.0f);
    // The killing hurt pays 500 for kind 1 and nothing for kind 0.
    EXPECT_EQ(fake->scores, c.scores);
    m->Hurt(1, c.kind);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\MMuere.wav"), 1) << "dies once";
    // Removed once he has fallen 480 pixels below the camera's top.
    level->camY = 0.0f;
    m->pos.y = 470.0f;
    EXPECT_TRUE(m->Update(1.0f));
    m->pos.y = 481.0f;
    EXPECT_FALSE(m->Update(STEP));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, MartianHurtTest,
                         ::testing::Values(MartianHurtCase{0, 1, 3, {500}},
                                           MartianHurtCase{1, 1, 4, {500}},
                                           MartianHurtCase{2, 0, 5, {}}));

TEST_F(MartiansTest, HiddenMartianIgnoresHurtsAndADrownedOneIsGone) {
    auto* hidden = Add(new TMarciano(World(), {100, 100}, false, 2));
    // A hidden martian keeps its state even under a hurt of 10.
    hidden->Hurt(10, 1);
    EXPECT_EQ(hidden->state, TMarciano::HIDDEN);
    auto* m = Add(new TMarciano(World(), {100, 100}, false, 0));
    // A drowned martian's next Update returns false.
    m->Drown();
    EXPECT_FALSE(m->Update(STEP));
}

// --- The bomb ship and the probe ----------------------------------------------------------------

TEST_F(MartiansTest, BombShipDropsAPairAtHalfOneAndOneAndAHalfSecondsThenBrakes) {
    TPlayer* hero = MakeHero({300, 300});
    // The ship starts hovering and starts a run only once the level is in play.
    auto* ship = Add(new TNaveLanzaBombas(World(), {100, 100}, false));
    EXPECT_EQ(ship->state, TAttackShip::HOVER);
    fake->levelState = LEVEL_READY;
    ship->Update(STEP);
    EXPECT_EQ(ship->state, TAttackShip::HOVER) << "only in play";
    fake->levelState = LEVEL_PLAY;
    ship->Update(STEP);
    ASSERT_EQ(ship->state, TAttackShip::ATTACK);
    EXPECT_FALSE(ship->facingLeft);
    // The run starts at a speed of 100.
    EXPECT_NEAR(ship->vel.Length(), 100.0f, 0.01f);

    struct Check {
        float at;
        int32_t bombs;
    };
    float t = 0.0f;
    std::vector<int32_t> counts;
    // Each check runs the ship up to a time and counts bombs: two after 0.5 s, four after 1.0 s,
    // six after 1.5 s, and none added up to 1.98 s.
    for (const Check& check : {Check{0.49f, 0}, Check{0.51f, 2}, Check{0.99f, 2}, Check{1.01f, 4},
                               Check{1.51f, 6}, Check{1.98f, 6}}) {
        while (t < check.at) {
            // Pinning the hero keeps him within the ship's reach, so the run is not cut short.
            hero->pos = {300, 300}; // the hero stays put for the test
            ship->Update(STEP);
            t += STEP;
        }
        EXPECT_EQ(Count<TBomba>(), check.bombs) << "at " << check.at;
        EXPECT_EQ(ship->state, TAttackShip::ATTACK);
    }
    // Three more steps pass 2.0 s from the start of the run, and the ship changes to braking.
    ship->Update(STEP);
    ship->Update(STEP);
    ship->Update(STEP);
    EXPECT_EQ(ship->state, TAttackShip::BRAKE) << "two seconds after the run began";

    // The last pair: either side of the ship, thrown apart, mirrored one against the other.
    const std::vector<TBomba*> bombs = All<TBomba>();
    ASSERT_EQ(bombs.size(), 6u);
    const bool firstRight = bombs[0]->pos.x > bombs[1]->pos.x;
    const TBomba* a = firstRight ? bombs[0] : bombs[1];
    const TBomba* b = firstRight ? bombs[1] : bombs[0];
    // The two bombs of the pair are 40 pixels apart, with horizontal speeds differing by 400 and
    // opposite mirroring, and the fuse is 3 s.
    EXPECT_NEAR(a->pos.x - b->pos.x, 40.0f, 0.001f);
    EXPECT_NEAR(a->vel.x - b->vel.x, 400.0f, 0.001f);
    EXPECT_NE(a->mirrored, b->mirrored);
    EXPECT_FLOAT_EQ(a->fuse, 3.0f);

    // It brakes to a near stop and runs again.
    float braking = 0.0f;
    // The ASSERT bounds braking at 30 seconds; afterwards the ship attacks again with its dropped
    // count reset to 0.
    while (ship->state == TAttackShip::BRAKE) {
        ship->Update(STEP);
        braking += STEP;
        ASSERT_LT(braking, 30.0f);
    }
    EXPECT_EQ(ship->state, TAttackShip::ATTACK);
    EXPECT_EQ(ship->dropped, 0);
}

TEST_F(MartiansTest, BombShipBrakesWhenTheHeroIsFarOrGone) {
    TPlayer* hero = MakeHero({300, 300});
    auto* ship = Add(new TNaveLanzaBombas(World(), {100, 100}, false));
    ship->Update(STEP);
    ASSERT_EQ(ship->state, TAttackShip::ATTACK);
    // About 630 pixels from the ship, which is past the 500 limit, so the next step brakes.
    hero->pos = {700, 300}; // more than 500 away
    ship->Update(STEP);
    EXPECT_EQ(ship->state, TAttackShip::BRAKE);
    // The state is forced back to attacking to check the second reason to brake: the level leaving
    // play.
    ship->state = TAttackShip::ATTACK;
    fake->levelState = LEVEL_DYING;
    ship->Update(STEP);
    EXPECT_EQ(ship->state, TAttackShip::BRAKE);
    // No bomb was dropped, because each run above ended before its first half second.
    EXPECT_EQ(Count<TBomba>(), 0);
}

TEST_F(MartiansTest, ProbeFiresThreeShotsAtWhereTheHeroIsHeading) {
    TPlayer* hero = MakeHero({400, 300});
    auto* probe = Add(new TZondaMarciana(World(), {700, 300}, false));
    probe->Update(STEP);
    ASSERT_EQ(probe->state, TAttackShip::ATTACK);
    float t = 0.0f;
    // The hero is pinned with zero speed, so the point he is heading for is where he stands, and
    // 1.6 s gives three shots.
    while (t < 1.6f) {
        hero->pos = {400, 300};
        hero->vel = {0, 0};
        probe->Update(STEP);
        t += STEP;
    }
    const auto shots = All<TDisparoMarciano>();
    ASSERT_EQ(shots.size(), 3u);
    for (const TDisparoMarciano* shot : shots) {
        // Each shot flies at 400 and leftward, toward the hero.
        EXPECT_NEAR(shot->vel.Length(), 400.0f, 0.01f);
        EXPECT_LT(shot->vel.x, 0.0f) << "toward the hero on its left";
    }
    EXPECT_TRUE(probe->facingLeft);
    // A projectile hit that does not kill turns it to the hero.
    probe->facingLeft = false;
    probe->Hurt(1, 1);
    EXPECT_TRUE(probe->facingLeft);
}

// --- The other machines -------------------------------------------------------------------------

struct DiveCase {
    const char* what;
    bool mirror;
    TVec2 heroOffset;
    bool dives;
};

class DiveShipTest : public MartiansTest, public ::testing::WithParamInterface<DiveCase> {};

TEST_P(DiveShipTest, DivesWhenTheHeroIsBelowItInTheCone) {
    const DiveCase& c = GetParam();
    // The hero is placed before the ship's first Update, which decides on its own whether to dive.
    MakeHero(TVec2(500, 100) + c.heroOffset);
    auto* ship = Add(new TNavePajaro(World(), {500, 100}, c.mirror));
    ship->Update(STEP);
    EXPECT_EQ(ship->state == TNavePajaro::DIVING, c.dives) << c.what;
    if (c.dives) {
        // The dive's downward speed is 350, 400 or 450 according to difficulty.
        EXPECT_FLOAT_EQ(ship->vel.y, World().ByDifficulty(350.0f, 400.0f, 450.0f));
    }
}

// Unmirrored, the cone opens 150 to the left but not 150 to the right; mirrored, the reverse
// holds. Far to the side, above, or behind never dives.
INSTANTIATE_TEST_SUITE_P(
    Cones, DiveShipTest,
    ::testing::Values(DiveCase{"straight below", false, {0, 300}, true},
                      DiveCase{"below ahead", false, {-150, 300}, true},
                      DiveCase{"outside the cone", false, {-500, 300}, false},
                      DiveCase{"above", false, {0, -300}, false},
                      DiveCase{"far behind", false, {150, 300}, false},
                      DiveCase{"mirrored, straight below", true, {0, 300}, true},
                      DiveCase{"mirrored, ahead", true, {150, 300}, true},
                      DiveCase{"mirrored, far behind", true, {-150, 300}, false}));

TEST_F(MartiansTest, DiveShipExplodesOnContactHurtingTheHeroAndOnAnyHurt) {
    TPlayer* hero = MakeHero({500, 400});
    auto* ship = Add(new TNavePajaro(World(), {500, 100}, false));
    ship->Update(STEP);
    ASSERT_EQ(ship->state, TNavePajaro::DIVING);
    for (int i = 0; i < 5; ++i) {
        ship->Update(STEP);
    }
    // The dive sound plays once even over several steps.
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Picada.wav"), 1);
    EXPECT_GT(ship->vel.y, 0.0f);
    // The difficulty is never set here, and the speed stays within the 350 of the easiest dive.
    EXPECT_LE(ship->vel.Length(), 350.01f);
    // A hand-made contact with the hero costs him 3 energy, leaves one explosion, and ends the
    // ship.
    TCollisionInfo info;
    info.hit = true;
    info.other = hero;
    ship->OnCollision(info);
    EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - 3);
    EXPECT_EQ(Count<TExplosion>(), 1);
    EXPECT_FALSE(ship->Update(STEP));

    auto* other = Add(new TNavePajaro(World(), {900, 100}, false));
    // Any hurt explodes the ship and pays 150; a second hurt leaves no second explosion.
    other->Hurt(1, 1);
    EXPECT_EQ(fake->scores, std::vector<int32_t>{150});
    EXPECT_EQ(Count<TExplosion>(), 2);
    other->Hurt(1, 1);
    EXPECT_EQ(Count<TExplosion>(), 2) << "explodes once";

    // A diving ship explodes when the level leaves play; a hanging one waits.
    auto* diving = Add(new TNavePajaro(World(), {500, 100}, false));
    // Placed 1500 pixels from the hero, so it stays hanging while the other dives.
    auto* hanging = Add(new TNavePajaro(World(), {2000, 100}, false));
    diving->Update(STEP);
    ASSERT_EQ(diving->state, TNavePajaro::DIVING);
    // Once the level is dying, the diving ship's next Update ends it, and the hanging one lives
    // on.
    fake->levelState = LEVEL_DYING;
    EXPECT_FALSE(diving->Update(STEP));
    EXPECT_TRUE(hanging->Update(STEP));
    EXPECT_EQ(hanging->state, TNavePajaro::HANGING);
}

TEST_F(MartiansTest, SpringFootShipLeapsAtTheHeroAndFiresAsItTopsItsRise) {
    MakeHero({900, 300});
    auto* ship = Add(new TNavepie(World(), {600, 300}));
    // While airborne it stays resting, because a crouch starts only from the ground.
    ship->airborne = true;
    ship->Update(STEP);
    EXPECT_EQ(ship->state, TNavepie::RESTING) << "only from the ground";
    ship->airborne = false;
    ship->Update(STEP);
    ASSERT_EQ(ship->state, TNavepie::CROUCHING);
    ship->Update(0.05f);
    // During the crouch the foot offset grows as sqrt(2000 t); at t = 0.05 that is 10.
    EXPECT_NEAR(ship->footOffset, std::sqrt(2000.0f * 0.05f), 0.01f);
    // A total of 0.11 s ends the crouch and starts the leap.
    ship->Update(0.06f);
    ASSERT_EQ(ship->state, TNavepie::LEAPING);
    EXPECT_FLOAT_EQ(ship->footOffset, -40.0f);
    // The hero is 300 pixels ahead, and that offset becomes the horizontal speed; the leap goes up
    // at 800.
    EXPECT_FLOAT_EQ(ship->vel.x, 300.0f) << "the hero's offset";
    EXPECT_FLOAT_EQ(ship->vel.y, -800.0f);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\ResorteGrande.wav"), 1);
    ship->airborne = true;
    ship->Update(STEP);
    ship->Update(STEP);
    EXPECT_EQ(Count<TDisparoMarciano>(), 0) << "not while rising";
    // Once the upward speed turns downward, it fires its two shots and starts falling.
    ship->vel.y = 11.0f;
    ship->Update(STEP);
    ASSERT_EQ(Count<TDisparoMarciano>(), 2);
    EXPECT_EQ(ship->state, TNavepie::FALLING);
    // Landing starts the recovery, which must end in resting within two seconds.
    ship->airborne = false;
    ship->Update(STEP);
    EXPECT_EQ(ship->state, TNavepie::RECOVERING);
    float t = 0.0f;
    while (ship->state == TNavepie::RECOVERING) {
        ship->Update(STEP);
        t += STEP;
        ASSERT_LT(t, 2.0f);
    }
    EXPECT_EQ(ship->state, TNavepie::RESTING);
}

TEST_F(MartiansTest, LookoutShipBobsAtItsPostAndFiresEachIntervalWhileTheHeroIsNear) {
    TPlayer* hero = MakeHero({1000, 300});
    auto* ship = Add(new TNaveVigia(World(), {500, 300}));
    // After 0.5 s it sits 10 pixels below its post; with the hero 500 away it keeps watching.
    ship->Update(0.5f);
    EXPECT_NEAR(ship->pos.y, 310.0f, 0.01f) << "10 pixels of bob at a phase of a half";
    EXPECT_EQ(ship->state, TNaveVigia::WATCHING) << "500 away";
    // At 300 pixels away it turns to alert and plays the alert sound once.
    hero->pos = {700, 300};
    ship->Update(STEP);
    ASSERT_EQ(ship->state, TNaveVigia::ALERT);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Alerta.wav"), 1);
    // 2.5 s of alert give two shots at 300, one a second, rightward toward the hero.
    for (int i = 0; i < 250; ++i) {
        ship->Update(STEP);
    }
    ASSERT_EQ(Count<TDisparoMarciano>(), 2) << "one a second";
    const TDisparoMarciano* shot = All<TDisparoMarciano>()[0];
    EXPECT_NEAR(shot->vel.Length(), 300.0f, 0.01f);
    EXPECT_GT(shot->vel.x, 0.0f);
    // Once the hero is 1500 away, it goes back to watching and stops firing.
    hero->pos = {2000, 300};
    for (int i = 0; i < 100; ++i) {
        ship->Update(STEP);
    }
    EXPECT_EQ(ship->state, TNaveVigia::WATCHING);
    EXPECT_EQ(Count<TDisparoMarciano>(), 2);
}

TEST_F(MartiansTest, LookoutRobotRaisesItsHeadFiresAndLowersIt) {
    TPlayer* hero = MakeHero({700, 300});
    auto* robot = Add(new TRobotVigia(World(), {500, 300}));
    // Set before the first Update; the head's timing below is checked at difficulty 0.
    fake->services.difficulty = 0;
    robot->Update(STEP);
    ASSERT_EQ(robot->state, TRobotVigia::RAISING);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Alerta.wav"), 1);
    robot->Update(0.5f);
    // The head rises from 20 at 30 pixels a second; 0.5 s gives 35.
    EXPECT_NEAR(robot->headHeight, 20.0f + 30.0f * 0.5f, 0.01f);
    // After 0.7 s in all the head tops out at 40 and the robot starts firing.
    robot->Update(0.2f);
    EXPECT_EQ(robot->state, TRobotVigia::FIRING);
    EXPECT_FLOAT_EQ(robot->headHeight, 40.0f);
    for (int i = 0; i < 100; ++i) {
        robot->Update(STEP);
    }
    ASSERT_EQ(Count<TDisparoMarciano>(), 1);
    // The one shot starts at 276, 24 pixels above the robot's centre.
    EXPECT_NEAR(All<TDisparoMarciano>()[0]->pos.y, 276.0f, 0.01f);
    // With the hero 1000 away, it goes back to watching with the head lowered to 20.
    hero->pos = {1500, 300};
    for (int i = 0; i < 200; ++i) {
        robot->Update(STEP);
    }
    EXPECT_EQ(robot->state, TRobotVigia::WATCHING);
    EXPECT_FLOAT_EQ(robot->headHeight, 20.0f);
}

TEST_F(MartiansTest, FootRobotLeapsThenThrowsABombOrBites) {
    TPlayer* hero = MakeHero({800, 300});
    auto* robot = Add(new TRobotpie(World(), {600, 300}));
    robot->airborne = false;
    robot->Update(STEP);
    ASSERT_EQ(robot->state, TRobotpie::READY);
    // 0.11 s of ready turns to crouching.
    robot->Update(0.11f);
    ASSERT_EQ(robot->state, TRobotpie::CROUCHING);
    EXPECT_STREQ(robot->GetAnimationName(), "Saltar");
    // 0.15 s of crouch launch it toward the hero at (260, -500).
    robot->Update(0.15f);
    ASSERT_EQ(robot->state, TRobotpie::RISING);
    EXPECT_FLOAT_EQ(robot->vel.x, 260.0f);
    EXPECT_FLOAT_EQ(robot->vel.y, -500.0f);
    // A downward speed changes the animation to "Caer"; the next Update counts as landing.
    robot->vel.y = 20.0f;
    robot->Update(STEP);
    EXPECT_STREQ(robot->GetAnimationName(), "Caer");
    robot->Update(STEP); // landed
    EXPECT_EQ(robot->state, TRobotpie::DECIDING);
    // With the hero 200 away it throws rather than bites.
    robot->Update(STEP);
    ASSERT_EQ(robot->state, TRobotpie::THROWING);
    // The bomb comes 0.03 s into the throw; it is mirrored because the hero is to the right, and
    // thrown up at 600.
    robot->Update(0.03f);
    ASSERT_EQ(Count<TBomba>(), 1);
    EXPECT_TRUE(All<TBomba>()[0]->mirrored) << "the hero is to its right";
    EXPECT_FLOAT_EQ(All<TBomba>()[0]->vel.y, -600.0f);
    // The throw ends within 0.3 s more and the robot is ready again.
    robot->Update(0.3f);
    EXPECT_EQ(robot->state, TRobotpie::READY);

    // Close by it bites; the bite reaches twice the hero's radii and ends on contact.
    robot->state = TRobotpie::DECIDING;
    hero->pos = {620, 300};
    robot->Update(STEP);
    ASSERT_EQ(robot->state, TRobotpie::BITING);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Tijera.wav"), 1);
    // At 1.9 hero radii away, the bite reaches.
    hero->pos = {600 + 1.9f * hero->radiusX, 300};
    hero->UpdateBounds(0.0f);
    robot->UpdateBounds(0.0f);
    // Copying the robot's box onto the hero makes the boxes overlap, so only the bite's reach test
    // decides the hit.
    hero->bounds = robot->bounds; // overlapping boxes; the reach decides
    TCollisionInfo info(STEP);
    robot->TestEntity(*hero, info);
    ASSERT_TRUE(info.hit);
    // The bite costs 4 energy and returns the robot to ready.
    robot->OnCollision(info);
    EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - 4);
    EXPECT_EQ(robot->state, TRobotpie::READY);

    // No bite reaches a hero who is already hurt.
    robot->state = TRobotpie::BITING;
    // With the hero already hurt, TestEntity reports no hit.
    hero->state = TPlayer::HURT;
    TCollisionInfo again(STEP);
    robot->TestEntity(*hero, again);
    EXPECT_FALSE(again.hit);
}

TEST_F(MartiansTest, SawRobotPatrolsItsRangeAndReachesTwiceTheHerosRadii) {
    // It patrols 120 pixels either side of 500, starting to the right.
    auto* robot = Add(new TRobotSierra(World(), {500, 300}, false, 120.0f));
    EXPECT_FALSE(robot->headingLeft);
    robot->Update(STEP);
    EXPECT_GT(robot->vel.x, 0.0f);
    // At 621 it is past the right end, 620, and turns left.
    robot->pos.x = 621;
    robot->Update(STEP);
    EXPECT_TRUE(robot->headingLeft);
    // A speed of -1000 is capped at 400 in the next step.
    robot->vel.x = -1000;
    robot->Update(STEP);
    EXPECT_FLOAT_EQ(robot->vel.x, -400.0f);
    // At 379 it is past the left end, 380, and turns right.
    robot->pos.x = 379;
    robot->Update(STEP);
    EXPECT_FALSE(robot->headingLeft);

    TPlayer* hero = MakeHero({500, 300});
    struct Reach {
        float across; // in hero radii
        bool hit;
    };
    // Reaches of 1.9 and 2.1 hero radii fall either side of the two-radii reach.
    for (const Reach r : {Reach{1.9f, true}, Reach{2.1f, false}}) {
        robot->pos = {500 + r.across * hero->radiusX, 300};
        // Huge boxes make both overlap, so only the reach decides.
        robot->bounds = hero->bounds = TBounds{0, 0, 2000, 2000};
        TCollisionInfo info(STEP);
        robot->TestEntity(*hero, info);
        EXPECT_EQ(info.hit, r.hit) << r.across;
    }
    // An invulnerable hero is never hit, even when the robot stands right on him.
    hero->invulnerable = 1.0f;
    robot->pos = {500, 300};
    TCollisionInfo info(STEP);
    robot->TestEntity(*hero, info);
    EXPECT_FALSE(info.hit) << "not while the hero is invulnerable";
}

// --- The machine rules --------------------------------------------------------------------------

struct MachineCase {
    const char* what;
    std::function<TAlienMachine*(TWorld&)> make;
    int32_t hitPoints[3];
    int32_t popup;
    float emitterTime;
};

class MachineDeathTest : public MartiansTest, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(MachineDeathTest, DiesByTheMachineRules) {
    const MachineCase& c = GetParam();
    // Each difficulty builds a new machine. Every hit but the last is kind 1 and pays 10; the last
    // is contact damage, which kills without pay and clears PHYS_TARGET. For example, the bomb
    // ship at difficulty 1 has 5 hit points and pays {10, 10, 10, 10}.
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        fake->services.difficulty = difficulty;
        fake->scores.clear();
        TAlienMachine* m = Add(c.make(World()));
        ASSERT_EQ(m->GetHitPoints(), c.hitPoints[difficulty]) << c.what;
        EXPECT_NE(m->physics & PHYS_TARGET, 0);
        for (int32_t i = 1; i < c.hitPoints[difficulty]; ++i) {
            m->Hurt(1, 1);
        }
        EXPECT_FALSE(m->IsDead());
        m->Hurt(1, 0); // contact damage: no points
        EXPECT_TRUE(m->IsDead()) << c.what;
        std::vector<int32_t> expected(static_cast<size_t>(c.hitPoints[difficulty] - 1), 10);
        EXPECT_EQ(fake->scores, expected) << c.what;
        EXPECT_EQ(m->physics & PHYS_TARGET, 0) << c.what << ": a wreck is no target";
        float t = 0.0f;
        // A wreck's Update returns true until its emitter time runs out; the ASSERT bounds the
        // loop at ten seconds.
        while (m->Update(STEP)) {
            t += STEP;
            ASSERT_LT(t, 10.0f);
        }
        EXPECT_NEAR(t, c.emitterTime, 0.02f) << c.what;
        Delete(m);
    }
    // A projectile's killing hit pays the popup.
    fake->scores.clear();
    TAlienMachine* m = Add(c.make(World()));
    // One hurt of 100 by a projectile pays 10 and then the popup; a further hurt on the wreck adds
    // only a 10.
    m->Hurt(100, 1);
    EXPECT_EQ(fake->scores, (std::vector<int32_t>{10, c.popup})) << c.what;
    m->Hurt(1, 1);
    EXPECT_EQ(fake->scores.size(), 3u) << "a dead machine only pays its ten";
}

// Hit points grow by one per difficulty for every machine. The spiked ship pays the largest popup,
// 3000, and has the only 2.5 s wreck.
INSTANTIATE_TEST_SUITE_P(
    Machines, MachineDeathTest,
    ::testing::Values(MachineCase{"bomb ship",
                                  [](TWorld& w) {
                                      return new TNaveLanzaBombas(w, {0, 0}, false);
                                  },
                                  {4, 5, 6},
                                  500,
                                  3.0f},
                      MachineCase{"probe",
                                  [](TWorld& w) {
                                      return new TZondaMarciana(w, {0, 0}, false);
                                  },
                                  {5, 6, 7},
                                  1000,
                                  3.0f},
                      MachineCase{"spring-foot ship",
                                  [](TWorld& w) {
                                      return new TNavepie(w, {0, 0});
                                  },
                                  {4, 5, 6},
                                  500,
                                  3.0f},
                      MachineCase{"spiked ship",
                                  [](TWorld& w) {
                                      return new TNavePinches(w, {0, 0});
                                  },
                                  {4, 5, 6},
                                  3000,
                                  2.5f},
                      MachineCase{"lookout ship",
                                  [](TWorld& w) {
                                      return new TNaveVigia(w, {0, 0});
                                  },
                                  {2, 3, 4},
                                  500,
                                  2.0f},
                      MachineCase{"lookout robot",
                                  [](TWorld& w) {
                                      return new TRobotVigia(w, {0, 0});
                                  },
                                  {5, 6, 7},
                                  500,
                                  3.0f},
                      MachineCase{"foot robot",
                                  [](TWorld& w) {
                                      return new TRobotpie(w, {0, 0});
                                  },
                                  {2, 3, 4},
                                  700,
                                  2.0f},
                      MachineCase{"saw robot",
                                  [](TWorld& w) {
                                      return new TRobotSierra(w, {0, 0}, false, 120.0f);
                                  },
                                  {3, 4, 5},
                                  500,
                                  3.0f}));

TEST_F(MartiansTest, StonesPassThroughWrecks) {
    auto* ship = Add(new TNaveLanzaBombas(World(), {500, 300}, false));
    // The stone starts 20 pixels short of the ship, moving 10 a second.
    TStone stone(World(), {480, 300}, {10, 0}, false);
    // Each test refreshes both boxes over 0.1 s and asks whether the stone hits the ship.
    const auto test = [&] {
        ship->UpdateBounds(0.1f);
        stone.UpdateBounds(0.1f);
        TCollisionInfo info(0.1f);
        stone.TestEntity(*ship, info);
        return info.hit;
    };
    EXPECT_TRUE(test());
    // A contact kill leaves the ship as a wreck with no PHYS_TARGET, so the same stone passes
    // through.
    ship->Hurt(100, 0);
    EXPECT_FALSE(test()) << "a wreck is no target";
}

// --- Aliens alive -------------------------------------------------------------------------------

TEST_F(MartiansTest, EveryMartianAndMachineCountsFromConstructionToDestruction) {
    // Each maker builds one of the ten alien types without adding it to any layer, so only
    // construction and deletion touch the count.
    const std::vector<std::function<TLayerObject*()>> makers = {
        [&] {
            return new TMarciano(World(), {0, 0}, false, 0);
        },
        [&] {
            return new TNaveLanzaBombas(World(), {0, 0}, false);
        },
        [&] {
            return new TNavePajaro(World(), {0, 0}, false);
        },
        [&] {
            return new TNavepie(World(), {0, 0});
        },
        [&] {
            return new TNavePinches(World(), {0, 0});
        },
        [&] {
            return new TNaveVigia(World(), {0, 0});
        },
        [&] {
            return new TRobotpie(World(), {0, 0});
        },
        [&] {
            return new TRobotSierra(World(), {0, 0}, false, 120.0f);
        },
        [&] {
            return new TRobotVigia(World(), {0, 0});
        },
        [&] {
            return new TZondaMarciana(World(), {0, 0}, false);
        },
    };
    std::vector<TLayerObject*> made;
    for (const auto& make : makers) {
        made.push_back(make());
        // The count grows by one with each object constructed.
        EXPECT_EQ(fake->aliensAlive, static_cast<int32_t>(made.size()));
    }
    for (TLayerObject* o : made) {
        delete o;
    }
    // Deleting all ten brings the count back to 0.
    EXPECT_EQ(fake->aliensAlive, 0);
}

TEST_F(MartiansTest, ALevelsAliensAreCountedAtLoadAndGoneWithIt) {
    // Ten entities in layer 5, one of each alien type, built by their registered names; each line
    // gives x, y, a mirror flag, an image and the constructor's text.
    const std::string text = "Capa 5 Velocidad 1 {\n"
                             "  Entidad 100, 100, 0, roca.tga Marciano \"2\"\n"
                             "  Entidad 200, 100, 1, roca.tga NaveLanzaBombas \"\"\n"
                             "  Entidad 300, 100, 0, roca.tga NavePajaro \"\"\n"
                             "  Entidad 400, 100, 0, roca.tga Navepie \"\"\n"
                             "  Entidad 500, 100, 0, roca.tga NavePinches \"\"\n"
                             "  Entidad 600, 100, 0, roca.tga NaveVigia \"\"\n"
                             "  Entidad 700, 100, 0, roca.tga Robotpie \"\"\n"
                             "  Entidad 800, 100, 1, roca.tga RobotSierra \"\"\n"
                             "  Entidad 900, 100, 0, roca.tga RobotVigia \"\"\n"
                             "  Entidad 999, 100, 0, roca.tga ZondaMarciana \"\"\n"
                             "}\n";
    dir.Write("Mapas/Marte.txt", text);
    // The fixture's own level is destroyed first so that only the map's entities count.
    fake->level = nullptr;
    level.reset();
    for (int run = 0; run < 2; ++run) { // a load, then a restart of the same map
        auto map = std::make_unique<TLevel>(World(), table);
        fake->level = map.get();
        map->Load("Mapas\\Marte.txt");
        map->SpawnEntities();
        EXPECT_EQ(fake->aliensAlive, 10) << "run " << run;
        const auto* martian = dynamic_cast<TMarciano*>(map->layers[5].dynamicList);
        ASSERT_NE(martian, nullptr) << "the last placement is first in the list";
        for (int i = 0; i < 10; ++i) {
            // Ten updates let the spiked ship build its four balls, yet the count stays at 10.
            map->Update(STEP);
        }
        EXPECT_EQ(fake->aliensAlive, 14 - 4) << "the spiked balls are no aliens";
        fake->level = nullptr;
        // Destroying the map deletes every entity, bringing the count back to 0 before the
        // restart.
        map.reset();
        EXPECT_EQ(fake->aliensAlive, 0) << "run " << run;
    }
    // The fixture gets back a fresh empty level, as it had when the test began.
    level = std::make_unique<TLevel>(World(), table);
    fake->level = level.get();
}

TEST_F(MartiansTest, AKindOneExitWaitsForTheLastAlien) {
    // The hero stands right on the kind-1 exit, so only living aliens can hold it back.
    TPlayer* hero = MakeHero({5000, 100});
    Add(new TFinDeNivel(World(), {5000, 100}, 1, "fin"));
    auto* m = Add(new TMarciano(World(), {100, 100}, false, 0));
    auto* ship = Add(new TNaveVigia(World(), {300, 100}));
    // The hero stands still, so the exit would end the level at any step it is free to.
    const auto step = [&] {
        hero->pos = {5000, 100};
        hero->vel = {0, 0};
        hero->state = TPlayer::STANDING;
        level->Update(STEP);
    };
    step();
    EXPECT_TRUE(fake->exits.empty());
    // The drowned martian is gone after one level step, leaving the ship as the one alien.
    m->Drown();
    step();
    EXPECT_EQ(fake->aliensAlive, 1);
    EXPECT_TRUE(fake->exits.empty());
    // The killed ship still counts for about two seconds, its wreck time, and the exit waits that
    // long.
    ship->Hurt(100, 1);
    float t = 0.0f;
    while (fake->aliensAlive > 0) {
        ASSERT_TRUE(fake->exits.empty()) << "the wreck counts while it burns";
        step();
        t += STEP;
        ASSERT_LT(t, 5.0f);
    }
    EXPECT_NEAR(t, 2.0f, 0.05f);
    if (fake->exits.empty()) { // the exit may come before the wreck in the layer
        step();
    }
    EXPECT_EQ(fake->exits, std::vector<std::string>{"completed fin"});
}

// --- The spiked ship's balls --------------------------------------------------------------------

class SpikedShipTest : public MartiansTest {
protected:
    // The first Update builds the four balls, so every test starts with them.
    SpikedShipTest() {
        ship = Add(new TNavePinches(World(), {500, 300}));
        ship->Update(STEP);
    }
    // Balls are gathered from layer 5 and from layer 14, where a let-go ball moves.
    std::vector<TBolaPincheGiratoria*> Balls() {
        std::vector<TBolaPincheGiratoria*> all = All<TBolaPincheGiratoria>();
        for (TBolaPincheGiratoria* b : All<TBolaPincheGiratoria>(14)) {
            all.push_back(b);
        }
        return all;
    }

    TNavePinches* ship;
};

TEST_F(SpikedShipTest, BuildsFourBallsOnItsPivotThatFollowIt) {
    const auto balls = Balls();
    ASSERT_EQ(balls.size(), 4u);
    std::set<float> phases;
    for (const TBolaPincheGiratoria* b : balls) {
        phases.insert(b->phase);
        // Each ball starts 80 from the ship, with phases a quarter apart.
        EXPECT_NEAR((b->pos - ship->pos).Length(), 80.0f, 0.01f);
        EXPECT_EQ(b->physics, PHYS_PLAYER | PHYS_TARGET);
    }
    EXPECT_EQ(phases, (std::set<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    // A second Update adds no balls.
    ship->Update(STEP);
    EXPECT_EQ(Balls().size(), 4u) << "built once";

    // Moving right at 100 pixels per second, the pivot turns at 0.3 half-turns a second.
    ship->vel = {100, 0};
    ship->swing = 10.0f;
    TBolaPincheGiratoria* b = balls[0];
    // Per 0.1 s at a speed of 100, the pivot turns 0.03.
    const float before = b->angle;
    b->Update(0.1f);
    EXPECT_NEAR(b->angle - before, 0.03f, 1e-5f);
    const TVec2 aim = TBolaPincheGiratoria::PlaceOnPivot(*ship, b->phase, b->angle);
    // The ball's velocity is set to reach its pivot place in that same 0.1 s.
    EXPECT_NEAR((b->pos + b->vel * 0.1f - aim).Length(), 0.0f, 0.01f);
    // 5000 pixels away, the catch-up speed is capped at 1000.
    ship->pos.x += 5000; // far off: the speed is capped
    b->Update(0.1f);
    EXPECT_NEAR(b->vel.Length(), 1000.0f, 0.01f);
}

TEST_F(SpikedShipTest, BallsAreLetGoWhenTheShipDiesDrownsOrIsGone) {
    struct Ending {
        const char* what;
        std::function<void(TNavePinches*)> end;
    };
    // Three endings: a killing hurt, drowning, and removal with deletion. Each round rebuilds the
    // ship when the previous round has set it to null.
    for (const Ending& e : {Ending{"killed", [](TNavePinches* s) { s->Hurt(100, 1); }},
                            Ending{"drowned", [](TNavePinches* s) { s->Drown(); }},
                            Ending{"removed", [this](TNavePinches* s) { Delete(s); }}}) {
        if (ship == nullptr) {
            ship = Add(new TNavePinches(World(), {500, 300}));
            ship->Update(STEP);
        }
        const auto balls = Balls();
        ASSERT_EQ(balls.size(), 4u) << e.what;
        const TVec2 vel = balls[0]->vel;
        e.end(ship);
        for (TBolaPincheGiratoria* b : balls) {
            // After any ending, each ball's next Update lets it go: gravity-only physics, layer
            // 14, and a 500 kick upward.
            EXPECT_TRUE(b->Update(STEP)) << e.what;
            EXPECT_TRUE(b->IsReleased()) << e.what;
            EXPECT_EQ(b->physics, PHYS_GRAVITY) << e.what;
            EXPECT_EQ(b->layer, &level->layers[14]) << e.what;
        }
        EXPECT_FLOAT_EQ(balls[0]->vel.y, vel.y - 500.0f) << e.what;
        float t = STEP;
        // A let-go ball lives two seconds, counting the step already taken.
        while (balls[0]->Update(STEP)) {
            t += STEP;
            ASSERT_LT(t, 3.0f);
        }
        EXPECT_NEAR(t, 2.0f, 0.02f) << e.what;
        for (TBolaPincheGiratoria* b : Balls()) {
            Delete(b);
        }
        // In the removed case the ship was already removed and deleted by Delete, so it must not
        // be deleted twice.
        if (e.what != std::string("removed")) { // the others are still in the layer
            Delete(ship);
        }
        ship = nullptr;
    }
}

TEST_F(SpikedShipTest, AttacksAndPulsesItsSpikesThenBrakesToIdle) {
    TPlayer* hero = MakeHero({700, 400});
    // Its first target is 200 beyond the hero on the side away from the ship, and 200 above him.
    ship->Update(STEP);
    ASSERT_EQ(ship->state, TNavePinches::POSITION);
    EXPECT_FLOAT_EQ(ship->target.x, 900.0f) << "200 beyond the hero";
    EXPECT_FLOAT_EQ(ship->target.y, 200.0f);
    float t = 0.0f;
    // The move into position takes under 2.1 s.
    while (ship->state == TNavePinches::POSITION) {
        hero->pos = {700, 400};
        ship->Update(STEP);
        t += STEP;
        ASSERT_LT(t, 2.1f);
    }
    ASSERT_EQ(ship->state, TNavePinches::ATTACK);
    for (int i = 0; i < 10; ++i) {
        hero->pos = {700, 400};
        ship->Update(STEP);
    }
    // While attacking, the swing follows 20 sin(10 × timer).
    EXPECT_NEAR(ship->swing, 20.0f * std::sin(10.0f * ship->timer), 1e-4f);
    while (ship->state == TNavePinches::ATTACK) {
        hero->pos = {700, 400};
        ship->Update(STEP);
    }
    ASSERT_EQ(ship->state, TNavePinches::BRAKE);
    // With the hero far away, braking ends in idle with no swing left.
    hero->pos = {5000, 400};
    t = 0.0f;
    while (ship->state == TNavePinches::BRAKE) {
        ship->Update(STEP);
        t += STEP;
        ASSERT_LT(t, 60.0f);
    }
    EXPECT_EQ(ship->state, TNavePinches::IDLE);
    EXPECT_FLOAT_EQ(ship->swing, 0.0f);
}

} // namespace
