// The valley's animals and the spiked hazards: the snail's sight, crawl, give-up and death
// rules, each other animal's moves and one-hit death, the fire's and the spikes' burns, the
// spiked ball's path and pivot, and the family's keywords.
#include "fake_world.h"
#include "fixtures.h"
#include "recording_display.h"
#include "world_test.h"

#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "game/creatures/animals.h"
#include "game/world/effects.h"
#include "game/world/entity_table.h"
#include "game/world/layer.h"
#include "game/world/level.h"
#include "game/world/map_items.h"
#include "game/world/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The fixed time step used by Run and by the hand-written update loops below.
constexpr float STEP = 0.01f;
constexpr float IDLE_TIME = 0.5f; // each idle of the test snail
// Length of every "Pierde" animation in the sets, and so of each dying animal's tumble.
constexpr float DEATH_TIME = 0.3f;

// One animation entry: its name, whether the file marks it Loop, and the seconds of its single
// frame.
struct TestAnimation {
    std::string name;
    bool loop;
    float seconds;
};

// Writes each entry as one line holding a single frame of Graficos\Cosa.tga that lasts its
// seconds. std::to_string writes the time with six decimals, for example 0.500000.
std::string Animations(const std::vector<TestAnimation>& list) {
    std::string text = "Animaciones {\n";
    for (const TestAnimation& a : list) {
        text += "  " + a.name + (a.loop ? " Loop" : "") + " { (\"Graficos\\Cosa.tga\", " +
                std::to_string(a.seconds) + ") }\n";
    }
    return text + "}\n";
}

// Each set the family reads, with the names its classes play, in set order.
const std::map<std::string, std::vector<TestAnimation>>& AnimalSets() {
    // The list order matters: Shown turns an animal's animation index into a name by position in
    // this list.
    static const std::map<std::string, std::vector<TestAnimation>> sets = {
        {"Caracol",
         {{"IDLE1", false, IDLE_TIME},
          {"IDLE2", false, IDLE_TIME},
          {"IDLE3", false, IDLE_TIME},
          {"Ataca", true, 0.1f},
          {"Pierde", false, DEATH_TIME}}},
        {"Abeja", {{"Vuela", true, 0.1f}, {"Pierde", false, DEATH_TIME}}},
        {"Arana", {{"Moviendo", true, 0.1f}, {"Pierde", false, DEATH_TIME}}},
        {"Calamar",
         {{"Quieto", true, 0.1f},
          {"Salta", false, 0.1f},
          {"Cae", true, 0.1f},
          {"Pierde", false, DEATH_TIME}}},
        {"Escarabajo", {{"Caminando", true, 0.1f}, {"Pierde", false, DEATH_TIME}}},
        {"Fogata", {{"Arde", true, 0.1f}}},
        {"Libelula", {{"Volando", true, 0.1f}, {"Pierde", false, DEATH_TIME}}},
        {"Pirana", {{"Idle", true, 0.1f}, {"Muerde", true, 0.1f}, {"Pierde", false, DEATH_TIME}}},
    };
    return sets;
}

// Writes a blank 24-bit picture of the given size. The sizes matter: the spike pieces' widths 16,
// 32 and 16 set the spike row's width.
void WritePng(const std::string& path, int32_t w, int32_t h) {
    TImage picture;
    picture.Create(w, h, 24);
    picture.Save(path.c_str());
}

class AnimalsTest : public TWorldTest {
protected:
    // All the files are written before RegisterAnimals runs. dir.Write returns the file's path,
    // and WritePng then overwrites the empty file there with a real picture. The hero gets five
    // one-frame animations that do not loop.
    AnimalsTest() {
        dir.Write("Graficos/Cosa.tga", TgaPicture(8, 8));
        for (const auto& [name, list] : AnimalSets()) {
            dir.Write("Graficos/Enemigos/" + name + ".ani", Animations(list));
        }
        WritePng(dir.Write("Graficos/Pinches/Izquierda.png", ""), 16, 32);
        WritePng(dir.Write("Graficos/Pinches/Centro.png", ""), 32, 32);
        WritePng(dir.Write("Graficos/Pinches/Derecha.png", ""), 16, 32);
        WritePng(dir.Write("Graficos/Pinches/BolaPinches.png", ""), 60, 60);
        WritePng(dir.Write("Graficos/Particulas/Lagrima.png", ""), 4, 4);
        std::vector<TestAnimation> hero;
        for (const char* n : {"Quieto", "Herido", "Pierde", "Ahoga", "Corre"}) {
            hero.push_back({n, false, 0.1f});
        }
        dir.Write("Graficos/Dino.ani", Animations(hero));
        RegisterAnimals(table, fake->world);
    }

