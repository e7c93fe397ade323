// The water surface, quicksand, text boxes and the sun, over generated pictures, an animation,
// a font and the real hero.
#include "world_fixture.h"

#include "engine/core/error.h"
#include "game/world/player.h"
#include "game/world/sun.h"
#include "game/world/text_box.h"
#include "game/world/water.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* SURFACE = "Graficos\\Agua\\Agua_128.png";
constexpr const char* BOTTOM = "Graficos\\Agua\\Agua128_Abajo.png";

class HazardsTest : public ::testing::Test, public WorldFixture {
protected:
    HazardsTest() {
        WriteHeroAnimations();
        WriteFont();
        WritePicture("Graficos/Agua/Agua_128.png", 128, 32);
        WritePicture("Graficos/Agua/Agua128_Abajo.png", 128, 64);
        WritePicture("Graficos/Arena.tga", 40, 80);
        dir.Write("Graficos/ArenaMovediza.ani",
                  "Animaciones {\n  Idle Loop { (\"Graficos\\Arena.tga\", 0.2) }\n}\n");
        for (const char* name : {"Sol", "Sol_Triste", "Sol_Preocupado"}) {
            WritePicture(std::string("Graficos/Objetos/") + name + ".png", 64, 64);
        }
        WritePicture("Graficos/Objetos/Ojos.png", 32, 16);
        RegisterWater(table, world);
        RegisterTextBox(table, world);
        RegisterSun(table, world);
    }
    ~HazardsTest() override {
        level.reset();
        hero.reset();
    }

    TPlayer& MakeHero(const TVec2& pos) {
        hero = std::make_unique<TPlayer>(world, pos, false);
        hero->airborne = false;
        hero->invulnerable = 0.0f;
        hero->UpdateBounds(0.0f);
        return *hero;
    }
    // What the world step does for one object and one candidate: the test, then the response.
    static bool Touch(TEntity& object, TEntity& other) {
        object.UpdateBounds(0.0f);
        other.UpdateBounds(0.0f);
        TCollisionInfo info(0.01f);
        object.TestEntity(other, info);
        if (info.hit) {
            object.OnCollision(info);
        }
        return info.hit;
    }

    std::unique_ptr<TPlayer> hero;
};

// Stands for a stone: it sinks and drowns but is no hero.
class TStoneLike : public TPointBody {
public:
    TStoneLike(const TVec2& pos, int32_t physics) : TPointBody(pos, {40, 100}, 1, 0, 0, physics) {}
    void Draw(int32_t, int32_t) override {}
    void Hurt(int32_t damage, int32_t) override { hurt += damage; }
    int32_t hurt = 0;
};

TEST_F(HazardsTest, KeywordsBuildTheObjectsFromTheirArguments) {
    LoadMap("Capa 2 Velocidad 1 {\n"
            "  Entidad 100, 200, 1, \"roca.tga\" \"Agua\" \"1 50 0.25\"\n"
            "  Entidad 300, 400, 0, \"roca.tga\" \"ArenaMovediza\" \"3\"\n"
            "  Entidad 500, 100, 0, \"roca.tga\" \"CuadroDeTexto\" \"Hola 50% @ y@chau\"\n"
            "  Entidad 50, 60, 0, \"roca.tga\" \"Sol\" \"ninguno\"\n"
            "}\n");
    level->SpawnEntities();
    TAgua* water = nullptr;
    TArenaMovediza* sand = nullptr;
    TCuadroDeTexto* box = nullptr;
    TSol* sun = nullptr;
    for (TLayerObject* o : List(level->layers[2].dynamicList)) {
        water = water != nullptr ? water : dynamic_cast<TAgua*>(o);
        sand = sand != nullptr ? sand : dynamic_cast<TArenaMovediza*>(o);
        box = box != nullptr ? box : dynamic_cast<TCuadroDeTexto*>(o);
        sun = sun != nullptr ? sun : dynamic_cast<TSol*>(o);
    }
    EXPECT_EQ(level->layers[2].staticList, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetKind(), 5);
    EXPECT_TRUE(water->mirrored);
    EXPECT_TRUE(water->withBottom);
    EXPECT_EQ(water->count, 50);
    EXPECT_FLOAT_EQ(water->phase, 0.25f);
    EXPECT_EQ(water->x0, 100 - 64); // half a tile
    EXPECT_EQ(water->y0, 200 - 16);

    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(sand->GetKind(), 56);
    EXPECT_EQ(sand->GetFlags(), 74);
    EXPECT_EQ(sand->physics, PHYS_ALL_ENTITIES);
    EXPECT_EQ(sand->pos.x, 300.0f + 40.0f); // three tiles of 40 centred on the placement
    EXPECT_EQ(sand->width, 120.0f);
    EXPECT_FLOAT_EQ(sand->height, 76.0f);

    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKind(), 41);
    EXPECT_STREQ(box->text.Get(), "Hola 50% \n y\nchau");
    EXPECT_EQ(box->lines, 3);
    EXPECT_EQ(box->width, 128.0f);
    EXPECT_EQ(box->height, 64.0f);

    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetKind(), 16);
    EXPECT_EQ(sun->x, 50);
    EXPECT_EQ(sun->y, 60);
}

