// Items and platforms: the bobbing, the item table, falling and moving platforms.
#include "world_fixture.h"

#include "engine/core/error.h"
#include "game/world/items.h"
#include "game/world/platforms.h"
#include "game/world/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class ObjectsTest : public ::testing::Test, public WorldFixture {
protected:
    // Writes a 16 by 16 picture for every item type, turning the table's backslash paths into
    // slash paths. It also writes an 80 by 20 platform picture and the hero's animations.
    ObjectsTest() {
        for (int32_t type = 0; type < TItem::TYPE_COUNT; ++type) {
            std::string name = TItem::InfoOf(type).picture;
            std::replace(name.begin(), name.end(), '\\', '/');
            WritePicture(name, 16, 16);
        }
        WritePicture("p.tga", 80, 20);
        WriteHeroAnimations();
    }

    // The real hero, the world's player while it lives, outside any layer.
    std::unique_ptr<TPlayer> MakeHero(const TVec2& pos) {
        return std::make_unique<TPlayer>(world, pos, false);
    }
};

// Over 2 s of 1 ms steps, the test records the lowest and highest y and the time between upward
// crossings of the start height. X must never change. 0.785 s is close to π/4, and the phase is
// checked to stay below 2π.
TEST_F(ObjectsTest, ItemBobsTenPixelsWithAPeriodNearAQuarterTurn) {
    TItem item(world, {100, 200}, 0);
    float lowest = 1e9f;
    float highest = -1e9f;
    float lastCrossing = -1.0f;
    float period = 0.0f;
    float previous = item.pos.y;
    for (int i = 1; i <= 2000; ++i) {
        ASSERT_TRUE(item.Update(0.001f));
        EXPECT_EQ(item.pos.x, 100.0f);
        lowest = std::min(lowest, item.pos.y);
        highest = std::max(highest, item.pos.y);
        if (previous < 200.0f && item.pos.y >= 200.0f) {
            if (lastCrossing >= 0.0f) {
                period = i * 0.001f - lastCrossing;
            }
            lastCrossing = i * 0.001f;
        }
        previous = item.pos.y;
    }
    EXPECT_NEAR(lowest, 190.0f, 0.01f);
    EXPECT_NEAR(highest, 210.0f, 0.01f);
    EXPECT_NEAR(period, 0.785f, 0.003f);
    EXPECT_LT(item.phase, 6.2832f);
}

TEST_F(ObjectsTest, StartingPhaseComesFromTheRandomNumber) {
    fake.random.Seed(2953573953u); // draws 47 first: 47 mod 30 = 17
    TItem item(world, {0, 0}, 3);
    // The starting phase is a tenth of that 17.
    EXPECT_NEAR(item.phase, 1.7f, 1e-5f);
}

