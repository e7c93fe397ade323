// The hero's state machine over real world steps: the fake world, a generated animation set
// with every name the hero plays, and the recording display.
#include "world_fixture.h"

#include "engine/display/animation.h"
#include "engine/input/controls.h"
#include "game/world/effects.h"
#include "game/world/player.h"
#include "game/world/projectiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// Drives a real TPlayer through its state machine by stepping the fake world in 0.01 s ticks and
// checking state, velocity, position, sounds and layer contents after each step. The fixture
// writes a flat floor, a 20×40 hero picture, an animation set holding every name the hero plays,
// and stone and boomerang animations before any hero exists. Spawn settles a hero on the floor.
// Step clears the one-step press flags. After and Projectiles read what the hero left in the layer
// lists. Fake items and a counting platform stand in for the world objects the hero touches.
constexpr float FLOOR_Y = 400.0f;
// Height a settled hero rests at: the floor minus the standing half-height of 50 (the radiusY the
// crouch test restores) minus 0.3, so 400 - 50 - 0.3 = 349.7; the platform test expects the same
// rule on its own top.
constexpr float STAND_Y = FLOOR_Y - 50.0f - 0.3f;

// A pickup the hero can touch: it is alive until Collect, hands back the row it was built with,
// and reports collection index 7, which the item test looks up in fake.taken.
class TFakeItem : public TCreature, public TPickup {
public:
    TFakeItem(const TVec2& pos, TItemRow row)
        : TCreature({8, 8}, pos, {}, 1, 0, 0.5f, 0, 2), row(row) {}
    int32_t GetKind() const override { return TLevel::ITEM_KIND; }
    bool IsAlive() const override { return !collected; }
    TItemRow GetRow() const override { return row; }
    int32_t GetCollectionIndex() const override { return 7; }
    void Collect() override { collected = true; }
    TItemRow row;
    bool collected = false;
};

// Platform that counts how often something stands on it and checks that whatever stands on it has
// the hero's kind.
class TCountingPlatform : public TPlatformBody {
public:
    using TPlatformBody::TPlatformBody;
    void OnStoodOn(TEntity& e) override {
        ++stoodOn;
        EXPECT_EQ(e.GetKind(), TPlayer::KIND);
    }
    int32_t stoodOn = 0;
};

// Every animation name the hero asks for; the fixture writes each with two 0.1 s frames, so an
// animation that does not loop runs out after 0.2 s.
const char* const ANIMATIONS[] = {"Quieto",     "Pararse",         "Espera",       "Espera2",
                                  "Corre",      "Salta",           "Salta_Parado", "Cae",
                                  "Cae_Parado", "Herido",          "Festeja",      "Arroja",
                                  "Agacha",     "Arroja_Agachado", "Pierde",       "Ahoga"};

class PlayerTest : public ::testing::Test, public WorldFixture {
protected:
    // Files are written before any hero is built, because the hero loads its sprite and sounds in
    // its constructor.
    PlayerTest() {
        dir.Write("Graficos/Dino.tga", TgaPicture(20, 40));
        std::string ani = "Animaciones {\n";
        for (const char* name : ANIMATIONS) {
            // Only the run animation loops; the drowning test relies on Ahoga ending.
            const bool loop = std::string(name) == "Corre";
            ani += std::string("  ") + name + (loop ? " Loop" : "") +
                   " { (\"Graficos\\Dino.tga\", 0.1) (\"Graficos\\Dino.tga\", 0.1) }\n";
        }
        dir.Write("Graficos/Dino.ani", ani + "}\n");
        // Picture for the tears a hit throws off.
        WritePicture("Graficos/Particulas/Lagrima.png", 4, 6);
        dir.Write("Graficos/Piedra.tga", TgaPicture(10, 10));
        // Stones and boomerangs share one spinning animation drawn from the 10×10 stone picture.
        for (const char* name : {"Piedra", "Boomerang"}) {
            dir.Write(std::string("Graficos/") + name + ".ani",
                      "Animaciones {\n  Gira Loop { (\"Graficos\\Piedra.tga\", 0.1) }\n}\n");
        }
        // A straight floor at y 400 across x -5000 to 5000, wide enough for the running cases
        // spawned at ±1000 and ±3000.
        level->floor.AddPoint(-5000, static_cast<int32_t>(FLOOR_Y));
        level->floor.AddPoint(5000, static_cast<int32_t>(FLOOR_Y));
        for (int32_t x : {-5000, 5000}) { // the view stays at y 0
            level->cameraMin.AddPoint(x, 0);
            level->cameraMax.AddPoint(x, TLevel::VIEW_HEIGHT);
        }
    }

