// TGame's flow: the modes and how they are entered, the starts of a game, the level's
// sub-states and exits, score and lives, the camera and the live hi-score place.
#include "app/game.h"

#include "app/globals.h"
#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/display/display.h"
#include "engine/input/controls.h"
#include "engine/input/key_code.h"
#include "game/world/player.h"

#include <cstring>
#include <string>

namespace {

bool NamesSlideShow(const TString& position) {
    return !position.IsEmpty() && std::strstr(position.Get(), ".pre") != nullptr;
}

} // namespace

// --- Modes -----------------------------------------------------------------------------------

void TGame::DeleteLevel() {
    level.reset();
    presentation.reset();
}

void TGame::StartLogo() {
    MakeMenuBackground();
    DeleteLevel();
    mode = MODE_LOGO;
    PlayMusic(TITLE_MUSIC, true);
    stateTimer = 0.0f;
}

void TGame::OpenMainMenu() {
    MakeMenuBackground();
    DeleteLevel();
    hiScoreMode.Close();
    mode = MODE_MENU;
    // The title tune plays on when it is already playing (an exact comparison of names).
    const bool titlePlaying =
        music != nullptr && music->IsPlaying() && std::strcmp(music->GetName(), TITLE_MUSIC) == 0;
    if (!titlePlaying) {
        PlayMusic(TITLE_MUSIC, true);
    }
    menu->OpenMain();
}

void TGame::StartPresentation(const char* file) {
    // The name may belong to what is deleted below.
    const std::string name = file != nullptr ? file : "";
    MakeMenuBackground();
    DeleteLevel();
    presentation = std::make_unique<TPresentation>(*display, *sound, *this);
    mode = MODE_PRESENTATION;
    presentation->Load(name.c_str());
}

void TGame::LoadLevel(const char* file) {
    // The caller may pass the running map's own name, which dies with the old level.
    const std::string name = file != nullptr ? file : "";
    menuBackground.reset();
    DeleteLevel();
    services.difficulty = users.GetDifficulty();
    level = std::make_unique<TLevel>(world, entities);
    itemsTotal = 0;
    aliensAlive = 0;
    level->Load(name.c_str());
    level->SpawnEntities();
    if (player == nullptr) {
        throw TError(ERR_BAD_DATA, name.c_str());
    }
    mode = MODE_LEVEL;
    levelState = LEVEL_READY;
    stateTimer = 5.0f;
    shotsFired = 0;
    shotsHit = 0;
    levelTime = level->timeLimit;
    level->camX = player->pos.x - 320.0f;
    level->camY = player->pos.y - 140.0f;
    level->ClampCamera();
    levelTimerRunning = true;
}

void TGame::ShowHiScores() {
    hiScoreMode.ShowHiScores();
}

void TGame::EnterHiScoreMode() {
    MakeMenuBackground();
    DeleteLevel();
    mode = MODE_HISCORES;
}

// --- Game starts -----------------------------------------------------------------------------

void TGame::StartNewGame() {
    StopMusic();
    ClearItemsTaken();
    StartPresentation(INTRO_SHOW);
    score = 0;
    lives = 2;
    hiScoreRank = TUsers::HI_SCORE_COUNT;
}

void TGame::ContinueGame() {
    const TUser* user = CurrentUser();
    if (user == nullptr || user->savedPosition.IsEmpty()) {
        StartNewGame();
        return;
    }
    StopMusic();
    score = 0;
    lives = 2;
    hiScoreRank = TUsers::HI_SCORE_COUNT;
    ClearItemsTaken();
    const std::string position = user->savedPosition.Get();
    if (NamesSlideShow(user->savedPosition)) {
        StartPresentation(position.c_str());
    } else {
        LoadLevel(position.c_str());
    }
}

void TGame::StartTutorial() {
    StopMusic();
    ClearItemsTaken();
    LoadLevel(TUTORIAL_MAP);
    score = 0;
    lives = 99999;
    hiScoreRank = TUsers::HI_SCORE_COUNT;
}

