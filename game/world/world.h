// TWorld: what every object of a level sees of the game. TWorldServices is what it draws on
// (shared pictures, animation sets and sounds, the game font, the seeded random generator,
// the controls, the difficulty); TWorldEvents is what it tells the game or asks of the running
// level (score, lives, the hero, the level's layers, aliens alive, the clock, music, the
// sub-state, the exits). Objects keep a reference to the one TWorld of the game.
#pragma once

#include "game/world/level_state.h"

#include <cstdint>

class TAssetCache;
class TDisplay;
class TFont;
class TLayerObject;
class TLevel;
class TPlayer;
class TRandomGenerator;
struct TControls;

struct TWorldServices {
    TDisplay& display;
    TAssetCache& assets;
    TRandomGenerator& random;
    const TControls& controls;
    TFont* font = nullptr;  // the game font; null draws no text
    int32_t difficulty = 0; // 0, 1 or 2, the current user's; read by objects when made
};

class TWorldEvents {
public:
    TWorldEvents() = default;
    TWorldEvents(const TWorldEvents&) = delete;
    TWorldEvents& operator=(const TWorldEvents&) = delete;
    virtual ~TWorldEvents() = default;

    // Score and lives. AddScore is true when the points crossed into an extra life that was
    // given; AddLife false when lives are at their maximum (the game pays points instead).
    virtual bool AddScore(int32_t points) = 0;
    virtual bool AddLife() = 0;
    // The items the game remembers across restarts of a map, and the shots of the tally.
    virtual bool IsItemTaken(int32_t index) = 0;
    virtual void SetItemTaken(int32_t index) = 0;
    virtual void SetItemsTotal(int32_t total) = 0;
    virtual void AddShotFired() = 0;
    virtual void AddShotHit() = 0;

    // The hero, or null once it has been removed. Building the hero makes it the player;
    // ClearPlayer forgets it only when it is that hero.
    virtual TPlayer* GetPlayer() = 0;
    virtual void SetPlayer(TPlayer* hero) = 0;
    virtual void ClearPlayer(TPlayer& hero) = 0;
    virtual bool IsGodMode() = 0;

    // The running level (its layers and camera), or null.
    virtual TLevel* GetLevel() = 0;
    virtual TLevelState GetLevelState() = 0;

    // Martians, their machines and bosses alive: a kind 1 exit waits for none to be left.
    virtual void AddAlien() = 0;
    virtual void RemoveAlien() = 0;
    virtual int32_t GetAliensAlive() = 0;

    // The level clock.
    virtual float GetLevelTime() = 0;
    virtual void SetLevelTime(float seconds) = 0;
    virtual void StopLevelClock() = 0;

    virtual void PlayMusic(const char* name, bool loop) = 0;
    virtual void StopMusic() = 0;

    // The level's ways out, each with the map or slide show that follows; each does nothing
    // outside play.
    virtual void LevelCompleted(const char* next) = 0;
    virtual void LevelExitBonus(const char* next) = 0;
    virtual void LevelExitFall(const char* next) = 0;
    virtual void LevelExitTimeUp(const char* next) = 0;
};

class TWorld {
public:
    TWorld(TWorldServices& services, TWorldEvents& events) : services(services), events(events) {}
    TWorld(const TWorld&) = delete;
    TWorld& operator=(const TWorld&) = delete;

    TAssetCache& Assets() const { return services.assets; }
    TDisplay& Display() const { return services.display; }
    // 0 to 32767 from the game's seeded generator.
    int32_t Random() const;
    int32_t Difficulty() const;
    // The value of a difficulty triple for the game's difficulty (outside 0 to 2: the nearest).
    template <class T>
    T ByDifficulty(T easy, T normal, T hard) const {
        const int32_t d = Difficulty();
        return d <= 0 ? easy : (d == 1 ? normal : hard);
    }
    TPlayer* Player() const { return events.GetPlayer(); }
    bool InPlay() const { return events.GetLevelState() == LEVEL_PLAY; }

    // Placing objects: each takes object, which the layer then owns, and deletes it when
    // there is nowhere to put it (no level, or self in no layer), so nothing leaks.
    // Just before or just after self in self's layer.
    void InsertBefore(TLayerObject& self, TLayerObject* object) const;
    void InsertAfter(TLayerObject& self, TLayerObject* object) const;
    // At the front of layer n (0 to 15) of the running level.
    void AddToLayer(TLayerObject* object, int32_t n) const;
    // Moves object to the front layer, in front of the scenery.
    void BringToFront(TLayerObject& object) const;

    TWorldServices& services;
    TWorldEvents& events;
};
