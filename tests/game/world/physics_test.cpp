// The body shapes' tests and responses and the world step: landing, resting, passing through
// from below, bouncing, overlaps, the push-out, and bodies thrown at random profiles.
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Every test starts on a flat floor at y 400 spanning -5000..5000. Creature builds a body with
// radii 10 by 10 on layer 3. Step advances the whole level.
class PhysicsTest : public ::testing::Test, public WorldFixture {
protected:
    PhysicsTest() { SetFloor({{-5000, 400}, {5000, 400}}); }

    void SetFloor(std::initializer_list<std::pair<int32_t, int32_t>> points) {
        level->floor.Clear();
        for (const auto& [x, y] : points) {
            level->floor.AddPoint(x, y);
        }
    }
    TCreature* Creature(TVec2 pos, TVec2 vel, int32_t physics, float bounce = 0.0f) {
        auto* body = new TCreature({10, 10}, pos, vel, 1, bounce, 0.5f, physics, 2);
        level->AddToLayer(body, 3);
        return body;
    }
    void Step(float dt = 0.01f) { level->Update(dt); }
};

TEST_F(PhysicsTest, AFastFallStopsOnTheFloorInTheSameStep) {
    TCreature* body = Creature({0, 380}, {0, 1400}, PHYS_GRAVITY | PHYS_FLOOR);
    Step();
    // 1400 px/s over 0.01 s would move the centre 14 px, to 394, past the floor. The body instead
    // stops at 400 - radius 10 - 0.3.
    EXPECT_NEAR(body->pos.y, 400.0f - 10.0f - 0.3f, 1e-3f);
    EXPECT_NEAR(body->vel.y, 0.0f, 1e-3f);
    EXPECT_FALSE(body->airborne);
}

TEST_F(PhysicsTest, ASlowBodyRestsOnTheFloorButNotOnAPlatform) {
    // Twenty settling steps first let both bodies come to rest.
    TCreature* grounded = Creature({0, 389}, {0, 0}, PHYS_GRAVITY | PHYS_FLOOR);
    auto* platform = new TPlatformBody({1000, 300}, 200, 5, 0); // top at y 300
    level->AddToLayer(platform, 3);
    TCreature* riding = Creature({1000, 289}, {0, 0}, PHYS_GRAVITY | PHYS_FLOOR | PHYS_PLATFORMS);
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    // √(5² + 4²) = √41, which is under √50. So the floor zeroes the velocity and leaves the
    // position exactly where it was.
    grounded->vel = {5, 4}; // slower than the square root of 50
    const TVec2 rest{grounded->pos.x, grounded->pos.y};
    bool ridingMoved = false;
    bool ridingAirborne = false;
    for (int i = 0; i < 50; ++i) {
        const float before = riding->pos.y;
        Step();
        EXPECT_EQ(grounded->vel.x, 0.0f);
        EXPECT_EQ(grounded->vel.y, 0.0f);
        EXPECT_EQ(grounded->pos.x, rest.x);
        EXPECT_EQ(grounded->pos.y, rest.y);
        EXPECT_FALSE(grounded->airborne);
        // The rider on the platform does get moved and marked airborne in some step.
        ridingMoved = ridingMoved || riding->pos.y != before;
        ridingAirborne = ridingAirborne || riding->airborne;
        EXPECT_LT(riding->pos.y, 300.0f - 10.0f); // it stays on top all the same
    }
    EXPECT_TRUE(ridingMoved);
    EXPECT_TRUE(ridingAirborne);
}

