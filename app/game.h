// TGame: the one game object. It holds what survives from level to level (users, hi-scores,
// score, lives), runs the five modes and the level's sub-states, and is the game every screen
// and world object talks to through its small host interface.
#pragma once

#include "app/control_tap.h"
#include "app/hiscore_screen.h"
#include "app/hud.h"
#include "app/menu.h"
#include "app/menu_background.h"
#include "app/presentation.h"
#include "app/tally.h"
#include "app/users.h"
#include "engine/core/text_string.h"
#include "game/world/entity_table.h"
#include "game/world/items.h"
#include "game/world/level.h"
#include "game/world/player_host.h"
#include "game/world/projectiles.h"
#include "game/world/triggers.h"

#include <array>
#include <cstdint>
#include <map>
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

class TGame : public TLevelHost,
              public TPlayerHost,
              public TProjectileHost,
              public TObjectHost,
              public TTriggerHost,
              public THudSource,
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
    enum LevelState : int32_t {
        STATE_READY = 0,
        STATE_PLAY = 1,
        STATE_LIFE_LOST = 2,
        STATE_DYING = 3,
        STATE_TIMED_EXIT = 4,
        STATE_TALLY = 5,
        STATE_TRANSITION = 9,
        STATE_GAME_OVER = 10,
    };
    static constexpr int32_t ITEM_SLOTS = 256;
    static constexpr int32_t MAX_LIVES = 9;
    static constexpr int32_t POINTS_PER_LIFE = 30000;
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
    void RequestQuit() override;
    // Fills gControls from the devices (or the tap).
    void ReadControls();
    void SetControlTap(TControlTap* value) { controlTap = value; }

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
    // tutorial is (for players who want one map, and for automation).
    void StartAtMap(const char* map);
    void GoToNext();
    // The level's ways out; each does nothing outside play.
    void LevelCompleted(const char* next) override;
    void LevelExitFall(const char* next) override;
    void LevelExitTimeUp(const char* next) override;
    void LevelExitBonus(const char* next) override;
    void TimeOut();
    void PlayerLost();
    bool AddScore(int32_t points) override;
    bool AddLife() override;
    void FollowCamera(float dt);
    void BringToFront(TEntity* entity);

    // TLevelHost
    TEntity* GetPlayer() override;
    bool IsItemTaken(int32_t index) override;
    void SetItemsTotal(int32_t total) override { itemsTotal = total; }
    // TPlayerHost
    const TControls& GetControls() override;
    int32_t GetLevelState() override { return levelState; }
    bool IsGodMode() override { return godMode; }
    void SetItemTaken(int32_t index) override;
    TSoundSystem* GetSoundSystem() override { return sound; }
    TAnimationManager& GetAnimations() override { return *spriteStore; }
    TLevel* GetLevel() override { return level.get(); }
    void SetPlayer(TPlayer* hero) override { player = hero; }
    void ClearPlayer(TPlayer& hero) override;
    TEntity* SpawnProjectile(int32_t weapon, const TVec2& pos, const TVec2& vel,
                             bool facingLeft) override;
    TLayerObject* SpawnTear(const TVec2& pos, const TVec2& vel) override;
    TLayerObject* SpawnTextPopup(const char* text, int32_t x, int32_t y) override;
    TLayerObject* SpawnScorePopup(int32_t points, int32_t x, int32_t y) override;
    // TProjectileHost
    void AddShotFired() override { ++shotsFired; }
    void AddShotHit() override { ++shotsHit; }
    // TObjectHost
    // The objects borrow the picture: the game holds one reference per name for the run.
    TSurface* GetImage(const char* name) override;
    int32_t Random() override;
    TDisplay& GetDisplay() override { return *display; }
    // TTriggerHost
    TPlayer* GetHero() override { return player; }
    int32_t GetAliensAlive() override { return aliensAlive; }
    float GetLevelTime() override { return levelTime; }
    void SetLevelTime(float seconds) override { levelTime = seconds; }
    // THudSource
    bool HasHero() const override { return player != nullptr; }
    int32_t GetHeroEnergy() const override;
    int32_t GetHeroWeapon() const override;
    int32_t GetLives() const override { return lives; }
    int32_t GetScore() const override { return score; }
    int32_t GetHiScoreRank() const override { return hiScoreRank; }
    float GetHiScoreFlash() const override { return hiScoreFlash; }
    float GetLevelTime() const override { return levelTime; }
    float GetTimeLimit() const override;
    int32_t GetLevelState() const override { return levelState; }
    bool IsGodMode() const override { return godMode; }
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
    void SetHeroEnergy(int32_t energy) override;
    int32_t GetShotsFired() const override { return shotsFired; }
    int32_t GetShotsHit() const override { return shotsHit; }
    int32_t GetItemsTotal() const override { return itemsTotal; }
    bool IsItemTaken(int32_t index) const override;
    TUsers& GetUsers() override { return users; }
    const char* GetMapName() const override;
    // TMenuGame
    void AddUser(const char* name) override;
    void DeleteCurrentUser() override;

    // The game's state, in the order the game flow reads it.
    TUsers users;
    TString nextPosition;
    float stateTimer = 0.0f;
    float hiScoreFlash = 0.0f;
    int32_t hiScoreRank = TUsers::HI_SCORE_COUNT;
    std::array<bool, ITEM_SLOTS> itemTaken{};
    bool showFps = false;
    bool levelTimerRunning = false;
    float levelTime = 0.0f;
    int32_t aliensAlive = 0;
    bool godMode = false;
    int32_t itemsTotal = 0;
    int32_t lives = 0;
    TPlayer* player = nullptr; // the level's
    int32_t shotsFired = 0;
    int32_t shotsHit = 0;
    int32_t score = 0;
    int32_t mode = MODE_LOGO;
    int32_t levelState = STATE_READY;

    // A hash of what a run reached: mode, sub-state, score, lives, level clock, the hero's
    // position, state and energy, and the number of live objects of the level.
    uint64_t StateDigest() const;
    // The same state as one line for people: "mode 3 state 1 score 50 lives 2 time 398.20 hero
    // 512.0 549.5 state 4 energy 21 weapon 1 items 3/8 map Mapas\Tutorial.txt" (the items
    // are those the map's tally counts, taken of all).
    std::string StateLine() const;

    TTally* getTally() const { return tally.get(); }
    TMenu* getMenu() const { return menu.get(); }
    TMenuBackground* getMenuBackground() const { return menuBackground.get(); }

private:
    void LoadSharedResources();
    void RegisterEntities();
    // The class-wide sounds of the world's objects belong to the sound system, which goes
    // after the game.
    void ReleaseSharedObjectResources();
    void MakeMenuBackground();
    // Null when there is none.
    TUser* CurrentUser();
    const TUser* CurrentUser() const;
    void ClearItemsTaken() { itemTaken.fill(false); }
    // The level's mode work of one step, once the menu has let it run.
    void UpdateLevelMode(float dt);
    void UpdateLevelState(float dt);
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
    TMusic* music = nullptr;                         // the sound system's; stopped when replaced
    TFont* font = nullptr;                           // the resource manager's
    std::map<std::string, TSurface*> borrowedImages; // by lower-case name, one reference each
    std::unique_ptr<TAnimationManager> spriteStore;
    std::unique_ptr<TMenuBackground> menuBackground;
    std::unique_ptr<TMenu> menu;
    std::unique_ptr<THud> hud;
    std::unique_ptr<TTally> tally;
    std::unique_ptr<TLevel> level;
    std::unique_ptr<TPresentation> presentation;
    THiScoreMode hiScoreMode;
};
