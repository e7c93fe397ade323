// The enemies' effects: the bomb's fuse and blast, the martian shot, debris, the explosion
// emitter's bursts and end, the machine hit-point rules and the score popup's one payment.
#include "fake_world.h"
#include "fixtures.h"
#include "recording_display.h"
#include "world_test.h"

#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "game/creatures/enemy_effects.h"
#include "game/creatures/machine_hits.h"
#include "game/world/creature.h"
#include "game/world/entity_table.h"
#include "game/world/layer.h"
#include "game/world/level.h"
#include "game/world/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixed time step for every direct Update call; a count of steps times STEP gives seconds, so the
// duration checks below allow about two steps of slack.
constexpr float STEP = 0.01f;

// An animation file whose animations each show one picture for seconds, none looping.
std::string Animations(const std::vector<std::string>& names, float seconds) {
    // Every animation points at the same picture and no " Loop" marker is written, so each one
    // ends after its single frame. For example, Animations({"Sube"}, 0.5f) yields one block whose
    // duration text is "0.500000", because std::to_string prints six decimals.
    std::string text = "Animaciones {\n";
    for (const std::string& name : names) {
        text += "  " + name + " { (\"Graficos\\Cosa.tga\", " + std::to_string(seconds) + ") }\n";
    }
    return text + "}\n";
}

class EffectsTest : public TWorldTest {
protected:
    // Writes every picture and animation file the effects load before any effect is built. The
    // tear picture is first written empty, only to get its path, and is then overwritten by a real
    // 4×4, 24-bit image through TImage::Save.
    EffectsTest() {
        dir.Write("Graficos/Cosa.tga", TgaPicture(8, 8));
        const std::string tear = dir.Write("Graficos/Particulas/Lagrima.png", "");
        TImage picture;
        picture.Create(4, 4, 24);
        picture.Save(tear.c_str());
        // The frame durations set here are what the tests time: the bomb's "Explota" runs 0.5 s,
        // which the blast test measures as the bomb's remaining life.
        dir.Write("Graficos/Bomba.ani", Animations({"Rueda", "Explota"}, 0.5f));
        dir.Write("Graficos/DisparoMarciano.ani", Animations({"Bola", "Rayo", "Metralla"}, 0.1f));
        dir.Write("Graficos/Explosion.ani", Animations({"Grande", "Chica"}, 0.5f));
        dir.Write("Graficos/Humo.ani", Animations({"Sube"}, 0.5f));
        // Seven animations, the seventh named NoDebris; the debris test expects only the first six
        // ever to be picked.
        dir.Write("Graficos/Escombros.ani",
                  Animations({"E0", "E1", "E2", "E3", "E4", "E5", "NoDebris"}, 0.1f));
        std::vector<std::string> hero = {"Quieto", "Herido", "Pierde", "Ahoga", "Corre"};
        dir.Write("Graficos/Dino.ani", Animations(hero, 0.1f));
    }

    // Every object these tests build lives in layer 5, and Kinds reads the same layer.
    TLayer& Layer() { return level->layers[5]; }
    // Every object of the layer's dynamic list, front first.
    std::vector<int32_t> Kinds() {
        std::vector<int32_t> kinds;
        for (TLayerObject* o = Layer().dynamicList; o != nullptr; o = o->next) {
            kinds.push_back(o->GetKind());
        }
        return kinds;
    }
    // Zeroing invulnerable lets the first hit take energy at once, so the energy checks see the
    // full damage.
    TPlayer* MakeHero(const TVec2& at) {
        auto* hero = new TPlayer(fake->world, at, false);
        hero->invulnerable = 0.0f;
        Layer().Add(hero);
        return hero;
    }
};

// One blast case: the difficulty, the hero's position, the level state, and how much energy the
// hero should lose.
struct BombCase {
    const char* what;
    int32_t difficulty;
    TVec2 heroAt; // the bomb lies at (100, 100)
    TLevelState state;
    // 3, 4 or 5 for difficulty 0, 1 or 2 when in reach; 0 when out of reach or outside play.
    int32_t energyLost;
};