TEST_F(HazardsTest, QuicksandSlowsWhatSinksAndSwallowsItPastSeventyFivePixels) {
    struct Case {
        float depth;
        bool dies;
    };
    const Case cases[] = {{0.0f, false}, {74.0f, false}, {76.0f, true}};
    const float f = std::pow(0.0001f, 0.01f); // about 0.912 per step
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        TArenaMovediza sand(world, {300, 400}, 3);
        TPlayer& h = MakeHero({340, 400 + c.depth});
        h.vel = {100, 200};
        EXPECT_FALSE(Touch(sand, h)); // no contact is reported
        EXPECT_TRUE(h.airborne);      // toggled
        if (!c.dies) {
            EXPECT_NEAR(h.vel.x, 100.0f * f, 1e-3f);
            EXPECT_NEAR(h.vel.y, 200.0f * f * f, 1e-3f); // downward: slowed twice
        }
        EXPECT_EQ(h.state == TPlayer::DYING, c.dies);
        EXPECT_EQ(h.energy, c.dies ? 0 : TPlayer::MAX_ENERGY);
    }
    // Rising is slowed once, and the flag flips back on the next step.
    TArenaMovediza sand(world, {300, 400}, 3);
    TPlayer& h = MakeHero({340, 420});
    h.vel = {0, -300};
    Touch(sand, h);
    EXPECT_NEAR(h.vel.y, -300.0f * f, 1e-3f);
    Touch(sand, h);
    EXPECT_FALSE(h.airborne);
}

TEST_F(HazardsTest, QuicksandLeavesAloneWhatDoesNotSinkOrIsOutside) {
    TArenaMovediza sand(world, {300, 400}, 3);
    TStoneLike floating({340, 400}, PHYS_GRAVITY | PHYS_DROWNS);
    Touch(sand, floating);
    EXPECT_EQ(floating.vel.y, 100.0f);
    EXPECT_EQ(floating.hurt, 0);
    TStoneLike beside({300 + 40 + 61, 400}, PHYS_GRAVITY | PHYS_SINKS); // past the right edge
    Touch(sand, beside);
    EXPECT_EQ(beside.vel.y, 100.0f);
    TStoneLike deep({340, 480}, PHYS_GRAVITY | PHYS_SINKS);
    sand.height = 200.0f; // reaches it
    Touch(sand, deep);
    EXPECT_EQ(deep.hurt, 1000);
}

TEST_F(HazardsTest, QuicksandDrawsItsTilesUpToTheScreenEdge) {
    struct Case {
        int32_t count;
        int32_t dx;
        int32_t firstX;
        size_t drawn;
    };
    const Case cases[] = {
        {3, 0, 280, 3},            // left edge half a tile left of the placement
        {3, -300, -20, 3},         // the first tile reaches the screen
        {3, -330, -10, 2},         // the first is wholly off the left
        {3, 400, 0, 0},            // all off the right
        {100000, -1000000, 0, 16}, // a long row costs a screenful: 0 to 600
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        TArenaMovediza sand(world, {300, 400}, c.count);
        display->calls.clear();
        sand.Draw(c.dx, 5);
        const auto drawn = display->callsOf(TDrawCall::DRAW, "Graficos\\Arena.tga");
        ASSERT_EQ(drawn.size(), c.drawn);
        if (!drawn.empty()) {
            EXPECT_EQ(drawn[0].x, c.firstX);
            EXPECT_EQ(drawn[0].y, 400 - 40 + 5);
            for (size_t i = 1; i < drawn.size(); ++i) {
                EXPECT_EQ(drawn[i].x - drawn[i - 1].x, 40);
            }
        }
    }
}

