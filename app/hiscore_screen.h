// THiScoreScreen: the five best scores over the front-end background, with the title flying
// in, rows sliding in from alternate sides and a ring of stars; THiScoreMode runs it as a mode.
#pragma once

#include "app/users.h"

#include <array>
#include <cstdint>
#include <memory>

class TDisplay;
class TFont;
class TSound;
class TSoundSystem;
class TSurface;
struct TControls;

// What the hi-score screen needs of the game; the game object implements it.
class THiScoreGame {
public:
    virtual ~THiScoreGame() = default;
    // This step's controls; read at every Update.
    virtual const TControls& GetControls() const = 0;
    // The hi-score table, best first; read at every Draw.
    virtual const std::array<THiScore, TUsers::HI_SCORE_COUNT>& GetHiScores() const = 0;
    // Readies the game for the screen: the menu background made when there is none, the
    // running level and slide show deleted, the mode set to the hi-score screen.
    virtual void EnterHiScoreMode() = 0;
    // Back to the front end; the game closes the hi-score mode (THiScoreMode::Close) there.
    virtual void OpenMainMenu() = 0;

    THiScoreGame() = default;
    THiScoreGame(const THiScoreGame&) = delete;
    THiScoreGame& operator=(const THiScoreGame&) = delete;
};

class THiScoreScreen {
public:
    static constexpr int32_t APPEARING = 0;
    static constexpr int32_t SHOWN = 1;
    static constexpr int32_t LEAVING = 2;
    static constexpr int32_t STAR_COUNT = 32;

    // Loads the pictures, the font and the leaving sound. A picture or the font found nowhere
    // is TError 8 with its name; a sound that cannot be opened leaves the screen silent.
    THiScoreScreen(TDisplay& display, TSoundSystem& sound, const THiScoreGame& game);
    ~THiScoreScreen();
    THiScoreScreen(const THiScoreScreen&) = delete;
    THiScoreScreen& operator=(const THiScoreScreen&) = delete;

    // False once the screen has gone.
    bool Update(float dt);
    void Draw();

    float getTime() const { return time; }
    float getFade() const { return fade; }
    int32_t getState() const { return state; }

private:
    // The sideways shift of row i: the first row comes from the left and leaves to the right,
    // each following row from the other side.
    float RowShift(int32_t row) const;

    TDisplay* display;
    const THiScoreGame* game;

    TSurface* imgTitle = nullptr;
    TSurface* imgStar1 = nullptr;
    TSurface* imgStar2 = nullptr;
    TSound* sndLeave = nullptr; // the sound system's
    float time = 0.0f;
    float fade = 0.0f;
    TFont* font = nullptr; // the resource manager's
    int32_t state = APPEARING;
};

// The hi-score mode of the game: owns the screen while it runs and hands the game back to the
// main menu when it is done.
class THiScoreMode {
public:
    THiScoreMode(TDisplay& display, TSoundSystem& sound, THiScoreGame& game);

    // Opens the screen afresh (a screen already open is replaced) and enters the mode.
    void ShowHiScores();
    // One step of the mode: updates the screen, and once it has gone closes it and opens the
    // main menu. Nothing without a screen.
    void Update(float dt);
    // Nothing without a screen.
    void Draw();
    // Deletes the screen, if any.
    void Close() { screen.reset(); }

    THiScoreScreen* getScreen() const { return screen.get(); }

private:
    TDisplay* display;
    TSoundSystem* sound;
    THiScoreGame* game;
    std::unique_ptr<THiScoreScreen> screen;
};