class BombBlastTest : public EffectsTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombBlastTest, HurtsTheHeroOnlyWithinReachAndInPlay) {
    const BombCase& c = GetParam();
    fake->services.difficulty = c.difficulty;
    fake->levelState = c.state;
    TPlayer* hero = MakeHero(c.heroAt);
    // The fuse is 0.05 s. Five steps of 0.01 leave the bomb unexploded and the sixth crosses the
    // fuse.
    auto* bomb = new TBomba(fake->world, {100, 100}, {0, 0}, false, 0.05f);
    Layer().Add(bomb);

    // Update returns true while the object should stay in the world; ASSERT stops the test if the
    // bomb ends early.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(bomb->Update(STEP));
    }
    EXPECT_FALSE(bomb->HasExploded()) << "the fuse has 0.05 s";
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Explosion.wav"), 0);
    ASSERT_TRUE(bomb->Update(STEP));
    EXPECT_TRUE(bomb->HasExploded()) << c.what;
    // Once exploded, the bomb has physics 0 and zero velocity, so the blast stays where the fuse
    // ran out.
    EXPECT_EQ(bomb->physics, 0);
    EXPECT_EQ(bomb->vel.LengthSquared(), 0.0f);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Explosion.wav"), 1);
    EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - c.energyLost) << c.what;

    // Gone when its blast animation has run out, and never explodes twice.
    float lived = 0.0f;
    // Counts the seconds until Update returns false; the ASSERT bounds the loop if the bomb never
    // ends.
    while (bomb->Update(STEP)) {
        lived += STEP;
        ASSERT_LT(lived, 1.0f);
    }
    // The remaining life matches the 0.5 s "Explota" frame, and the explosion sound has still been
    // played only once.
    EXPECT_NEAR(lived, 0.5f, 0.02f);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Explosion.wav"), 1);
}

// The hero sits 30, 50 and about 44.7 pixels from the bomb in the close cases, and 80 in the
// out-of-reach case, so the reach lies somewhere between 50 and 80. The last case puts the hero
// right on the bomb, but in LEVEL_TALLY, where no damage is done.
INSTANTIATE_TEST_SUITE_P(
    Cases, BombBlastTest,
    ::testing::Values(BombCase{"easy, close", 0, {130, 100}, LEVEL_PLAY, 3},
                      BombCase{"normal, close", 1, {100, 150}, LEVEL_PLAY, 4},
                      BombCase{"hard, close", 2, {60, 80}, LEVEL_PLAY, 5},
                      BombCase{"just out of reach", 2, {180, 100}, LEVEL_PLAY, 0},
                      BombCase{"outside play", 2, {100, 100}, LEVEL_TALLY, 0}));

// The shot is built at 200 with a speed of 400 toward the hero at 300. The collision is built by
// hand rather than by the layer, and InsertAfter puts the shot behind the hero in the list, so the
// objects spawned around each of them show up in a known order.
TEST_F(EffectsTest, ShotHurtsTheHeroItHitsOnceAndEndsWithASmokePuff) {
    fake->services.difficulty = 1;
    TPlayer* hero = MakeHero({300, 100});
    auto* shot = new TDisparoMarciano(fake->world, {200, 100}, {400, 0}, 1, false);
    Layer().InsertAfter(shot, hero);
    // The shot plays its firing sound from its constructor, before any Update.
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Lazer.wav"), 1);

    TCollisionInfo info(STEP);
    info.hit = true;
    info.other = hero;
    info.contact = {270, 100};
    info.normal = {-1, 0};
    // A hand-made contact against the hero; at difficulty 1 the shot's hit costs 4 energy.
    shot->OnCollision(info);
    shot->OnCollision(info); // a second contact of the same step does nothing more
    EXPECT_EQ(hero->energy, TPlayer::MAX_ENERGY - 4);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\ChocaLazer.wav"), 1);
    // After a hit the next Update returns false.
    EXPECT_FALSE(shot->Update(STEP));
    // The hurt hero sheds two tears after himself; the puff goes just before the shot.
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{TPlayer::KIND, TLagrima::KIND, TLagrima::KIND,
                                             THumo::KIND, TDisparoMarciano::KIND}));
    // Nothing here runs the layer's own update, so the test itself removes and deletes the
    // finished shot; the hero and the spawned particles stay with the layer.
    delete Layer().Remove(shot);
}