    // Animals are added to layer 5; the tests below expect dying animals to move to layer 14.
    TLayer& Layer() { return level->layers[5]; }
    TWorld& World() { return fake->world; }
    template <class T>
    T* Add(T* object) {
        Layer().Add(object);
        return object;
    }
    // Clears the hero's invulnerability so that the first contact takes energy at once.
    TPlayer* MakeHero(const TVec2& at) {
        auto* hero = Add(new TPlayer(fake->world, at, false));
        hero->invulnerable = 0.0f;
        return hero;
    }
    // The name of the animation an animal shows, from the test's set of that file.
    static std::string Shown(const TAnimal& animal, const std::string& set) {
        const int32_t i = animal.GetAnimationIndex();
        const auto& list = AnimalSets().at(set);
        return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[i].name : "(none)";
    }
    // Updates and moves as a step without floors would.
    static void Run(TEntity& e, float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += STEP) {
            e.Update(STEP);
            e.Move(STEP);
        }
    }
    // Builds a hit against other without any collision test, so OnCollision can be called
    // directly. The normal points along +x.
    static TCollisionInfo Contact(TEntity& other) {
        TCollisionInfo info(STEP);
        info.hit = true;
        info.other = &other;
        info.normal = {1, 0};
        return info;
    }
    // Counts score popups in the dynamic lists of both layer 5 and layer 14, because a dying
    // animal moves to layer 14.
    int32_t Popups() const {
        int32_t n = 0;
        for (TLayerObject* o = level->layers[5].dynamicList; o != nullptr; o = o->next) {
            n += o->GetKind() == TScorePopup::KIND ? 1 : 0;
        }
        for (TLayerObject* o = level->layers[14].dynamicList; o != nullptr; o = o->next) {
            n += o->GetKind() == TScorePopup::KIND ? 1 : 0;
        }
        return n;
    }
};

// --- The snail ----------------------------------------------------------------------------

struct SightCase {
    // The hero's offset from the snail and the expected result once the first idle ends.
    const char* what;
    TVec2 heroOffset;
    bool attacks;
    bool facingLeft; // once attacking
};

class SnailSightTest : public AnimalsTest, public ::testing::WithParamInterface<SightCase> {};

// The snail looks for the hero only when an idle animation finishes. The loop runs 48 updates, and
// the two more below bring it to 50 × 0.01 = 0.5 s, the idle's end. When it attacks, it faces the
// hero.
TEST_P(SnailSightTest, AttacksWhenItsIdleEndsOnlyWithinSight) {
    const SightCase& c = GetParam();
    auto* snail = Add(new TCaracol(World(), {1000, 500}, false));
    MakeHero(snail->pos + c.heroOffset);
    // Nothing happens while the idle animation runs, whoever is near.
    for (float t = STEP; t < IDLE_TIME - STEP; t += STEP) {
        ASSERT_TRUE(snail->Update(STEP));
        ASSERT_EQ(snail->GetState(), TCaracol::IDLE);
    }
    snail->Update(STEP);
    snail->Update(STEP);
    EXPECT_EQ(snail->GetState(), c.attacks ? TCaracol::ATTACKING : TCaracol::IDLE) << c.what;
    if (c.attacks) {
        EXPECT_EQ(snail->facingLeft, c.facingLeft) << c.what;
        EXPECT_EQ(Shown(*snail, "Caracol"), "Ataca");
    } else {
        EXPECT_NE(Shown(*snail, "Caracol"), "Ataca");
    }
}

// Sight is strictly less than 500 sideways and 100 up or down: 499 and 99 attack, while 500
// sideways or 100 up do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnailSightTest,
    ::testing::Values(SightCase{"499 left, 99 up", {-499, -99}, true, true},
                      SightCase{"500 left", {-500, -99}, false, true},
                      SightCase{"100 up", {-100, -100}, false, true},
                      SightCase{"499 right, 99 down: turns right", {499, 99}, true, false}));

struct TurnBackCase {
    const char* what;
    float heroX; // relative to the snail, which attacks leftward from a hero at -200
    TLevelState state;
    bool keepsAttacking;
};

class SnailTurnBackTest : public AnimalsTest, public ::testing::WithParamInterface<TurnBackCase> {};

// Run covers 52 steps, so the snail is already attacking leftward. On the very next update it
// gives up if the hero is more than 100 behind it, more than 499 ahead, or if the level is no
// longer in LEVEL_PLAY.
TEST_P(SnailTurnBackTest, GivesUpInTheSameStep) {
    const TurnBackCase& c = GetParam();
    auto* snail = Add(new TCaracol(World(), {1000, 500}, false));
    TPlayer* hero = MakeHero({800, 500});
    Run(*snail, IDLE_TIME + 2 * STEP);
    ASSERT_EQ(snail->GetState(), TCaracol::ATTACKING);
    ASSERT_TRUE(snail->facingLeft);
    hero->pos = TVec2(snail->pos.x + c.heroX, snail->pos.y);
    fake->levelState = c.state;
    snail->Update(STEP);
    EXPECT_EQ(snail->GetState(), c.keepsAttacking ? TCaracol::ATTACKING : TCaracol::IDLE) << c.what;
    EXPECT_LT(snail->vel.x, 0.0f) << "the step's crawl goes on either way";
}

INSTANTIATE_TEST_SUITE_P(Cases, SnailTurnBackTest,
                         ::testing::Values(TurnBackCase{"hero 100 behind", 100, LEVEL_PLAY, true},
                                           TurnBackCase{"hero 101 behind", 101, LEVEL_PLAY, false},
                                           TurnBackCase{"hero 499 ahead", -499, LEVEL_PLAY, true},
                                           TurnBackCase{"hero 501 ahead", -501, LEVEL_PLAY, false},
                                           TurnBackCase{"results counted", -200, LEVEL_TALLY,
                                                        false}));

