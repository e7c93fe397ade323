// The end-of-level triggers and the deadly water against the fake world and a real hero.
#include "world_fixture.h"

#include "engine/display/animation.h"
#include "game/world/player.h"
#include "game/world/triggers.h"
#include "game/world/water.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TriggersTest : public ::testing::Test, public WorldFixture {
protected:
    // The triggers and water register into the test's own keywords table, not the fixture's table,
    // whose FinDeNivel builds only a plain area.
    TriggersTest() {
        WriteHeroAnimations();
        RegisterTriggers(keywords, world);
        RegisterWater(keywords, world);
    }
    // The hero is destroyed while the base fixture's fake world, which the hero clears itself
    // from, still exists.
    ~TriggersTest() override { hero.reset(); }

    // Making a new hero destroys the previous one. Clearing airborne and updating the bounds lets
    // the first Touch see the hero on the ground at its given place.
    TPlayer& MakeHero(const TVec2& pos) {
        hero = std::make_unique<TPlayer>(world, pos, false);
        hero->airborne = false;
        hero->UpdateBounds(0.0f);
        return *hero;
    }
    // What the world step does for a trigger and one candidate: the test, then the response.
    static bool Touch(TEntity& trigger, TEntity& other) {
        trigger.UpdateBounds(0.0f);
        other.UpdateBounds(0.0f);
        TCollisionInfo info(0.01f);
        trigger.TestEntity(other, info);
        if (info.hit) {
            trigger.OnCollision(info);
        }
        return info.hit;
    }
    // The arguments are scanned with the keyword's own format into args, and the caller owns what
    // the make function returns.
    std::unique_ptr<TLayerObject> Make(const char* keyword, const char* arguments,
                                       const TVec2& pos) {
        const TEntityTable::TEntry* entry = keywords.Find(keyword);
        EXPECT_NE(entry, nullptr) << keyword;
        TEntityArgs args;
        args.pos = pos;
        args.arguments = arguments;
        TEntityTable::ScanArguments(entry->format.Get(), arguments, args);
        return std::unique_ptr<TLayerObject>(entry->make(args));
    }

    // The fixture's own table holds test keywords of the same names.
    TEntityTable keywords;
    std::unique_ptr<TPlayer> hero;
};

// A stone-like body that records being drowned.
class TSinker : public TPointBody {
public:
    TSinker(const TVec2& pos, int32_t physics) : TPointBody(pos, {0, 100}, 1, 0, 0, physics) {}
    void Draw(int32_t, int32_t) override {}
    void Drown() override { ++drowned; }
    int32_t drowned = 0;
};

// Kinds 0, 2 and 3 each call their own exit with the map name. The hero must be set to CELEBRATING
// by the touch.
TEST_F(TriggersTest, ExitKindsCallTheirExitWhenTheHeroCelebrates) {
    struct Case {
        const char* arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"0 dos.map", "completed dos.map"},
        {"2 bonus.map", "bonus bonus.map"},
        {"3 abajo.map", "fall abajo.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        fake.exits.clear();
        TPlayer& h = MakeHero({100, 100});
        auto trigger = Make("FinDeNivel", c.arguments, {100, 100});
        ASSERT_TRUE(Touch(static_cast<TEntity&>(*trigger), h));
        EXPECT_EQ(h.state, TPlayer::CELEBRATING);
        EXPECT_EQ(fake.exits, std::vector<std::string>{c.expected});
    }
}

// A non-hero is ignored, and so is the hero outside LEVEL_PLAY. A moving or falling hero is still
// touched but triggers no exit.
TEST_F(TriggersTest, ExitIgnoresOthersOutsidePlayAndAFastOrAirborneHero) {
    TPlayer& h = MakeHero({100, 100});
    TFinDeNivel exit(world, {100, 100}, 0, "dos.map");
    TSinker stone({100, 100}, PHYS_GRAVITY | PHYS_DROWNS);
    EXPECT_FALSE(Touch(exit, stone));
    fake.levelState = LEVEL_READY;
    EXPECT_FALSE(Touch(exit, h));
    fake.levelState = LEVEL_PLAY;
    h.vel.y = 31.0f; // still bouncing: no celebration, so no end yet
    EXPECT_TRUE(Touch(exit, h));
    EXPECT_TRUE(fake.exits.empty());
    h.state = TPlayer::FALLING;
    h.vel.y = 0.0f;
    EXPECT_TRUE(Touch(exit, h));
    EXPECT_TRUE(fake.exits.empty());
    h.state = TPlayer::STANDING;
    // The hero is 200 pixels off the exit's centre, more than 64.
    h.pos.x = 300.0f; // beyond the half-width of 64
    EXPECT_FALSE(Touch(exit, h));
    EXPECT_TRUE(fake.exits.empty());
}