TEST_F(PhysicsTest, UpwardThroughAFloorSegmentPasses) {
    // Without gravity the body keeps its speed: 430 - 4 × 15 = 370, straight through the
    // left-to-right floor.
    TCreature* body = Creature({0, 430}, {0, -1500}, PHYS_FLOOR);
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    EXPECT_NEAR(body->pos.y, 370.0f, 1e-3f);
    EXPECT_FLOAT_EQ(body->vel.y, -1500.0f);
    // A profile drawn right to left is the other way round: it stops things from below.
    body->UpdateBounds(0.01f);
    TCollisionInfo info(0.01f);
    body->TestSegment({100, 350}, {-100, 350}, info);
    ASSERT_TRUE(info.hit);
    // Contact is at the line plus radius plus the 0.3 gap, with the normal pointing down (+y).
    EXPECT_NEAR(info.contact.y, 350.0f + 10.0f + 0.3f, 1e-3f);
    EXPECT_NEAR(info.normal.y, 1.0f, 1e-6f);
}

TEST_F(PhysicsTest, TinyStepsMoveNothing) {
    // Steps of 1 ms and below, zero included, leave position untouched.
    for (float dt : {0.001f, 0.0005f, 0.0f}) {
        SCOPED_TRACE(dt);
        TCreature* body = Creature({50, 200}, {300, -100}, PHYS_GRAVITY | PHYS_FLOOR);
        Step(dt);
        EXPECT_EQ(body->pos.x, 50.0f);
        EXPECT_EQ(body->pos.y, 200.0f);
    }
}