TEST_F(HazardsTest, WaterRowOfFiftyTilesDrawsOnlyTheTilesThatReachTheScreen) {
    // Phase 0.5 leaves the row where it was placed: x0 = 0, y0 = 0.
    TAgua water(world, 64, 16, true, true, 50, 0.5f);
    water.Update(0.0f);
    ASSERT_EQ(water.x, 0);
    ASSERT_EQ(water.y, 0);
    struct Case {
        int32_t dx;
        int32_t firstX;
        size_t tiles;
    };
    const Case cases[] = {
        {0, 0, 5},        // 0 to 512; 640 is off the screen
        {-1000, -104, 6}, // seven whole tiles skipped
        {-6300, -28, 1},  // only the last one
        {-6400, 0, 0},    // the row ends at the left edge
        {700, 0, 0},      // starts past the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        display->calls.clear();
        water.Draw(c.dx, 10);
        const auto tops = display->callsOf(TDrawCall::DRAW, SURFACE);
        const auto bottoms = display->callsOf(TDrawCall::DRAW, BOTTOM);
        ASSERT_EQ(tops.size(), c.tiles);
        ASSERT_EQ(bottoms.size(), c.tiles);
        for (size_t i = 0; i < tops.size(); ++i) {
            EXPECT_EQ(tops[i].x, c.firstX + 128 * static_cast<int32_t>(i));
            EXPECT_EQ(tops[i].y, 10);
            EXPECT_TRUE(tops[i].flipH);
            EXPECT_EQ(bottoms[i].x, tops[i].x);
            EXPECT_EQ(bottoms[i].y, 10 + 32);
            EXPECT_FALSE(bottoms[i].flipH);
        }
    }
    TAgua plain(world, 64, 16, false, false, 2, 0.5f);
    plain.Update(0.0f);
    display->calls.clear();
    plain.Draw(0, 0);
    EXPECT_EQ(display->callsOf(TDrawCall::DRAW, SURFACE).size(), 2u);
    EXPECT_TRUE(display->callsOf(TDrawCall::DRAW, BOTTOM).empty());
}

TEST_F(HazardsTest, WaterSwaysSixteenPixelsSidewaysAndEightUpAndDown) {
    struct Case {
        float phase;
        float step;
        int32_t dx;
        int32_t dy;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 16, 0},  {0.25f, 0.0f, 11, 8}, {0.5f, 0.0f, 0, 0},
        {1.0f, 0.0f, -16, 0}, {1.75f, 0.5f, 11, 8}, // past 2 the phase starts again
        {1e9f, 0.0f, 16, 0},                        // far out, brought back in range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        TAgua water(world, 164, 116, false, false, 1, c.phase);
        EXPECT_TRUE(water.Update(c.step));
        EXPECT_EQ(water.x, 100 + c.dx);
        EXPECT_EQ(water.y, 100 + c.dy);
        EXPECT_LE(water.phase, 2.0f);
    }
}

TEST_F(HazardsTest, WaterBorrowsItsPicturesFromTheCacheWhichGivesThemBackOnRelease) {
    auto first = std::make_unique<TAgua>(world, 0, 0, false, true, 1, 0.0f);
    auto second = std::make_unique<TAgua>(world, 0, 0, false, true, 1, 0.0f);
    // One reference each, the cache's, however many water objects draw them.
    for (const char* name : {SURFACE, BOTTOM}) {
        SCOPED_TRACE(name);
        ASSERT_NE(display->findSurface(name), nullptr);
        EXPECT_EQ(display->findSurface(name)->getRefCount(), 1);
    }
    EXPECT_EQ(fake.assets.GetImageCount(), 2);
    first.reset();
    second.reset();
    EXPECT_NE(display->findSurface(SURFACE), nullptr); // held by the cache, not the water
    fake.assets.Release();
    EXPECT_EQ(fake.assets.GetImageCount(), 0);
    EXPECT_EQ(display->findSurface(SURFACE), nullptr);
    EXPECT_EQ(display->findSurface(BOTTOM), nullptr);
    // A missing picture is the resource manager's error, and the cache holds nothing for it.
    dir.Write("Graficos/Agua/Agua128_Abajo.png", "not a picture");
    EXPECT_THROW(TAgua(world, 0, 0, false, true, 1, 0.0f), TError);
    EXPECT_EQ(fake.assets.GetImageCount(), 1); // the surface tile came before the error
    fake.assets.Release();
    EXPECT_EQ(display->findSurface(SURFACE), nullptr);
    EXPECT_EQ(display->findSurface(BOTTOM), nullptr);
}

