// The bosses: the shared introduction, fight and death, the energy bar, the mended faults, and
// each boss's attack cycle and the lives of its parts.
#include "fake_world.h"
#include "fixtures.h"
#include "recording_display.h"
#include "world_test.h"

#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "game/creatures/bosses.h"
#include "game/creatures/enemy_effects.h"
#include "game/world/entity_table.h"
#include "game/world/layer.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/triggers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each simulated step lasts a hundredth of a second, so 100 steps make one second of boss time,
// and the loops below measure time by adding it up.
constexpr float STEP = 0.01f;
constexpr int32_t STONE = 1; // a projectile's kind: low byte set

// Builds an animation script in which every given name is a looping animation of one 0.1 s frame
// on the same small picture, so any name a boss asks for can be found.
std::string Animations(const std::vector<std::string>& names) {
    std::string text = "Animaciones {\n";
    for (const std::string& name : names) {
        text += "  " + name + " Loop { (\"Graficos\\Cosa.tga\", 0.1) }\n";
    }
    return text + "}\n";
}

// Fixture that writes every picture and animation script the bosses load before any boss is built,
// and offers helpers to count, add and step entities on the world's layers.
class BossTest : public TWorldTest {
protected:
    BossTest() {
        dir.Write("Graficos/Cosa.tga", TgaPicture(8, 8));
        for (const char* png :
             {"Guis/Volumen.png", "Bosses/Serpiente/Cabeza.png", "Bosses/Serpiente/Cuerpo.png",
              "Bosses/NavePlatillo/NavePlatillo.png", "Bosses/NaveSierra/Cabeza.png",
              "Bosses/NaveSierra/Cola.png", "Bosses/Zonda/Zonda.png",
              "Bosses/AlienGlobo/Cabeza.png", "Bosses/AlienGlobo/Cabeza_Enojado.png",
              "Bosses/AlienGlobo/Cabeza_Herido.png", "Bosses/AlienGlobo/Antena.png",
              "Bosses/AlienGlobo/Mano.png", "Bosses/AlienGlobo/Pie.png",
              "Bosses/AlienGlobo/Bola.png"}) {
            // The file is first written empty to learn its full path, then overwritten by saving a
            // real picture there.
            const std::string path = dir.Write(std::string("Graficos/") + png, "");
            TImage picture;
            // Only the energy bar's picture gets 144 where the others get 8, matching the widest
            // row the bar test expects, 16 units of 9.
            picture.Create(std::string(png) == "Guis/Volumen.png" ? 144 : 8, 16, 24);
            picture.Save(path.c_str());
        }
        dir.Write("Graficos/Bomba.ani", Animations({"Rueda", "Explota"}));
        dir.Write("Graficos/DisparoMarciano.ani", Animations({"Bola", "Rayo", "Metralla"}));
        dir.Write("Graficos/Explosion.ani", Animations({"Grande", "Chica"}));
        dir.Write("Graficos/Humo.ani", Animations({"Sube"}));
        dir.Write("Graficos/Escombros.ani", Animations({"E0", "E1", "E2", "E3", "E4", "E5"}));
        dir.Write("Graficos/Fuego.ani", Animations({"Abajo", "Atras"}));
        dir.Write("Graficos/Bosses/NaveSierra/Sierra.ani", Animations({"Adelante", "Atras"}));
        WriteHeroAnimations(dir);
    }

    // Bosses, the hero and the exit all go on layer 5 unless a test names another; the snake's
    // coils live on layer 12.
    TLayer& Layer(int32_t n = 5) { return level->layers[n]; }
    // Walks the layer's linked list of dynamic objects and counts those whose kind matches; an
    // empty list gives 0.
    int32_t Count(int32_t kind, int32_t layer = 5) {
        int32_t n = 0;
        for (TLayerObject* o = Layer(layer).dynamicList; o != nullptr; o = o->next) {
            n += o->GetKind() == kind ? 1 : 0;
        }
        return n;
    }
    // Builds a hero at the given point on the default layer, with its invulnerable time zeroed,
    // and hands it back for position checks.
    TPlayer* MakeHero(const TVec2& at) {
        auto* hero = new TPlayer(fake->world, at, false);
        hero->invulnerable = 0.0f;
        Layer().Add(hero);
        return hero;
    }
    template <class T>
    T* Add(T* boss) {
        Layer().Add(boss);
        return boss;
    }
    // Steps a boss (and moves it, as the world step would) until it fights.
    void ToFight(TBoss& boss) {
        // The cap of 10000 steps, 100 s, turns a boss that never reaches its fight into a failed
        // assertion rather than an endless loop; an Update returning false on the way also fails.
        for (int i = 0; i < 10000 && boss.state != TBoss::FIGHT; ++i) {
            ASSERT_TRUE(boss.Update(STEP));
            boss.Move(STEP);
        }
        ASSERT_EQ(boss.state, TBoss::FIGHT);
    }
    // Runs a boss's own update and motion for up to seconds; false when it asked to go.
    bool Run(TEntity& boss, float seconds) {
        for (float t = 0.0f; t < seconds; t += STEP) {
            // Move is skipped on the step whose Update asked to go.
            if (!boss.Update(STEP)) {
                return false;
            }
            boss.Move(STEP);
        }
        return true;
    }
};

