// TGame: the one game object. It holds what survives from level to level (users, hi-scores,
// score, lives), runs the five modes and the level's sub-states, and is the game every screen
// and world object talks to through its small host interface.
#pragma once

#include "app/control_tap.h"
#include "app/hiscore_screen.h"
#include "app/hud.h"
#include "app/level_session.h"
#include "app/menu.h"
#include "app/menu_background.h"
#include "app/presentation.h"
#include "app/run_state.h"
#include "app/tally.h"
#include "app/users.h"
#include "engine/core/random.h"
#include "engine/core/text_string.h"
#include "game/world/asset_cache.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/world.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TAnimationManager;
class TDisplay;
class TFileSystem;
class TFont;
class TMusic;
class TSound;
class TSoundSystem;
class TSurface;
struct TControls;

class TGame : public THudSource,
              public THiScoreGame,
              public TPresentationHost,
              public TTallyGame,
              public TMenuGame {
public:
    enum Mode : int32_t {
        MODE_LOGO = 0,
        MODE_MENU = 1,
        MODE_PRESENTATION = 2,
        MODE_LEVEL = 3,
        MODE_HISCORES = 4,
    };
    static constexpr float LOGO_TIME = 5.0f;
    static constexpr const char* TITLE_MUSIC = "Musica\\Intro.mid";
    static constexpr const char* TUTORIAL_MAP = "Mapas\\Tutorial.txt";
    static constexpr const char* INTRO_SHOW = "Presentaciones\\Intro.pre";
    static constexpr const char* GAME_OVER_SHOW = "Presentaciones\\GameOver.pre";

    // Opens "Datos.ppk" in files (TError 9 "Can't open Datos.ppk" when it cannot), loads the
    // shared pictures, sounds and font, reads the users file and starts the logo.
    TGame(TFileSystem& files, TDisplay& display, TSoundSystem& sound);
    // Writes the users file and lets go of everything.
    ~TGame() override;

    void Update(float dt);
    void Draw();
    void PlayMusic(const char* name, bool loop) override;
    void StopMusic() override;
    void OpenPauseMenu();
    void RequestQuit() override;
    // Fills gControls from the devices (or the tap).
    void ReadControls();
    void SetControlTap(TControlTap* value) { controlTap = value; }
    // The world's random generator, seeded so that a replay repeats.
    void SeedRandom(uint32_t seed) { random.Seed(seed); }
    TWorld& GetWorld() { return world; }
    TAssetCache& GetAssets() { return *assets; }
    // The map's overview picture for its makers (see map_overview.h); false with the reason.
    bool WriteOverview(const char* map, const char* file, std::string& error);

    // Modes.
    void StartLogo();
    void OpenMainMenu() override;
    void StartPresentation(const char* file);
    void LoadLevel(const char* file) override;
    void ShowHiScores() override;
    // Game starts.
    void StartNewGame() override;
    void ContinueGame() override;
    void StartTutorial() override;
    // A game at that map with the current user and two lives in reserve, started as the
    // tutorial is (for players who want one map, and for automation). The tutorial's own map
    // starts the tutorial.
    void StartAtMap(const char* map);
    void GoToNext();
    // The tally of the map just completed.
    std::unique_ptr<TTally> MakeTally();
    // Null when there is none.
    TUser* CurrentUser();
    const TUser* CurrentUser() const;

    // THudSource
    bool HasHero() const override { return session.player != nullptr; }
    int32_t GetHeroEnergy() const override;
    int32_t GetHeroWeapon() const override;
    int32_t GetLives() const override { return run.lives; }
    int32_t GetScore() const override { return run.score; }
    int32_t GetHiScoreRank() const override { return run.hiScoreRank; }
    float GetHiScoreFlash() const override { return run.hiScoreFlash; }
    float GetLevelTime() const override { return session.levelTime; }
    float GetTimeLimit() const override;
    int32_t GetLevelState() const override { return session.state; }
    bool IsGodMode() const override { return session.godMode; }
    const char* GetUserName() const override;
    // THiScoreGame
    const TControls& GetControls() const override;
    const std::array<THiScore, TUsers::HI_SCORE_COUNT>& GetHiScores() const override {
        return users.hiScores;
    }
    void EnterHiScoreMode() override;
    // TPresentationHost, TTallyGame
    TFont* GetFont() override { return font; }
    void UpdateLevel(float dt) override;
    bool AddScore(int32_t points) override { return run.AddScore(points); }
    void SetHeroEnergy(int32_t energy) override;
    void SetLevelTime(float seconds) override { session.levelTime = seconds; }
    int32_t GetShotsFired() const override { return run.shotsFired; }
    int32_t GetShotsHit() const override { return run.shotsHit; }
    int32_t GetItemsTotal() const override { return run.itemsTotal; }
    bool IsItemTaken(int32_t index) const override { return run.IsItemTaken(index); }
    TUsers& GetUsers() override { return users; }
    const char* GetMapName() const override;
    // TMenuGame
    TSoundSystem* GetSoundSystem() override { return sound; }
    void AddUser(const char* name) override;
    void DeleteCurrentUser() override;

    // The game's state: the users, the run (score, lives, items), the map being played (its
    // level, sub-state, clock and exits), the mode and the logo's timer.
    TUsers users;
    TRunState run;
    TLevelSession session;
    float stateTimer = 0.0f;
    bool showFps = false;
    int32_t mode = MODE_LOGO;

    // A hash of what a run reached: mode, sub-state, score, lives, level clock, the hero's
    // position, state and energy, and the number of live objects of the level.
    uint64_t StateDigest() const;
    // The same state as one line for people: "mode 3 state 1 score 50 lives 2 time 398.20 hero
    // 512.0 549.5 state 4 energy 21 weapon 1 items 3/8 map Mapas\Tutorial.txt" (the items
    // are those the map's tally counts, taken of all).
    std::string StateLine() const;

    TTally* getTally() const { return session.tally.get(); }
    TMenu* getMenu() const { return menu.get(); }
    TPresentation* getPresentation() const { return presentation.get(); }
    TMenuBackground* getMenuBackground() const { return menuBackground.get(); }

private:
    void LoadSharedResources();
    void RegisterEntities();
    void MakeMenuBackground();
    // The level's mode work of one step, once the menu has let it run.
    void UpdateLevelMode(float dt);
    void UpdateDebugKeys();
    void TrackHiScore(float dt);
    void DrawLogo();
    void DrawLevelMode();
    void DrawBanner(TSurface* image);
    void DrawCentredText(const char* text);
    void PlaySound(TSound* sound, float volume = 1.0f);
    // Lets go of whatever the running mode owns: the level, the slide show or both.
    void DeleteLevel();

    TFileSystem* files;
    TDisplay* display;
    TSoundSystem* sound;
    TControlTap* controlTap = nullptr;
    TEntityTable entities;

    TSurface* imgLogo = nullptr;
    TSurface* imgReady = nullptr;
    TSurface* imgOhNo = nullptr;
    TSurface* imgAgain = nullptr;
    TSound* sndPoints = nullptr;
    TSound* sndYeah = nullptr;
    TSound* sndFall = nullptr;
    TSound* sndLife = nullptr;
    TMusic* music = nullptr; // the sound system's; stopped when replaced
    TFont* font = nullptr;   // the resource manager's
    // What the world's objects share; released before the sound system and the display go.
    std::unique_ptr<TAssetCache> assets;
    TRandomGenerator random;
    TWorldServices services;
    TWorld world;
    std::unique_ptr<TMenuBackground> menuBackground;
    std::unique_ptr<TMenu> menu;
    std::unique_ptr<THud> hud;
    std::unique_ptr<TPresentation> presentation;
    THiScoreMode hiScoreMode;
};