// Velocity is cleared and then a 1 ms update already gives 30, the lowest crawl. One second later
// the speed is 40 + 10 × difficulty, for example 60 at difficulty 2. The snail and hero are
// removed and deleted at the end of each pass so that each difficulty starts alone.
TEST_F(AnimalsTest, SnailCrawlsBetweenThirtyAndItsDifficultySpeed) {
    for (int32_t difficulty : {0, 1, 2}) {
        fake->services.difficulty = difficulty;
        auto* snail = Add(new TCaracol(World(), {1000, 500}, true));
        EXPECT_FALSE(snail->facingLeft) << "a mirrored placement faces right";
        TPlayer* hero = MakeHero({1200, 500});
        Run(*snail, IDLE_TIME + STEP);
        ASSERT_EQ(snail->GetState(), TCaracol::ATTACKING);
        snail->vel = TVec2();
        snail->Update(0.001f);
        EXPECT_NEAR(snail->vel.x, 30.0f, 1e-3f) << "never slower than 30 once set off";
        snail->Update(1.0f);
        EXPECT_NEAR(snail->vel.x, 40.0f + 10.0f * difficulty, 1e-3f);
        delete Layer().Remove(snail);
        delete Layer().Remove(hero);
    }
}

// damage and kind are passed to Hurt; popup tells whether the kill should pay 100 points with a
// popup.
struct KillCase {
    const char* what;
    int32_t damage;
    int32_t kind;
    bool popup;
};

class SnailKillTest : public AnimalsTest, public ::testing::WithParamInterface<KillCase> {};

// Any hit kills. The snail's heading velocity of -50 is cut to a tenth, -5, and 100 is added
// against its leftward heading, giving 95, while it jumps up at 700. A popup and a score come only
// for kinds 1 and 2.
TEST_P(SnailKillTest, OneHitKillsOnlyProjectilesPayAPopup) {
    const KillCase& c = GetParam();
    auto* snail = Add(new TCaracol(World(), {300, 200}, false));
    snail->vel = TVec2(-50, 0);
    snail->Hurt(c.damage, c.kind);
    EXPECT_EQ(snail->GetState(), TCaracol::DYING_STATE) << c.what;
    EXPECT_EQ(snail->physics, PHYS_GRAVITY);
    EXPECT_NEAR(snail->vel.x, -5.0f + 100.0f, 1e-4f) << "pushed back against its heading";
    EXPECT_EQ(snail->vel.y, -700.0f);
    EXPECT_EQ(Shown(*snail, "Caracol"), "Pierde");
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\CHerir.wav"), 1);
    EXPECT_EQ(snail->layer, &level->layers[14]) << "falls in front of the scenery";
    EXPECT_EQ(Popups(), c.popup ? 1 : 0) << c.what;
    EXPECT_EQ(fake->scores, c.popup ? std::vector<int32_t>{100} : std::vector<int32_t>{});
    if (c.popup) {
        EXPECT_EQ(snail->prev != nullptr ? snail->prev->GetKind() : -1, TScorePopup::KIND)
            << "the popup goes just before the snail";
    }
    // Dead is dead: a second hit changes nothing.
    snail->Hurt(5, 1);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\CHerir.wav"), 1);
    EXPECT_EQ(Popups(), c.popup ? 1 : 0);
}

// Kind 0x100 pays nothing, the same as kind 0.
INSTANTIATE_TEST_SUITE_P(Cases, SnailKillTest,
                         ::testing::Values(KillCase{"contact of 1", 1, 0, false},
                                           KillCase{"quicksand's 1000", 1000, 0, false},
                                           KillCase{"a stone", 1, 1, true},
                                           KillCase{"a boomerang", 3, 2, true},
                                           KillCase{"high byte only", 1, 0x100, false}));

// TestEntity reports a hit only against the hero, only while he is vulnerable and only while the
// snail lives.
TEST_F(AnimalsTest, SnailTouchesOnlyAVulnerableHeroWhileAlive) {
    auto* snail = Add(new TCaracol(World(), {300, 200}, false));
    auto* other = Add(new TCaracol(World(), {300, 200}, false));
    TPlayer* hero = MakeHero({310, 200});
    snail->UpdateBounds(STEP);
    hero->UpdateBounds(STEP);
    other->UpdateBounds(STEP);
    struct Probe {
        const char* what;
        std::function<void()> set;
        TEntity* against;
        bool hit;
    };
    // The probes run in order and their changes add up, so the dying probe first clears the
    // invulnerability; the snail's death is then the only reason for the miss.
    const std::vector<Probe> probes = {
        {"alive, hero overlapping", [] {}, hero, true},
        {"another creature", [] {}, other, false},
        {"hero invulnerable", [&] { hero->invulnerable = 1.0f; }, hero, false},
        {"dying",
         [&] {
             hero->invulnerable = 0.0f;
             snail->Hurt(1, 0);
         },
         hero, false},
    };
    for (const Probe& p : probes) {
        p.set();
        TCollisionInfo info(STEP);
        snail->TestEntity(*p.against, info);
        EXPECT_EQ(info.hit, p.hit) << p.what;
    }
}

