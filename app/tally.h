// TTally: the end-of-level results that count energy, time, accuracy and items into bonus
// points, and TTallyGame, what it needs of the game.
#pragma once

#include "app/users.h"

#include <cstdint>

class TDisplay;
class TFont;
class TSound;
class TSoundSystem;
class TSurface;
struct TControls;

// The game as the tally sees it; the game object implements it.
class TTallyGame {
public:
    virtual ~TTallyGame() = default;
    virtual const TControls& GetControls() const = 0;
    virtual TFont* GetFont() = 0;
    virtual void PlayMusic(const char* name, bool loop) = 0;
    // The frozen level keeps moving while the banner is shown.
    virtual void UpdateLevel(float dt) = 0;
    // True when the points crossed into an extra life that was given.
    virtual bool AddScore(int32_t points) = 0;
    virtual int32_t GetHeroEnergy() const = 0;
    virtual void SetHeroEnergy(int32_t energy) = 0;
    // Seconds left on the level clock.
    virtual float GetLevelTime() const = 0;
    virtual void SetLevelTime(float seconds) = 0;
    virtual int32_t GetShotsFired() const = 0;
    virtual int32_t GetShotsHit() const = 0;
    virtual int32_t GetItemsTotal() const = 0;
    // Indices outside the map's items are never taken.
    virtual bool IsItemTaken(int32_t index) const = 0;
    // The best marks and the current user's name live here.
    virtual TUsers& GetUsers() = 0;
    // The running map's file name.
    virtual const char* GetMapName() const = 0;

    TTallyGame() = default;
    TTallyGame(const TTallyGame&) = delete;
    TTallyGame& operator=(const TTallyGame&) = delete;
};

class TTally {
public:
    static constexpr int32_t STATE_BANNER = 0;
    static constexpr int32_t STATE_PANEL_IN = 2;
    static constexpr int32_t STATE_ENERGY = 3;
    static constexpr int32_t STATE_TIME = 4;
    static constexpr int32_t STATE_ACCURACY = 5;
    static constexpr int32_t STATE_ITEMS = 6;
    static constexpr int32_t STATE_PANEL_OUT = 7;

    // Loads the banner (TError 8 when it is found nowhere) and the sounds (a sound that cannot
    // be opened stays silent), starts the winning music and finds or makes the map's best mark.
    TTally(TDisplay& display, TSoundSystem& sound, TTallyGame& game);
    ~TTally();
    TTally(const TTally&) = delete;
    TTally& operator=(const TTally&) = delete;

    // False once the tally is over.
    bool Update(float dt);
    void Draw();

    int32_t getState() const { return state; }
    int32_t getTotal() const { return total; }
    int32_t getEnergyBonus() const { return energyBonus; }
    int32_t getTimeBonus() const { return timeBonus; }
    int32_t getAccuracyBonus() const { return accuracyBonus; }
    int32_t getAccuracyShown() const { return accuracyShown; }
    int32_t getItemsShown() const { return itemsShown; }
    int32_t getItemsCollected() const { return itemsCollected; }
    float getAlpha() const { return alpha; }
    float getBannerX() const { return bannerX; }
    float getFlash() const { return flash; }
    bool isNewBest() const { return newBest; }
    const TBestMark& getMark() const { return *mark; }

private:
    void UpdateCounting(float dt);
    void Finish(int32_t bonus);
    void Play(TSound* sound);
    float CentredBannerX() const;
    void DrawRow(int32_t left, int32_t right, int32_t y, const char* label, const char* number);

    TDisplay* display;
    TTallyGame* game;

    TFont* font = nullptr;           // the game's
    TSurface* imgWellDone = nullptr; // ours, given back to the resource manager
    TSound* sndTick = nullptr;       // the sound system's
    TSound* sndPoints = nullptr;
    int32_t total = 0;
    int32_t itemsShown = 0;
    int32_t itemsCollected = 0;
    int32_t accuracyBonus = 0;
    int32_t accuracyShown = 0;
    int32_t timeBonus = 0;
    int32_t energyBonus = 0;
    float timer = 0.0f;
    float bannerX = 0.0f;
    float alpha = 0.0f;
    int32_t state = STATE_BANNER;
    TBestMark* mark = nullptr;
    TSound* sndYeah = nullptr;
    bool newBest = false;
    float flash = 0.0f;
    float rowTime = 0.0f;
    float rowGlow = 0.0f;
    // Where the mark lives when the users file holds no room for another map: the result is
    // shown but not kept.
    TBestMark unstoredMark;
};