    // A hero standing on the floor at x, settled.
    TPlayer* Spawn(float x = 0.0f, bool facingLeft = false) {
        // Placed 5 above resting height so the 20 settling steps (0.2 s) let it drop onto the
        // floor before the test starts.
        auto* hero = new TPlayer(world, {x, STAND_Y - 5.0f}, facingLeft);
        level->AddToLayer(hero, 5);
        Steps(20);
        return hero;
    }
    void Drop(TLayerObject* object) {
        // Unlinked from its layer first, so the layer never walks a deleted object.
        level->RemoveFromLayers(object);
        delete object;
    }
    // The hero the world has registered; it goes back to nullptr once that hero is deleted or
    // removed.
    TPlayer* Hero() { return fake.player; }
    // One step; the pressed flags last for that step only.
    void Step() {
        level->Update(0.01f);
        fake.controls.jumpPressed = false;
        // Clearing after the update makes jumpPressed and firePressed last one step, the way a
        // fresh press does; held flags such as jump or right stay set.
        fake.controls.firePressed = false;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
        }
    }
    // Steps until the state changes or n steps have run.
    void StepsWhile(int32_t state, int n) {
        // Also stops once the hero has been removed, so a dying or drowning hero does not leave a
        // dangling pointer.
        for (int i = 0; i < n && Hero() != nullptr && Hero()->state == state; ++i) {
            Step();
        }
    }
    // What the hero made after itself in its layer, in list order.
    static std::vector<std::string> After(TPlayer& hero) {
        std::vector<std::string> names;
        // Walks from the hero's own list link, so it sees only what was inserted after the hero,
        // in list order. Score pop-ups are tested before text pop-ups and get a "score " prefix.
        // Anything else, such as an item, is skipped.
        for (TLayerObject* o = hero.next; o != nullptr; o = o->next) {
            if (dynamic_cast<TLagrima*>(o) != nullptr) {
                names.emplace_back("tear");
            } else if (auto* score = dynamic_cast<TScorePopup*>(o)) {
                names.push_back(std::string("score ") + score->GetText());
            } else if (auto* popup = dynamic_cast<TTextPopup*>(o)) {
                names.emplace_back(popup->GetText());
            }
        }
        return names;
    }
    // The stones and boomerangs in layer n, front first.
    std::vector<TEntity*> Projectiles(int32_t n = 5) const {
        std::vector<TEntity*> found;
        // Layer 5 is where Spawn puts the hero, and the throw test expects a projectile in the
        // thrower's layer.
        for (TLayerObject* o = level->layers[n].dynamicList; o != nullptr; o = o->next) {
            if (dynamic_cast<TStone*>(o) != nullptr || dynamic_cast<TBoomerang*>(o) != nullptr) {
                found.push_back(static_cast<TEntity*>(o));
            }
        }
        return found;
    }
    // The played effects, "name@volume".
    std::vector<std::string>& Played() { return fake.sounds.played; }
};

TEST_F(PlayerTest, StartsStandingAndRegistersItselfWithSharedSoundsLoadedOnce) {
    // A fresh hero has the full energy of 21, no weapon, and rests on the floor.
    TPlayer* hero = Spawn();
    EXPECT_EQ(Hero(), hero);
    EXPECT_EQ(hero->state, TPlayer::STANDING);
    EXPECT_EQ(hero->energy, 21);
    EXPECT_EQ(hero->weapon, 0);
    EXPECT_FALSE(hero->airborne);
    EXPECT_NEAR(hero->pos.y, STAND_Y, 0.5f);
    // Seven sounds are asked for on construction, and the splash and throw sounds get 2 and 1
    // voices.
    EXPECT_EQ(fake.sounds.asked.size(), 7u);
    EXPECT_EQ(fake.sounds.voices["Sonidos\\Splash.wav"], 2);
    EXPECT_EQ(fake.sounds.voices["Sonidos\\Arroja.wav"], 1);
    fake.sounds.asked.clear();
    // Built only to check the sound cache and facing; it never joins a layer.
    auto* second = new TPlayer(world, {300, STAND_Y}, true);
    EXPECT_TRUE(fake.sounds.asked.empty()); // shared: the cache holds them from the first
    EXPECT_TRUE(second->facingLeft);
    delete second;
    // Deleting the second hero clears the registration even though the first hero still lives, so
    // the last one built is the one registered.
    EXPECT_EQ(Hero(), nullptr);
}

TEST_F(PlayerTest, TheReadyBannerFreezesTheHeroButNotItsAnimation) {
    TPlayer* hero = Spawn();
    // The ready banner is up while right and jump are held and jump is pressed. The hero must stay
    // put and must not latch the jump.
    fake.levelState = LEVEL_READY;
    fake.controls.right = true;
    fake.controls.jumpPressed = true;
    fake.controls.jump = true;
    Steps(30);
    EXPECT_EQ(hero->state, TPlayer::STANDING);
    EXPECT_EQ(hero->vel.x, 0.0f);
    EXPECT_FALSE(hero->jumpLatch);
    fake.levelState = LEVEL_PLAY;
    // By this step the press flag has been cleared, so only the held right counts and the hero
    // starts running instead of jumping.
    Step();
    EXPECT_EQ(hero->state, TPlayer::RUNNING);
}

