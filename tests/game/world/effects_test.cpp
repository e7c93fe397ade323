// Springs, tears, water jets and the rising pop-ups, over generated pictures, animations and a
// font, with the real hero where the spring needs one.
#include "world_fixture.h"

#include "engine/display/font.h"
#include "game/world/effects.h"
#include "game/world/player.h"
#include "game/world/spring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The height of the flat floor, used both for the level's floor points and for placing the hero.
constexpr float FLOOR_Y = 400.0f;

// Writes every picture, animation set and the font the effects load, and builds a flat floor
// across the level.
class EffectsTest : public ::testing::Test, public WorldFixture {
protected:
    EffectsTest() {
        WriteHeroAnimations();
        WriteFont();
        WritePicture("Graficos/Resorte.tga", 50, 18);
        WritePicture("Graficos/Resorte2.tga", 50, 30);
        // The bounce is not a loop: two frames of 0.1 seconds end it after 0.2 seconds, and its
        // first frame is the taller picture.
        dir.Write("Graficos/Resorte.ani",
                  "Animaciones {\n"
                  "  Idle Loop { (\"Graficos\\Resorte.tga\", 0.1) }\n"
                  "  Resorteando { (\"Graficos\\Resorte2.tga\", 0.1) (\"Graficos\\Resorte.tga\", "
                  "0.1) }\n"
                  "}\n");
        // Each size its own picture and length: 0.1, 0.2 and 0.3 seconds.
        WritePicture("Graficos/Chico.tga", 10, 10);
        WritePicture("Graficos/Mediano.tga", 20, 20);
        WritePicture("Graficos/Grande.tga", 30, 30);
        dir.Write(
            "Graficos/ChorroDeAgua.ani",
            "Animaciones {\n"
            "  Chico { (\"Graficos\\Chico.tga\", 0.1) }\n"
            "  Mediano { (\"Graficos\\Mediano.tga\", 0.1) (\"Graficos\\Mediano.tga\", 0.1) }\n"
            "  Grande { (\"Graficos\\Grande.tga\", 0.1) (\"Graficos\\Grande.tga\", 0.1) "
            "(\"Graficos\\Grande.tga\", 0.1) }\n"
            "}\n");
        WritePicture("Graficos/Particulas/Lagrima.png", 4, 6);
        // The font goes into the shared services, where the pop-ups look for it when drawing.
        fake.services.font = display->LoadFont("Fuentes\\Tarvo.txt");
        // Two points at the same height from x -5000 to 5000 give a flat floor under every test
        // position.
        level->floor.AddPoint(-5000, static_cast<int32_t>(FLOOR_Y));
        level->floor.AddPoint(5000, static_cast<int32_t>(FLOOR_Y));
    }
    ~EffectsTest() override {
        // Destroys the level, and the objects added to it, while the rest of the fixture is still
        // alive.
        level.reset(); // the hero clears itself from the game
    }

    // A hero standing still on the floor at x, ready to act.
    TPlayer& StandingHero(float x) {
        // The hero starts 60 pixels above the floor, and 30 steps of 0.01 seconds let it settle to
        // standing.
        auto* hero = new TPlayer(world, {x, FLOOR_Y - 60.0f}, false);
        level->AddToLayer(hero, 5);
        Steps(30);
        EXPECT_EQ(hero->state, TPlayer::STANDING);
        return *hero;
    }
    // Advances the level in fixed steps of 0.01 seconds, so n steps are n hundredths of a second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            level->Update(0.01f);
        }
    }
    // Walks each layer's dynamic linked list; the tests use it to see when the level has dropped
    // an object.
    bool InLevel(const TLayerObject* object) const {
        for (const TLayer& layer : level->layers) {
            for (TLayerObject* o = layer.dynamicList; o != nullptr; o = o->next) {
                if (o == object) {
                    return true;
                }
            }
        }
        return false;
    }
    // The DRAW calls of one surface name.
    std::vector<TDrawCall> Draws(const std::string& surface) const {
        std::vector<TDrawCall> found;
        for (const TDrawCall& call : display->calls) {
            if (call.kind == TDrawCall::DRAW && call.surface == surface) {
                found.push_back(call);
            }
        }
        return found;
    }
    // The font's glyph draws, in order.
    std::vector<TDrawCall> Glyphs() const {
        std::vector<TDrawCall> found;
        for (const TDrawCall& call : display->calls) {
            if (call.kind == TDrawCall::DRAW_REGION) {
                found.push_back(call);
            }
        }
        return found;
    }
};

