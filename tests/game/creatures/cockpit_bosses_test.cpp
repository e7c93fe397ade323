// The three ships with a cockpit: the pilot behind the glass (idling, hurt, celebrating, bailing
// out), the hits they refuse before the fight, each ship's attack cycle and the lives of the parts
// it owns: meteors, fists and rays, shock waves and the antenna.
#include "fake_world.h"
#include "fixtures.h"
#include "recording_display.h"
#include "world_test.h"

#include "engine/res/image.h"
#include "game/creatures/cockpit_bosses.h"
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"
#include "game/world/entity_table.h"
#include "game/world/layer.h"
#include "game/world/level.h"
#include "game/world/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Builds a small arena with placeholder pictures and animation files on disk, registers the
// cockpit bosses, then drives ships and their spawned objects through fixed-size updates and
// checks what appears, sounds, scores and disappears. CockpitTest writes every resource before any
// object is made, and offers helpers that count or collect objects in the layers' dynamic lists
// and step the level until a condition holds. Parameterised suites run the shared ship behaviour
// once per ship through the entity table, and run meteor, ray and shock-wave cases per difficulty
// or per contact. Each simulated step is a hundredth of a second, so a 30-second limit allows
// about 3000 level updates.
constexpr float STEP = 0.01f;
// Tests pass this as Hurt's second argument for hits from a projectile; the introduction test also
// sends a hit with 0 there, and neither may count.
constexpr int32_t STONE = 1; // a projectile's kind: low byte set
// Default layer for every helper: heroes, ships and anything passed to Add land here unless a test
// names another layer.
constexpr int32_t LAYER = 5;
// Matches the floor segment at y 440 built in the fixture; heroes start 50 above it, and a shock
// wave that misses is expected to burst at about FLOOR_Y - 5.
constexpr float FLOOR_Y = 440.0f;

// Each animation shows one picture for seconds; those named in loops loop.
std::string Animations(const std::vector<std::string>& names, float seconds,
                       const std::set<std::string>& loops = {}) {
    // Builds the text the animation loader reads: one named block with one line per animation,
    // each showing the same single frame.
    std::string text = "Animaciones {\n";
    for (const std::string& name : names) {
        // Example: Animations({"Cae"}, 0.3f, {"Cae"}) gives the line `  Cae Loop {
        // ("Graficos\Cosa.tga", 0.300000) }`, since std::to_string prints a float with six
        // decimals.
        text += "  " + name + (loops.count(name) != 0 ? " Loop" : "") +
                " { (\"Graficos\\Cosa.tga\", " + std::to_string(seconds) + ") }\n";
    }
    return text + "}\n";
}

// Every ship folder gets the same Cabina.ani, so the cockpit animation names checked below hold
// for all three ships.
const char* const SHIP_FOLDERS[] = {"NaveLanzaMeteoros", "NaveLanzaRayos", "NaveAntena"};