TEST_F(TriggersTest, KindOneExitStaysShutWhileAliensAreAlive) {
    // Kind 1 is checked in Update, not on touch: it needs no aliens alive and a hero standing
    // still on the ground.
    TPlayer& h = MakeHero({5000, 100});
    TFinDeNivel exit(world, {100, 100}, 1, "fin");
    h.pos = {100, 100};
    EXPECT_FALSE(Touch(exit, h)); // the hero's touch does nothing for this kind
    fake.aliensAlive = 1;
    exit.Update(0.01f);
    EXPECT_TRUE(fake.exits.empty());
    fake.aliensAlive = 0;
    h.vel.y = -200.0f; // in the middle of a jump: retried at the next step
    exit.Update(0.01f);
    EXPECT_TRUE(fake.exits.empty());
    // At the top of a jump, or thrown back by a hit, the hero is still off the ground.
    for (const int32_t airborne : {TPlayer::RISING, TPlayer::FALLING, TPlayer::HURT}) {
        h.state = airborne;
        h.vel.y = 0.0f;
        exit.Update(0.01f);
        EXPECT_TRUE(fake.exits.empty()) << airborne;
    }
    h.state = TPlayer::STANDING;
    h.vel.y = 0.0f;
    exit.Update(0.01f);
    EXPECT_EQ(fake.exits, std::vector<std::string>{"completed fin"});
}

// The exit does nothing when no hero is registered in the fake world.
TEST_F(TriggersTest, KindOneExitWithoutAHeroDoesNothing) {
    TFinDeNivel exit(world, {100, 100}, 1, "fin");
    exit.Update(0.01f);
    EXPECT_TRUE(fake.exits.empty());
}

TEST_F(TriggersTest, FallExitSpansTheLevelAndTakesOverWhenTimeIsUp) {
    // Kind 3's width spans 20000 pixels.
    TFinDeNivel exit(world, {0, 100}, 3, "abajo");
    EXPECT_EQ(exit.width, 20000.0f);
    fake.levelState = LEVEL_READY;
    // With the level in play and the clock at 0, the next update takes the time-up exit.
    fake.levelTime = 0.0f;
    exit.Update(0.01f);
    EXPECT_TRUE(fake.exits.empty());
    fake.levelState = LEVEL_PLAY;
    exit.Update(0.01f);
    EXPECT_EQ(fake.exits, std::vector<std::string>{"time up abajo"});
    // Afterwards the clock reads 0.01, and a second update adds no exit.
    EXPECT_FLOAT_EQ(fake.levelTime, 0.01f);
    exit.Update(0.01f); // not taken twice
    EXPECT_EQ(fake.exits.size(), 1u);
}

TEST_F(TriggersTest, DeadlyWaterDrownsWhatDrownsAndGodModeBouncesTheHero) {
    // The width comes from the argument, and the height is always 64.
    auto water = Make("LugarAhogacion", "300", {100, 100});
    auto& area = static_cast<TAreaEntity&>(*water);
    EXPECT_EQ(area.width, 300.0f);
    EXPECT_EQ(area.height, 64.0f);

    // A body flagged PHYS_SINKS, not PHYS_DROWNS, is never touched by the water.
    TSinker floater({100, 100}, PHYS_GRAVITY | PHYS_SINKS);
    EXPECT_FALSE(Touch(area, floater));
    EXPECT_EQ(floater.drowned, 0);

    // God mode spares only the hero: the stone drowns anyway.
    fake.godMode = true;
    TSinker stone({100, 100}, PHYS_GRAVITY | PHYS_DROWNS);
    EXPECT_TRUE(Touch(area, stone));
    EXPECT_EQ(stone.drowned, 1);

    TPlayer& h = MakeHero({100, 100});
    // A hero falling into the water is sent up at -120. One already rising keeps its speed.
    h.vel.y = 100.0f;
    EXPECT_TRUE(Touch(area, h));
    EXPECT_FLOAT_EQ(h.vel.y, -120.0f);
    EXPECT_NE(h.state, TPlayer::DROWNING);
    h.vel.y = -50.0f; // already rising: left alone
    EXPECT_TRUE(Touch(area, h));
    EXPECT_FLOAT_EQ(h.vel.y, -50.0f);

    fake.godMode = false;
    // Without god mode, the same touch starts the drowning.
    EXPECT_TRUE(Touch(area, h));
    EXPECT_EQ(h.state, TPlayer::DROWNING);
}

} // namespace