// --- The shared life -------------------------------------------------------------------------

struct EnergyCase {
    // The energy written in the map, which the cases make zero, negative or huge.
    int32_t mapEnergy;
    int32_t difficulty;
    int32_t maxEnergy;
};

class MaxEnergyTest : public ::testing::TestWithParam<EnergyCase> {};

// The cases bear out the rule: the map's value is clamped to 1..64, then scaled by 1, 1.5 or 2 for
// difficulty 0, 1 or 2 and truncated; 7 at difficulty 1 gives 10.5 and so 10, and INT_MAX clamps
// to 64 and gives 96.
TEST_P(MaxEnergyTest, MapEnergyIsClampedThenScaledByDifficulty) {
    const EnergyCase& c = GetParam();
    EXPECT_EQ(TBoss::MaxEnergyFor(c.mapEnergy, c.difficulty), c.maxEnergy);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxEnergyTest,
                         ::testing::Values(EnergyCase{10, 0, 10}, EnergyCase{10, 1, 15},
                                           EnergyCase{10, 2, 20}, EnergyCase{7, 1, 10},
                                           EnergyCase{0, 0, 1}, EnergyCase{-50, 2, 2},
                                           EnergyCase{INT_MAX, 1, 96},
                                           EnergyCase{1000000, 2, 128}));

struct IntroCase {
    int32_t difficulty;
    int32_t maxEnergy; // of a saucer with energy 10
};

class BossIntroTest : public BossTest, public ::testing::WithParamInterface<IntroCase> {};

// The bar waits for the ready phase to end, waits 2 s, fills a unit every 0.1 s with a tick and
// the fight begins about a second after the last one; hits before then do nothing.
TEST_P(BossIntroTest, BarFillsThenFightStarts) {
    // Set before the boss is built, since its maximum energy is already checked right after
    // construction.
    fake->services.difficulty = GetParam().difficulty;
    const int32_t full = GetParam().maxEnergy;
    auto* boss = Add(new TBossPlatillo(fake->world, {700, 200}, 10));
    // Building a boss counts one live alien; deleting it at the end brings the count back to zero.
    EXPECT_EQ(fake->aliensAlive, 1);
    EXPECT_EQ(boss->maxEnergy, full);
    // Five seconds under the ready state must leave the bar empty, so the 2 s wait only starts
    // once play begins.
    fake->levelState = LEVEL_READY;
    ASSERT_TRUE(Run(*boss, 5.0f));
    EXPECT_EQ(boss->energy, 0) << "nothing happens during the ready banner";
    fake->levelState = LEVEL_PLAY;

    // Each time stays -1 until its event is seen, so a missing event fails the nearness checks
    // below.
    float firstTick = -1.0f, fullAt = -1.0f, fightAt = -1.0f;
    for (float t = STEP; t < 10.0f && fightAt < 0.0f; t += STEP) {
        boss->Hurt(1, STONE); // hits all the way through the introduction
        ASSERT_TRUE(boss->Update(STEP));
        // Energy reaching 1 marks the first tick of the fill.
        if (boss->energy == 1 && firstTick < 0.0f) {
            firstTick = t;
        }
        if (boss->energy == full && fullAt < 0.0f) {
            fullAt = t;
        }
        if (boss->state == TBoss::FIGHT) {
            fightAt = t;
        }
    }
    EXPECT_NEAR(firstTick, 2.0f, 0.02f);
    // After the first tick at 2 s one unit is added every 0.1 s: with 20 units the bar is full at
    // 2 + 0.1 × 19 = 3.9 s, and the tolerance grows with the count since step rounding adds up
    // over more ticks.
    EXPECT_NEAR(fullAt, 2.0f + 0.1f * static_cast<float>(full - 1), 0.03f * full / 10);
    EXPECT_NEAR(fightAt - fullAt, 1.1f, 0.03f);
    // One tick sound per unit filled, the first included.
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Mover.wav"), full);
    EXPECT_EQ(boss->energy, full) << "no hit counted before the fight";
    // No score means none of the stones thrown during the introduction earned anything.
    EXPECT_TRUE(fake->scores.empty());
    delete Layer().Remove(boss);
    EXPECT_EQ(fake->aliensAlive, 0);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BossIntroTest,
                         ::testing::Values(IntroCase{0, 10}, IntroCase{1, 15}, IntroCase{2, 20}));