// Each contact costs the hero 4 + difficulty energy, and the snail's own velocity is left
// unchanged. Before the beetle's contact the hero's invulnerability and state are reset, so that
// second contact lands too.
TEST_F(AnimalsTest, TouchingAnAnimalCostsTheHeroByDifficultyAndNothingElse) {
    struct Row {
        int32_t difficulty;
        int32_t lost;
    };
    for (const Row& row : {Row{0, 4}, Row{1, 5}, Row{2, 6}}) {
        fake->services.difficulty = row.difficulty;
        auto* snail = Add(new TCaracol(World(), {300, 200}, false));
        auto* beetle = Add(new TEscarabajo(World(), {600, 200}, false, 130.0f));
        TPlayer* hero = MakeHero({320, 200});
        snail->vel = TVec2(-40, 0);
        TCollisionInfo info = Contact(*hero);
        snail->OnCollision(info);
        EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - row.lost) << row.difficulty;
        EXPECT_EQ(snail->vel.x, -40.0f) << "no bounce off the hero";
        hero->invulnerable = 0.0f;
        hero->state = TPlayer::STANDING;
        info = Contact(*hero);
        beetle->OnCollision(info);
        EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - 2 * row.lost) << "the beetle alike";
        EXPECT_TRUE(snail->IsAlive());
        delete Layer().Remove(snail);
        delete Layer().Remove(beetle);
        delete Layer().Remove(hero);
    }
}

// Drowning skips the death hop: vel.y keeps its 10. The first Update already returns false, with
// no sound and no popup.
TEST_F(AnimalsTest, DrownedSnailVanishesWithoutTheHop) {
    auto* snail = Add(new TCaracol(World(), {300, 200}, false));
    snail->vel = TVec2(-40, 10);
    snail->Drown();
    EXPECT_EQ(snail->GetState(), TCaracol::GONE_STATE);
    EXPECT_EQ(snail->vel.y, 10.0f);
    EXPECT_FALSE(snail->Update(STEP));
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\CHerir.wav"), 0);
    EXPECT_EQ(Popups(), 0);
    delete Layer().Remove(snail);
}

// While the tumble runs (28 steps plus one of 0.02, reaching 0.30 s) the snail stays even at y
// 2000. After that it is removed once pos.y - camY exceeds 480: 580 - 100 stays and 581 - 100
// goes.
TEST_F(AnimalsTest, FallenAnimalIsRemovedOnce480PixelsBelowTheCamera) {
    level->camY = 100.0f;
    auto* snail = Add(new TCaracol(World(), {300, 200}, false));
    snail->Hurt(1, 0);
    snail->pos.y = 2000.0f; // far below, but its tumble still runs
    for (float t = STEP; t < DEATH_TIME - STEP; t += STEP) {
        ASSERT_TRUE(snail->Update(STEP));
    }
    snail->Update(2 * STEP);
    snail->pos.y = 580.0f;
    EXPECT_TRUE(snail->Update(STEP)) << "480 below is still in";
    snail->pos.y = 581.0f;
    EXPECT_FALSE(snail->Update(STEP));
    delete level->layers[14].Remove(snail);
}

// --- The other animals ---------------------------------------------------------------------

struct DeathCase {
    // lift is the upward speed given on death, pushBack tells whether 100 is added against the
    // heading, and points is the single score expected.
    const char* what;
    std::function<TAnimal*(TWorld&)> make;
    float lift;
    bool pushBack;
    int32_t points;
};

class AnimalDeathTest : public AnimalsTest, public ::testing::WithParamInterface<DeathCase> {};