TEST_F(ObjectsTest, ItemRowsGiveWhatTheTableSays) {
    struct Case {
        int32_t type;
        int32_t energy, score, lives, weapon, sound;
        bool tracked;
    };
    const Case cases[] = {
        {16, 4, 200, 0, 0, 0, false}, // the hamburger
        {8, 0, 0, 1, 0, 2, true},     // a life, silent
        {12, 0, 3000, 0, 0, 1, true}, // the trophy
        {7, 0, 0, 0, 2, 0, false},    // boomerangs
        {18, 3, 100, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TItem item(world, {0, 0}, c.type);
        const TItemRow row = item.GetRow();
        EXPECT_EQ(row.energy, c.energy);
        EXPECT_EQ(row.score, c.score);
        EXPECT_EQ(row.lives, c.lives);
        EXPECT_EQ(row.weapon, c.weapon);
        EXPECT_EQ(row.pickupSound, c.sound);
        EXPECT_EQ(row.tracked, c.tracked);
        // IsTracked must agree with the row's own flag.
        EXPECT_EQ(item.IsTracked(), c.tracked);
    }
    EXPECT_STREQ(TItem::InfoOf(16).picture, "Graficos\\Items\\Hamburguesa.png");
}

TEST_F(ObjectsTest, CollectedItemIsRemovedInItsNextUpdate) {
    TItem item(world, {0, 0}, 16);
    EXPECT_TRUE(item.IsAlive());
    item.Collect();
    EXPECT_FALSE(item.IsAlive());
    // The first Update after Collect returns false, which asks the owning layer to delete the
    // item.
    EXPECT_FALSE(item.Update(0.01f));
}

TEST_F(ObjectsTest, ItemTypeOutsideTheTableIsAnError) {
    // 18 is a valid type above, so 19 is the first type past the table. Every case must throw.
    for (int32_t type : {-1, 19, 1000}) {
        try {
            TItem item(world, {0, 0}, type);
            ADD_FAILURE() << type;
        } catch (const TError& e) {
            EXPECT_EQ(e.GetCode(), 9);
        }
    }
}

// Standing on the platform again at 0.3 s does not restart the countdown, so it still falls at
// about 0.5 s. At that moment it gains gravity and makes the stander airborne. It then keeps
// updating for about 4 s before Update returns false.
TEST_F(ObjectsTest, FallingPlatformDropsHalfASecondAfterBeingStoodOn) {
    std::unique_ptr<TPlayer> hero = MakeHero({0, 0});
    TPlayer& standing = *hero;
    standing.airborne = false;
    TPlataforma platform(world, "p.tga", {0, 100}, 80, 20, TPlataforma::FALLING, {});
    for (int i = 0; i < 100; ++i) { // nothing happens until someone stands on it
        ASSERT_TRUE(platform.Update(0.01f));
    }
    EXPECT_EQ(platform.motion, TPlataforma::IDLE);
    platform.OnStoodOn(standing);
    float t = 0.0f;
    for (int i = 0; i < 30; ++i) {
        platform.Update(0.01f);
        t += 0.01f;
    }
    platform.OnStoodOn(standing); // again: the countdown goes on
    while (platform.motion == TPlataforma::ABOUT_TO_FALL) {
        ASSERT_TRUE(platform.Update(0.01f));
        t += 0.01f;
    }
    EXPECT_NEAR(t, 0.5f, 0.015f);
    EXPECT_NE(platform.physics & PHYS_GRAVITY, 0);
    EXPECT_TRUE(standing.airborne);
    float gone = 0.0f;
    while (platform.Update(0.01f)) {
        gone += 0.01f;
        ASSERT_LT(gone, 10.0f);
    }
    EXPECT_NEAR(gone, 4.0f, 0.02f);
}

TEST_F(ObjectsTest, FixedPlatformIgnoresBeingStoodOn) {
    std::unique_ptr<TPlayer> hero = MakeHero({0, 0});
    // A fixed platform ignores the hero, stays alive for 6 s and never gains gravity.
    TPlataforma platform(world, "p.tga", {0, 100}, 80, 20, TPlataforma::FIXED, {});
    platform.OnStoodOn(*hero);
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(platform.Update(0.01f));
    }
    EXPECT_EQ(platform.physics & PHYS_GRAVITY, 0);
}

TEST_F(ObjectsTest, MovingPlatformSwingsBetweenItsEnds) {
    // The end is the start plus (200, 0). Update picks the direction and Move applies it.
    TPlataforma platform(world, "p.tga", {0, 100}, 80, 20, TPlataforma::MOVING, {200, 0});
    float top = 0.0f;
    float minX = 1e9f;
    float maxX = -1e9f;
    int turns = 0;
    int32_t motion = platform.motion;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(platform.Update(0.01f));
        platform.Move(0.01f);
        top = std::max(top, platform.vel.Length());
        minX = std::min(minX, platform.pos.x);
        maxX = std::max(maxX, platform.pos.x);
        // A change of motion must happen within √200, about 14.1 px, of the end it was heading
        // for.
        if (platform.motion != motion) {
            const TVec2 endPoint = motion == TPlataforma::TO_END ? platform.end : platform.start;
            EXPECT_LE((endPoint - platform.pos).LengthSquared(), 200.0f);
            motion = platform.motion;
            ++turns;
        }
    }
    EXPECT_LE(top, 100.0f + 1e-3f);
    EXPECT_GT(top, 99.0f);
    EXPECT_GE(turns, 2);
    EXPECT_GT(maxX, 185.0f);
    EXPECT_LT(minX, 15.0f);
}

