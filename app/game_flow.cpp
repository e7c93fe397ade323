// TGame's flow: the modes and how they are entered, the starts of a game, moving on to what
// follows a map, and the debug keys of a running level.
#include "app/game.h"

#include "app/globals.h"
#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/core/text_string.h"
#include "engine/display/display.h"
#include "engine/input/controls.h"
#include "engine/input/key_code.h"
#include "game/world/player.h"

#include <cstring>
#include <string>

namespace {

// Any nonempty name containing ".pre" counts, as a case-sensitive substring.
// "Presentaciones\Intro.pre" is a show; "Mapas\Tutorial.txt" is a map.
bool NamesSlideShow(const TString& position) {
    return !position.IsEmpty() && std::strstr(position.Get(), ".pre") != nullptr;
}

} // namespace

// --- Modes -----------------------------------------------------------------------------------

void TGame::DeleteLevel() {
    session.Close();
    presentation.reset();
}

void TGame::StartLogo() {
    MakeMenuBackground();
    DeleteLevel();
    mode = MODE_LOGO;
    PlayMusic(TITLE_MUSIC, true);
    stateTimer = 0.0f;
}

// Leaving the hi-score screen also happens here, through hiScoreMode.Close.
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
    // A fresh presentation is built on every call, and the mode is set before Load runs.
    presentation = std::make_unique<TPresentation>(*display, *sound, *this);
    mode = MODE_PRESENTATION;
    presentation->Load(name.c_str());
}

void TGame::LoadLevel(const char* file) {
    // The caller may pass the running map's own name, which dies with the old level.
    const std::string name = file != nullptr ? file : "";
    // The menu background is dropped only on entering a level. The other modes rebuild it when it
    // is missing.
    menuBackground.reset();
    DeleteLevel();
    // Difficulty is read from the users on every load, so a change takes effect at the next map.
    services.difficulty = users.GetDifficulty();
    session.Load(name.c_str(), world, entities);
    mode = MODE_LEVEL;
}

void TGame::ShowHiScores() {
    hiScoreMode.ShowHiScores();
}

// THiScoreMode::ShowHiScores calls this back after its screen has loaded.
void TGame::EnterHiScoreMode() {
    MakeMenuBackground();
    DeleteLevel();
    mode = MODE_HISCORES;
}

// --- Game starts -----------------------------------------------------------------------------

void TGame::StartNewGame() {
    StopMusic();
    run.ClearItemsTaken();
    StartPresentation(INTRO_SHOW);
    // The run starts with two lives in reserve, after the intro show has been opened.
    run.Start(2);
}

void TGame::ContinueGame() {
    const TUser* user = CurrentUser();
    // With no current user or no saved position, this becomes a new game.
    if (user == nullptr || user->savedPosition.IsEmpty()) {
        StartNewGame();
        return;
    }
    StopMusic();
    run.Start(2);
    run.ClearItemsTaken();
    const std::string position = user->savedPosition.Get();
    if (NamesSlideShow(user->savedPosition)) {
        StartPresentation(position.c_str());
    } else {
        LoadLevel(position.c_str());
    }
}

void TGame::StartTutorial() {
    StopMusic();
    run.ClearItemsTaken();
    LoadLevel(TUTORIAL_MAP);
    // The tutorial's run starts after its map loads, with 99999 lives.
    run.Start(99999, true);
}

void TGame::StartAtMap(const char* map) {
    // The comparison ignores case, so "mapas\tutorial.txt" also starts the tutorial.
    if (EqualsIgnoringCase(map, TUTORIAL_MAP)) {
        StartTutorial();
        return;
    }
    StopMusic();
    run.ClearItemsTaken();
    LoadLevel(map);
    run.Start(2);
}

void TGame::GoToNext() {
    run.ClearItemsTaken();
    // The name is copied and tested before Clear empties the session's copy.
    const std::string next = session.nextPosition.IsEmpty() ? "" : session.nextPosition.Get();
    const bool show = NamesSlideShow(session.nextPosition);
    session.nextPosition.Clear();
    if (show) {
        StartPresentation(next.c_str());
    } else {
        LoadLevel(next.c_str());
    }
    // The timer is set after the load, so it applies to the session just loaded.
    session.stateTimer = TLevelSession::BANNER_TIME;
}

std::unique_ptr<TTally> TGame::MakeTally() {
    // The caller owns the tally.
    return std::make_unique<TTally>(*display, *sound, *this);
}

void TGame::OpenPauseMenu() {
    menu->OpenPause();
}

// --- The level's step ------------------------------------------------------------------------

void TGame::UpdateLevelMode(float dt) {
    // Order of work: HUD, then debug keys, then the session's step, then hi-score tracking against
    // the new score.
    hud->Update(dt);
    if (gDebugMode) {
        UpdateDebugKeys();
    }
    session.Update(dt);
    // The user name and the user are both null when no user is selected.
    run.TrackHiScore(users.hiScores, GetUserName(), CurrentUser(), dt, sndYeah);
}

void TGame::UpdateDebugKeys() {
    const TKeyboard& keyboard = display->getKeyboard();
    if (keyboard.isPressed(KeyCodeOfLetter('E')) && session.player != nullptr) {
        session.player->energy = TPlayer::MAX_ENERGY;
    }
    if (keyboard.isPressed(KeyCodeOfLetter('L')) && run.lives < TRunState::MAX_LIVES) {
        run.lives += 1;
    }
    if (keyboard.isPressed(KeyCodeOfLetter('G'))) {
        session.godMode = !session.godMode;
    }
    if (keyboard.isPressed(KeyCodeOfLetter('S'))) {
        // This adds a multiple of 10 from 0 to 123440. It draws from the world's generator, so the
        // random sequence that follows changes too.
        run.score += (random.Next() % 12345) * 10;
    }
}

TUser* TGame::CurrentUser() {
    // Out-of-range indices give null: -1, or 3 when there are 3 users.
    if (users.currentUser < 0 || users.currentUser >= users.userCount) {
        return nullptr;
    }
    return &users.users[static_cast<size_t>(users.currentUser)];
}

const TUser* TGame::CurrentUser() const {
    // The non-const lookup only reads, so the cast leaves the game unchanged.
    return const_cast<TGame*>(this)->CurrentUser();
}