TEST_F(EffectsTest, ShotThatHitsNothingEndsAfterItsLifetime) {
    // A stack shot that is never added to a layer. Its fourth argument selects the "Metralla"
    // sound, unlike the shot above, which plays "Lazer".
    TDisparoMarciano shot(fake->world, {0, 0}, {-400, 0}, 2, true);
    EXPECT_EQ(fake->sounds.Plays("Sonidos\\Metralla.wav"), 1);
    int32_t steps = 0;
    while (shot.Update(STEP)) {
        ASSERT_LT(++steps, 1000);
    }
    // With no contact, the shot lives for TDisparoMarciano::LIFETIME, give or take two steps.
    EXPECT_NEAR(steps * STEP, TDisparoMarciano::LIFETIME, 0.02f);
}

// Forty different seeds must between them produce every one of the pieces 0 to 5 and nothing else,
// so the seventh animation, NoDebris, is never chosen. Each piece also draws exactly one call and
// lives for LIFETIME.
TEST_F(EffectsTest, DebrisPicksOneOfTheFirstSixPiecesAndFadesAway) {
    std::set<int32_t> pieces;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        fake->random.Seed(seed);
        TEscombro debris(fake->world, {0, 0}, {0, 0});
        pieces.insert(debris.GetPiece());
        display->calls.clear();
        debris.Draw(0, 0);
        ASSERT_EQ(display->calls.size(), 1u);
        int32_t steps = 0;
        while (debris.Update(STEP)) {
            ASSERT_LT(++steps, 1000);
        }
        EXPECT_NEAR(steps * STEP, TEscombro::LIFETIME, 0.02f);
    }
    EXPECT_EQ(pieces, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
}

// Three hundred level steps make three seconds of updates. The score list must hold exactly one
// 500 over that time, and the layer must be empty by the end.
TEST_F(EffectsTest, ScorePopupPaysItsPointsOnceWhenMade) {
    auto* popup = new TScorePopup(fake->world, 10, 10, 500);
    Layer().Add(popup);
    for (int i = 0; i < 300; ++i) {
        level->Update(STEP);
    }
    EXPECT_EQ(fake->scores, std::vector<int32_t>{500});
    EXPECT_EQ(Layer().dynamicList, nullptr) << "gone after two seconds";
}

TEST_F(EffectsTest, EmitterBurstsUntilItsTimeIsUpOrItsEntityIsGone) {
    // The first vector is the box the debris must land within (40 by 30 around the centre), and
    // the second is the machine's centre at (500, 300).
    auto* machine = new TCreature({40, 30}, {500, 300}, {}, 100, 0, 0, 0, 1);
    Layer().Add(machine);
    TExplosionEmitter emitter(fake->world, *machine, 0.5f);
    int32_t steps = 0;
    // The emitter has 0.5 s; the ASSERT bounds the loop at a second.
    while (emitter.Update(STEP)) {
        ASSERT_LT(++steps, 100);
    }
    EXPECT_TRUE(emitter.HasFinished());
    EXPECT_FALSE(emitter.Update(STEP));
    // Bursts at 0, 0.15, 0.30 and 0.45 s: an explosion and a piece of debris each, before it.
    std::vector<int32_t> kinds = Kinds();
    // Four bursts of two objects each, plus the machine, make nine.
    ASSERT_EQ(kinds.size(), 9u);
    EXPECT_EQ(kinds.back(), 0) << "the machine itself stays last";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), TExplosion::KIND), 4);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), TEscombro::KIND), 4);
    // Walks only the spawned objects in front of the machine, checking that each piece of debris
    // lies within the machine's box.
    for (TLayerObject* o = Layer().dynamicList; o != machine; o = o->next) {
        if (auto* piece = dynamic_cast<TEscombro*>(o)) {
            EXPECT_LE(std::abs(piece->pos.x - 500.0f), 40.0f);
            EXPECT_LE(std::abs(piece->pos.y - 300.0f), 30.0f);
        }
    }

    // Even with 5 s left, the first Update after its machine has been removed and deleted returns
    // false.
    TExplosionEmitter orphan(fake->world, *machine, 5.0f);
    delete Layer().Remove(machine);
    EXPECT_FALSE(orphan.Update(STEP)) << "its machine is gone";
}