TEST_F(EffectsTest, SpringLaunchesOnlyAFreeHeroAndOnlyWhenNotBouncing) {
    struct Case {
        const char* what;
        bool heroBusy;
        bool springBouncing;
        bool launched;
    };
    const Case cases[] = {
        {"free hero, spring at rest", false, false, true},
        {"hurt hero", true, false, false},
        {"spring still bouncing", false, true, false},
    };
    // Each case builds its own hero and spring, so no state carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so each case sees only the sound its own spring played.
        fake.sounds.played.clear();
        TPlayer hero(world, {100, 200}, false);
        hero.airborne = false;
        hero.vel = {50, 0};
        if (c.heroBusy) {
            hero.state = TPlayer::HURT;
        }
        TResorte spring(world, {100, 260});
        spring.bouncing = c.springBouncing;
        // Called directly, without running the level, to isolate the spring's decision.
        spring.OnStoodOn(hero);
        if (c.launched) {
            EXPECT_EQ(hero.vel.y, -TResorte::LAUNCH_SPEED);
            EXPECT_EQ(hero.state, TPlayer::RISING);
            EXPECT_TRUE(spring.bouncing);
            EXPECT_EQ(fake.sounds.played, std::vector<std::string>{"Sonidos\\Resorte.wav@1"});
        } else {
            EXPECT_EQ(hero.vel.y, 0.0f);
            EXPECT_NE(hero.state, TPlayer::RISING);
            EXPECT_TRUE(fake.sounds.played.empty());
        }
        // A launch sets bouncing; a refused launch leaves it as it was.
        EXPECT_EQ(spring.bouncing, c.launched || c.springBouncing);
    }
    // The spring's sound was requested with two channels.
    EXPECT_EQ(fake.sounds.voices["Sonidos\\Resorte.wav"], 2);
}

TEST_F(EffectsTest, SpringIgnoresABodyOfTheHerosKindThatIsNotTheHero) {
    class TLookalike : public TCreature {
    public:
        TLookalike() : TCreature({10, 10}, {0, 0}, {}, 1, 0, 0.5f, 215, 2) {}
        // It reports the hero's kind without being a hero, so the spring must tell the two apart
        // by more than the kind.
        int32_t GetKind() const override { return TPlayer::KIND; }
    } lookalike;
    TResorte spring(world, {0, 20});
    spring.OnStoodOn(lookalike);
    EXPECT_FALSE(spring.bouncing);
    EXPECT_EQ(lookalike.vel.y, 0.0f);
}

TEST_F(EffectsTest, SpringBounceAnimationEndsBeforeItLaunchesAgain) {
    TPlayer hero(world, {0, 0}, false);
    TResorte spring(world, {0, 60});
    spring.OnStoodOn(hero);
    spring.Draw(0, 0);
    // A launch switches the drawing to the bounce animation at once.
    ASSERT_EQ(display->calls.back().surface, "Graficos\\Resorte2.tga"); // the bounce's first frame

    hero.state = TPlayer::STANDING;
    hero.vel = {};
    // At 0.15 seconds the 0.2-second bounce has not ended yet.
    spring.Update(0.15f);
    spring.OnStoodOn(hero); // the bounce (0.2 seconds) still runs
    EXPECT_EQ(hero.vel.y, 0.0f);
    // The total is now 0.25 seconds, past the bounce's end, so bouncing is cleared and the spring
    // returns to its idle animation.
    spring.Update(0.1f);
    EXPECT_FALSE(spring.bouncing);
    spring.Draw(0, 0);
    EXPECT_EQ(display->calls.back().surface, "Graficos\\Resorte.tga"); // back to "Idle"
    spring.OnStoodOn(hero);
    EXPECT_EQ(hero.vel.y, -TResorte::LAUNCH_SPEED);
}