// Facing left at vel.x 200, a stone leaves a tenth, 20, plus 100 for the animals that push back.
// The loop then applies a gravity of 1000 and moves until Update returns false, with 1000 steps as
// a guard.
TEST_P(AnimalDeathTest, OneStoneKillsWithItsHopAndPoints) {
    const DeathCase& c = GetParam();
    TAnimal* animal = Add(c.make(World()));
    ASSERT_TRUE(animal->IsAlive());
    animal->facingLeft = true;
    animal->vel = TVec2(200, 0);
    animal->Hurt(1, 1);
    EXPECT_FALSE(animal->IsAlive());
    EXPECT_EQ(animal->physics, PHYS_GRAVITY) << c.what;
    EXPECT_NEAR(animal->vel.x, 20.0f + (c.pushBack ? 100.0f : 0.0f), 1e-4f) << c.what;
    EXPECT_EQ(animal->vel.y, -c.lift) << c.what;
    EXPECT_EQ(fake->scores, std::vector<int32_t>{c.points}) << c.what;
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\CHerir.wav"), 1);
    // Its tumble, then it falls until it is out of the picture.
    int32_t steps = 0;
    while (animal->Update(STEP)) {
        animal->Accelerate({0, 1000}, STEP);
        animal->Move(STEP);
        ASSERT_LT(++steps, 1000) << c.what;
    }
    EXPECT_GT(animal->pos.y - level->camY, 480.0f);
    delete level->layers[14].Remove(animal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimalDeathTest,
    ::testing::Values(DeathCase{"bee",
                                [](TWorld& w) {
                                    return new TAbeja(w, {100, 100}, false);
                                },
                                600, false, 150},
                      DeathCase{"spider",
                                [](TWorld& w) {
                                    return new TArana(w, {100, 100}, 100, 50);
                                },
                                600, false, 100},
                      DeathCase{"squid",
                                [](TWorld& w) {
                                    return new TCalamar(w, {100, 100}, 1100, 1, false);
                                },
                                600, false, 100},
                      DeathCase{"beetle",
                                [](TWorld& w) {
                                    return new TEscarabajo(w, {100, 100}, false, 130);
                                },
                                900, true, 100},
                      DeathCase{"dragonfly",
                                [](TWorld& w) {
                                    return new TLibelula(w, {100, 100}, false);
                                },
                                600, false, 300},
                      DeathCase{"piranha",
                                [](TWorld& w) {
                                    return new TPirana(w, {100, 100}, false);
                                },
                                900, true, 300},
                      DeathCase{"snail",
                                [](TWorld& w) {
                                    return new TCaracol(w, {100, 100}, false);
                                },
                                700, true, 100}));

// The phase starts at -1 and wraps every 4 seconds. x follows cos(π·phase/2), one cycle per 4 s,
// and y follows sin(π·phase), two cycles, tracing a figure of eight. At phase -1 this gives (500,
// 300), the placement itself. The bee faces left unless it moves right, and a zero step leaves a
// zero, finite velocity.
TEST_F(AnimalsTest, BeeTracesItsFigureOfEightAndSurvivesAStepOfNoTime) {
    auto* bee = Add(new TAbeja(World(), {500, 300}, false));
    constexpr float PI = std::numbers::pi_v<float>;
    float phase = -1.0f;
    bool sawRight = false;
    bool sawLeft = false;
    for (int i = 0; i < 500; ++i) {
        bee->Update(STEP);
        bee->Move(STEP);
        phase += STEP;
        if (phase > 4.0f) {
            phase -= 4.0f;
        }
        ASSERT_NEAR(bee->pos.x, 500 + 128 * std::cos(PI * phase / 2), 0.05f) << i;
        ASSERT_NEAR(bee->pos.y, 300 + 64 * std::sin(PI * phase), 0.05f) << i;
        ASSERT_EQ(bee->facingLeft, !(bee->vel.x > 0.0f));
        (bee->facingLeft ? sawLeft : sawRight) = true;
    }
    EXPECT_TRUE(sawLeft && sawRight);
    bee->Update(0.0f);
    EXPECT_TRUE(std::isfinite(bee->vel.x) && std::isfinite(bee->vel.y));
    EXPECT_EQ(bee->vel.LengthSquared(), 0.0f);
}

// Each frame moves only vertically at 90 + 10 × difficulty. The -100 argument gives 100 × 0.9 = 90
// at difficulty 0, matching the 80 × 0.9 of the keyword test. Over 8 s it climbs from 400 to 400 -
// 150 = 250 and back; the 1.2 tolerance allows one step of overshoot.
TEST_F(AnimalsTest, SpiderClimbsItsDistanceAndComesBackAtItsDifficultySpeed) {
    for (int32_t difficulty : {0, 1, 2}) {
        fake->services.difficulty = difficulty;
        TArana spider(World(), {100, 400}, 150, -100); // a negative speed counts as its size
        float top = 400.0f;
        float bottom = 0.0f;
        for (int i = 0; i < 800; ++i) {
            spider.Update(STEP);
            EXPECT_EQ(spider.vel.x, 0.0f);
            EXPECT_NEAR(std::fabs(spider.vel.y), 90.0f + 10.0f * difficulty, 1e-3f);
            spider.Move(STEP);
            top = std::min(top, spider.pos.y);
            bottom = std::max(bottom, spider.pos.y);
        }
        EXPECT_NEAR(top, 250.0f, 1.2f);
        EXPECT_NEAR(bottom, 400.0f, 1.2f);
    }
}

// The stages run in order on one squid. airborne false stands for being on the ground. A rest of
// 0.99 s plus 0.02 s starts the jump, and a downward vel.y of 11 turns it to falling. Landing,
// with airborne cleared again, brings it back to resting.
TEST_F(AnimalsTest, SquidRestsJumpsFallsAndRestsAgain) {
    auto* squid = Add(new TCalamar(World(), {100, 400}, 1100, 1.0f, false));
    squid->airborne = false;
    struct Stage {
        const char* what;
        std::function<void()> act;
        int32_t state;
        const char* shown;
    };
    const std::vector<Stage> stages = {
        {"rests a second", [&] { Run(*squid, 0.99f); }, TCalamar::RESTING, "Quieto"},
        {"jumps", [&] { Run(*squid, 0.02f); }, TCalamar::JUMPING, "Salta"},
        {"falls once sinking",
         [&] {
             squid->vel.y = 11.0f;
             squid->Update(STEP);
         },
         TCalamar::FALLING, "Cae"},
        {"lands",
         [&] {
             squid->airborne = false;
             squid->Update(STEP);
         },
         TCalamar::RESTING, "Quieto"},
    };
    for (const Stage& s : stages) {
        s.act();
        EXPECT_EQ(squid->state, s.state) << s.what;
        EXPECT_EQ(Shown(*squid, "Calamar"), s.shown) << s.what;
        if (s.state == TCalamar::JUMPING) {
            EXPECT_EQ(squid->vel.x, 0.0f);
            EXPECT_LT(squid->vel.y, -1000.0f) << "straight up at 1100";
        }
    }
}

// The patrol swings ±130 around x 1000 at a top speed of 200 + 100 × difficulty and never drops
// below 30. It turns only after passing an end, so it overshoots by at most its braking distance
// v²/(2·ACCELERATION) plus one step of travel.
TEST_F(AnimalsTest, BeetlePatrolsWithinItsRangeAndSpeed) {
    for (int32_t difficulty : {0, 1, 2}) {
        fake->services.difficulty = difficulty;
        TEscarabajo beetle(World(), {1000, 300}, false, 130.0f);
        EXPECT_TRUE(beetle.facingLeft);
        float minX = 1000.0f;
        float maxX = 1000.0f;
        float top = 0.0f;
        for (int i = 0; i < 1000; ++i) {
            beetle.Update(STEP);
            top = std::max(top, std::fabs(beetle.vel.x));
            ASSERT_GE(std::fabs(beetle.vel.x), 30.0f);
            beetle.Move(STEP);
            minX = std::min(minX, beetle.pos.x);
            maxX = std::max(maxX, beetle.pos.x);
        }
        const float speed = 200.0f + 100.0f * difficulty;
        EXPECT_NEAR(top, speed, 1e-3f);
        // It turns once past 130 and overshoots by its braking distance.
        const float braking = speed * speed / (2 * TEscarabajo::ACCELERATION) + speed * STEP;
        EXPECT_LT(minX, 870.0f);
        EXPECT_GT(minX, 870.0f - braking - 1.0f);
        EXPECT_GT(maxX, 1130.0f);
        EXPECT_LT(maxX, 1130.0f + braking + 1.0f);
    }
}

// At difficulty 2 the dragonfly stays still with the hero 500 away and starts flying once he is
// 350 away. Its speed never exceeds TOP_SPEED, and it closes to within 100 of him. At the tally it
// climbs faster than 250 while still showing Volando.
TEST_F(AnimalsTest, DragonflyWaitsThenChasesAndFliesOffAtTheTally) {
    fake->services.difficulty = 2;
    auto* fly = Add(new TLibelula(World(), {100, 100}, false));
    TPlayer* hero = MakeHero({600, 100});
    Run(*fly, 0.5f);
    EXPECT_FALSE(fly->flying) << "500 away";
    EXPECT_EQ(fly->vel.LengthSquared(), 0.0f);
    hero->pos = TVec2(450, 100);
    fly->Update(STEP);
    ASSERT_TRUE(fly->flying);
    float nearest = 1000.0f;
    bool facedRight = false;
    for (int i = 0; i < 200; ++i) {
        fly->Update(STEP);
        fly->Move(STEP);
        ASSERT_LE(fly->vel.Length(), TLibelula::TOP_SPEED + 1e-3f);
        nearest = std::min(nearest, (hero->pos - fly->pos).Length());
        facedRight = facedRight || !fly->facingLeft;
    }
    EXPECT_LT(nearest, 100.0f) << "it closes in from 350 away";
    EXPECT_TRUE(facedRight) << "it turns toward him";
    fake->levelState = LEVEL_TALLY;
    Run(*fly, 3.0f);
    EXPECT_LT(fly->vel.y, -250.0f) << "off upward";
    EXPECT_EQ(Shown(*fly, "Libelula"), "Volando");
}

struct LeapCase {
    const char* what;
    bool mirror;
    float heroDx;
    bool leaps;
};

class PiranhaLeapTest : public AnimalsTest, public ::testing::WithParamInterface<LeapCase> {};

// The piranha leaps whenever the hero is on the side it faces, or less than 300 away on the other
// side. The leap is 250 sideways and 1000 up. A vel.y of -99 already counts as falling, and
// landing turns it to face the other way.
TEST_P(PiranhaLeapTest, LeapsOnItsSideLandsAndTurns) {
    const LeapCase& c = GetParam();
    auto* fish = Add(new TPirana(World(), {1000, 500}, c.mirror));
    MakeHero({1000 + c.heroDx, 400});
    const bool facedLeft = fish->facingLeft;
    fish->Update(STEP);
    if (!c.leaps) {
        EXPECT_EQ(fish->state, TPirana::WAITING) << c.what;
        return;
    }
    ASSERT_EQ(fish->state, TPirana::LEAPING) << c.what;
    EXPECT_EQ(fish->vel.x, facedLeft ? -250.0f : 250.0f);
    EXPECT_EQ(fish->vel.y, -1000.0f);
    EXPECT_EQ(Shown(*fish, "Pirana"), "Muerde");
    fish->vel.y = -99.0f;
    fish->Update(STEP);
    EXPECT_EQ(fish->state, TPirana::FALLING);
    fish->airborne = false;
    fish->Update(STEP);
    EXPECT_EQ(fish->state, TPirana::WAITING);
    EXPECT_EQ(fish->facingLeft, !facedLeft);
    EXPECT_EQ(Shown(*fish, "Pirana"), "Idle");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PiranhaLeapTest,
    ::testing::Values(LeapCase{"facing left, hero 299 right", false, 299, true},
                      LeapCase{"facing left, hero 300 right", false, 300, false},
                      LeapCase{"facing left, hero far left", false, -5000, true},
                      LeapCase{"facing right, hero 299 left", true, -299, true},
                      LeapCase{"facing right, hero 300 left", true, -300, false}));

// With the hero 100 away, the piranha still only waits because the level is at the tally.
TEST_F(AnimalsTest, PiranhaWaitsOutsidePlay) {
    auto* fish = Add(new TPirana(World(), {1000, 500}, false));
    MakeHero({900, 400});
    fake->levelState = LEVEL_TALLY;
    fish->Update(STEP);
    EXPECT_EQ(fish->state, TPirana::WAITING);
}

// --- Fire and spikes ----------------------------------------------------------------------

TEST_F(AnimalsTest, FireBurnsWhateverItTouchesByDifficulty) {
    // At difficulty 1 the fire's bounds are 30 by 40. Its contact costs the hero 4 + 1 = 5 and
    // kills the snail without a popup. The fire never removes itself, and Draw issues a single
    // call.
    fake->services.difficulty = 1;
    auto* fire = Add(new TFogata(World(), {300, 300}));
    auto* snail = Add(new TCaracol(World(), {300, 300}, false));
    TPlayer* hero = MakeHero({310, 300});
    for (TEntity* e : std::vector<TEntity*>{fire, snail, hero}) {
        e->UpdateBounds(STEP);
    }
    EXPECT_EQ(fire->width, 30.0f);
    EXPECT_EQ(fire->height, 40.0f);
    for (TEntity* e : std::vector<TEntity*>{hero, snail}) {
        TCollisionInfo info(STEP);
        fire->TestEntity(*e, info);
        ASSERT_TRUE(info.hit);
        fire->OnCollision(info);
    }
    EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - 5);
    EXPECT_FALSE(snail->IsAlive());
    EXPECT_EQ(Popups(), 0) << "no points for a burnt snail";
    EXPECT_TRUE(fire->Update(STEP));
    display->calls.clear();
    fire->Draw(0, 0);
    EXPECT_EQ(display->calls.size(), 1u);
}