struct BarCase {
    int32_t maxEnergy;
    int32_t energy;
    // The x at which every row must start.
    int32_t left;
    // The expected source width of each drawn row, top to bottom; an empty list means nothing is
    // drawn.
    std::vector<int32_t> rowWidths;
};

class EnergyBarTest : public BossTest, public ::testing::WithParamInterface<BarCase> {};

// The cases show 9 pixels per unit and at most 16 units per row, so 20 units give rows of 144 and
// 36. The left edge centres the first full row at x 320 with integer halving, from the maximum
// rather than the current energy: 15 units are 135 wide and start at 320 - 67 = 253, and 20 units
// at energy 3 still start at 320 - 72 = 248. Rows lie 26 pixels apart from y 80.
TEST_P(EnergyBarTest, RowsOfSixteenUnitsCentredOnTheScreen) {
    const BarCase& c = GetParam();
    // A boss on the stack, never added to a layer, is enough to draw its bar.
    TBossNaveSierra boss(fake->world, {0, 0});
    boss.maxEnergy = c.maxEnergy;
    boss.energy = c.energy;
    // Earlier draws are cleared so only the bar's rows are counted.
    display->calls.clear();
    boss.DrawEnergyBar();
    const auto rows = display->callsOf(TDrawCall::DRAW_REGION, "Graficos\\Guis\\Volumen.png");
    ASSERT_EQ(rows.size(), c.rowWidths.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].x, c.left);
        EXPECT_EQ(rows[i].y, 80 + 26 * static_cast<int32_t>(i));
        EXPECT_EQ(rows[i].subRect.x2, c.rowWidths[i]);
        EXPECT_EQ(rows[i].subRect.y2, 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnergyBarTest,
                         ::testing::Values(BarCase{15, 15, 253, {135}},
                                           BarCase{20, 20, 248, {144, 36}},
                                           BarCase{20, 3, 248, {27}},
                                           BarCase{32, 32, 248, {144, 144}},
                                           BarCase{10, 0, 275, {}}));