TEST_F(EffectsTest, HeroLandingOnASpringInTheWorldIsThrownUp) {
    TPlayer& hero = StandingHero(300);
    auto* spring = new TResorte(world, {300, FLOOR_Y - 40.0f});
    // The spring shares the hero's layer, so the level finds the hero standing on it.
    level->AddToLayer(spring, 5);
    hero.pos = {300, FLOOR_Y - 150.0f};
    hero.vel = {0, 300};
    hero.state = TPlayer::FALLING;
    float highest = hero.pos.y;
    bool launched = false;
    for (int i = 0; i < 100; ++i) {
        level->Update(0.01f);
        // Remembers whether the spring bounced at any step, since its bounce ends again within the
        // loop.
        launched = launched || spring->bouncing;
        highest = std::min(highest, hero.pos.y);
    }
    EXPECT_TRUE(launched);
    // 1000 pixels per second under gravity 1400 rise about 357 pixels above the spring.
    EXPECT_LT(highest, FLOOR_Y - 40.0f - 300.0f);
}

TEST_F(EffectsTest, TearFallsThroughEverythingAndIsGoneAtThreeSeconds) {
    // The tear starts moving left and upward.
    auto* tear = new TLagrima(world, {100, 300}, {-50, -200});
    EXPECT_EQ(tear->GetFlags(), 26);
    // A negative step still reports the tear alive.
    EXPECT_EQ(tear->Update(-1.0f), true);
    EXPECT_EQ(tear->age, 0.0f); // a negative step does not age it
    level->AddToLayer(tear, 3);
    // One second: gravity 1400 turns vel.y from -200 to about 1200, and x speed is unchanged
    // because nothing slows it.
    Steps(100);
    ASSERT_TRUE(InLevel(tear));
    EXPECT_NEAR(tear->vel.y, -200.0f + 1400.0f, 1.0f);
    EXPECT_NEAR(tear->vel.x, -50.0f, 1e-3f);
    EXPECT_GT(tear->pos.y, FLOOR_Y); // through the floor
    tear->Draw(0, 0);
    const std::vector<TDrawCall> drawn = Draws("Graficos\\Particulas\\Lagrima.png");
    ASSERT_EQ(drawn.size(), 1u);
    // The 4 x 6 picture is centred on the position: half width 2, half height 3.
    EXPECT_EQ(drawn[0].x, static_cast<int32_t>(tear->pos.x) - 2);
    EXPECT_EQ(drawn[0].y, static_cast<int32_t>(tear->pos.y) - 3);

    Steps(198);
    EXPECT_TRUE(InLevel(tear)); // 2.98 seconds
    // Steps 299 to 302 carry the age past 3 seconds, and the level then drops the tear.
    Steps(4);
    EXPECT_FALSE(InLevel(tear)); // past 3
}

TEST_F(EffectsTest, ScorePopupAddsItsPointsOnceWhenMade) {
    // The points are added in the constructor, before any update.
    TScorePopup popup(world, 100, 200, 500);
    EXPECT_EQ(fake.scores, std::vector<int32_t>{500});
    EXPECT_STREQ(popup.GetText(), "500");
    EXPECT_EQ(popup.GetKind(), 3);
    for (int i = 0; i < 150; ++i) {
        popup.Update(0.01f);
    }
    popup.Draw(0, 0);
    // A second and a half of updates plus a draw add no more points.
    EXPECT_EQ(fake.scores, std::vector<int32_t>{500});
}