TEST_F(AnimalsTest, SpikeRowIsAsWideAsItsPiecesAndHurtsOnlyTheHero) {
    fake->services.difficulty = 2;
    // Three middle pieces give 16 + 3 × 32 + 16 = 144 wide, and pos.x is the placement moved right
    // by 64. Only the hero is hurt, by 4 + 2 = 6 at difficulty 2.
    auto* spikes = Add(new TPinche(World(), {100, 200}, 3));
    EXPECT_EQ(spikes->width, 16.0f + 3 * 32.0f + 16.0f);
    EXPECT_EQ(spikes->height, 32.0f);
    EXPECT_EQ(spikes->pos.x, 100.0f + 64.0f);
    TPlayer* hero = MakeHero({150, 190});
    auto* snail = Add(new TCaracol(World(), {150, 200}, false));
    TCollisionInfo info = Contact(*snail);
    spikes->OnCollision(info);
    EXPECT_TRUE(snail->IsAlive());
    info = Contact(*hero);
    spikes->OnCollision(info);
    EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - 6);

    struct DrawCase {
        int32_t dx;
        std::vector<int32_t> xs;
    };
    // The screen is 640 wide: pieces wholly off it are not drawn.
    for (const DrawCase& d : {DrawCase{0, {100, 116, 148, 180, 212}}, DrawCase{-160, {-12, 20, 52}},
                              DrawCase{-228, {}}, DrawCase{540, {}}, DrawCase{500, {600, 616}}}) {
        display->calls.clear();
        spikes->Draw(d.dx, 0);
        std::vector<int32_t> xs;
        for (const TDrawCall& call : display->calls) {
            xs.push_back(call.x);
        }
        EXPECT_EQ(xs, d.xs) << d.dx;
    }
}