// The constructor finishes all resources and level geometry before RegisterCockpitBosses, so the
// entries looked up later can build ships whose loads succeed.
class CockpitTest : public TWorldTest {
protected:
    CockpitTest() {
        // This one 8x8 TGA is the frame of every animation written below, which is why the pilot's
        // frame is found by this surface path and a position.
        dir.Write("Graficos/Cosa.tga", TgaPicture(8, 8));
        for (const char* png :
             {"Guis/Volumen.png", "Bosses/NaveLanzaMeteoros/NaveMeteoro.png",
              "Bosses/NaveLanzaMeteoros/Meteoro/Meteoro.png",
              "Bosses/NaveLanzaMeteoros/Meteoro/1.png", "Bosses/NaveLanzaMeteoros/Meteoro/2.png",
              "Bosses/NaveLanzaMeteoros/Meteoro/3.png", "Bosses/NaveLanzaMeteoros/Meteoro/4.png",
              "Bosses/NaveLanzaRayos/NaveLanzaRayos.png", "Bosses/NaveLanzaRayos/Puno.png",
              "Bosses/NaveAntena/NaveAntena.png", "Particulas/Lagrima.png"}) {
            // The file is written empty first so dir yields its full path; Save then writes the
            // real image to that path.
            const std::string path = dir.Write(std::string("Graficos/") + png, "");
            TImage picture;
            // Guis/Volumen.png gets 144 as its first size argument and every other picture 8; the
            // remaining arguments are the same for all.
            picture.Create(std::string(png) == "Guis/Volumen.png" ? 144 : 8, 16, 24);
            picture.Save(path.c_str());
        }
        for (const char* ship : SHIP_FOLDERS) {
            // Each cockpit frame lasts 0.3 s and only Festeja loops, so after a second only the
            // celebration can still be showing.
            dir.Write(std::string("Graficos/Bosses/") + ship + "/Cabina.ani",
                      Animations({"Quieto", "Mira", "Teclea", "Herido", "Pierde", "Festeja"}, 0.3f,
                                 {"Festeja"}));
        }
        // The shock wave's falling animation loops for as long as it falls; Explota plays once.
        dir.Write("Graficos/Bosses/NaveAntena/OndaDeChoque.ani",
                  Animations({"Cae", "Explota"}, 0.3f, {"Cae"}));
        // Used by the pilot who bails out of a wreck; 0.5 s per frame and none of them loop.
        dir.Write("Graficos/Enemigos/Marciano.ani",
                  Animations({"Quieto", "Duerme", "Despierta", "Asustado", "Corre", "Dispara",
                              "Herido", "Pierde", "Festeja", "Cagando"},
                             0.5f));
        dir.Write("Graficos/Fuego.ani", Animations({"Abajo", "Atras"}, 0.04f, {"Abajo", "Atras"}));
        dir.Write("Graficos/Bomba.ani", Animations({"Rueda", "Explota"}, 0.5f));
        dir.Write("Graficos/DisparoMarciano.ani", Animations({"Bola", "Rayo", "Metralla"}, 0.1f));
        dir.Write("Graficos/Explosion.ani", Animations({"Grande", "Chica"}, 0.5f));
        dir.Write("Graficos/Humo.ani", Animations({"Sube"}, 0.5f));
        dir.Write("Graficos/Escombros.ani", Animations({"E0", "E1", "E2", "E3", "E4", "E5"}, 0.1f));
        // The TPlayer made by MakeHero loads these.
        WriteHeroAnimations(dir);
        // The arenas' shape: a floor between two high walls, the camera over it.
        for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
                 {-256, -400}, {0, -400}, {0, 440}, {1500, 440}, {1500, -400}, {1756, -400}}) {
            // The walkable floor runs from x 0 to 1500 at y 440, with walls up to y -400 at both
            // ends and flat tops out to -256 and 1756; fists are expected to turn at -200 and
            // 1700, beyond the walls.
            level->floor.AddPoint(x, y);
        }
        // Camera bounds cover the same x range as the floor, with y between -120 and 540.
        level->cameraMin.AddPoint(0, -120);
        level->cameraMin.AddPoint(1500, -120);
        level->cameraMax.AddPoint(0, 540);
        level->cameraMax.AddPoint(1500, 540);
        RegisterCockpitBosses(table, fake->world);
    }

    TWorld& World() { return fake->world; }
    TLayer& Layer(int32_t n = LAYER) { return level->layers[n]; }
    // Walks a single layer's list, so objects put on another layer (bombs on 12, FIST_LAYER,
    // SHOT_LAYER) are only counted when that layer is passed.
    int32_t Count(int32_t kind, int32_t layer = LAYER) {
        int32_t n = 0;
        for (TLayerObject* o = Layer(layer).dynamicList; o != nullptr; o = o->next) {
            n += o->GetKind() == kind ? 1 : 0;
        }
        return n;
    }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (TLayer& layer : level->layers) {
            for (TLayerObject* o = layer.dynamicList; o != nullptr; o = o->next) {
                if (auto* t = dynamic_cast<T*>(o)) {
                    found.push_back(t);
                }
            }
        }
        return found;
    }
    TPlayer* MakeHero(float x) {
        // Standing 50 above the floor; invulnerable is zeroed so the first hit in a test takes
        // effect at once.
        auto* hero = new TPlayer(World(), {x, FLOOR_Y - 50.0f}, false);
        hero->invulnerable = 0.0f;
        Layer().Add(hero);
        return hero;
    }
    template <class T>
    T* Add(T* object) {
        Layer().Add(object);
        return object;
    }
    // Steps the whole level (every object and the world's physics) until done() or the limit.
    bool StepUntil(const std::function<bool()>& done, float limit) {
        // done is checked before each update and once more after the limit, so a condition met by
        // the last update still succeeds; t accumulates in float, so the number of updates run may
        // differ by one from limit / STEP.
        for (float t = 0.0f; t < limit; t += STEP) {
            if (done()) {
                return true;
            }
            level->Update(STEP);
        }
        return done();
    }
    void Step(float seconds) {
        // A condition that never holds just runs the whole level for the given seconds.
        StepUntil([] { return false; }, seconds);
    }
    void ToFight(TBoss& boss) {
        // Fails if the boss has not reached FIGHT within 30 simulated seconds of level updates.
        ASSERT_TRUE(StepUntil([&] { return boss.state == TBoss::FIGHT; }, 30.0f));
    }
};

// --- What the three ships share
// --------------------------------------------------------------------

struct ShipCase {
    // Looked up with table.Find; the ship must build from it with no arguments.
    const char* keyword;
    int32_t kind;
    int32_t maxEnergy; // on normal difficulty
    // Surface path the ship's Draw must use for its hull.
    const char* hull;
};

