// The stone and the boomerang over real world steps: the fake world, which counts shots and records
// sounds, generated animation sets, a flat floor and test targets.
#include "world_fixture.h"

#include "engine/display/animation.h"
#include "game/world/player.h"
#include "game/world/projectiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Height of the flat floor. In these tests y grows downward, so the stone's apex is its smallest
// y, and "below the floor" means a y greater than this.
constexpr float FLOOR_Y = 400.0f;

// One effect played, from the logging sound system's "name@volume".
struct TPlayed {
    std::string name;
    float volume;
};

std::vector<TPlayed> Played(const TSoundLog& sounds) {
    std::vector<TPlayed> played;
    for (const std::string& entry : sounds.played) {
        const size_t at = entry.rfind('@');
        played.push_back({entry.substr(0, at), std::stof(entry.substr(at + 1))});
    }
    return played;
}

// A creature that flying things may hit, recording what is done to it.
class TTarget : public TCreature {
public:
    // The physics flags are passed through so a test can place a bystander with 0, which flying
    // things must not hit.
    TTarget(const TVec2& pos, int32_t kind, int32_t physics)
        : TCreature({20, 20}, pos, {}, 100.0f, 0.0f, 0.5f, physics, 2), kind(kind) {}
    int32_t GetKind() const override { return kind; }
    // Every hurt a projectile deals here must report a how of 1, and the expectation fails at the
    // moment of the hit.
    void Hurt(int32_t damage, int32_t how) override {
        hurts.push_back(damage);
        EXPECT_EQ(how, 1);
    }
    void ApplyImpulse(const TVec2& j) override { impulses.push_back(j); }

    int32_t kind;
    std::vector<int32_t> hurts;
    std::vector<TVec2> impulses;
};

// The world's hero, held still where it was made, recording what is done to it.
class TStillHero : public TPlayer {
public:
    // Physics is cleared after the base constructor, and Update does nothing, so the hero stays
    // exactly where it was placed.
    TStillHero(TWorld& world, const TVec2& pos) : TPlayer(world, pos, false) { physics = 0; }
    bool Update(float /*dt*/) override { return true; }
    void Hurt(int32_t damage, int32_t /*how*/) override { hurts.push_back(damage); }
    void ApplyImpulse(const TVec2& j) override { impulses.push_back(j); }

    std::vector<int32_t> hurts;
    std::vector<TVec2> impulses;
};

class ProjectilesTest : public ::testing::Test, public WorldFixture {
protected:
    // Both animation files point at the one stone picture, two frames of 0.1 s looping, so either
    // projectile kind finds its set.
    ProjectilesTest() {
        dir.Write("Graficos/Piedra.tga", TgaPicture(10, 10));
        for (const char* name : {"Piedra", "Boomerang"}) {
            dir.Write(std::string("Graficos/") + name + ".ani",
                      "Animaciones {\n  Gira Loop { (\"Graficos\\Piedra.tga\", 0.1) "
                      "(\"Graficos\\Piedra.tga\", 0.1) }\n}\n");
        }
        WriteHeroAnimations();
        // The two points run the floor from -5000 to 5000, wider than any path thrown in these
        // tests.
        level->floor.AddPoint(-5000, static_cast<int32_t>(FLOOR_Y));
        level->floor.AddPoint(5000, static_cast<int32_t>(FLOOR_Y));
    }

    // The cast checks that the factory built the expected class for the weapon number.
    // Projectiles, heroes and targets all go into layer 5.
    template <class T>
    T* Throw(int32_t weapon, const TVec2& pos, const TVec2& vel) {
        auto* projectile = dynamic_cast<T*>(MakeProjectile(world, weapon, pos, vel, false));
        EXPECT_NE(projectile, nullptr);
        level->AddToLayer(projectile, 5);
        return projectile;
    }
    TStillHero* AddHero(const TVec2& pos) {
        auto* hero = new TStillHero(world, pos);
        level->AddToLayer(hero, 5);
        return hero;
    }
    TTarget* AddTarget(const TVec2& pos, int32_t kind = 30, int32_t physics = PHYS_TARGET) {
        auto* target = new TTarget(pos, kind, physics);
        level->AddToLayer(target, 5);
        return target;
    }
    // Compares pointers only and never dereferences the object, so it can be asked about an object
    // the level has already removed.
    bool InLayer(const TLayerObject* object, int32_t n) const {
        for (TLayerObject* o = level->layers[n].dynamicList; o != nullptr; o = o->next) {
            if (o == object) {
                return true;
            }
        }
        return false;
    }
    // Used to tell whether the level has removed an object from all of its layers.
    bool Alive(const TLayerObject* object) const {
        for (int32_t n = 0; n < TLevel::LAYER_COUNT; ++n) {
            if (InLayer(object, n)) {
                return true;
            }
        }
        return false;
    }
    // Each step advances the level by 0.01 s, so 100 steps are one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            level->Update(0.01f);
        }
    }

    // How many times the sound of that name was asked for, and with how many voices.
    std::pair<int32_t, int32_t> Loads(const std::string& name) {
        // std::map::operator[] gives 0 voices for a name that was never asked for.
        return {static_cast<int32_t>(
                    std::count(fake.sounds.asked.begin(), fake.sounds.asked.end(), name)),
                fake.sounds.voices[name]};
    }
};