TEST_F(PlayerTest, IdlesAfterQuietoAndReturnsToIt) {
    TPlayer* hero = Spawn();
    // Resetting the counter and taking one step returns the hero to Quieto before the test waits
    // up to 1 s for the first idle animation.
    hero->idleShown = 0;
    StepsWhile(TPlayer::STANDING, 1);
    std::string seen;
    for (int i = 0; i < 100 && hero->idleShown == 0; ++i) {
        Step();
    }
    ASSERT_EQ(hero->idleShown, 1);
    seen = hero->GetAnimationName();
    EXPECT_TRUE(seen == "Espera" || seen == "Espera2") << seen;
    // Then it waits up to 1 s for the idle animation to end and Quieto to come back.
    for (int i = 0; i < 100 && hero->idleShown == 1; ++i) {
        Step();
    }
    EXPECT_STREQ(hero->GetAnimationName(), "Quieto");
    EXPECT_EQ(hero->state, TPlayer::STANDING);
}

TEST_F(PlayerTest, RunsToFullSpeedInAnEighthOfASecondAndStopsWhenReleased) {
    struct Case {
        bool left;
        float speed;
    };
    for (const Case& c : {Case{false, 300.0f}, Case{true, -300.0f}}) {
        SCOPED_TRACE(c.left ? "left" : "right");
        // Started at the far side from its run direction, so 65 steps at up to 300 per second stay
        // well inside the floor.
        TPlayer* hero = Spawn(c.left ? 1000.0f : -1000.0f);
        fake.controls = {};
        (c.left ? fake.controls.left : fake.controls.right) = true;
        Step();
        EXPECT_EQ(hero->state, TPlayer::RUNNING);
        EXPECT_STREQ(hero->GetAnimationName(), "Corre");
        Steps(14);
        EXPECT_EQ(hero->facingLeft, c.left);
        // The product is positive only when the velocity points the run way and passes 200 in
        // size. For example, -250 × -300 = 75000 > 60000.
        EXPECT_GT(hero->vel.x * c.speed, 200.0f * 300.0f); // floor friction takes its share
        for (int i = 0; i < 50; ++i) {
            Step();
            EXPECT_LE(std::fabs(hero->vel.x), 300.0f); // never beyond the running speed
        }
        EXPECT_NEAR(hero->vel.x, c.speed, 15.0f);
        fake.controls = {};
        // With the keys released, friction must bring the hero to a stop and back to STANDING
        // within 3 s.
        StepsWhile(TPlayer::RUNNING, 300);
        EXPECT_EQ(hero->state, TPlayer::STANDING);
        EXPECT_LT(std::fabs(hero->vel.x), 10.0f);
        Drop(hero);
    }
}

TEST_F(PlayerTest, JumpsStandingAndRunningToTheirHeights) {
    struct Case {
        float speed;
        const char* jump;
        const char* fall;
        float height;
    };
    for (const Case& c :
         {Case{0.0f, "Salta_Parado", "Cae_Parado", 89.0f}, Case{300.0f, "Salta", "Cae", 201.0f}}) {
        SCOPED_TRACE(c.jump);
        TPlayer* hero = Spawn(-3000.0f);
        fake.controls = {};
        if (c.speed > 0.0f) {
            fake.controls.right = true;
            // 0.3 s of running builds near full speed before the jump.
            Steps(30);
        }
        Played().clear();
        const float startY = hero->pos.y;
        fake.controls.jump = true;
        fake.controls.jumpPressed = true;
        Step();
        EXPECT_EQ(hero->state, TPlayer::JUMP_START);
        EXPECT_STREQ(hero->GetAnimationName(), c.jump);
        EXPECT_EQ(Played(), std::vector<std::string>{"Sonidos\\Salta.wav@1"});
        EXPECT_FALSE(hero->jumpLatch);
        float top = startY;
        bool rose = false;
        for (int i = 0; i < 200 && hero->state != TPlayer::FALLING; ++i) {
            Step();
            rose = rose || hero->state == TPlayer::RISING;
            // Y grows downward, so the peak of the jump is the smallest y seen.
            top = std::min(top, hero->pos.y);
        }
        EXPECT_TRUE(rose);
        EXPECT_STREQ(hero->GetAnimationName(), c.fall);
        for (int i = 0; i < 200 && hero->state == TPlayer::FALLING; ++i) {
            Step();
            top = std::min(top, hero->pos.y);
        }
        EXPECT_NEAR(startY - top, c.height, 25.0f); // friction keeps the run below 300
        EXPECT_EQ(hero->state, TPlayer::STANDING);
        Step();
        // Right is still held in the running case, so one step after landing the hero runs on.
        EXPECT_EQ(hero->state, c.speed > 0.0f ? TPlayer::RUNNING : TPlayer::STANDING);
        EXPECT_NEAR(hero->pos.y, STAND_Y, 0.5f); // no bounce on landing
        Drop(hero);
    }
}