TEST_F(HazardsTest, TextBoxWithOneAtShowsTwoCentredLinesAndClosesASecondAfterTheHeroLeaves) {
    TCuadroDeTexto box(world, {500, 300}, "ab@abcd");
    TPlayer& h = MakeHero({500, 300});
    EXPECT_EQ(box.lines, 2);
    EXPECT_EQ(box.halfWidth, 32 / 2 + 40); // the widest line is 4 glyphs of 8
    EXPECT_EQ(box.halfHeight, 10 * 3 / 2);

    int32_t steps = 0;
    while (box.state != TCuadroDeTexto::SHOWN && steps < 100) {
        Touch(box, h);
        box.Update(0.01f);
        ++steps;
    }
    EXPECT_NEAR(steps, 26, 1); // one step to notice, a quarter of a second to open
    display->calls.clear();
    box.Draw(-777, 555); // screen coordinates: the camera does not matter
    const auto rects = display->callsOf(TDrawCall::FILL_RECT);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].clipRect.x1, 320 - 56);
    EXPECT_EQ(rects[0].clipRect.y1, 180 - 15);
    EXPECT_EQ(rects[0].clipRect.x2, 320 + 56);
    EXPECT_EQ(rects[0].clipRect.y2, 180 + 15);
    EXPECT_FLOAT_EQ(rects[0].colour.a, 0.4f);
    const auto glyphs = display->callsOf(TDrawCall::DRAW_REGION);
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[0].x, 320 - 8); // "ab", centred
    EXPECT_EQ(glyphs[0].y, 165 + 5);
    EXPECT_EQ(glyphs[2].x, 320 - 16); // "abcd", one line lower
    EXPECT_EQ(glyphs[2].y, 165 + 5 + 10);

    // Staying in the area keeps it open.
    for (int i = 0; i < 300; ++i) {
        Touch(box, h);
        box.Update(0.01f);
    }
    EXPECT_EQ(box.state, TCuadroDeTexto::SHOWN);

    h.pos = {900, 300}; // leaves
    steps = 0;
    while (box.state == TCuadroDeTexto::SHOWN && steps < 500) {
        Touch(box, h);
        box.Update(0.01f);
        ++steps;
    }
    EXPECT_NEAR(steps, 100, 1);
    EXPECT_EQ(box.state, TCuadroDeTexto::CLOSING);
    box.Update(0.125f);
    display->calls.clear();
    box.Draw(0, 0);
    const auto closing = display->callsOf(TDrawCall::FILL_RECT);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(closing[0].clipRect.x2 - closing[0].clipRect.x1, 56, 2); // half of the box
    EXPECT_NEAR(closing[0].colour.a, 0.2f, 0.02f);
    EXPECT_TRUE(display->callsOf(TDrawCall::DRAW_REGION).empty());
    box.Update(0.13f);
    EXPECT_EQ(box.state, TCuadroDeTexto::HIDDEN);
    display->calls.clear();
    box.Draw(0, 0);
    EXPECT_TRUE(display->calls.empty());
}

TEST_F(HazardsTest, TextBoxOpensOnlyForTheHeroInPlay) {
    TCuadroDeTexto box(world, {500, 300}, "Hola");
    TPlayer& h = MakeHero({500, 300});
    TStoneLike stone({500, 300}, 215);
    EXPECT_FALSE(Touch(box, stone));
    fake.levelState = LEVEL_READY;
    EXPECT_FALSE(Touch(box, h));
    fake.levelState = LEVEL_PLAY;
    EXPECT_TRUE(Touch(box, h));
    EXPECT_TRUE(box.touched);
    EXPECT_FALSE(Touch(box, h)); // already noted until the next update
}