class CockpitShipTest : public CockpitTest, public ::testing::WithParamInterface<ShipCase> {
protected:
    // Builds the parameter's ship through the entity table at (700, 150); a missing entry or a
    // made object that is not a TCockpitBoss is reported and null is returned, though in the
    // second case the object is still added to the layer.
    TCockpitBoss* MakeShip() {
        const TEntityTable::TEntry* entry = table.Find(GetParam().keyword);
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr) {
            return nullptr;
        }
        TEntityArgs args;
        args.pos = {700.0f, 150.0f};
        TLayerObject* made = entry->make(args);
        auto* ship = dynamic_cast<TCockpitBoss*>(made);
        EXPECT_NE(ship, nullptr);
        Layer().Add(made);
        return ship;
    }
    // Pilots exist only after a ship is shot down, so an empty result means no ship has died.
    std::vector<TMarciano*> Pilots() { return All<TMarciano>(); }
};

TEST_P(CockpitShipTest, KeywordBuildsTheShipWithItsBar) {
    // Difficulty 1 is the one ShipCase::maxEnergy is given for.
    fake->services.difficulty = 1;
    TCockpitBoss* ship = MakeShip();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->GetKind(), GetParam().kind);
    EXPECT_EQ(ship->maxEnergy, GetParam().maxEnergy);
    EXPECT_EQ(table.Find(GetParam().keyword)->format.Get(), nullptr) << "takes no arguments";
    // The ship alone counts as one alien; a pilot adds another.
    EXPECT_EQ(fake->aliensAlive, 1);
    EXPECT_STREQ(ship->GetCockpitAnimation(), "Quieto");

    // The pilot shows through the window: his frame centred on the ship, under the hull.
    display->calls.clear();
    // Drawn with no offset, so the draw calls' coordinates are the world positions.
    ship->Draw(0, 0);
    const std::vector<TDrawCall> draws = display->callsOf(TDrawCall::DRAW);
    size_t pilot = draws.size();
    size_t hull = draws.size();
    for (size_t i = 0; i < draws.size(); ++i) {
        // The 8x8 frame centred on the ship at (700, 150) starts at (700 - 4, 150 - 4) = (696,
        // 146); the first such call is kept, while the hull index keeps the last match.
        if (draws[i].surface == "Graficos\\Cosa.tga" && draws[i].x == 696 && draws[i].y == 146) {
            pilot = std::min(pilot, i);
        }
        if (draws[i].surface == GetParam().hull) {
            hull = i;
        }
    }
    ASSERT_LT(pilot, draws.size()) << "the cockpit is drawn";
    ASSERT_LT(hull, draws.size()) << "the hull is drawn";
    // Later draws cover earlier ones, so the pilot's call must come before the hull's.
    EXPECT_LT(pilot, hull);
}

// While the bar fills no hit counts, even one that would take a unit or two of a bar just begun.
TEST_P(CockpitShipTest, HitsDuringTheIntroductionNeverCount) {
    MakeHero(300.0f);
    TCockpitBoss* ship = MakeShip();
    ASSERT_NE(ship, nullptr);
    // The bar fills from zero during the introduction; waiting until it reads 1 makes even a
    // one-unit hit visible if it were wrongly counted.
    ASSERT_TRUE(StepUntil([&] { return ship->energy == 1; }, 10.0f));
    ship->Hurt(1, STONE);
    ship->Hurt(100, 0);
    EXPECT_EQ(ship->state, TBoss::INTRODUCTION);
    EXPECT_EQ(ship->energy, 1);
    // No pilot means the 100-unit hit did not kill the ship.
    EXPECT_TRUE(Pilots().empty());
    EXPECT_TRUE(fake->scores.empty());
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\MHerir.wav"), 0);
    ToFight(*ship);
    // Once the fight begins the bar is full despite both hits.
    EXPECT_EQ(ship->energy, ship->maxEnergy);
}