TEST_F(PlayerTest, AJumpPressedInTheAirHappensOnLandingWhileHeld) {
    TPlayer* hero = Spawn();
    // The hero is lifted 150 and marked airborne, so the press below happens in mid-air.
    hero->pos.y -= 150.0f;
    hero->airborne = true;
    Steps(5);
    fake.controls.jump = true;
    fake.controls.jumpPressed = true;
    Step();
    // A press in the air only sets the latch; the jump itself waits.
    EXPECT_TRUE(hero->jumpLatch);
    EXPECT_NE(hero->state, TPlayer::JUMP_START);
    StepsWhile(TPlayer::STANDING, 5);
    // Once on the ground, the still-held jump plus the latch starts the jump within 1 s.
    for (int i = 0; i < 100 && hero->state != TPlayer::JUMP_START; ++i) {
        Step();
    }
    EXPECT_EQ(hero->state, TPlayer::JUMP_START);
}

TEST_F(PlayerTest, CrouchesWithTheLowBodyAndStandsUp) {
    TPlayer* hero = Spawn();
    fake.controls.down = true;
    Step();
    EXPECT_EQ(hero->state, TPlayer::CROUCHING);
    EXPECT_STREQ(hero->GetAnimationName(), "Agacha");
    // The crouch shrinks the body to half-height 30 and draws 20 higher in the sprite, as the draw
    // test confirms.
    EXPECT_EQ(hero->radiusY, 30.0f);
    EXPECT_EQ(hero->drawOffsetY, -20);
    Steps(20);
    EXPECT_NEAR(hero->pos.y, STAND_Y + 19.0f, 0.5f); // resting, it stays where it was put
    // The hero spawns facing right, so holding right keeps it crouched.
    fake.controls.right = true;                      // the facing direction does not stand it up
    Steps(3);
    EXPECT_EQ(hero->state, TPlayer::CROUCHING);
    fake.controls.right = false;
    // Crouching stands up on the press of the opposite direction alone, and Pararse plays.
    fake.controls.left = true; // the opposite one alone does
    Step();
    EXPECT_EQ(hero->state, TPlayer::STANDING);
    EXPECT_STREQ(hero->GetAnimationName(), "Pararse");
    EXPECT_EQ(hero->radiusY, 50.0f);
    EXPECT_EQ(hero->drawOffsetY, 0);
    fake.controls = {};
    // A three-step crouch followed by releasing down must also end standing, back at resting
    // height.
    fake.controls.down = true;
    Steps(3);
    fake.controls.down = false;
    Step();
    EXPECT_EQ(hero->state, TPlayer::STANDING);
    Steps(20);
    EXPECT_NEAR(hero->pos.y, STAND_Y, 0.5f);
}

TEST_F(PlayerTest, FireWithoutAWeaponKeepsTheLatchUntilOneIsHeld) {
    TPlayer* hero = Spawn();
    // Pressed with no weapon, fire throws nothing but leaves the throw latch set.
    fake.controls.firePressed = true;
    Step();
    EXPECT_EQ(hero->state, TPlayer::STANDING);
    EXPECT_TRUE(hero->throwLatch);
    hero->weapon = 1;
    Steps(5);
    EXPECT_EQ(hero->state, TPlayer::STANDING); // the latch alone is not enough
    // Only a new press with a weapon held starts the throw, and starting it clears the latch.
    fake.controls.firePressed = true;
    Step();
    EXPECT_EQ(hero->state, TPlayer::THROWING);
    EXPECT_FALSE(hero->throwLatch);
}