void TGame::StartAtMap(const char* map) {
    StopMusic();
    ClearItemsTaken();
    LoadLevel(map);
    score = 0;
    lives = 2;
    hiScoreRank = TUsers::HI_SCORE_COUNT;
}

void TGame::GoToNext() {
    ClearItemsTaken();
    const std::string next = nextPosition.IsEmpty() ? "" : nextPosition.Get();
    const bool show = NamesSlideShow(nextPosition);
    nextPosition.Clear();
    if (show) {
        StartPresentation(next.c_str());
    } else {
        LoadLevel(next.c_str());
    }
    stateTimer = 5.0f;
}

// --- Level exits -----------------------------------------------------------------------------

void TGame::LevelCompleted(const char* next) {
    if (levelState != LEVEL_PLAY) {
        return;
    }
    nextPosition = next;
    levelState = LEVEL_TALLY;
    StopMusic();
    tally = std::make_unique<TTally>(*display, *sound, *this);
    stateTimer = 1.0f;
}

void TGame::LevelExitFall(const char* next) {
    if (levelState != LEVEL_PLAY) {
        return;
    }
    nextPosition = next;
    levelState = LEVEL_TRANSITION;
    StopMusic();
    PlaySound(sndFall);
    stateTimer = 2.0f;
}

void TGame::LevelExitTimeUp(const char* next) {
    if (levelState != LEVEL_PLAY) {
        return;
    }
    nextPosition = next;
    levelState = LEVEL_TIMED_EXIT;
    StopMusic();
    PlaySound(sndFall);
    stateTimer = 2.0f;
}

void TGame::LevelExitBonus(const char* next) {
    if (levelState != LEVEL_PLAY) {
        return;
    }
    nextPosition = next;
    PlayMusic("Musica\\PasarABonus.mid", false);
    levelState = LEVEL_TRANSITION;
    stateTimer = 4.0f;
}

void TGame::TimeOut() {
    levelTime = 0.0f;
    // A drowning hero is already on his way out; the clock does not kill him a second time.
    if (player != nullptr && player->state != TPlayer::DYING &&
        player->state != TPlayer::DROWNING) {
        levelState = LEVEL_DYING;
        player->Die();
    }
}

void TGame::PlayerLost() {
    PlayMusic("Musica\\Pierde.mid", false);
    if (lives < 1) {
        levelState = LEVEL_GAME_OVER;
    } else {
        levelState = LEVEL_LIFE_LOST;
        lives -= 1;
    }
    stateTimer = 5.0f;
}

// --- Score, lives, camera --------------------------------------------------------------------

bool TGame::AddScore(int32_t points) {
    const int32_t newScore = score + points;
    if (newScore / POINTS_PER_LIFE > score / POINTS_PER_LIFE) {
        score = newScore;
        return AddLife();
    }
    score = newScore;
    return false;
}

bool TGame::AddLife() {
    PlaySound(sndLife);
    if (lives >= MAX_LIVES) {
        score += 10000;
        return false;
    }
    lives += 1;
    return true;
}

void TGame::FollowCamera(float dt) {
    if (player == nullptr || level == nullptr) {
        return;
    }
    const float t = dt < 1.0f ? dt : 1.0f;
    level->camX = (player->pos.x + 1.6f * player->vel.x - 320.0f) * t + level->camX * (1.0f - t);
    level->camY = (player->pos.y + 1.1f * player->vel.y - 140.0f) * t + level->camY * (1.0f - t);
}

void TGame::BringToFront(TEntity* entity) {
    if (level != nullptr && entity != nullptr) {
        level->BringToFront(entity);
    }
}

// --- The level's step ------------------------------------------------------------------------

void TGame::UpdateLevelMode(float dt) {
    hud->Update(dt);
    if (gDebugMode) {
        UpdateDebugKeys();
    }
    UpdateLevelState(dt);
    TrackHiScore(dt);
}

