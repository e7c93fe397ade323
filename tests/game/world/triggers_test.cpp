// The end-of-level triggers and the deadly water against a scripted game and a real hero.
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

class TriggersTest : public ::testing::Test,
                     public WorldFixture,
                     public TPlayerHost,
                     public TTriggerHost {
protected:
    TriggersTest() {
        dir.Write("Graficos/Dino.tga", TgaPicture(20, 40));
        dir.Write("Graficos/Dino.ani",
                  "Animaciones {\n  Festeja { (\"Graficos\\Dino.tga\", 0.1) }\n}\n");
        animations = std::make_unique<TAnimationManager>(display->getResourceManager(), files);
        RegisterTriggers(keywords, *this);
        RegisterWater(keywords, *this);
    }
    ~TriggersTest() override {
        hero.reset();
        TPlayer::ReleaseSharedSounds();
    }

    // TPlayerHost
    const TControls& GetControls() override { return *controls; }
    int32_t GetLevelState() override { return levelState; }
    bool IsGodMode() override { return godMode; }
    bool AddLife() override { return false; }
    bool AddScore(int32_t /*points*/) override { return false; }
    void SetItemTaken(int32_t /*index*/) override {}
    TSoundSystem* GetSoundSystem() override { return nullptr; }
    TAnimationManager& GetAnimations() override { return *animations; }
    TLevel* GetLevel() override { return nullptr; }
    void SetPlayer(TPlayer* /*hero*/) override {}
    void ClearPlayer(TPlayer& /*hero*/) override {}
    TEntity* SpawnProjectile(int32_t, const TVec2&, const TVec2&, bool) override { return nullptr; }
    TLayerObject* SpawnTear(const TVec2&, const TVec2&) override { return nullptr; }
    TLayerObject* SpawnTextPopup(const char*, int32_t, int32_t) override { return nullptr; }
    TLayerObject* SpawnScorePopup(int32_t, int32_t, int32_t) override { return nullptr; }

    // TTriggerHost
    TPlayer* GetHero() override { return hero.get(); }
    int32_t GetAliensAlive() override { return aliensAlive; }
    float GetLevelTime() override { return levelTime; }
    void SetLevelTime(float seconds) override { levelTime = seconds; }
    void LevelCompleted(const char* d) override { exits.push_back(std::string("done ") + d); }
    void LevelExitBonus(const char* d) override { exits.push_back(std::string("bonus ") + d); }
    void LevelExitFall(const char* d) override { exits.push_back(std::string("fall ") + d); }
    void LevelExitTimeUp(const char* d) override { exits.push_back(std::string("time ") + d); }
    TDisplay& GetDisplay() override { return *display; }

    TPlayer& MakeHero(const TVec2& pos) {
        hero = std::make_unique<TPlayer>(*this, pos, false);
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
    const TControls* controls = nullptr;
    std::unique_ptr<TAnimationManager> animations;
    std::unique_ptr<TPlayer> hero;
    int32_t levelState = 1;
    bool godMode = false;
    int32_t aliensAlive = 0;
    float levelTime = 100.0f;
    std::vector<std::string> exits;
};

// A stone-like body that records being drowned.
class TSinker : public TPointBody {
public:
    TSinker(const TVec2& pos, int32_t physics) : TPointBody(pos, {0, 100}, 1, 0, 0, physics) {}
    void Draw(int32_t, int32_t) override {}
    void Drown() override { ++drowned; }
    int32_t drowned = 0;
};

TEST_F(TriggersTest, ExitKindsCallTheirExitWhenTheHeroCelebrates) {
    struct Case {
        const char* arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"0 dos.map", "done dos.map"},
        {"2 bonus.map", "bonus bonus.map"},
        {"3 abajo.map", "fall abajo.map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        exits.clear();
        TPlayer& h = MakeHero({100, 100});
        auto trigger = Make("FinDeNivel", c.arguments, {100, 100});
        ASSERT_TRUE(Touch(static_cast<TEntity&>(*trigger), h));
        EXPECT_EQ(h.state, TPlayer::CELEBRATING);
        EXPECT_EQ(exits, std::vector<std::string>{c.expected});
    }
}

TEST_F(TriggersTest, ExitIgnoresOthersOutsidePlayAndAFastOrAirborneHero) {
    TPlayer& h = MakeHero({100, 100});
    TFinDeNivel exit(*this, {100, 100}, 0, "dos.map");
    TSinker stone({100, 100}, PHYS_GRAVITY | PHYS_DROWNS);
    EXPECT_FALSE(Touch(exit, stone));
    levelState = 0;
    EXPECT_FALSE(Touch(exit, h));
    levelState = 1;
    h.vel.y = 31.0f; // still bouncing: no celebration, so no end yet
    EXPECT_TRUE(Touch(exit, h));
    EXPECT_TRUE(exits.empty());
    h.state = TPlayer::FALLING;
    h.vel.y = 0.0f;
    EXPECT_TRUE(Touch(exit, h));
    EXPECT_TRUE(exits.empty());
    h.state = TPlayer::STANDING;
    h.pos.x = 300.0f; // beyond the half-width of 64
    EXPECT_FALSE(Touch(exit, h));
    EXPECT_TRUE(exits.empty());
}

TEST_F(TriggersTest, KindOneExitStaysShutWhileAliensAreAlive) {
    TPlayer& h = MakeHero({5000, 100});
    TFinDeNivel exit(*this, {100, 100}, 1, "fin");
    h.pos = {100, 100};
    EXPECT_FALSE(Touch(exit, h)); // the hero's touch does nothing for this kind
    aliensAlive = 1;
    exit.Update(0.01f);
    EXPECT_TRUE(exits.empty());
    aliensAlive = 0;
    h.vel.y = -200.0f; // in the middle of a jump: retried at the next step
    exit.Update(0.01f);
    EXPECT_TRUE(exits.empty());
    h.vel.y = 0.0f;
    exit.Update(0.01f);
    EXPECT_EQ(exits, std::vector<std::string>{"done fin"});
}

TEST_F(TriggersTest, KindOneExitWithoutAHeroDoesNothing) {
    TFinDeNivel exit(*this, {100, 100}, 1, "fin");
    exit.Update(0.01f);
    EXPECT_TRUE(exits.empty());
}

TEST_F(TriggersTest, FallExitSpansTheLevelAndTakesOverWhenTimeIsUp) {
    TFinDeNivel exit(*this, {0, 100}, 3, "abajo");
    EXPECT_EQ(exit.width, 20000.0f);
    levelState = 0;
    levelTime = 0.0f;
    exit.Update(0.01f);
    EXPECT_TRUE(exits.empty());
    levelState = 1;
    exit.Update(0.01f);
    EXPECT_EQ(exits, std::vector<std::string>{"time abajo"});
    EXPECT_FLOAT_EQ(levelTime, 0.01f);
    exit.Update(0.01f); // not taken twice
    EXPECT_EQ(exits.size(), 1u);
}

TEST_F(TriggersTest, DeadlyWaterDrownsWhatDrownsAndGodModeBouncesTheHero) {
    auto water = Make("LugarAhogacion", "300", {100, 100});
    auto& area = static_cast<TAreaEntity&>(*water);
    EXPECT_EQ(area.width, 300.0f);
    EXPECT_EQ(area.height, 64.0f);

    TSinker floater({100, 100}, PHYS_GRAVITY | PHYS_SINKS);
    EXPECT_FALSE(Touch(area, floater));
    EXPECT_EQ(floater.drowned, 0);

    godMode = true;
    TSinker stone({100, 100}, PHYS_GRAVITY | PHYS_DROWNS);
    EXPECT_TRUE(Touch(area, stone));
    EXPECT_EQ(stone.drowned, 1);

    TPlayer& h = MakeHero({100, 100});
    h.vel.y = 100.0f;
    EXPECT_TRUE(Touch(area, h));
    EXPECT_FLOAT_EQ(h.vel.y, -120.0f);
    EXPECT_NE(h.state, TPlayer::DROWNING);
    h.vel.y = -50.0f; // already rising: left alone
    EXPECT_TRUE(Touch(area, h));
    EXPECT_FLOAT_EQ(h.vel.y, -50.0f);

    godMode = false;
    EXPECT_TRUE(Touch(area, h));
    EXPECT_EQ(h.state, TPlayer::DROWNING);
}

} // namespace