TEST_F(PlayerTest, ThrowsStonesAndBoomerangsFromTheRightPlace) {
    struct Case {
        int32_t weapon;
        bool crouched;
        bool facingLeft;
        TVec2 offset;
        TVec2 vel;
        const char* name;
    };
    // Stones go out at 900 sideways and 200 up; boomerangs go out at 900 and 100 down. Both start
    // 20 to the facing side and 5 up, and crouching does not change the offset.
    const Case cases[] = {
        {1, false, false, {20, -5}, {900, -200}, "stone"},
        {2, false, true, {-20, -5}, {-900, 100}, "boomerang"},
        {1, true, true, {-20, -5}, {-900, -200}, "stone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPlayer* hero = Spawn(0.0f, c.facingLeft);
        hero->weapon = c.weapon;
        fake.controls = {};
        fake.controls.down = c.crouched;
        // Three steps let the crouch settle first when down is held.
        Steps(3);
        Played().clear();
        fake.controls.firePressed = true;
        Step();
        EXPECT_EQ(hero->state, c.crouched ? TPlayer::CROUCH_THROWING : TPlayer::THROWING);
        EXPECT_STREQ(hero->GetAnimationName(), c.crouched ? "Arroja_Agachado" : "Arroja");
        EXPECT_EQ(Played(), std::vector<std::string>{"Sonidos\\Arroja.wav@1"});
        Steps(8);
        // Eight steps after the press there is still no projectile, and one appears within the
        // next two.
        EXPECT_TRUE(Projectiles().empty()); // not before 0.09 s
        const TVec2 at = hero->pos;
        for (int i = 0; i < 2 && Projectiles().empty(); ++i) {
            Step();
        }
        const std::vector<TEntity*> thrown = Projectiles();
        ASSERT_EQ(thrown.size(), 1u);
        TEntity* projectile = thrown[0];
        auto* stone = dynamic_cast<TStone*>(projectile);
        auto* boomerang = dynamic_cast<TBoomerang*>(projectile);
        ASSERT_TRUE(c.weapon == 1 ? stone != nullptr : boomerang != nullptr) << c.name;
        EXPECT_EQ(stone != nullptr ? stone->facingLeft : boomerang->facingLeft, c.facingLeft);
        // Only stones count as shots fired.
        EXPECT_EQ(fake.shotsFired, c.weapon == 1 ? 1 : 0);
        // It has flown for the one world step of the throw: at most one step of gravity, and
        // for the boomerang its lift and its speed held at 900.
        EXPECT_NEAR(projectile->vel.x, c.vel.x, 6.0f);
        EXPECT_NEAR(projectile->vel.y, c.vel.y, 15.0f);
        // The start point plus one step of flight: for the first case, x = hero.x + 20 + 900 ×
        // 0.01 = hero.x + 29.
        EXPECT_NEAR(projectile->pos.x, at.x + c.offset.x + c.vel.x * 0.01f, 0.5f);
        EXPECT_NEAR(projectile->pos.y, at.y + c.offset.y + c.vel.y * 0.01f, 0.5f);
        EXPECT_EQ(projectile->layer, hero->layer);
        EXPECT_EQ(hero->state, c.crouched ? TPlayer::AFTER_CROUCH_THROW : TPlayer::AFTER_THROW);
        Steps(25);
        EXPECT_EQ(hero->state, c.crouched ? TPlayer::CROUCHING : TPlayer::STANDING);
        if (c.crouched) {
            // After a crouching throw the hero returns to the crouch with its timer running, not
            // to a fresh crouch.
            EXPECT_GT(hero->stateTimer, 0.0f);
            EXPECT_STREQ(hero->GetAnimationName(), "Agacha");
        }
        Drop(hero);
        // The projectile and the shot count are cleared so the next case sees exactly one new
        // projectile.
        Drop(projectile);
        fake.shotsFired = 0;
    }
}

TEST_F(PlayerTest, AThrowInTheAirEndsInAFall) {
    TPlayer* hero = Spawn();
    hero->weapon = 2;
    fake.controls.jump = fake.controls.jumpPressed = true;
    // 0.15 s into a held jump the hero must still be rising.
    Steps(15);
    ASSERT_EQ(hero->state, TPlayer::RISING);
    fake.controls.firePressed = true;
    Step();
    EXPECT_EQ(hero->state, TPlayer::THROWING);
    StepsWhile(TPlayer::THROWING, 20);
    StepsWhile(TPlayer::AFTER_THROW, 40);
    EXPECT_EQ(hero->state, TPlayer::FALLING);
    // A throw in the air ends in FALLING with the jump counter reset.
    EXPECT_EQ(hero->jumped, 0);
}

TEST_F(PlayerTest, AHitCostsEnergyOnceWithinItsInvulnerability) {
    TPlayer* hero = Spawn();
    Played().clear();
    // Hurt(3, 1) takes 21 to 18 and knocks the hero back and up.
    hero->Hurt(3, 1);
    EXPECT_EQ(hero->energy, 18);
    EXPECT_EQ(hero->state, TPlayer::HURT);
    EXPECT_STREQ(hero->GetAnimationName(), "Herido");
    EXPECT_EQ(hero->vel.y, -400.0f);
    EXPECT_EQ(hero->vel.x, -100.0f); // knocked backwards
    EXPECT_EQ(Played(), std::vector<std::string>{"Sonidos\\Herir.wav@1"});
    ASSERT_EQ(After(*hero), (std::vector<std::string>{"tear", "tear"}));
    auto* first = static_cast<TLagrima*>(hero->next);
    auto* second = static_cast<TLagrima*>(first->next);
    // Of the two tears left after the hero, the second in list order sits 10 to the left and flies
    // (-200, -600), while the first has no sideways speed.
    EXPECT_EQ(second->pos.x, hero->pos.x - 10.0f); // inserted after the hero, each in turn
    EXPECT_EQ(second->vel.x, -200.0f);
    EXPECT_EQ(second->vel.y, -600.0f);
    EXPECT_EQ(first->vel.x, 0.0f);
    EXPECT_TRUE(hero->IsBusy());
    // A second hit during HURT costs nothing.
    hero->Hurt(5, 1);
    EXPECT_EQ(hero->energy, 18);
    StepsWhile(TPlayer::HURT, 200);
    EXPECT_EQ(hero->state, TPlayer::STANDING);
    Steps(100);
    hero->Hurt(5, 1);
    // The hurt state has ended and 1 s more has passed, but the hero is still invulnerable. After
    // 0.3 s more a hit lands: 18 - 5 = 13.
    EXPECT_EQ(hero->energy, 18); // still within 1.5 s
    Steps(30);
    hero->Hurt(5, 1);
    EXPECT_EQ(hero->energy, 13);
}

TEST_F(PlayerTest, GodModeAndBusyStatesTakeNoDamage) {
    TPlayer* hero = Spawn();
    // God mode alone makes the hero invulnerable.
    fake.godMode = true;
    EXPECT_TRUE(hero->IsInvulnerable());
    hero->Hurt(5, 1);
    EXPECT_EQ(hero->energy, 21);
    fake.godMode = false;
    EXPECT_FALSE(hero->IsInvulnerable());
    hero->Celebrate();
    EXPECT_EQ(hero->state, TPlayer::CELEBRATING);
    EXPECT_TRUE(hero->IsInvulnerable());
    hero->Hurt(5, 1);
    // While celebrating, neither a hit nor a negative AddEnergy lowers energy.
    hero->AddEnergy(-3);
    EXPECT_EQ(hero->energy, 21);
}

TEST_F(PlayerTest, EnergyIsCappedAndABelowOneHitKills) {
    TPlayer* hero = Spawn();
    hero->energy = 15;
    hero->AddEnergy(4);
    EXPECT_EQ(hero->energy, 19);
    // Energy is capped at 21: 19 + 10 gives 21, not 29.
    hero->AddEnergy(10);
    EXPECT_EQ(hero->energy, 21);
    hero->energy = 2;
    hero->Hurt(1, 1);
    EXPECT_EQ(hero->state, TPlayer::HURT);
    // The invulnerability and the state are reset by hand so the next hit lands. It takes 1 to 0,
    // and the hero dies instead of getting hurt.
    hero->invulnerable = 0.0f;
    hero->state = TPlayer::STANDING;
    hero->Hurt(1, 1);
    EXPECT_EQ(hero->state, TPlayer::DYING);
    EXPECT_EQ(hero->energy, 0);
}

TEST_F(PlayerTest, DiesFallingThroughTheFloorAndLeavesTheGame) {
    TPlayer* hero = Spawn();
    Played().clear();
    hero->energy = 2;
    // Hurt(2, 1) from 2 energy kills at once. The hero is thrown up at 900, falls under gravity
    // and moves to layer 14.
    hero->Hurt(2, 1);
    EXPECT_EQ(hero->state, TPlayer::DYING);
    EXPECT_EQ(hero->physics, PHYS_GRAVITY);
    EXPECT_EQ(hero->vel.y, -900.0f);
    EXPECT_EQ(hero->vel.x, -100.0f);
    EXPECT_EQ(hero->layer, &level->layers[14]);
    EXPECT_STREQ(hero->GetAnimationName(), "Pierde");
    EXPECT_EQ(Played(), std::vector<std::string>{"Sonidos\\Muere.wav@1"});
    EXPECT_TRUE(After(*hero).empty()); // no tears on the killing hit
    // Drown and Die during DYING change nothing and play no second sound.
    hero->Drown();
    EXPECT_EQ(hero->state, TPlayer::DYING);
    hero->Die();
    EXPECT_EQ(Played().size(), 1u);
    float lowest = hero->pos.y;
    // Runs up to 5 s and records the deepest y reached until the world removes the hero.
    for (int i = 0; i < 500 && Hero() != nullptr; ++i) {
        lowest = std::max(lowest, Hero()->pos.y);
        Step();
    }
    EXPECT_EQ(Hero(), nullptr);
    EXPECT_GT(lowest, 480.0f); // it left only once below the view
    // Removal also takes the hero out of layer 14.
    EXPECT_EQ(level->layers[14].dynamicList, nullptr);
}

TEST_F(PlayerTest, DrownsAndIsRemovedWhenAhogaEnds) {
    // Spawned facing left to show that drowning turns the hero to face right.
    TPlayer* hero = Spawn(0.0f, true);
    Played().clear();
    hero->Drown();
    EXPECT_EQ(hero->state, TPlayer::DROWNING);
    EXPECT_FALSE(hero->facingLeft);
    EXPECT_EQ(hero->vel.y, -1000.0f);
    EXPECT_EQ(hero->physics, PHYS_GRAVITY);
    EXPECT_STREQ(hero->GetAnimationName(), "Ahoga");
    EXPECT_EQ(Played(), std::vector<std::string>{"Sonidos\\Splash.wav@1"});
    EXPECT_TRUE(hero->IsInvulnerable());
    // A 30-point hit while drowning changes neither the state nor the energy.
    hero->Hurt(30, 1);
    EXPECT_EQ(hero->state, TPlayer::DROWNING);
    EXPECT_EQ(hero->energy, 21);
    // Ahoga is two 0.1 s frames. The hero is still there after 15 steps and gone within 25.
    Steps(15);
    EXPECT_EQ(Hero(), hero);
    Steps(10);
    EXPECT_EQ(Hero(), nullptr); // 0.2 s of frames have run out
}

TEST_F(PlayerTest, CelebratesOnlyOnTheGround) {
    TPlayer* hero = Spawn();
    // A hero moving upward in RISING ignores Celebrate.
    hero->vel.y = -200.0f;
    hero->state = TPlayer::RISING;
    hero->Celebrate();
    EXPECT_EQ(hero->state, TPlayer::RISING);
    hero->vel.y = 0.0f;
    hero->state = TPlayer::STANDING;
    fake.controls.right = true;
    Steps(5);
    ASSERT_EQ(hero->state, TPlayer::RUNNING);
    // While running on the ground, Celebrate takes over.
    hero->Celebrate();
    EXPECT_EQ(hero->state, TPlayer::CELEBRATING);
    EXPECT_STREQ(hero->GetAnimationName(), "Festeja");
    const float x = hero->pos.x;
    // Right stays held, yet the celebrating hero does not move.
    Steps(30);
    EXPECT_EQ(hero->state, TPlayer::CELEBRATING);
    EXPECT_EQ(hero->vel.x, 0.0f);
    EXPECT_EQ(hero->pos.x, x);
}

TEST_F(PlayerTest, LaunchRisesWithoutTheJumpSound) {
    TPlayer* hero = Spawn();
    // The latch is set beforehand to show that Launch clears it.
    hero->jumpLatch = true;
    Played().clear();
    hero->vel.y = -1200.0f;
    // Launch keeps the caller's upward speed and plays no jump sound.
    hero->Launch();
    EXPECT_EQ(hero->state, TPlayer::RISING);
    EXPECT_FALSE(hero->jumpLatch);
    EXPECT_STREQ(hero->GetAnimationName(), "Salta_Parado");
    EXPECT_TRUE(Played().empty());
    // Right after Launch, an impulse leaves the velocity as it was.
    hero->ApplyImpulse({10000.0f, -10000.0f});
    EXPECT_EQ(hero->vel.y, -1200.0f);
    EXPECT_EQ(hero->vel.x, 0.0f);
}

TEST_F(PlayerTest, CollectsItemsWithTheirRows) {
    struct Case {
        TItemRow row;
        bool livesFull;
        std::vector<std::string> popups; // in list order after the hero
        std::vector<std::string> sounds;
        int32_t weapon;
        int32_t energy;
        bool taken;
    };
    // Rows by case: the first raises energy 15 to 20 with two pickup sounds; the second and third
    // give a life, or a "10000" pop-up when lives are full, and record index 7; the fourth shows a
    // 500 score and "Boomerangs", plays the points sound and sets weapon 2.
    const Case cases[] = {
        {{5, 0, 0, 0, false, 0},
         false,
         {},
         {"Sonidos\\Recoge.wav@1", "Sonidos\\Recoge.wav@1"},
         0,
         20,
         false},
        {{0, 1, 0, 0, true, 2}, false, {"1up"}, {}, 0, 15, true},
        {{0, 1, 0, 0, true, 2}, true, {"10000"}, {}, 0, 15, true},
        {{0, 0, 2, 500, false, 1},
         false,
         {"score 500", "Boomerangs"},
         {"Sonidos\\Puntos.wav@1"},
         2,
         15,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popups.empty() ? "energy" : c.popups[0]);
        TPlayer* hero = Spawn();
        hero->energy = 15;
        fake.livesFull = c.livesFull;
        fake.lives = 0;
        fake.taken.clear();
        Played().clear();
        // Placed 10 to the right of the hero, close enough to be touched within the two steps.
        auto* item = new TFakeItem({hero->pos.x + 10.0f, hero->pos.y}, c.row);
        level->AddToLayer(item, 3);
        Steps(2);
        EXPECT_TRUE(item->collected);
        EXPECT_EQ(After(*hero), c.popups);
        EXPECT_EQ(Played(), c.sounds);
        EXPECT_EQ(hero->weapon, c.weapon);
        EXPECT_EQ(hero->energy, c.energy);
        EXPECT_EQ(fake.taken.count(7) != 0, c.taken);
        if (c.row.lives > 0) {
            EXPECT_EQ(fake.lives, c.livesFull ? 0 : 1);
        }
        Drop(hero);
        Drop(item);
        // The pop-ups stay in layer 5 after the hero is dropped and must go before the next case.
        level->layers[5].Clear(); // the pop-ups
    }
}

TEST_F(PlayerTest, AHurtHeroCollectsNothing) {
    TPlayer* hero = Spawn();
    // The hero is in HURT from this hit when it reaches the item.
    hero->Hurt(1, 1);
    auto* item = new TFakeItem(hero->pos, {3, 0, 0, 0, false, 0});
    level->AddToLayer(item, 3);
    Steps(2);
    EXPECT_FALSE(item->collected);
}

TEST_F(PlayerTest, LandingOnAPlatformTellsIt) {
    auto* platform = new TCountingPlatform({2000, 300}, 200, 5, 0);
    level->AddToLayer(platform, 3);
    // The hero starts 100 above the platform at the same x and has 0.4 s to land on it.
    auto* hero = new TPlayer(world, {2000, 200}, false);
    level->AddToLayer(hero, 5);
    Steps(40);
    EXPECT_GT(platform->stoodOn, 0);
    // Rest height on the platform follows the same rule as on the floor: 300 - 50 - 0.3 = 249.7.
    EXPECT_NEAR(hero->pos.y, 300.0f - 50.0f - 0.3f, 1.0f);
}

TEST_F(PlayerTest, DrawsCentredMirroredAndBlinkingWhileInvulnerable) {
    TPlayer* hero = Spawn(100.0f, true);
    display->calls.clear();
    hero->Draw(-10, 5);
    ASSERT_EQ(display->calls.size(), 1u);
    const TDrawCall& plain = display->calls[0];
    // The sprite is centred on its 20×40 picture, then shifted by the draw offsets. So x = pos.x -
    // 10 + (-10) and y = pos.y - 20 + 5, and it is mirrored because the hero faces left.
    EXPECT_EQ(plain.x, static_cast<int32_t>(hero->pos.x) - 10 - 10);
    EXPECT_EQ(plain.y, static_cast<int32_t>(hero->pos.y) - 20 + 5);
    EXPECT_TRUE(plain.flipH);
    EXPECT_EQ(plain.alpha, 1.0f);

    hero->Hurt(1, 1);
    // The blink is checked after the hurt state ends, while invulnerability time remains.
    StepsWhile(TPlayer::HURT, 200);
    float lowest = 1.0f;
    for (int i = 0; i < 20; ++i) {
        display->calls.clear();
        hero->Draw(0, 0);
        lowest = std::min(lowest, display->calls.at(0).alpha);
        // Alpha swings between 0.1 and 1 with the remaining invulnerability. At invulnerable × 12
        // = 0.5 the sine is 1, so alpha is 0.8 - 0.7 = 0.1.
        const float expected =
            std::min(1.0f, 0.8f - 0.7f * std::sin(3.14159265f * hero->invulnerable * 12.0f));
        EXPECT_NEAR(display->calls[0].alpha, expected, 1e-4f);
        Step();
    }
    EXPECT_LT(lowest, 0.3f);
    fake.levelState = LEVEL_LIFE_LOST; // no blinking outside play
    display->calls.clear();
    hero->Draw(0, 0);
    EXPECT_EQ(display->calls.at(0).alpha, 1.0f);
    fake.levelState = LEVEL_PLAY;
    fake.controls.down = true;
    Step();
    display->calls.clear();
    hero->Draw(0, 0);
    // Crouched, the drawOffsetY of -20 adds to the half-height shift of 20.
    EXPECT_EQ(display->calls.at(0).y, static_cast<int32_t>(hero->pos.y) - 20 - 20);
}

TEST_F(PlayerTest, TheDinoKeywordBuildsTheHero) {
    TEntityTable heroes;
    // The table is filled from the keyword "dino"; the mirror argument becomes facing left.
    RegisterPlayer(heroes, world);
    const TEntityTable::TEntry* entry = heroes.Find("dino");
    ASSERT_NE(entry, nullptr);
    TEntityArgs args;
    args.pos = {50, 60};
    args.mirror = true;
    TLayerObject* made = entry->make(args);
    auto* hero = dynamic_cast<TPlayer*>(made);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(Hero(), hero);
    EXPECT_TRUE(hero->facingLeft);
    EXPECT_EQ(hero->pos.x, 50.0f);
    EXPECT_EQ(hero->GetFlags(), 42);
    EXPECT_EQ(hero->GetKind(), 4);
    // Deleting the made hero clears the registration.
    delete made;
    EXPECT_EQ(Hero(), nullptr);
}

TEST_F(PlayerTest, AMissingAnimationLeavesTheSpriteEmptyAndTheStatesGoOn) {
    // The animation file is replaced before Spawn, so the hero loads a set that holds only Quieto.
    dir.Write("Graficos/Dino.ani", "Animaciones { Quieto { (\"Graficos\\Dino.tga\", 0.1) } }\n");
    TPlayer* hero = Spawn();
    fake.controls.right = true;
    Step();
    EXPECT_EQ(hero->state, TPlayer::RUNNING);
    // With no run animation the name is empty, yet the state still changes.
    EXPECT_STREQ(hero->GetAnimationName(), "");
    display->calls.clear();
    hero->Draw(0, 0);
    // An empty sprite draws nothing.
    EXPECT_TRUE(display->calls.empty());
    hero->Drown();
    Step();
    // With no Ahoga frames to play, one step is enough for the hero to be removed.
    EXPECT_EQ(Hero(), nullptr); // nothing to run: the drowning ends at once
}

} // namespace
