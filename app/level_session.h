// TLevelSession: one map being played. It owns the running level, follows the hero with the
// camera, runs the sub-states from the ready banner to the tally, the level clock and the four
// ways out, and answers the world's events; the game object it belongs to moves on to whatever
// follows.
#pragma once

#include "app/tally.h"
#include "engine/core/text_string.h"
#include "game/world/level.h"
#include "game/world/world.h"

#include <cstdint>
#include <memory>

class TEntityTable;
class TGame;
class TRunState;
class TSound;

class TLevelSession : public TWorldEvents {
public:
    static constexpr float BANNER_TIME = 5.0f;

    TLevelSession(TGame& game, TRunState& run);
    ~TLevelSession() override;

    // Loads the map into a new level in world and places the hero and camera; TError 9 with the
    // name when the map has no hero.
    void Load(const char* name, TWorld& world, const TEntityTable& entities);
    // Lets go of the level and everything in it.
    void Close();
    // One step of the sub-state.
    void Update(float dt);
    void TimeOut();
    void PlayerLost();
    void FollowCamera(float dt);
    bool IsOpen() const { return level != nullptr; }

    // TWorldEvents
    bool AddScore(int32_t points) override;
    bool AddLife() override;
    bool IsItemTaken(int32_t index) override;
    void SetItemTaken(int32_t index) override;
    void SetItemsTotal(int32_t total) override;
    void AddShotFired() override;
    void AddShotHit() override;
    TPlayer* GetPlayer() override { return player; }
    void SetPlayer(TPlayer* hero) override { player = hero; }
    void ClearPlayer(TPlayer& hero) override;
    bool IsGodMode() override { return godMode; }
    TLevel* GetLevel() override { return level.get(); }
    TLevelState GetLevelState() override { return state; }
    void AddAlien() override { ++aliensAlive; }
    void RemoveAlien() override { --aliensAlive; }
    int32_t GetAliensAlive() override { return aliensAlive; }
    float GetLevelTime() override { return levelTime; }
    void SetLevelTime(float seconds) override { levelTime = seconds; }
    void StopLevelClock() override { levelTimerRunning = false; }
    void PlayMusic(const char* name, bool loop) override;
    void StopMusic() override;
    void LevelCompleted(const char* next) override;
    void LevelExitBonus(const char* next) override;
    void LevelExitFall(const char* next) override;
    void LevelExitTimeUp(const char* next) override;

    std::unique_ptr<TLevel> level;
    TPlayer* player = nullptr; // the level's
    TLevelState state = LEVEL_READY;
    float stateTimer = 0.0f;
    float levelTime = 0.0f;
    bool levelTimerRunning = false;
    int32_t aliensAlive = 0;
    bool godMode = false;
    // What the exit taken leads to: a map, or a slide show (".pre").
    TString nextPosition;
    std::unique_ptr<TTally> tally;
    TSound* fallSound = nullptr; // the sound system's

private:
    void PlaySound(TSound* sound) const;

    TGame* game;
    TRunState* run;
};
