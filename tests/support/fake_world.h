// TFakeWorld: the game's side of the world for tests. It answers every world event by
// recording it, and serves pictures, animation sets and sounds through a real asset cache over
// the display and files a test gives it (sounds from a logging sound system).
#pragma once

#include "fixtures.h"
#include "sound_log.h"

#include "engine/core/random.h"
#include "engine/input/controls.h"
#include "game/world/asset_cache.h"
#include "game/world/world.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class TDisplay;
class TFileSystem;

class TFakeWorld : public TWorldEvents {
public:
    TFakeWorld(TDisplay& display, TFileSystem& files);
    ~TFakeWorld() override;

    bool AddScore(int32_t points) override;
    bool AddLife() override;
    bool IsItemTaken(int32_t index) override { return taken.count(index) != 0; }
    void SetItemTaken(int32_t index) override { taken.insert(index); }
    void SetItemsTotal(int32_t total) override { itemsTotal = total; }
    void AddShotFired() override { ++shotsFired; }
    void AddShotHit() override { ++shotsHit; }
    TPlayer* GetPlayer() override { return player; }
    void SetPlayer(TPlayer* hero) override { player = hero; }
    void ClearPlayer(TPlayer& hero) override;
    bool IsGodMode() override { return godMode; }
    TLevel* GetLevel() override { return level; }
    TLevelState GetLevelState() override { return levelState; }
    void AddAlien() override { ++aliensAlive; }
    void RemoveAlien() override { --aliensAlive; }
    int32_t GetAliensAlive() override { return aliensAlive; }
    float GetLevelTime() override { return levelTime; }
    void SetLevelTime(float seconds) override { levelTime = seconds; }
    void StopLevelClock() override { clockRunning = false; }
    void PlayMusic(const char* name, bool loop) override;
    void StopMusic() override { ++musicStops; }
    void LevelCompleted(const char* next) override { exits.push_back("completed " + Name(next)); }
    void LevelExitBonus(const char* next) override { exits.push_back("bonus " + Name(next)); }
    void LevelExitFall(const char* next) override { exits.push_back("fall " + Name(next)); }
    void LevelExitTimeUp(const char* next) override { exits.push_back("time up " + Name(next)); }

    // What the objects see: services over the fake's cache, generator and controls.
    TSoundLog sounds;
    TAssetCache assets;
    TRandomGenerator random;
    TControls controls;
    TWorldServices services;
    TWorld world;

    // What the objects did or are told.
    TLevel* level = nullptr; // the test's, when it has one
    TPlayer* player = nullptr;
    TLevelState levelState = LEVEL_PLAY;
    bool godMode = false;
    bool clockRunning = true;
    bool livesFull = false; // AddLife then refuses
    int32_t aliensAlive = 0;
    float levelTime = 100.0f;
    int32_t itemsTotal = -1;
    int32_t shotsFired = 0;
    int32_t shotsHit = 0;
    int32_t lives = 0; // lives given
    int32_t musicStops = 0;
    std::vector<int32_t> scores; // each AddScore, in order
    std::set<int32_t> taken;
    std::vector<std::string> music; // each PlayMusic: the name, " loop" when looping
    std::vector<std::string> exits; // each exit: its kind and the name it leads to

private:
    static std::string Name(const char* name) { return name != nullptr ? name : "(null)"; }
};

// Placeholder assets for the objects a test builds, written under its scratch folder.
// A TGA picture of w x h, so that the resource manager loads it like any other.
std::string TgaPicture(int32_t w, int32_t h);
// "Graficos\Dino.ani" with every animation the hero plays, each one frame of a 20 x 40
// "Graficos\Dino.tga".
void WriteHeroAnimations(const TempDir& dir);