TEST_P(CockpitShipTest, PilotWincesCelebratesAndBailsOutOfTheWreck) {
    // The ship keeps attacking throughout, and the hero's state is set by hand below.
    fake->godMode = true; // the ship's weapons must not end the test's hero
    TPlayer* hero = MakeHero(300.0f);
    TCockpitBoss* ship = MakeShip();
    ASSERT_NE(ship, nullptr);
    ToFight(*ship);
    // Hits can still be refused for a moment after the state turns to FIGHT, so the hits wait for
    // TakesHits.
    ASSERT_TRUE(StepUntil([&] { return ship->TakesHits(); }, 2.0f));

    ship->Hurt(1, STONE);
    ship->Hurt(1, STONE); // within the cooldown
    // Only one unit is lost: the second hit lands inside the cooldown the first one starts.
    EXPECT_EQ(ship->energy, ship->maxEnergy - 1);
    EXPECT_STREQ(ship->GetCockpitAnimation(), "Herido");
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\MHerir.wav"), 1);
    EXPECT_EQ(fake->scores, std::vector<int32_t>{10});
    EXPECT_EQ(Count(TExplosion::KIND), 1) << "the burst on the hull";
    // 0.4 s runs past the single 0.3 s Herido frame, after which the cockpit falls back to one of
    // the idle animations.
    Step(0.4f);
    const std::string idle = ship->GetCockpitAnimation();
    EXPECT_TRUE(idle == "Quieto" || idle == "Mira" || idle == "Teclea") << idle;

    // The hero goes down: the pilot celebrates until he is up again.
    hero->state = TPlayer::DYING;
    // One ship update is enough for the cockpit to notice the hero's state.
    ship->Update(STEP);
    EXPECT_STREQ(ship->GetCockpitAnimation(), "Festeja");
    ship->Update(1.0f);
    EXPECT_STREQ(ship->GetCockpitAnimation(), "Festeja") << "it loops";
    hero->state = TPlayer::STANDING;
    ship->Update(STEP);
    EXPECT_STRNE(ship->GetCockpitAnimation(), "Festeja");

    // Cleared so the killing hit is not refused by the cooldown of the earlier hit.
    ship->hurtCooldown = 0.0f;
    ship->Hurt(1000, STONE);
    EXPECT_EQ(ship->state, TBoss::DYING);
    EXPECT_STREQ(ship->GetCockpitAnimation(), "Pierde");
    // Each counted hit scores 10, the killing one included, and the kill adds 5000: 10, then 10
    // and 5000.
    EXPECT_EQ(fake->scores, (std::vector<int32_t>{10, 10, 5000}));
    // The level's clock stops when the boss is shot down.
    EXPECT_FALSE(fake->clockRunning);
    const std::vector<TMarciano*> pilots = Pilots();
    ASSERT_EQ(pilots.size(), 1u);
    TMarciano* pilot = pilots[0];
    EXPECT_NEAR(pilot->pos.x, ship->pos.x, 0.01f);
    EXPECT_EQ(fake->aliensAlive, 2) << "the pilot counts as an alien";

    // He leaps out dying and falls away; the wreck explodes for six seconds.
    Step(STEP * 2);
    // Two full steps are enough for the pilot to be dying with an upward velocity.
    EXPECT_EQ(pilot->state, TMarciano::DYING);
    EXPECT_LT(pilot->vel.y, 0.0f);
    EXPECT_STREQ(pilot->GetAnimationName(), "Pierde");
    // The pilot is removed within 4 s, and the alien count drops back to the wreck alone.
    ASSERT_TRUE(StepUntil([&] { return Pilots().empty(); }, 4.0f));
    EXPECT_EQ(fake->aliensAlive, 1);
    EXPECT_STREQ(ship->GetCockpitAnimation(), "Pierde") << "the cockpit stays broken";
    // The wreck is the last alien; its removal within 6.5 s leaves no TCockpitBoss in any layer.
    ASSERT_TRUE(StepUntil([&] { return fake->aliensAlive == 0; }, 6.5f));
    EXPECT_TRUE(All<TCockpitBoss>().empty());
}

// Normal-difficulty bars are 21 for the meteor and ray ships and 24 for the antenna ship; each
// case is named by its keyword.
INSTANTIATE_TEST_SUITE_P(
    Ships, CockpitShipTest,
    ::testing::Values(
        ShipCase{"BossNaveMeteoro", 48, 21, "Graficos\\Bosses\\NaveLanzaMeteoros\\NaveMeteoro.png"},
        ShipCase{"BossNaveLanzaRayos", 49, 21,
                 "Graficos\\Bosses\\NaveLanzaRayos\\NaveLanzaRayos.png"},
        ShipCase{"BossNaveAntena", 46, 24, "Graficos\\Bosses\\NaveAntena\\NaveAntena.png"}),
    [](const ::testing::TestParamInfo<ShipCase>& param) {
        return std::string(param.param.keyword);
    });

// --- The meteor ship
// -------------------------------------------------------------------------------

struct MeteorCycleCase {
    int32_t difficulty;
    // Counted on the default layer when the low hover ends.
    int32_t shots;   // fired from both cannons while hovering low
    int32_t meteors; // one more than the meteor count
    // Counted on layer 12, where the bombs go.
    int32_t bombs;   // dropped while hovering high
};

class MeteorCycleTest : public CockpitTest,
                        public ::testing::WithParamInterface<MeteorCycleCase> {};