TEST_F(ProjectilesTest, StoneArcsBouncesWithRestitutionAndFadesThreeSecondsLater) {
    // Weapon 1 builds a stone, moving right and upward from y 300.
    auto* stone = Throw<TStone>(1, {0.0f, 300.0f}, {900.0f, -200.0f});
    EXPECT_EQ(fake.shotsFired, 1);
    EXPECT_EQ(Loads("Sonidos\\Choca.wav"), std::make_pair(1, 2));

    // Under gravity 1400 it rises 200 / 1400 s, then falls 100 + 14.3 pixels to the floor.
    float before = 0.0f;
    int steps = 0;
    float apex = stone->pos.y;
    // The vertical speed is recorded before each step, so when the phase leaves FLYING, before
    // holds the speed of the step just ahead of the bounce. The loop is capped at 200 steps (2 s).
    while (stone->phase == TStone::FLYING) {
        ASSERT_LT(steps, 200);
        before = stone->vel.y;
        apex = std::min(apex, stone->pos.y);
        level->Update(0.01f);
        ++steps;
    }
    // The apex is 300 - 200²/(2·1400) = 300 - 14.3 = 285.7, within 3 pixels.
    EXPECT_NEAR(apex, 300.0f - 200.0f * 200.0f / (2.0f * 1400.0f), 3.0f);
    // The landing speed is sqrt(200² + 2·1400·100) = sqrt(320000), about 565.7.
    const float landing = std::sqrt(200.0f * 200.0f + 2.0f * 1400.0f * (FLOOR_Y - 300.0f));
    // One more step of gravity adds 1400·0.01 = 14 to the last recorded speed.
    EXPECT_NEAR(before + 14.0f, landing, 20.0f);
    // The bounce keeps 0.7 of the speed and turns it upward, about -0.7·566 = -396.
    EXPECT_NEAR(stone->vel.y, -0.7f * (before + 14.0f), 15.0f);
    EXPECT_GT(stone->vel.x, 0.0f);
    EXPECT_LE(stone->pos.y, FLOOR_Y);
    EXPECT_EQ(stone->phase, TStone::SPENT);
    // The fade starts at 3 s at the bounce, give or take one step.
    EXPECT_NEAR(stone->fade, 3.0f, 0.011f);
    EXPECT_FALSE(fake.sounds.played.empty());

    // Two hundred ninety steps are 2.9 s after the bounce, and 20 more make 3.1 s.
    Steps(290);
    ASSERT_TRUE(Alive(stone)) << "still there after 2.9 s";
    EXPECT_LE(stone->pos.y, FLOOR_Y);
    Steps(20);
    EXPECT_FALSE(Alive(stone)) << "gone 3 s after the first bounce";
}