TEST_F(PhysicsTest, BouncesOnlyFromAHundredPixelsPerSecond) {
    struct Case {
        float speed;
        float bounce;
        float after;
    };
    // Below 100 px/s the normal speed is zeroed. From 100 up, it reverses scaled by bounce: 400 ×
    // 0.5 = 200.
    const Case cases[] = {{99, 1, 0}, {100, 1, -100}, {200, 1, -200}, {400, 0.5f, -200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        TCreature* body = Creature({0, 389.5f}, {0, c.speed}, PHYS_FLOOR, c.bounce);
        Step();
        EXPECT_NEAR(body->vel.y, c.after, 1e-2f);
        // Each case adds a new body, so the old one is taken out of the layers and deleted first.
        level->RemoveFromLayers(body);
        delete body;
    }
}

TEST_F(PhysicsTest, FrictionSlowsSlidingInProportionToTheHit) {
    // Normal speed 100, sliding 300: friction (0.5 + 0.5) x -100 takes 100 off the 316 total.
    TCreature* body = Creature({0, 389}, {300, 100}, PHYS_FLOOR);
    const float speed = std::sqrt(300.0f * 300.0f + 100.0f * 100.0f);
    Step();
    // Worked numbers: speed is √(300² + 100²), about 316.2. Sliding keeps 300 × (1 - 100/316.2),
    // about 205.1.
    EXPECT_NEAR(body->vel.x, 300.0f * (1.0f - 100.0f / speed), 1e-2f);
    EXPECT_NEAR(body->vel.y, 0.0f, 1e-3f);
    // Friction never turns the sliding back, however large.
    TCollisionInfo info(0.01f);
    info.hit = true;
    info.normal = {0, -1};
    info.contact = body->pos;
    info.friction = 20.0f;
    body->vel = {10, 100};
    body->OnCollision(info);
    EXPECT_GE(body->vel.x, 0.0f);
}

TEST_F(PhysicsTest, OverlappingCreaturesMeetAtTimeZeroAtTheMidpoint) {
    // A has radii 10 by 10 at the origin; b has 8 by 12 at (12, 6). The boxes overlap, so the hit
    // comes at time 0.
    TCreature a({10, 10}, {0, 0}, {50, 0}, 1, 0.25f, 0.5f, PHYS_ALL_ENTITIES, 2);
    TCreature b({8, 12}, {12, 6}, {0, 0}, 1, 0.5f, 0.25f, 0, 7);
    a.UpdateBounds(0.01f);
    b.UpdateBounds(0.01f);
    TCollisionInfo info(0.01f);
    a.TestEntity(b, info);
    ASSERT_TRUE(info.hit);
    EXPECT_EQ(info.time, 0.0f);
    EXPECT_EQ(info.other, &b);
    EXPECT_FLOAT_EQ(info.contact.x, 6.0f);
    EXPECT_FLOAT_EQ(info.contact.y, 3.0f);
    // The normal points from b toward a: (-12, -6) normalised is (-2, -1)/√5.
    EXPECT_NEAR(info.normal.x, -2.0f / std::sqrt(5.0f), 1e-5f);
    EXPECT_NEAR(info.normal.y, -1.0f / std::sqrt(5.0f), 1e-5f);
    // Friction 0.5 + 0.25 and bounce 0.25 + 0.5 both sum to 0.75.
    EXPECT_FLOAT_EQ(info.friction, 0.75f);
    EXPECT_FLOAT_EQ(info.bounce, 0.75f);
    // Apart (beyond the sum of the radii): nothing.
    b.pos = {19, 0};
    b.UpdateBounds(0.01f);
    TCollisionInfo apart(0.01f);
    a.TestEntity(b, apart);
    EXPECT_FALSE(apart.hit);
}

TEST_F(PhysicsTest, APointBodyHitsThePlatformTopAndTheFloor) {
    TPlatformBody platform({0, 300}, 100, 25, 0); // top 20 below the centre
    platform.UpdateBounds(0.01f);
    TPointBody stone({10, 310}, {0, 1500}, 1, 0, 0.5f, PHYS_FLOOR);
    stone.UpdateBounds(0.01f);
    TCollisionInfo info(0.01f);
    stone.TestEntity(platform, info);
    ASSERT_TRUE(info.hit);
    // The platform's top is at 320. The stone moves 15 px per step and covers the 10 px gap in
    // 10/15 of the step, stopping 0.3 above it.
    EXPECT_NEAR(info.time, 0.01f * 10.0f / 15.0f, 1e-6f);
    EXPECT_NEAR(info.contact.y, 319.7f, 1e-3f);
    EXPECT_EQ(info.other, nullptr);
}

TEST_F(PhysicsTest, ACornerAlreadyInsideIsAContactAtTimeZero) {
    // The box spans y 285..305, so the corner at y 300 is already inside.
    TCreature body({10, 10}, {0, 295}, {0, 100}, 1, 0, 0.5f, PHYS_FLOOR, 2);
    body.UpdateBounds(0.01f);
    TCollisionInfo info(0.01f);
    body.TestPoint({0, 300}, info);
    ASSERT_TRUE(info.hit);
    EXPECT_EQ(info.time, 0.0f);
    EXPECT_NEAR(info.normal.y, -1.0f, 1e-6f);
    // Contact is 0.3 above where the body already stands.
    EXPECT_NEAR(info.contact.y, 294.7f, 1e-4f);
}

// Projects p onto the segment, clamps to its ends and returns the distance to that point.
float DistanceToSegment(const TVec2& p, const TVec2& a, const TVec2& b) {
    const TVec2 e = b - a;
    const float t = std::clamp((p - a).Dot(e) / e.LengthSquared(), 0.0f, 1.0f);
    return (p - (a + e * t)).Length();
}

TEST_F(PhysicsTest, ThePushOutLeavesNoSegmentOrCornerInside) {
    // A profile with peaks and dips. Each start overlaps some segment or corner.
    SetFloor({{-100, 400}, {0, 300}, {100, 400}, {150, 350}, {200, 400}});
    const TVec2 starts[] = {{0, 295}, {3, 296}, {-8, 300}, {150, 345}, {140, 352}, {100, 395}};
    for (const TVec2& start : starts) {
        SCOPED_TRACE(testing::Message() << start.x << "," << start.y);
        TCreature body({10, 10}, start, {0, 0}, 1, 0, 0.5f, PHYS_FLOOR, 2);
        body.UpdateBounds(0.01f);
        body.PushOutOfFloor(level->floor);
        const TLineamiento& floor = level->floor;
        for (int32_t i = 0; i + 1 < floor.count; ++i) {
            const TVec2 a{static_cast<float>(floor.xs[i]), static_cast<float>(floor.ys[i])};
            const TVec2 b{static_cast<float>(floor.xs[i + 1]), static_cast<float>(floor.ys[i + 1])};
            // A centre at least the radius from every segment means nothing of the floor lies
            // inside the box.
            EXPECT_GE(DistanceToSegment(body.pos, a, b), 10.0f - 1e-3f) << "segment " << i;
        }
        EXPECT_LT(body.pos.y, start.y); // pushed up and out, not through
    }
}

// A float interpolation of the segment under x, compared with the integer HeightAt. It needs x
// before the last point, which the caller ensures by skipping bodies near the ends.
float ExactHeight(const TLineamiento& floor, float x) {
    const auto i = static_cast<size_t>(floor.Segment(FloorToInt(x)));
    const float x0 = static_cast<float>(floor.xs[i]);
    const float x1 = static_cast<float>(floor.xs[i + 1]);
    const float t = (x - x0) / (x1 - x0);
    return static_cast<float>(floor.ys[i]) * (1 - t) + static_cast<float>(floor.ys[i + 1]) * t;
}

// Creatures and point bodies thrown at random speeds onto random profiles never end up under
// the floor, sharp dips included.
TEST_F(PhysicsTest, ThrownBodiesNeverEndUpUnderTheFloor) {
    // A fixed seed makes every round's profile and bodies the same on each run.
    std::mt19937 random(20240611);
    auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        level->floor.Clear();
        int32_t x = -2000;
        for (int i = 0; i < 40; ++i) {
            // Forty points spaced 30 to 250 px apart, with heights between 350 and 550.
            level->floor.AddPoint(x, static_cast<int32_t>(uniform(350, 550)));
            x += static_cast<int32_t>(uniform(30, 250));
        }
        // Bodies start at least 300 px inside both ends of the profile.
        const float left = static_cast<float>(level->floor.FirstX()) + 300;
        const float right = static_cast<float>(level->floor.LastX()) - 300;
        std::vector<TEntity*> bodies;
        for (int i = 0; i < 16; ++i) {
            const TVec2 pos{uniform(left, right), uniform(-200, 250)};
            const TVec2 vel{uniform(-900, 900), uniform(-600, 1800)};
            TEntity* body = i % 2 == 0
                                ? static_cast<TEntity*>(new TCreature(
                                      {uniform(4, 24), uniform(4, 24)}, pos, vel, 1, uniform(0, 1),
                                      uniform(0, 1), PHYS_GRAVITY | PHYS_FLOOR, 2))
                                : new TPointBody(pos, vel, 1, uniform(0, 1), uniform(0, 1),
                                                 PHYS_GRAVITY | PHYS_FLOOR);
            // The bodies spread over all 16 layers, so the world step must check across layers.
            level->AddToLayer(body, i % 16);
            bodies.push_back(body);
        }
        for (int step = 0; step < 300; ++step) {
            Step();
            for (TEntity* body : bodies) {
                // Only bodies more than 250 px past the start range are skipped, which keeps every
                // checked x at least 50 inside the profile.
                if (body->pos.x < left - 250 || body->pos.x > right + 250) {
                    continue; // gone off the ends of the profile
                }
                const float ground = ExactHeight(level->floor, body->pos.x);
                // Half a pixel below the exact floor is tolerated.
                ASSERT_LE(body->pos.y, ground + 0.5f)
                    << "step " << step << " at x " << body->pos.x << ", a "
                    << (dynamic_cast<TPointBody*>(body) ? "point" : "creature");
            }
        }
        // These bodies were created here, so they are taken out of the layers and deleted before
        // the next round.
        for (TEntity* body : bodies) {
            level->RemoveFromLayers(body);
            delete body;
        }
    }
}

} // namespace