TEST_P(MeteorCycleTest, DashHoverLowClimbShowerHoverHighDashBack) {
    const MeteorCycleCase& c = GetParam();
    fake->services.difficulty = c.difficulty;
    TPlayer* hero = MakeHero(600.0f);
    // Started at x 830 with the hero at 600, so the hero sits inside the ship's path.
    auto* ship = Add(new TBossNaveMeteoro(World(), {830.0f, 150.0f}));
    // The ship alone, moved as the world would: its shots, bombs and meteors stay where made.
    for (int i = 0; i < 5000 && ship->state != TBoss::FIGHT; ++i) {
        ASSERT_TRUE(ship->Update(STEP));
        ship->Move(STEP);
    }
    ASSERT_EQ(ship->state, TBoss::FIGHT);
    // The phase on entering FIGHT is the first entry, so each count taken below has index one less
    // than the phase it was taken on entering.
    std::vector<int32_t> phases{ship->phase};
    std::vector<int32_t> shots, meteors, bombs;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(ship->Update(STEP));
        ship->Move(STEP);
        // For example shots[1] is sampled on entering phases[2] = 3, right after phase 2 ends;
        // meteors[3] on entering phase 0; bombs[4] and shots[4] on entering the final phase 1.
        if (ship->phase != phases.back()) {
            phases.push_back(ship->phase);
            shots.push_back(Count(TDisparoMarciano::KIND));
            meteors.push_back(Count(TMeteoro::BIG_KIND));
            bombs.push_back(Count(TBomba::KIND, 12));
            if (ship->phase == 4) {
                EXPECT_LT(ship->pos.y, -1300.0f) << "the shower starts out of sight";
            }
            // Six phases make one full cycle plus the start of the next, giving five samples per
            // list.
            if (phases.size() == 6) {
                break;
            }
        }
    }
    ASSERT_EQ(phases, (std::vector<int32_t>{1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(shots[1], c.shots) << "hovering over the low point";
    EXPECT_EQ(bombs[1], 0);
    EXPECT_EQ(meteors[3], c.meteors);
    EXPECT_EQ(bombs[4], c.bombs) << "hovering over the high point";
    // Unchanged from shots[1], so no shots were added after the low hover.
    EXPECT_EQ(shots[4], c.shots) << "no shots from up high";
    EXPECT_TRUE(ship->goingRight) << "the second dash goes the other way";
    // Left at waypoint 3 on entering the new cycle's phase 1, along with the reversed direction.
    EXPECT_EQ(ship->waypoint, 3);
    // The hero never moves in this loop, so every meteor must sit at his x.
    for (TMeteoro* meteor : All<TMeteoro>()) {
        EXPECT_FLOAT_EQ(meteor->pos.x, hero->pos.x) << "each falls where the hero stands";
    }
}

// Harder difficulty gives fewer shots and bombs but more meteors: shots 12, 10, 8; meteors 1, 2, 3
// (the field holds one more); bombs 6, 5, 4.
INSTANTIATE_TEST_SUITE_P(Difficulties, MeteorCycleTest,
                         ::testing::Values(MeteorCycleCase{0, 12, 2, 6},
                                           MeteorCycleCase{1, 10, 3, 5},
                                           MeteorCycleCase{2, 8, 4, 4}));

struct MeteorFallCase {
    const char* what;
    float heroX;
    bool heroHurt; // the hero stands still, not hurt before
    int32_t lost;  // energy the hero loses
};

class MeteorFallTest : public CockpitTest, public ::testing::WithParamInterface<MeteorFallCase> {};

TEST_P(MeteorFallTest, BurstsAtItsFirstContactIntoFourPiecesThatFallAway) {
    const MeteorFallCase& c = GetParam();
    TPlayer* hero = MakeHero(c.heroX);
    // A hit first leaves the hero busy, and in this case the meteor then takes no energy from him.
    if (c.heroHurt) {
        hero->Hurt(1, 0);
        ASSERT_TRUE(hero->IsBusy());
    }
    // Lets the level settle before the hero's energy is read.
    Step(0.05f);
    const int32_t energy = hero->energy;
    // Falls at 500 per second from y -700 at x 700; its 8 matches the energy the first case
    // expects the hero to lose.
    Add(new TMeteoro(World(), {700.0f, -700.0f}, {0.0f, 500.0f}, 8, 0));
    // The big meteor is BIG_KIND; pieces of KIND appear only once it bursts on first contact.
    ASSERT_TRUE(StepUntil([&] { return Count(TMeteoro::KIND) > 0; }, 4.0f));
    Step(STEP); // it bursts in the world's step and goes at its next update
    EXPECT_EQ(Count(TMeteoro::BIG_KIND), 0) << "the big one is gone";
    EXPECT_EQ(Count(TMeteoro::KIND), TMeteoro::PIECES);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\MeteoroChoca.wav"), 1);
    EXPECT_EQ(energy - hero->energy, c.lost) << c.what;
    for (TMeteoro* piece : All<TMeteoro>()) {
        // Every piece carries 4 damage and is numbered 1 to 4.
        EXPECT_EQ(piece->damage, 4);
        EXPECT_LT(piece->vel.y, 0.0f) << "thrown up";
        EXPECT_GE(piece->piece, 1);
        EXPECT_LE(piece->piece, 4);
    }
    // Gravity alone: up, then down through the floor and out of sight.
    ASSERT_TRUE(StepUntil([&] { return Count(TMeteoro::KIND) == 0; }, 5.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, MeteorFallTest,
    ::testing::Values(MeteorFallCase{"on the hero", 700.0f, false, 8},
                      MeteorFallCase{"on the floor beside him", 1200.0f, false, 0},
                      MeteorFallCase{"on a hero already hurt", 700.0f, true, 0}),
    [](const ::testing::TestParamInfo<MeteorFallCase>& param) {
        // Cases are named by index.
        return std::to_string(param.index);
    });

// --- The ray ship
// ----------------------------------------------------------------------------------

TEST_F(CockpitTest, RayShipShadowsBombsTwiceLaunchesFistsStrikesThreeRaysAndTakesThemBack) {
    // The ray ship's bombs, fists and rays would otherwise end the hero during its long cycle.
    fake->godMode = true;
    TPlayer* hero = MakeHero(500.0f);
    auto* ship = Add(new TBossNaveLanzaRayos(World(), {700.0f, -200.0f}));
    // One step lets the ship create its two fists on FIST_LAYER.
    Step(STEP);
    TPuno* right = ship->RightFist();
    TPuno* left = ship->LeftFist();
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(Count(TPuno::KIND, TBossNaveLanzaRayos::FIST_LAYER), 2);
    ToFight(*ship);
    // Attached fists sit 154 to each side of the ship and 4 below it.
    EXPECT_FLOAT_EQ(right->pos.x - ship->pos.x, 154.0f);
    EXPECT_FLOAT_EQ(left->pos.x - ship->pos.x, -154.0f);
    EXPECT_FLOAT_EQ(right->pos.y - ship->pos.y, 4.0f);

    std::vector<int32_t> phases{ship->phase};
    int32_t shots = 0;
    // Up to 80 simulated seconds, stopping once eight phase entries (one cycle and back to phase
    // 0) are recorded.
    for (int i = 0; i < 8000 && phases.size() < 8; ++i) {
        level->Update(STEP);
        hero->pos.x = 500.0f; // the hero holds still where the ship found him
        // Keeps the most shots seen on the default layer at once.
        shots = std::max(shots, Count(TDisparoMarciano::KIND));
        if (ship->phase != phases.back()) {
            phases.push_back(ship->phase);
            if (ship->phase == 1) {
                EXPECT_NEAR(ship->pos.x, hero->pos.x, 40.0f) << "over the hero";
            }
            // On entering phase 2 both fists fly off together with one PunoAtaca sound, after the
            // two bomb volleys of the shadowing phases.
            if (ship->phase == 2) {
                EXPECT_EQ(right->state, TPuno::LAUNCHED);
                EXPECT_EQ(left->state, TPuno::LAUNCHED);
                EXPECT_EQ(fake->sounds.Plays("Sonidos\\PunoAtaca.wav"), 1);
                EXPECT_EQ(Count(TBomba::KIND), 8) << "two volleys of four";
            }
            if (ship->phase == 4) {
                EXPECT_EQ(fake->sounds.Plays("Sonidos\\Alerta.wav"), 3) << "three rays";
            }
        }
    }
    // Shadowing (0, 1) runs twice before the fists, the rays and the return to phase 0.
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(right->state, TPuno::ATTACHED);
    EXPECT_EQ(left->state, TPuno::ATTACHED);
    EXPECT_TRUE(right->facingRight);
    EXPECT_FALSE(left->facingRight);
    // A second PunoAtaca sound comes from a fist passing near the hero, not from launching.
    EXPECT_GT(fake->sounds.Plays("Sonidos\\PunoAtaca.wav"), 1) << "passes near the hero";
    EXPECT_GT(shots, 0) << "it shoots while it shadows the hero";
}

TEST_F(CockpitTest, FistsWrapRoundLowAndHighAndAttachOnlyWhenRecalled) {
    MakeHero(700.0f);
    // Placed at x 1790, already beyond the point where a fist heading right turns, and launched at
    // once.
    auto* fist = Add(new TPuno(World(), {1790.0f, 154.0f}, true));
    fist->Launch();
    std::vector<std::pair<bool, float>> passes; // direction and height of each pass
    for (int i = 0; i < 3000 && passes.size() < 4; ++i) {
        // Direction and x are read before Update, then the turn is checked after Update but before
        // Move, so pos.x is where the fist was put on turning.
        const bool before = fist->facingRight;
        const float x = fist->pos.x;
        ASSERT_TRUE(fist->Update(STEP));
        if (fist->facingRight != before) {
            passes.emplace_back(fist->facingRight, fist->pos.y);
            // A fist only turns once past x -300 or 1800 and is then put at -200 heading right or
            // 1700 heading left.
            EXPECT_TRUE(x < -300.0f || x > 1800.0f) << "it turns only off the arena";
            EXPECT_FLOAT_EQ(fist->pos.x, fist->facingRight ? -200.0f : 1700.0f);
        }
        fist->Move(STEP);
        // Speed never exceeds SPEED, with a small float allowance.
        EXPECT_LE(fist->vel.Length(), TPuno::SPEED + 0.01f);
    }
    ASSERT_EQ(passes.size(), 4u);
    // Pass heights go 300, 360, 360, 300: each height is used for two passes in a row.
    EXPECT_EQ(passes[0], std::make_pair(false, 300.0f));
    EXPECT_EQ(passes[1], std::make_pair(true, 360.0f));
    EXPECT_EQ(passes[2], std::make_pair(false, 360.0f));
    EXPECT_EQ(passes[3], std::make_pair(true, 300.0f));
    EXPECT_EQ(fist->state, TPuno::LAUNCHED);
    // Recalling is what makes a launched fist attach; it stays LAUNCHED through all four passes
    // until then.
    fist->recall = true;
    ASSERT_TRUE(StepUntil([&] { return fist->state == TPuno::ATTACHED; }, 10.0f));
    EXPECT_EQ(fist->vel.Length(), 0.0f);
}

// The dying ship no longer places its dropped fists; a fist that has fallen away is gone long
// before the wreck stops exploding, and the ship must not reach for it.
TEST_F(CockpitTest, ShotDownRayShipDropsItsFistsAndOutlivesThem) {
    MakeHero(300.0f);
    auto* ship = Add(new TBossNaveLanzaRayos(World(), {700.0f, 150.0f}));
    ToFight(*ship);
    ASSERT_TRUE(StepUntil([&] { return ship->TakesHits(); }, 2.0f));
    TPuno* right = ship->RightFist();
    TPuno* left = ship->LeftFist();
    // Killing the ship releases both fists outward, right one to the right and left one to the
    // left, under gravity.
    ship->Hurt(1000, STONE);
    EXPECT_EQ(right->state, TPuno::RELEASED);
    EXPECT_EQ(left->state, TPuno::RELEASED);
    EXPECT_GT(right->vel.x, 0.0f);
    EXPECT_LT(left->vel.x, 0.0f);
    EXPECT_EQ(right->physics, PHYS_GRAVITY);
    // The fist pointers become null within 3 s of falling away, while the wreck keeps exploding
    // for longer.
    ASSERT_TRUE(StepUntil([&] { return ship->RightFist() == nullptr; }, 3.0f));
    EXPECT_EQ(ship->LeftFist(), nullptr);
    EXPECT_EQ(ship->state, TBoss::DYING) << "still exploding";
    ASSERT_TRUE(StepUntil([&] { return All<TBossNaveLanzaRayos>().empty(); }, 6.0f));
}

struct RayCase {
    int32_t difficulty;
    int32_t damage;
};

class RayTest : public CockpitTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTest, WarnsThenBurnsTheHeroForOneSecond) {
    fake->services.difficulty = GetParam().difficulty;
    TPlayer* hero = MakeHero(700.0f);
    const int32_t energy = hero->energy;
    // Seconds of warning before the ray fires.
    const float lead = 0.9f;
    // Placed on the hero, who never moves, so the ray must hit him when it fires.
    auto* ray = Add(new TRayo(World(), hero->pos, lead));
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Alerta.wav"), 1);
    // Stops 0.05 s short of firing; the next 0.1 s crosses the end of the warning.
    Step(lead - 0.05f);
    EXPECT_EQ(hero->energy, energy) << "never during the warning";
    EXPECT_EQ(ray->state, TRayo::WARNING);
    display->calls.clear();
    ray->Draw(0, 0);
    EXPECT_EQ(display->calls.size(), 1u) << "the red column";
    Step(0.1f);
    EXPECT_EQ(ray->state, TRayo::FIRING);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Explosion.wav"), 1);
    // Damage by difficulty is 5, 6 and 6.
    EXPECT_EQ(energy - hero->energy, GetParam().damage);
    EXPECT_GE(Count(THumo::KIND), 4);
    display->calls.clear();
    ray->Draw(0, 0);
    EXPECT_EQ(display->calls.size(), 2u) << "the white column and its core";
    // The ray burns for about a second and is gone within 1.1 s, with smoke added during that
    // time.
    ASSERT_TRUE(StepUntil([&] { return Count(TRayo::KIND) == 0; }, 1.1f));
    EXPECT_GT(Count(THumo::KIND), 4) << "smoke while it burns";
}

// Difficulty 0 does one less damage than 1 and 2.
INSTANTIATE_TEST_SUITE_P(Difficulties, RayTest,
                         ::testing::Values(RayCase{0, 5}, RayCase{1, 6}, RayCase{2, 6}));

// --- The antenna ship
// ------------------------------------------------------------------------------

TEST_F(CockpitTest, AntennaShipToursWithBroadsidesDropsInForShockWavesAndClimbsOutStrafing) {
    fake->godMode = true;
    MakeHero(700.0f);
    // Starts near the right wall and above the arena.
    auto* ship = Add(new TBossNaveAntena(World(), {1450.0f, -200.0f}));
    // One step lets the ship create its antenna.
    Step(STEP);
    TAntenaNave* mast = ship->Antenna();
    ASSERT_NE(mast, nullptr);
    ToFight(*ship);
    // The mast stands HEIGHT above the ship's position.
    EXPECT_FLOAT_EQ(mast->pos.y, ship->pos.y - TAntenaNave::HEIGHT);

    const int32_t layer = TBossNaveAntena::SHOT_LAYER;
    std::vector<int32_t> phases{ship->phase};
    std::vector<int32_t> shots;
    int32_t waves = 0;
    // Up to 100 simulated seconds, stopping at ten phase entries.
    for (int i = 0; i < 10000 && phases.size() < 10; ++i) {
        level->Update(STEP);
        // Keeps the most shock waves alive at once on SHOT_LAYER, which must equal WAVES.
        waves = std::max(waves, Count(TOndaDeChoque::KIND, layer));
        if (ship->phase != phases.back()) {
            phases.push_back(ship->phase);
            // Shots are sampled on SHOT_LAYER at each phase change, so shots[i] is taken on
            // entering phases[i + 1].
            shots.push_back(Count(TDisparoMarciano::KIND, layer));
        }
    }
    ASSERT_EQ(phases, (std::vector<int32_t>{0, 1, 0, 1, 0, 2, 3, 4, 0, 1}));
    EXPECT_EQ(shots[1], 6) << "a broadside";
    // shots[1] holds the first broadside and shots[3] - shots[2] is what the second tour phase 1
    // added, six each for twelve.
    EXPECT_EQ(shots[3] - shots[2] + shots[1], 12) << "two broadsides on the tour";
    EXPECT_EQ(waves, TBossNaveAntena::WAVES);
    EXPECT_TRUE(ship->goingRight) << "the next tour comes from the other side";
    EXPECT_TRUE(ship->facingRight);
    EXPECT_NEAR(mast->pos.x, ship->pos.x, 0.01f) << "the mast rides with it";
}

TEST_F(CockpitTest, AntennaMastStopsStonesHarmlesslyAndGoesWithTheWreck) {
    MakeHero(300.0f);
    auto* ship = Add(new TBossNaveAntena(World(), {700.0f, 150.0f}));
    ToFight(*ship);
    TAntenaNave* mast = ship->Antenna();
    ASSERT_NE(mast, nullptr);
    // The mast is a target, so stones stop on it rather than passing through.
    EXPECT_NE(mast->physics & PHYS_TARGET, 0);
    // A stone on the mast never reaches the ship's bar.
    mast->Hurt(5, STONE);
    EXPECT_EQ(ship->energy, ship->maxEnergy);
    ship->Hurt(1000, STONE);
    // One step after the kill the ship no longer has an antenna.
    Step(STEP);
    EXPECT_EQ(ship->Antenna(), nullptr);
    EXPECT_EQ(ship->state, TBoss::DYING);
}

struct WaveCase {
    const char* what;
    bool hero;
    bool dodge; // the hero steps aside once it falls
    int32_t lost;
};

class ShockWaveTest : public CockpitTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(ShockWaveTest, RisesWaitsFallsOnTheHeroAndAlwaysEnds) {
    const WaveCase& c = GetParam();
    // Difficulty 1, for which a direct hit costs 5.
    fake->services.difficulty = 1;
    TPlayer* hero = c.hero ? MakeHero(700.0f) : nullptr;
    const int32_t energy = hero != nullptr ? hero->energy : 0;
    // Placed at x 800 with the Blup sound as it is made, and rises until it waits.
    auto* wave = Add(new TOndaDeChoque(World(), {800.0f, 140.0f}));
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Blup.wav"), 1);
    ASSERT_TRUE(StepUntil([&] { return wave->state == TOndaDeChoque::WAITING; }, 2.0f));
    if (hero != nullptr) {
        // The hero moves while the wave waits, so the wave must follow him to x 600.
        hero->pos.x = 600.0f;
    }
    // Either the wave is removed (no hero) or it leaves WAITING to fall.
    ASSERT_TRUE(StepUntil(
        [&] { return Count(TOndaDeChoque::KIND) == 0 || wave->state != TOndaDeChoque::WAITING; },
        1.0f));
    if (!c.hero) {
        EXPECT_EQ(Count(TOndaDeChoque::KIND), 0) << "no hero: it ends on its own";
        return;
    }
    EXPECT_FLOAT_EQ(wave->pos.x, 600.0f) << "over the hero";
    if (c.dodge) {
        // Stepping aside after it starts falling lets it reach the bare floor instead.
        hero->pos.x = 900.0f;
    }
    ASSERT_TRUE(StepUntil([&] { return wave->state == TOndaDeChoque::BURSTING; }, 3.0f));
    if (c.dodge) {
        // It bursts just above the floor, about 5 units, not through it.
        EXPECT_NEAR(wave->pos.y, FLOOR_Y - 5.0f, 1.0f) << "on the floor, not through it";
    } else {
        EXPECT_LT(wave->pos.y, FLOOR_Y - 50.0f) << "on the hero";
    }
    // One Blip sound marks the burst in both hero cases.
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Blip.wav"), 1);
    EXPECT_EQ(energy - hero->energy, c.lost) << c.what;
    ASSERT_TRUE(StepUntil([&] { return Count(TOndaDeChoque::KIND) == 0; }, 1.0f));
}

// Missing the hero costs nothing, and without a hero the wave removes itself.
INSTANTIATE_TEST_SUITE_P(Cases, ShockWaveTest,
                         ::testing::Values(WaveCase{"on the hero", true, false, 5},
                                           WaveCase{"on the floor", true, true, 0},
                                           WaveCase{"no hero", false, false, 0}),
                         [](const ::testing::TestParamInfo<WaveCase>& param) {
                             return std::to_string(param.index);
                         });

} // namespace