TEST_F(BossTest, HitsAreSpacedByTheCooldownAndTheKillEndsInExplosionsThenOpensTheExit) {
    MakeHero({700, 400});
    // An end-of-level trigger that must not fire while the boss is still in the world.
    auto* exit = new TFinDeNivel(fake->world, {900, 400}, 1, "Mapas\\Siguiente.txt");
    Layer().Add(exit);
    auto* boss = Add(new TBossNaveSierra(fake->world, {700, -200}));
    ToFight(*boss);
    const int32_t full = boss->energy;
    // Zeroing the cooldown before each hit the test wants counted lets that hit land at once; of
    // two back-to-back hits only the first then counts.
    boss->hurtCooldown = 0.0f;

    boss->Hurt(1, STONE);
    boss->Hurt(1, STONE); // within the cooldown
    EXPECT_EQ(boss->energy, full - 1);
    // A stone earns 10 points, and each counted hit throws one explosion and one piece of debris.
    EXPECT_EQ(fake->scores, std::vector<int32_t>{10});
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\DHerir.wav"), 1);
    EXPECT_EQ(Count(TExplosion::KIND), 1);
    EXPECT_EQ(Count(TEscombro::KIND), 1);
    boss->hurtCooldown = 0.0f;
    boss->Hurt(1, 0); // a contact: no points
    EXPECT_EQ(boss->energy, full - 2);
    EXPECT_EQ(fake->scores.size(), 1u);

    boss->hurtCooldown = 0.0f;
    // A hit far larger than the energy stops it at 0, not below, and starts the death: the clock
    // and music stop and 5000 points are added.
    boss->Hurt(1000, STONE);
    EXPECT_EQ(boss->energy, 0);
    EXPECT_EQ(boss->state, TBoss::DYING);
    EXPECT_FALSE(fake->clockRunning);
    EXPECT_EQ(fake->musicStops, 1);
    EXPECT_EQ(fake->scores, (std::vector<int32_t>{10, 10, 5000}));
    EXPECT_EQ(boss->physics & PHYS_TARGET, 0) << "the wreck is no target";
    boss->hurtCooldown = 0.0f;
    boss->Hurt(1, STONE); // stones on the wreck
    // Hits on the wreck add no score.
    EXPECT_EQ(fake->scores.size(), 3u);

    float dying = 0.0f;
    // The dying boss keeps updating until it asks to go, which takes the explosion time; all
    // through it the exit sees the boss still counted alive and stays shut.
    while (boss->Update(STEP)) {
        ASSERT_TRUE(exit->Update(STEP));
        EXPECT_TRUE(fake->exits.empty()) << "the exit waits for the boss to be gone";
        dying += STEP;
        ASSERT_LT(dying, 10.0f);
    }
    EXPECT_NEAR(dying, TExplodingBoss::EXPLOSION_TIME, 0.03f);
    EXPECT_EQ(fake->aliensAlive, 1);
    delete Layer().Remove(boss);
    EXPECT_EQ(fake->aliensAlive, 0);
    // Only once the removal brings the count to 0 does the exit complete the level, naming the
    // next map.
    exit->Update(STEP);
    EXPECT_EQ(fake->exits, std::vector<std::string>{"completed Mapas\\Siguiente.txt"});
}

TEST_F(BossTest, ProbeIgnoresHitsUntilItsBarIsFull) {
    MakeHero({700, 400});
    auto* boss = Add(new TBossZonda(fake->world, {700, -200}, false));
    // Three seconds of 5-point stones while the probe's bar fills: none count and none score, and
    // it is still in its introduction.
    for (int i = 0; i < 300; ++i) {
        boss->Update(STEP);
        boss->Hurt(5, STONE);
    }
    EXPECT_EQ(boss->state, TBoss::INTRODUCTION);
    EXPECT_GT(boss->energy, 0);
    EXPECT_TRUE(fake->scores.empty());
    ToFight(*boss);
    boss->Hurt(1, STONE);
    EXPECT_EQ(boss->energy, boss->maxEnergy - 1) << "the first fight step takes hits";
}

// --- The saucer -------------------------------------------------------------------------------

TEST_F(BossTest, SaucerSweepsBombingThenFallsWithThreeVolleys) {
    TPlayer* hero = MakeHero({600, 400});
    auto* boss = Add(new TBossPlatillo(fake->world, {800, 150}, 5));
    ToFight(*boss);
    // Phases are recorded each time they change, starting from the fight's first.
    std::vector<int32_t> phases{boss->phase};
    int32_t bombsBefore5 = 0;
    // 6000 steps bound one cycle at 60 s; the loop stops as soon as the phase comes back to 0.
    for (int i = 0; i < 6000; ++i) {
        ASSERT_TRUE(boss->Update(STEP));
        boss->Move(STEP);
        if (boss->phase != phases.back()) {
            // On entering phase 5 the bombs dropped so far are counted, and the saucer's x must
            // already match the hero's.
            if (boss->phase == 5) {
                bombsBefore5 = Count(TBomba::KIND);
                EXPECT_NEAR(boss->pos.x, hero->pos.x, 1.0f) << "it falls onto the hero";
            }
            phases.push_back(boss->phase);
            if (boss->phase == 0) {
                break;
            }
        }
    }
    // Phase 3 never appears in this cycle.
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 4, 5, 0}));
    EXPECT_GT(bombsBefore5, 4);
    EXPECT_EQ(Count(TDisparoMarciano::KIND), 12) << "three volleys of four";
    EXPECT_EQ(boss->hurtCooldown, 0.0f) << "hits count from the first sweep on";
}

// --- The probe --------------------------------------------------------------------------------