// The piece count is clamped to the range [0, TPinche::MAX_PIECES].
TEST_F(AnimalsTest, SpikeRowCountsAreKeptSane) {
    EXPECT_EQ(TPinche(World(), {0, 0}, -5).count, 0);
    EXPECT_EQ(TPinche(World(), {0, 0}, 2000000000).count, TPinche::MAX_PIECES);
}

// The ball runs between (100, 100) and (400, 100) at no more than 100 and stays on y 100. It turns
// back before reaching either end: its largest x lies between 380 and 400, and on the way back its
// smallest x lies between 100 and 120. Its contact costs 4 at difficulty 0, and Hurt does not
// remove it.
TEST_F(AnimalsTest, SpikedBallGoesBackAndForthAndHurtsTheHero) {
    TBolaPinche ball(World(), {100, 100}, {400, 100}, 100.0f);
    float minX = 1000.0f;
    float maxX = 100.0f;
    for (int i = 0; i < 1500; ++i) {
        ball.Update(STEP);
        ASSERT_LE(ball.vel.Length(), 100.0f + 1e-3f);
        ball.Move(STEP);
        maxX = std::max(maxX, ball.pos.x);
        if (maxX > 380.0f) {
            minX = std::min(minX, ball.pos.x);
        }
        ASSERT_NEAR(ball.pos.y, 100.0f, 1e-3f);
    }
    EXPECT_GT(maxX, 380.0f);
    EXPECT_LT(maxX, 400.0f);
    EXPECT_LT(minX, 120.0f) << "came back to its first end";
    EXPECT_GT(minX, 100.0f);

    fake->services.difficulty = 0;
    TPlayer* hero = MakeHero({ball.pos.x, 100});
    hero->UpdateBounds(STEP);
    ball.UpdateBounds(STEP);
    TCollisionInfo info(STEP);
    ball.TestEntity(*hero, info);
    ASSERT_TRUE(info.hit);
    ball.OnCollision(info);
    EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - 4);
    ball.Hurt(100, 1);
    EXPECT_TRUE(ball.Update(STEP)) << "spikes cannot be hurt";
}