TEST_F(ObjectsTest, MovingPlatformCarriesTheHeroStandingOnIt) {
    TPlataforma platform(world, "p.tga", {0, 100}, 80, 20, TPlataforma::MOVING, {200, 0});
    platform.vel = {100, 0};
    // UpdateBounds sets topA, the top edge used below to put the hero's feet at the chosen gap.
    platform.UpdateBounds(0.01f);
    const float topY = platform.topA.y;
    struct Case {
        float x;
        float gap; // between the hero's feet and the platform's top
        bool carried;
    };
    const Case cases[] = {
        {0, 0.3f, true},    // standing on the middle
        {30, 0.3f, true},   // near the edge
        {200, 0.3f, false}, // beside it
        {0, 50.0f, false},  // high above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        std::unique_ptr<TPlayer> hero = MakeHero({c.x, 0});
        TPlayer& standing = *hero;
        standing.pos.y = topY - standing.radiusY - c.gap;
        standing.vel = {0, 10};
        standing.UpdateBounds(0.01f);
        platform.carryTimer = 0.0f;
        TCollisionInfo info(0.01f);
        // TestEntity reports no hit for the standing hero. It only decides whether Move carries
        // it. The carry timer is reset so each case starts fresh.
        platform.TestEntity(standing, info);
        EXPECT_FALSE(info.hit);
        const TVec2 before = standing.pos;
        platform.pos = {0, 100};
        platform.Move(0.01f);
        if (c.carried) {
            // At 100 px/s over 0.01 s, the platform carries the hero 1 px to the right.
            EXPECT_NEAR(standing.pos.x - before.x, 1.0f, 1e-4f);
            EXPECT_NEAR(standing.pos.y - before.y, -0.1f, 1e-4f);
        } else {
            EXPECT_EQ(standing.pos.x, before.x);
        }
    }
}

TEST_F(ObjectsTest, MapKeywordsBuildItemsAndPlatforms) {
    // A fresh table, so only the items' and platforms' own keywords are registered.
    TEntityTable table; // without the fixture's test keywords
    RegisterItems(table, world);
    RegisterPlatforms(table, world);
    // Looked up in upper case here and lower case below, so Find ignores case.
    const TEntityTable::TEntry* moving = table.Find("PLATAFORMAMOVIL");
    ASSERT_NE(moving, nullptr);
    TEntityArgs args;
    args.pos = {10, 20};
    args.picture = "p.tga"; // the placement's picture
    TEntityTable::ScanArguments(moving->format.Get(), "64 16 200 -50", args);
    std::unique_ptr<TLayerObject> made(moving->make(args));
    auto* platform = dynamic_cast<TPlataforma*>(made.get());
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->mode, TPlataforma::MOVING);
    // The scanned 200, -50 is an offset: (10 + 200, 20 - 50) = (210, -30). The first number, 64,
    // becomes the width.
    EXPECT_EQ(platform->end.x, 210.0f);
    EXPECT_EQ(platform->end.y, -30.0f);
    EXPECT_EQ(platform->width, 64.0f);
    EXPECT_EQ(platform->picture, display->findSurface("p.tga"));

    const TEntityTable::TEntry* item = table.Find("item");
    ASSERT_NE(item, nullptr);
    TEntityArgs itemArgs;
    TEntityTable::ScanArguments(item->format.Get(), "16", itemArgs);
    std::unique_ptr<TLayerObject> made2(item->make(itemArgs));
    EXPECT_EQ(made2->GetKind(), 26);
    EXPECT_EQ(made2->GetFlags(), 26);
}

} // namespace