TEST_F(BossTest, ProbeDescendsFiresNineClimbsStrafingAndBombsAcross) {
    MakeHero({600, 400});
    auto* boss = Add(new TBossZonda(fake->world, {700, -200}, false));
    ToFight(*boss);
    // Shots on the probe's shot layer are counted at each phase change, so the differences give
    // each phase's output: 9 by the end of phase 1, and 20 more, 29 in all, by the end of phase 2.
    std::vector<int32_t> phases{boss->phase};
    std::vector<int32_t> shotsAtChange;
    for (int i = 0; i < 6000; ++i) {
        ASSERT_TRUE(boss->Update(STEP));
        boss->Move(STEP);
        if (boss->phase != phases.back()) {
            phases.push_back(boss->phase);
            shotsAtChange.push_back(Count(TDisparoMarciano::KIND, TBossZonda::SHOT_LAYER));
            if (boss->phase == 0) {
                break;
            }
        }
    }
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 3, 0}));
    ASSERT_EQ(shotsAtChange.size(), 4u);
    EXPECT_EQ(shotsAtChange[1], 9) << "the salvo";
    EXPECT_EQ(shotsAtChange[2], 29) << "ten pairs while climbing";
    EXPECT_GT(Count(TBomba::KIND, TBossZonda::SHOT_LAYER), 5);
    EXPECT_TRUE(boss->facingRight) << "it turns round for the next pass";
}

// --- The snake --------------------------------------------------------------------------------

TEST_F(BossTest, SnakeBodyFollowsTakesHitsOnScreenOnlyAndFallsApartAtDeath) {
    // Difficulty 0 is the easy snake, which the test later checks never shoots.
    fake->services.difficulty = 0;
    MakeHero({700, 420});
    auto* boss = Add(new TBossSerpiente(fake->world, {700, 300}, 3));
    // The first update makes the coils on layer 12; Segment then gives each by index, with the
    // tail at 11.
    ASSERT_TRUE(boss->Update(STEP));
    ASSERT_EQ(Count(TSegmentoSerpiente::KIND, 12), TBossSerpiente::SEGMENTS);
    std::vector<TSegmentoSerpiente*> coils;
    for (int32_t i = 0; i < TBossSerpiente::SEGMENTS; ++i) {
        coils.push_back(boss->Segment(i));
        ASSERT_NE(coils.back(), nullptr);
    }
    TSegmentoSerpiente* tail = coils[11];
    // This hit during the introduction must leave energy at 3.
    coils[3]->Hurt(1, STONE); // during the introduction
    ToFight(*boss);
    EXPECT_EQ(boss->energy, 3);

    // Off the screen (x < 50) a hit on a coil is nothing.
    ASSERT_LT(boss->pos.x, 50.0f);
    coils[0]->Hurt(1, STONE);
    EXPECT_EQ(boss->energy, 3);
    EXPECT_TRUE(fake->scores.empty());

    // Sweeping in: at full speed, and the body trails 18 pixels apart.
    while (boss->pos.x < 400.0f) {
        ASSERT_TRUE(boss->Update(STEP));
        boss->Move(STEP);
    }
    EXPECT_NEAR(boss->vel.Length(), TBossSerpiente::SPEED, 0.5f);
    for (int32_t i = 1; i < TBossSerpiente::SEGMENTS; ++i) {
        EXPECT_NEAR((coils[i]->pos - coils[i - 1]->pos).Length(), 18.0f, 0.5f);
    }
    // Puffs are counted before the hits so the one counted hit shows as exactly one extra puff.
    const int32_t puffs = Count(THumo::KIND, 12);
    coils[5]->Hurt(1, STONE);
    coils[6]->Hurt(1, STONE); // within a second
    // Two coils hit within a second cost the head one unit and 10 points: a hit on any coil is
    // charged to the head, which drops the second.
    EXPECT_EQ(boss->energy, 2);
    EXPECT_EQ(fake->scores, std::vector<int32_t>{10});
    EXPECT_EQ(Count(THumo::KIND, 12), puffs + 1);
    // Waiting just over a second lets the next hit through; 2 more takes energy from 2 to 0.
    ASSERT_TRUE(Run(*boss, 1.05f));
    coils[5]->Hurt(2, STONE);
    EXPECT_EQ(boss->state, TBoss::DYING);
    EXPECT_EQ(boss->physics & PHYS_TARGET, 0);
    // Dying, the head is flung upward at 600 while every coil is let go to fall under gravity onto
    // the floor by itself.
    EXPECT_FLOAT_EQ(boss->vel.y, -600.0f);
    for (int32_t i = 0; i < TBossSerpiente::SEGMENTS; ++i) {
        EXPECT_TRUE(coils[i]->IsReleased());
        EXPECT_EQ(coils[i]->physics, PHYS_GRAVITY | PHYS_FLOOR);
    }
    EXPECT_EQ(Count(TDisparoMarciano::KIND), 0) << "the easy snake never shoots";

    // The coils go on their own while the head still explodes: it must not touch them.
    delete Layer(12).Remove(tail);
    // Removing a coil clears the head's reference to it, so the head's later steps leave it alone.
    EXPECT_EQ(boss->Segment(11), nullptr);
    ASSERT_TRUE(Run(*boss, 1.0f));
    delete Layer().Remove(boss);
    // And a coil that outlives its head takes hits and fades without it.
    TSegmentoSerpiente* coil = nullptr;
    // Takes the last coil found on layer 12.
    for (TLayerObject* o = Layer(12).dynamicList; o != nullptr; o = o->next) {
        if (auto* segment = dynamic_cast<TSegmentoSerpiente*>(o)) {
            coil = segment;
        }
    }
    ASSERT_NE(coil, nullptr);
    coil->Hurt(1, STONE);
    float left = 0.0f;
    // The coil's own updates must end within five seconds with no head left.
    while (coil->Update(STEP)) {
        left += STEP;
        ASSERT_LT(left, 5.0f);
    }
}