void TGame::UpdateDebugKeys() {
    const TKeyboard& keyboard = display->getKeyboard();
    if (keyboard.isPressed(KeyCodeOfLetter('E')) && player != nullptr) {
        player->energy = TPlayer::MAX_ENERGY;
    }
    if (keyboard.isPressed(KeyCodeOfLetter('L')) && lives < MAX_LIVES) {
        lives += 1;
    }
    if (keyboard.isPressed(KeyCodeOfLetter('G'))) {
        godMode = !godMode;
    }
    if (keyboard.isPressed(KeyCodeOfLetter('S'))) {
        score += (random.Next() % 12345) * 10;
    }
}

void TGame::UpdateLevelState(float dt) {
    switch (levelState) {
    case LEVEL_READY:
        stateTimer -= dt;
        // A key skips the banner once it has come in.
        if (stateTimer < 4.3f && stateTimer > 0.5f && gControls.any) {
            stateTimer = 0.5f;
        }
        if (stateTimer < 0.0f) {
            levelState = LEVEL_PLAY;
        }
        level->Update(dt);
        break;
    case LEVEL_PLAY:
        if (levelTimerRunning) {
            levelTime -= dt;
        }
        if (player != nullptr) {
            FollowCamera(dt);
        } else {
            PlayerLost();
        }
        level->Update(dt);
        if (levelTime < 0.0f) {
            TimeOut();
        }
        if (gControls.escapePressed) {
            menu->OpenPause();
        }
        break;
    case LEVEL_LIFE_LOST:
        stateTimer -= dt;
        level->Update(dt);
        if (stateTimer <= 0.0f) {
            StopMusic();
            LoadLevel(level->mapName.Get());
        }
        break;
    case LEVEL_DYING:
        if (player != nullptr) {
            FollowCamera(dt);
        } else {
            PlayerLost();
        }
        level->Update(dt);
        break;
    case LEVEL_TIMED_EXIT:
        stateTimer -= dt;
        if (stateTimer < 0.0f) {
            GoToNext();
        }
        break;
    case LEVEL_TALLY:
        if (!tally->Update(dt)) {
            tally.reset();
            levelState = LEVEL_TRANSITION;
            stateTimer = 0.0f;
            // The only place where a user's progress is recorded.
            if (TUser* user = CurrentUser()) {
                user->savedPosition = nextPosition;
            }
        }
        break;
    case LEVEL_TRANSITION:
        stateTimer -= dt;
        if (stateTimer < 0.0f) {
            StopMusic();
            GoToNext();
        } else {
            level->Update(dt);
        }
        break;
    case LEVEL_GAME_OVER:
        stateTimer -= dt;
        level->Update(dt);
        if (stateTimer <= 0.0f) {
            StartPresentation(GAME_OVER_SHOW);
        }
        break;
    default:
        break;
    }
}

void TGame::TrackHiScore(float dt) {
    auto& table = users.hiScores;
    if (hiScoreRank > 0 && table[static_cast<size_t>(hiScoreRank - 1)].score < score) {
        hiScoreRank -= 1;
        PlaySound(sndYeah);
        if (hiScoreRank < TUsers::HI_SCORE_COUNT - 1) {
            table[static_cast<size_t>(hiScoreRank + 1)] = table[static_cast<size_t>(hiScoreRank)];
        }
        table[static_cast<size_t>(hiScoreRank)].name = GetUserName();
        table[static_cast<size_t>(hiScoreRank)].score = score;
        hiScoreFlash = 1.0f;
    }
    if (hiScoreRank < TUsers::HI_SCORE_COUNT) {
        table[static_cast<size_t>(hiScoreRank)].score = score;
        if (TUser* user = CurrentUser(); user != nullptr && user->bestScore < score) {
            user->bestScore = score;
        }
    }
    hiScoreFlash -= dt;
    if (hiScoreFlash < 0.0f) {
        hiScoreFlash = 0.0f;
    }
}

TUser* TGame::CurrentUser() {
    if (users.currentUser < 0 || users.currentUser >= users.userCount) {
        return nullptr;
    }
    return &users.users[static_cast<size_t>(users.currentUser)];
}

const TUser* TGame::CurrentUser() const {
    return const_cast<TGame*>(this)->CurrentUser();
}