TEST_F(ProjectilesTest, StoneHitCountsOneShotAndSpentStonePassesThrough) {
    auto* target = AddTarget({100.0f, 200.0f});
    // The stone starts 60 pixels short of the target and covers 9 pixels a step, so it reaches the
    // target within the 10 steps.
    auto* stone = Throw<TStone>(1, {40.0f, 200.0f}, {900.0f, 0.0f});
    Steps(10);
    ASSERT_EQ(target->hurts, std::vector<int32_t>{1});
    EXPECT_EQ(fake.shotsHit, 1);
    ASSERT_EQ(target->impulses.size(), 1u);
    // The push along x is expected near 20 times the throw speed: 18000, with a tolerance of 800.
    EXPECT_NEAR(target->impulses[0].x, 20.0f * 900.0f, 20.0f * 40.0f);
    EXPECT_EQ(stone->phase, TStone::SPENT);

    // A second, already spent stone flies through the target untouched.
    auto* spent = Throw<TStone>(1, {40.0f, 200.0f}, {900.0f, 0.0f});
    // The stone is forced to SPENT with a full 3 s fade, so it keeps moving for the 10 steps
    // without vanishing. It ends near x 130.
    spent->phase = TStone::SPENT;
    spent->fade = 3.0f;
    Steps(10);
    EXPECT_EQ(target->hurts.size(), 1u);
    EXPECT_EQ(fake.shotsHit, 1);
    // Each Throw counts a shot fired, hit or not.
    EXPECT_EQ(fake.shotsFired, 2);
    EXPECT_GT(spent->pos.x, 120.0f) << "past the target's far side";

    // Something that is not a target is never hit, even by a flying stone.
    auto* bystander = AddTarget({400.0f, 100.0f}, 30, 0);
    Throw<TStone>(1, {340.0f, 100.0f}, {900.0f, 0.0f});
    Steps(10);
    EXPECT_TRUE(bystander->hurts.empty());
    EXPECT_EQ(fake.shotsHit, 1);
}

TEST_F(ProjectilesTest, DrownedStoneVanishesInItsNextUpdate) {
    auto* stone = Throw<TStone>(1, {0.0f, 100.0f}, {900.0f, 0.0f});
    // Drown alone does not remove the stone; the next level update does.
    stone->Drown();
    Steps(1);
    EXPECT_FALSE(Alive(stone));
}

TEST_F(ProjectilesTest, BoomerangKeepsItsSpeedAndIsCaughtOnlyOnTheWayBack) {
    auto* hero = AddHero({0.0f, 200.0f});
    // Thrown from inside the hero: outbound it passes without being caught.
    auto* boomerang = Throw<TBoomerang>(2, {0.0f, 200.0f}, {900.0f, 100.0f});
    // Unlike a creature hit by the stone, the boomerang takes part in entity collisions.
    EXPECT_TRUE(boomerang->physics & PHYS_ALL_ENTITIES);
    EXPECT_EQ(Loads("Sonidos\\ChocaMetal.wav"), std::make_pair(1, 4));
    bool returned = false;
    float farthest = 0.0f;
    int steps = 0;
    // Capped at 500 steps (5 s). The speed is checked only while the boomerang is still in a
    // layer.
    while (Alive(boomerang)) {
        ASSERT_LT(steps, 500);
        ASSERT_NE(boomerang->phase, TBoomerang::DROPPING);
        returned |= boomerang->phase == TBoomerang::RETURNING;
        farthest = std::max(farthest, boomerang->pos.x);
        level->Update(0.01f);
        ++steps;
        if (Alive(boomerang)) {
            // The speed is held at 900 even though the throw's own vector has a length of about
            // 905.5.
            EXPECT_NEAR(boomerang->vel.Length(), 900.0f, 0.5f);
        }
    }
    EXPECT_TRUE(returned);
    EXPECT_GT(farthest, 300.0f);
    EXPECT_TRUE(hero->hurts.empty());
    EXPECT_TRUE(hero->impulses.empty());
}

TEST_F(ProjectilesTest, BoomerangHurtsTargetByTwoAndDropsForGood) {
    // The hero stands well behind the throw, so it plays no part in the 10 steps to the target.
    auto* hero = AddHero({-200.0f, 200.0f});
    auto* target = AddTarget({100.0f, 200.0f});
    auto* boomerang = Throw<TBoomerang>(2, {40.0f, 200.0f}, {900.0f, 0.0f});
    Steps(10);
    ASSERT_EQ(target->hurts, std::vector<int32_t>{2});
    // Unlike the stone, a boomerang hit does not count toward the shots hit.
    EXPECT_EQ(fake.shotsHit, 0);
    EXPECT_EQ(boomerang->phase, TBoomerang::DROPPING);
    // Only gravity is left, so it no longer hits entities or the floor, and it falls through.
    EXPECT_EQ(boomerang->physics, PHYS_GRAVITY);
    EXPECT_TRUE(InLayer(boomerang, 14));
    Steps(80);
    EXPECT_EQ(target->hurts.size(), 1u);
    EXPECT_EQ(boomerang->phase, TBoomerang::DROPPING);
    EXPECT_GT(boomerang->pos.y, FLOOR_Y) << "it falls through the floor";
    // It is removed within 120 steps (1.2 s) of the throw.
    Steps(30);
    EXPECT_FALSE(Alive(boomerang));
    EXPECT_TRUE(hero->hurts.empty());
}