TEST_F(EffectsTest, TextPopupRisesFiftyPixelsASecondFadesAfterOneAndIsGoneAtTwo) {
    // "1up": three glyphs of 8 x 10 centred on (100, 200): left 88, top 195.
    TTextPopup popup(world, 100, 200, "%d%s", 1, "up");
    EXPECT_STREQ(popup.GetText(), "1up");
    struct Case {
        float step;
        bool alive;
        int32_t drawnY;
        float alpha;
    };
    // Steps of 0.5 give ages 0, 0.5, 1, 1.5 and 2: y falls 25 per half second, alpha holds at 1
    // through age 1, then falls linearly to 0.5 at 1.5 and 0 at 2, where Update reports it gone.
    const Case cases[] = {
        {0.0f, true, 195, 1.0f}, {0.5f, true, 170, 1.0f}, {0.5f, true, 145, 1.0f},
        {0.5f, true, 120, 0.5f}, {0.5f, false, 95, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(popup.age + c.step);
        EXPECT_EQ(popup.Update(c.step), c.alive);
        display->calls.clear();
        // The draw offsets are added to the popup's position: x 88 becomes 98, y drops by 5.
        popup.Draw(10, -5);
        const std::vector<TDrawCall> glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), 3u);
        EXPECT_EQ(glyphs[0].x, 88 + 10);
        EXPECT_EQ(glyphs[0].y, c.drawnY - 5);
        EXPECT_FLOAT_EQ(glyphs[0].alpha, c.alpha);
    }
}

TEST_F(EffectsTest, TextPopupPrintsItsTextAsIsAndWithoutAFontDrawsNothing) {
    // The argument text is copied as is, so its own percent signs are not read as formats.
    TTextPopup percent(world, 0, 0, "%s", "100%s %d");
    EXPECT_STREQ(percent.GetText(), "100%s %d");
    // Without a font the popup is still built and keeps its position, but draws nothing.
    fake.services.font = nullptr;
    TTextPopup plain(world, 50, 60, "%s", "Stones");
    EXPECT_EQ(plain.x, 50);
    plain.Draw(0, 0);
    EXPECT_TRUE(display->calls.empty());
}

TEST_F(EffectsTest, WaterJetPicksItsAnimationAndSpeedBySize) {
    struct Case {
        int32_t size;
        float speed;
        const char* picture;
        int32_t halfWidth;
        int32_t steps; // until its animation ends
    };
    // Speed is 700 plus 100 per size, the half width is half the picture's width, and steps are
    // the animation's length in 0.01-second steps: 0.1, 0.2 and 0.3 seconds.
    const Case cases[] = {
        {0, 700.0f, "Graficos\\Chico.tga", 5, 10},
        {1, 800.0f, "Graficos\\Mediano.tga", 10, 20},
        {2, 900.0f, "Graficos\\Grande.tga", 15, 30},
        {-3, 700.0f, "Graficos\\Chico.tga", 5, 10}, // out of range: the nearest size
        {9, 900.0f, "Graficos\\Grande.tga", 15, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        fake.sounds.played.clear();
        display->calls.clear();
        auto* jet = new TChorroDeAgua(world, {200, 300}, c.size);
        // The jet leaves straight upward, with no sideways speed.
        EXPECT_EQ(jet->vel.x, 0.0f);
        EXPECT_EQ(jet->vel.y, -c.speed);
        EXPECT_EQ(jet->physics, PHYS_GRAVITY);
        EXPECT_EQ(fake.sounds.played, std::vector<std::string>{"Sonidos\\Splash.wav@0.7"});
        jet->Draw(0, 0);
        ASSERT_EQ(display->calls.size(), 1u);
        EXPECT_EQ(display->calls[0].surface, c.picture);
        EXPECT_EQ(display->calls[0].x, 200 - c.halfWidth);

        level->AddToLayer(jet, 2);
        // One step short of the animation's end the jet is still in the level, its upward speed
        // reduced by 14 per step of gravity.
        Steps(c.steps - 1);
        ASSERT_TRUE(InLevel(jet));
        EXPECT_NEAR(jet->vel.y, -c.speed + 1400.0f * 0.01f * static_cast<float>(c.steps - 1), 0.5f);
        // Two more steps pass the animation's end, and the level drops the jet.
        Steps(2);
        EXPECT_FALSE(InLevel(jet));
    }
    // The splash sound was requested with two channels.
    EXPECT_EQ(fake.sounds.voices["Sonidos\\Splash.wav"], 2);
}

} // namespace