// One case: a list of (damage, kind) hurts, whether the machine ends dead, and the exact list of
// scores paid.
struct HitCase {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> hits; // damage, kind
    bool killed;
    std::vector<int32_t> scores;
};

class MachineHitsTest : public EffectsTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(MachineHitsTest, PaysHitsAndKillsAtZero) {
    const HitCase& c = GetParam();
    // The machine starts with physics 42 and bounce 0.5; after the kill, physics must be the
    // death's 227 while bounce stays 0.5.
    auto* machine = new TCreature({20, 20}, {0, 0}, {}, 100, 0.1f, 0.5f, 42, 1);
    Layer().Add(machine);
    // Three hit points; the death brings a 2 s emitter, physics 227, and a 500 popup.
    TMachineHits hits(3, TMachineHits::TDeath{2.0f, 227, 500});
    bool killedOnce = false;
    for (auto [damage, kind] : c.hits) {
        // Hurt returns true only on the killing hit; killedOnce catches a second kill.
        if (hits.Hurt(fake->world, *machine, damage, kind)) {
            EXPECT_FALSE(killedOnce) << c.what << ": killed twice";
            killedOnce = true;
        }
    }
    EXPECT_EQ(hits.IsDead(), c.killed) << c.what;
    EXPECT_EQ(fake->scores, c.scores) << c.what;
    if (c.killed) {
        EXPECT_EQ(hits.GetHitPoints(), 0);
        EXPECT_EQ(machine->physics, 227);
        EXPECT_FLOAT_EQ(machine->bounce, 0.5f);
        int32_t steps = 0;
        // A dead machine's Update keeps returning true until its 2 s emitter has finished; a
        // living one keeps returning true.
        while (hits.Update(STEP)) {
            ASSERT_LT(++steps, 1000);
        }
        EXPECT_NEAR(steps * STEP, 2.0f, 0.02f) << "removed when the emitter has finished";
    } else {
        EXPECT_EQ(machine->physics, 42);
        EXPECT_TRUE(hits.Update(STEP));
    }
}

// Each kind 1 hit pays 10, and a kind 1 kill adds the 500 popup; a kill by kind 0 pays nothing.
// Once wrecked, the machine still pays 10 for kind 1 and for 0x101, but is not killed again. In
// the last case, a hurt of INT32_MIN + 1 pays 10 without killing, then INT32_MAX kills by kind 0
// with no popup.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineHitsTest,
    ::testing::Values(
        HitCase{"two stones leave it standing", {{1, 1}, {1, 1}}, false, {10, 10}},
        HitCase{"a third stone kills it with a popup",
                {{1, 1}, {1, 1}, {1, 1}},
                true,
                {10, 10, 10, 500}},
        HitCase{"a contact kill pays nothing", {{5, 0}}, true, {}},
        HitCase{"hits on a wreck pay but do nothing", {{9, 0}, {1, 1}, {1, 0x101}}, true, {10, 10}},
        HitCase{"a huge damage does not wrap round",
                {{INT32_MIN + 1, 1}, {INT32_MAX, 0}},
                true,
                {10}}));

} // namespace