TEST_F(BossTest, HardSnakeShootsOnceTheHeroIsWithinReach) {
    fake->services.difficulty = 2;
    TPlayer* hero = MakeHero({100, 350});
    auto* boss = Add(new TBossSerpiente(fake->world, {700, 300}, 3));
    ToFight(*boss);
    // 250000 is 500 squared: the hero must be within 500 pixels when the fight starts.
    ASSERT_LT((hero->pos - boss->pos).LengthSquared(), 250000.0f);
    // Three steps are enough for the first shot; two more seconds then add none.
    ASSERT_TRUE(Run(*boss, 0.03f));
    EXPECT_EQ(Count(TDisparoMarciano::KIND), 1) << "at once, the hero being within reach";
    ASSERT_TRUE(Run(*boss, 2.0f));
    EXPECT_EQ(Count(TDisparoMarciano::KIND), 1) << "three seconds between shots";
}

// --- The saw ship -----------------------------------------------------------------------------

TEST_F(BossTest, SawShipDivesThrowsItsSawsThenStrafesAndDropsThemAtDeath) {
    TPlayer* hero = MakeHero({700, 400});
    auto* boss = Add(new TBossNaveSierra(fake->world, {700, -300}));
    // The first update makes the two saws, 49 pixels left and 48 right of the ship.
    ASSERT_TRUE(boss->Update(STEP));
    TSierra* left = boss->LeftSaw();
    TSierra* right = boss->RightSaw();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->pos.x, boss->pos.x - 49.0f);
    EXPECT_FLOAT_EQ(right->pos.x, boss->pos.x + 48.0f);
    ToFight(*boss);
    // The saws are moved by the world step; here each is moved by hand.
    auto stepAll = [&] {
        ASSERT_TRUE(boss->Update(STEP));
        boss->Move(STEP);
        for (TSierra* saw : {left, right}) {
            ASSERT_TRUE(saw->Update(STEP));
            saw->Move(STEP);
        }
    };
    // Phase 4 follows the dive below the hero, with both saws thrown outward and one saw sound;
    // the y bound stops a dive that never ends.
    while (boss->phase != 4) {
        stepAll();
        ASSERT_LT(boss->pos.y, 1000.0f);
    }
    EXPECT_GT(boss->pos.y, hero->pos.y);
    EXPECT_EQ(left->state, TSierra::FLYING);
    EXPECT_LT(left->vel.x, 0.0f);
    EXPECT_GT(right->vel.x, 0.0f);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Sierra.wav"), 1);
    // Back in phase 2 the saws are attached again and the ship starts a rightward crossing from x
    // -200.
    while (boss->phase != 2) {
        stepAll();
    }
    EXPECT_EQ(left->state, TSierra::ATTACHED);
    EXPECT_TRUE(boss->goingRight);
    EXPECT_FLOAT_EQ(boss->pos.x, -200.0f);
    // Five seconds of crossing.
    for (int i = 0; i < 500; ++i) {
        stepAll();
    }
    EXPECT_GT(Count(TDisparoMarciano::KIND), 0) << "it shoots while crossing the arena";

    boss->hurtCooldown = 0.0f;
    // 100 is more than the ship's energy; one step later both saws are let go.
    boss->Hurt(100, STONE);
    stepAll();
    EXPECT_EQ(left->state, TSierra::RELEASED);
    EXPECT_EQ(right->state, TSierra::RELEASED);
    // A released saw leaves by itself; the dying ship goes on without it.
    delete Layer().Remove(left);
    // Removing a saw clears the ship's reference, so it dies on without touching it.
    EXPECT_EQ(boss->LeftSaw(), nullptr);
    ASSERT_TRUE(Run(*boss, 1.0f));
}