// A pivot fixed at (500, 300) with radius 80 and turn rate 0.5; the test can move it or switch it
// off through at and active.
class FakePivot : public TLayerObject, public TSpikePivot {
public:
    void Draw(int32_t, int32_t) override {}
    int32_t GetFlags() const override { return LAYER_DYNAMIC; }
    TVec2 GetPivotPosition() const override { return at; }
    bool IsPivotActive() const override { return active; }
    float GetPivotRadius() const override { return 80.0f; }
    float GetPivotTurnRate() const override { return 0.5f; }

    TVec2 at{500, 300};
    bool active = true;
};

// The ball starts 80 below the pivot and stays on that circle for a second, and a zero step gives
// zero velocity. Once its owner is inactive or has been removed from the layer, the next Update
// releases it: it falls under gravity after being thrown up faster than 400, and it lasts
// RELEASE_TIME before Update returns false.
TEST_F(AnimalsTest, SpikedBallCirclesItsPivotAndFallsAwayWithoutIt) {
    struct Case {
        const char* what;
        bool removeOwner; // else the owner turns inactive (dying)
    };
    for (const Case& c : {Case{"owner dying", false}, Case{"owner removed", true}}) {
        auto* ship = Add(new FakePivot);
        auto* ball = Add(new TBolaPinche(World(), *ship, 0.25f));
        EXPECT_NEAR(ball->pos.x, 500.0f, 1e-3f);
        EXPECT_NEAR(ball->pos.y, 380.0f, 1e-3f);
        for (int i = 0; i < 100; ++i) {
            ball->Update(STEP);
            ball->Move(STEP);
            ASSERT_NEAR((ball->pos - ship->at).Length(), 80.0f, 0.01f) << i;
        }
        EXPECT_NEAR(ball->angle, 0.5f, 1e-3f);
        ball->Update(0.0f);
        EXPECT_EQ(ball->vel.LengthSquared(), 0.0f);
        // The owner is deleted while the ball is still built on it, so the next Update has to cope
        // with a missing owner.
        if (c.removeOwner) {
            delete Layer().Remove(ship);
        } else {
            ship->active = false;
        }
        EXPECT_TRUE(ball->Update(STEP));
        EXPECT_EQ(ball->state, TBolaPinche::RELEASED) << c.what;
        EXPECT_EQ(ball->physics, PHYS_GRAVITY);
        EXPECT_LT(ball->vel.y, -400.0f);
        float lived = 0.0f;
        while (ball->Update(STEP)) {
            lived += STEP;
            ASSERT_LT(lived, 3.0f);
        }
        EXPECT_NEAR(lived, TBolaPinche::RELEASE_TIME, 0.02f) << c.what;
        delete level->layers[14].Remove(ball);
        if (!c.removeOwner) {
            delete Layer().Remove(ship);
        }
    }
}

// --- Keywords ------------------------------------------------------------------------------

TEST_F(AnimalsTest, EveryKeywordBuildsItsCreatureFromItsArguments) {
    struct Row {
        const char* keyword;
        const char* arguments;
        int32_t kind;
    };
    // Keywords match without regard to case, as "arana" shows. Without arguments, BolaPinche's
    // pointB takes the placement's x of 100. The placement is mirrored, so the snail faces right.
    for (const Row& row :
         {Row{"Caracol", "", TCaracol::KIND}, Row{"Abeja", "", TAbeja::KIND},
          Row{"arana", "120 80", TArana::KIND}, Row{"Calamar", "", TCalamar::KIND},
          Row{"Escarabajo", "", TEscarabajo::KIND}, Row{"Fogata", "", TFogata::KIND},
          Row{"Libelula", "", TLibelula::KIND}, Row{"Pirana", "", TPirana::KIND},
          Row{"Pinche", "4", TPinche::KIND}, Row{"BolaPinche", "500 100", TBolaPinche::KIND},
          Row{"BolaPinche", "", TBolaPinche::KIND}}) {
        TEntidadMapa placement(nullptr, 100, 200, true, row.keyword, row.arguments);
        // table.Create gives a new object that unique_ptr owns and deletes at the end of each row.
        std::unique_ptr<TLayerObject> made(table.Create(placement));
        ASSERT_NE(made, nullptr) << row.keyword;
        EXPECT_EQ(made->GetKind(), row.kind) << row.keyword;
        if (auto* spider = dynamic_cast<TArana*>(made.get())) {
            EXPECT_EQ(spider->distance, 120.0f);
            EXPECT_EQ(spider->speed, 80.0f * 0.9f) << "difficulty 0";
        }
        if (auto* spikes = dynamic_cast<TPinche*>(made.get())) {
            EXPECT_EQ(spikes->count, 4);
        }
        if (auto* ball = dynamic_cast<TBolaPinche*>(made.get())) {
            EXPECT_EQ(ball->pointB.x, row.arguments[0] != '\0' ? 500.0f : 100.0f);
        }
        if (auto* snail = dynamic_cast<TCaracol*>(made.get())) {
            EXPECT_FALSE(snail->facingLeft) << "a mirrored placement faces right";
        }
    }
}

} // namespace