TEST_F(ProjectilesTest, ReturningBoomerangWithoutHeroDropsAtOnce) {
    // No hero is registered, so there is nothing for a returning boomerang to fly back to.
    ASSERT_EQ(fake.player, nullptr);
    auto* boomerang = Throw<TBoomerang>(2, {0.0f, 200.0f}, {900.0f, 100.0f});
    // It turns around between 0.40 and 0.42 s after the throw and, with no hero, goes straight to
    // DROPPING.
    Steps(40);
    EXPECT_EQ(boomerang->phase, TBoomerang::OUTBOUND);
    Steps(2);
    EXPECT_EQ(boomerang->phase, TBoomerang::DROPPING);
    EXPECT_TRUE(InLayer(boomerang, 14));
    Steps(102);
    EXPECT_FALSE(Alive(boomerang));
}

TEST_F(ProjectilesTest, ImpactSoundsFollowTheSpeedAlongTheNormal) {
    struct Case {
        int32_t weapon;
        float speed; // into the surface
        int32_t tag;
        const char* sound; // null: silent
        float volume;
    };
    // Tag 2 sounds Choca and tag 1 sounds ChocaMetal. On tag 2, the stone is silent up to 200 and
    // the boomerang up to 300, and a hard enough hit caps the volume at 1.0. The stone on tag 1
    // still sounds when moving away at -100.
    const Case cases[] = {
        {1, 190.0f, 2, nullptr, 0.0f},
        {1, 200.0f, 2, nullptr, 0.0f},
        {1, 250.0f, 2, "Sonidos\\Choca.wav", 0.25f},
        {1, 1500.0f, 2, "Sonidos\\Choca.wav", 1.0f},
        {1, 100.0f, 1, "Sonidos\\ChocaMetal.wav", 0.55f},
        {1, -100.0f, 1, "Sonidos\\ChocaMetal.wav", 0.5f},
        {2, 290.0f, 2, nullptr, 0.0f},
        {2, 300.0f, 2, nullptr, 0.0f},
        {2, 300.0f, 1, nullptr, 0.0f},
        {2, 350.0f, 2, "Sonidos\\Choca.wav", 0.35f},
        {2, 350.0f, 1, "Sonidos\\ChocaMetal.wav", 0.675f},
        {2, 2000.0f, 1, "Sonidos\\ChocaMetal.wav", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.weapon) + " at " + std::to_string(c.speed) + " tag " +
                     std::to_string(c.tag));
        fake.sounds.played.clear();
        // The projectile moves straight down, into a surface whose normal points up, so its speed
        // is the speed along the normal.
        TEntity* p = MakeProjectile(world, c.weapon, {0.0f, 100.0f}, {0.0f, c.speed}, false);
        level->AddToLayer(p, 5);
        // The collision is built by hand, so only OnCollision's choice of sound is exercised, not
        // the world step.
        TCollisionInfo info(0.01f);
        info.hit = true;
        info.normal = {0.0f, -1.0f};
        info.contact = {0.0f, 100.0f};
        info.otherTag = c.tag;
        p->OnCollision(info);
        const std::vector<TPlayed> played = Played(fake.sounds);
        if (c.sound == nullptr) {
            EXPECT_TRUE(played.empty());
        } else {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].name, c.sound);
            EXPECT_NEAR(played[0].volume, c.volume, 1e-4f);
        }
        // Each case's projectile is removed and deleted before the next, so the cases never meet.
        level->RemoveFromLayers(p);
        delete p;
    }
}

TEST_F(ProjectilesTest, FactoryMakesNothingForOtherWeapons) {
    // Weapons other than 1 and 2 give null and count no shot.
    for (int32_t weapon : {0, 3, -1}) {
        EXPECT_EQ(MakeProjectile(world, weapon, {}, {900.0f, 0.0f}, true), nullptr);
    }
    EXPECT_EQ(fake.shotsFired, 0);
}

} // namespace
