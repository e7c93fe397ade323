// THud: the strip of indicators drawn over a running level (energy, weapon, lives, score,
// hi-score place, level clock, user name), and THudSource, what it reads of the game.
#pragma once

#include "game/world/level_state.h"

#include <cstdint>

class TAnimationManager;
class TAnimationPlayer;
class TDisplay;
class TFont;
class TSound;
class TSoundSystem;
class TSurface;

// The game as the HUD sees it; the game object implements it. Read at every Update and Draw.
class THudSource {
public:
    virtual ~THudSource() = default;
    // False once the hero has been destroyed.
    virtual bool HasHero() const = 0;
    virtual int32_t GetHeroEnergy() const = 0;
    // 1 stones, 2 boomerangs, anything else none.
    virtual int32_t GetHeroWeapon() const = 0;
    virtual int32_t GetLives() const = 0;
    virtual int32_t GetScore() const = 0;
    // 0 to 4 a place in the hi-score table, 5 none.
    virtual int32_t GetHiScoreRank() const = 0;
    // Seconds left of the flash after a place is gained, 0 when none.
    virtual float GetHiScoreFlash() const = 0;
    // Seconds left on the level clock.
    virtual float GetLevelTime() const = 0;
    // The running map's time limit in seconds.
    virtual float GetTimeLimit() const = 0;
    virtual int32_t GetLevelState() const = 0;
    virtual bool IsGodMode() const = 0;
    // The current user's name; may be null or empty.
    virtual const char* GetUserName() const = 0;

    THudSource() = default;
    THudSource(const THudSource&) = delete;
    THudSource& operator=(const THudSource&) = delete;
};

class THud {
public:
    static constexpr int32_t CLOCK_FRAMES = 10;

    // Loads the pictures, font and tick sound, and takes the clock from spriteStore.
    // A picture, the font or the clock animation found nowhere is TError 8 with its name; the
    // clock animation must hold at least one animation (TError 9 otherwise). A tick sound that
    // cannot be opened leaves the clock silent.
    THud(TDisplay& display, TSoundSystem& sound, TAnimationManager& spriteStore,
         const THudSource& source);
    ~THud();
    THud(const THud&) = delete;
    THud& operator=(const THud&) = delete;

    void Update(float dt);
    void Draw();

    // The clock's frame: 0 with the whole time left, 9 in the last ten seconds.
    int32_t GetClockFrame() const;
    int32_t getLastTickSecond() const { return lastTickSecond; }

private:
    void SetClockFrame(int32_t frame);
    void DrawCentred(TSurface* image, int32_t x, int32_t y);
    void DrawCentredText(int32_t x, int32_t y, const char* text);

    TDisplay* display;
    const THudSource* source;

    TFont* font = nullptr; // the resource manager's, not ours
    TSurface* imgFrame = nullptr;
    TSurface* imgFrameGod = nullptr;
    TSurface* imgScoreFrame = nullptr;
    TSurface* imgEnergy = nullptr;
    TSurface* imgLife = nullptr;
    TSurface* imgStones = nullptr;
    TSurface* imgBoomerangs = nullptr;
    int32_t lastTickSecond = -1;
    TSound* sndTick = nullptr; // the sound system's
    TAnimationPlayer* clock = nullptr;
};