// --- The alien balloon ------------------------------------------------------------------------

TEST(AlienLaunchTest, LaunchSpeedIsAlwaysANumber) {
    const struct {
        float dx, dy;
        bool leaps;
    } cases[] = {{400.0f, -300.0f, true}, {100.0f, -300.0f, false}, {0.0f, 0.0f, false},
                 {100.0f, 200.0f, false}, {500.0f, 0.0f, true},     {300.0f, -299.0f, true}};
    // A leap is any case with a positive speed; every result must be finite, the zero-distance and
    // downhill cases included.
    for (const auto& c : cases) {
        const float v = TBossAlienGlobo::LaunchSpeed(c.dx, c.dy);
        EXPECT_TRUE(std::isfinite(v)) << c.dx << ", " << c.dy;
        EXPECT_EQ(v > 0.0f, c.leaps) << c.dx << ", " << c.dy;
    }
    // For a level target 500 away the speed must match the given closed form.
    EXPECT_NEAR(TBossAlienGlobo::LaunchSpeed(500.0f, 0.0f), std::sqrt(1400.0f / 1000.0f) * 500.0f,
                0.01f);
}

TEST(AlienPerchTest, PerchesStandOnTheGroundTheBalloonStartsOn) {
    // The same five perches across the arena, whatever the height of its ground: the ones at
    // 1020 and 512 on the ground itself, the others 90 pixels higher.
    for (const TVec2 start : {TVec2(1100.0f, 330.0f), TVec2(400.0f, -20.0f)}) {
        // The perches' heights follow the start's y, while their x are fixed.
        const float ground = start.y;
        const TVec2 expected[] = {{256.0f, ground - 90.0f},
                                  {1020.0f, ground},
                                  {512.0f, ground},
                                  {1280.0f, ground - 90.0f},
                                  {768.0f, ground - 90.0f}};
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(TBossAlienGlobo::Target(i, start).x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(TBossAlienGlobo::Target(i, start).y, expected[i].y) << i;
        }
        // Indices outside 0..4 wrap round: 7 gives perch 2 and -1 gives perch 4.
        EXPECT_FLOAT_EQ(TBossAlienGlobo::Target(7, start).x, expected[2].x) << "taken round";
        EXPECT_FLOAT_EQ(TBossAlienGlobo::Target(-1, start).x, expected[4].x) << "taken round";
    }
}

TEST_F(BossTest, AlienLeapsFromItsGroundOntoAPerchOnTheSameGround) {
    // Leap 2 (index 1) goes from the start to the perch at 1020 on the same ground: its arc,
    // under the world's gravity, comes down through that perch.
    MakeHero({300, 400});
    const TVec2 start(700.0f, 330.0f);
    auto* alien = Add(new TBossAlienGlobo(fake->world, start));
    ToFight(*alien);
    // Forcing the fight in phase 1 skips the wobble, so the next updates go straight into the
    // crouch.
    alien->state = TBoss::FIGHT;
    alien->phase = 1;
    alien->hurtCooldown = 0.0f;
    while (alien->phase == 1) {
        ASSERT_TRUE(alien->Update(STEP));
    }
    ASSERT_EQ(alien->target, 1);
    const TVec2 goal = TBossAlienGlobo::Target(1, start);
    // Time to reach the perch's x at the launch's horizontal speed; the height after that time
    // under constant gravity must be the perch's within a pixel.
    const float t = (goal.x - alien->pos.x) / alien->vel.x;
    ASSERT_GT(t, 0.0f);
    const float y = alien->pos.y + alien->vel.y * t + 0.5f * TBossAlienGlobo::GRAVITY * t * t;
    EXPECT_NEAR(y, goal.y, 1.0f);
}

