// The invisible end-of-level triggers and the game's side of the level's hazards and triggers.
#pragma once

#include "engine/core/text_string.h"
#include "game/world/bodies.h"

#include <cstdint>

class TAnimationManager;
class TDisplay;
class TEntityTable;
class TLevel;
class TPlayer;

// What the hazards and triggers need from the game that runs them.
class TTriggerHost {
public:
    TTriggerHost() = default;
    TTriggerHost(const TTriggerHost&) = delete;
    TTriggerHost& operator=(const TTriggerHost&) = delete;
    virtual ~TTriggerHost() = default;

    // The hero, or null once it has been removed.
    virtual TPlayer* GetHero() = 0;
    // The level sub-state: 1 is play.
    virtual int32_t GetLevelState() = 0;
    virtual bool IsGodMode() = 0;
    // The bosses still standing between the hero and a kind 1 exit.
    virtual int32_t GetAliensAlive() = 0;
    virtual float GetLevelTime() = 0;
    virtual void SetLevelTime(float seconds) = 0;
    // The level's ways out, each with the map or slide show that follows.
    virtual void LevelCompleted(const char* destination) = 0;
    virtual void LevelExitBonus(const char* destination) = 0;
    virtual void LevelExitFall(const char* destination) = 0;
    virtual void LevelExitTimeUp(const char* destination) = 0;
    // Pictures, fonts, the screen size and plain rectangles.
    virtual TDisplay& GetDisplay() = 0;
    virtual TAnimationManager& GetAnimations() = 0;
    // The running level (its camera), or null.
    virtual TLevel* GetLevel() = 0;
};

// An invisible exit: 0 plain, 1 once the aliens are gone, 2 to a bonus map, 3 a fall that also
// takes the player on when the time runs out.
class TFinDeNivel : public TAreaEntity {
public:
    static constexpr int32_t KIND = 27;

    TFinDeNivel(TTriggerHost& host, const TVec2& position, int32_t kind, const char* destination);

    void Draw(int32_t /*dx*/, int32_t /*dy*/) override {}
    int32_t GetKind() const override { return KIND; }
    bool Update(float dt) override;
    void TestEntity(TEntity& other, TCollisionInfo& info) override;
    void OnCollision(TCollisionInfo& info) override;

    int32_t kind;
    TString destination;

private:
    // Takes place only once the hero celebrates, which a hero in the air or moving fast does
    // not: the end is then retried at the next contact or step.
    void EndLevel();

    TTriggerHost* host;
};

// Makes the keyword "FinDeNivel" build end-of-level triggers for this host.
void RegisterTriggers(TEntityTable& table, TTriggerHost& host);