TEST_F(HazardsTest, SunIsSadWithoutAHeroAndWorriesWhileHeIsHurt) {
    TSol sun(world, 320, 100);
    EXPECT_EQ(sun.mood, TSol::HAPPY);
    sun.Update(0.01f);
    EXPECT_EQ(sun.mood, TSol::SAD); // no hero in the level
    TPlayer& h = MakeHero({100, 100});
    sun.Update(0.01f);
    EXPECT_EQ(sun.mood, TSol::SAD); // a sad sun stays sad

    struct Case {
        int32_t state;
        int32_t mood;
    };
    const Case cases[] = {
        {TPlayer::STANDING, TSol::HAPPY},
        {TPlayer::HURT, TSol::WORRIED},
        {TPlayer::DROWNING, TSol::WORRIED},
        {TPlayer::DYING, TSol::SAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        TSol fresh(world, 320, 100);
        h.state = c.state;
        fresh.Update(0.01f);
        EXPECT_EQ(fresh.mood, c.mood);
        display->calls.clear();
        fresh.Draw(0, 0);
        ASSERT_FALSE(display->calls.empty());
        static const char* const FACES[] = {"Graficos\\Objetos\\Sol.png",
                                            "Graficos\\Objetos\\Sol_Triste.png",
                                            "Graficos\\Objetos\\Sol_Preocupado.png"};
        EXPECT_EQ(display->calls[0].surface, FACES[c.mood]);
        EXPECT_EQ(display->calls[0].x, 320 - 32);
        EXPECT_EQ(display->calls[0].y, 100 - 32);
    }

    // Worried for a second, then happy again once the hero is back on his feet.
    TSol sun2(world, 320, 100);
    h.state = TPlayer::HURT;
    sun2.Update(0.01f);
    h.state = TPlayer::STANDING;
    int32_t steps = 0;
    while (sun2.mood == TSol::WORRIED && steps < 500) {
        sun2.Update(0.01f);
        ++steps;
    }
    EXPECT_NEAR(steps, 100, 1);
    EXPECT_EQ(sun2.mood, TSol::HAPPY);
}

TEST_F(HazardsTest, SunEyesLookAtTheHeroNoFurtherThanTheRootOfSix) {
    struct Case {
        TVec2 heroPos;
        float camX;
        int32_t eyesX;
        int32_t eyesY;
    };
    // Sun at (320, 100); eyes at trunc(centre + d + 0.5) - (16, 8) with d = offset x 0.015.
    const Case cases[] = {
        {{320, 100}, 0, 304, 92},     // d about 0: the eyes in the middle
        {{420, 100}, 0, 306, 92},     // d.x = 1.51
        {{1420, 100}, 1000, 306, 92}, // the same on the screen
        {{320, 2000}, 0, 304, 94},    // far below: d.y limited to 2.45, not 28.5
        {{-2000, -2000}, 0, 302, 90}, // far up left: d limited to (-1.82, -1.64)
    };
    TPlayer& h = MakeHero({0, 0});
    TSol sun(world, 320, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroPos.x);
        h.pos = c.heroPos;
        level->camX = c.camX;
        display->calls.clear();
        sun.Draw(0, 0);
        const auto eyes = display->callsOf(TDrawCall::DRAW, "Graficos\\Objetos\\Ojos.png");
        ASSERT_EQ(eyes.size(), 1u);
        EXPECT_EQ(eyes[0].x, c.eyesX);
        EXPECT_EQ(eyes[0].y, c.eyesY);
        EXPECT_LE(sun.eyes.LengthSquared(), 6.0f + 1e-4f);
    }
    // Without the hero the eyes stay where they last looked, following the sun on the screen.
    hero.reset();
    display->calls.clear();
    sun.Draw(10, 20);
    const auto eyes = display->callsOf(TDrawCall::DRAW, "Graficos\\Objetos\\Ojos.png");
    ASSERT_EQ(eyes.size(), 1u);
    EXPECT_EQ(eyes[0].x, 302 + 10);
    EXPECT_EQ(eyes[0].y, 90 + 20);
}

} // namespace