TEST_F(BossTest, AlienWobblesLeapsShootsThreeTimesAndFallsAwayWhenBeaten) {
    MakeHero({300, 400});
    auto* alien = Add(new TBossAlienGlobo(fake->world, {700, 300}));
    ToFight(*alien);
    // The first fight update starts the wobble, reported as NO_PLAYER.
    ASSERT_TRUE(alien->Update(STEP));
    EXPECT_EQ(alien->state, TBoss::NO_PLAYER) << "the wobble";
    // Nearly six seconds of stones during the wobble: none count and none score; 0.2 s more ends
    // it in phase 1.
    for (float t = 0.0f; t < 5.9f; t += STEP) {
        alien->Hurt(1, STONE);
        ASSERT_TRUE(alien->Update(STEP));
    }
    EXPECT_EQ(alien->energy, alien->maxEnergy);
    EXPECT_TRUE(fake->scores.empty());
    ASSERT_TRUE(Run(*alien, 0.2f));
    EXPECT_EQ(alien->state, TBoss::FIGHT);
    EXPECT_EQ(alien->phase, 1);

    // Crouch, leap toward (256, 0); land (done here by hand), shoot three times, crouch again.
    while (alien->phase == 1) {
        ASSERT_TRUE(alien->Update(STEP));
    }
    EXPECT_EQ(alien->target, 1);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\ResorteGrande.wav"), 1);
    EXPECT_LT(alien->vel.y, 0.0f);
    // Landing is done by zeroing the velocity and clearing airborne.
    alien->vel = TVec2();
    alien->airborne = false;
    // The phase comes back to 1 after the three shots.
    while (alien->phase != 1) {
        ASSERT_TRUE(alien->Update(STEP));
    }
    EXPECT_EQ(Count(TDisparoMarciano::KIND), 3);

    alien->hurtCooldown = 0.0f;
    alien->Hurt(1, STONE);
    // A counted hit plays the hurt sound.
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\HerirAlienGlobo.wav"), 1);
    alien->hurtCooldown = 0.0f;
    alien->Hurt(100, STONE);
    EXPECT_EQ(alien->state, TBoss::DYING);
    // Beaten, it keeps only gravity and drowning, the target flag dropped.
    EXPECT_EQ(alien->physics, PHYS_GRAVITY | PHYS_DROWNS);
    EXPECT_FALSE(fake->clockRunning);
    EXPECT_EQ(fake->musicStops, 1);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\MuereAlienGlobo.wav"), 1);
    EXPECT_EQ(fake->scores, (std::vector<int32_t>{10, 10, 5000}));
    EXPECT_NE(alien->layer, &Layer()) << "moved to the front layer";
    float falling = 0.0f;
    // The fall lasts about three seconds before it asks to go.
    while (alien->Update(STEP)) {
        falling += STEP;
        ASSERT_LT(falling, 5.0f);
    }
    EXPECT_NEAR(falling, 3.0f, 0.03f);
    EXPECT_EQ(fake->aliensAlive, 1);
    // Removed from whichever layer it was moved to.
    delete alien->layer->Remove(alien);
    EXPECT_EQ(fake->aliensAlive, 0);
}

TEST_F(BossTest, KeywordsBuildTheBosses) {
    TEntityTable keywords;
    // Registers each boss keyword with its argument format.
    RegisterBosses(keywords, fake->world);
    for (const char* keyword :
         {"BossSerpiente", "BossPlatillo", "BossNaveSierra", "BossAlienGlobo", "BossZonda"}) {
        ASSERT_NE(keywords.Find(keyword), nullptr) << keyword;
    }
    // Snake and saucer each read one integer from the map; the probe reads none.
    EXPECT_TRUE(keywords.Find("BossSerpiente")->format == "%d");
    EXPECT_TRUE(keywords.Find("BossPlatillo")->format == "%d");
    EXPECT_EQ(keywords.Find("BossZonda")->format.Get(), nullptr) << "takes no arguments";
}

} // namespace
