// One map being played: loading it, the sub-states from the ready banner to the tally, the
// level clock, the camera and the level's ways out.
#include "app/level_session.h"

#include "app/game.h"
#include "app/globals.h"
#include "app/run_state.h"
#include "engine/audio/sound_system.h"
#include "engine/core/error.h"
#include "engine/input/controls.h"
#include "game/world/player.h"

#include <string>

TLevelSession::TLevelSession(TGame& owner, TRunState& runState) : game(&owner), run(&runState) {}

TLevelSession::~TLevelSession() = default;

// Sounds such as fallSound may be left null; those are skipped.
void TLevelSession::PlaySound(TSound* sound) const {
    if (sound != nullptr) {
        sound->Play(1.0f, 0.0f, 1.0f);
    }
}

void TLevelSession::Load(const char* name, TWorld& world, const TEntityTable& entities) {
    level = std::make_unique<TLevel>(world, entities);
    // Spawning adds each alien through AddAlien, so the count must start at zero; the item total
    // likewise starts at zero for a map that never sets it.
    run->itemsTotal = 0;
    aliensAlive = 0;
    level->Load(name);
    level->SpawnEntities();
    // The hero is known only through SetPlayer during spawning; a null player here means the map
    // placed none.
    if (player == nullptr) {
        throw TError(ERR_BAD_DATA, name);
    }
    state = LEVEL_READY;
    stateTimer = BANNER_TIME;
    run->shotsFired = 0;
    run->shotsHit = 0;
    levelTime = level->timeLimit;
    // The camera starts with the hero at (320, 140) of the view, the offset FollowCamera aims for,
    // but without its lead, and is then clamped.
    level->camX = player->pos.x - 320.0f;
    level->camY = player->pos.y - 140.0f;
    level->ClampCamera();
    levelTimerRunning = true;
}

void TLevelSession::Close() {
    level.reset();
}

// --- The world's events ------------------------------------------------------------------

bool TLevelSession::AddScore(int32_t points) {
    return run->AddScore(points);
}

bool TLevelSession::AddLife() {
    return run->AddLife();
}

bool TLevelSession::IsItemTaken(int32_t index) {
    return run->IsItemTaken(index);
}

void TLevelSession::SetItemTaken(int32_t index) {
    run->SetItemTaken(index);
}

void TLevelSession::SetItemsTotal(int32_t total) {
    run->itemsTotal = total;
}

void TLevelSession::AddShotFired() {
    ++run->shotsFired;
}

void TLevelSession::AddShotHit() {
    ++run->shotsHit;
}

void TLevelSession::ClearPlayer(TPlayer& hero) {
    // Only the hero this session holds is forgotten; the next Update in play or dying then sees no
    // player and calls PlayerLost.
    if (player == &hero) {
        player = nullptr;
    }
}

void TLevelSession::PlayMusic(const char* name, bool loop) {
    game->PlayMusic(name, loop);
}

void TLevelSession::StopMusic() {
    game->StopMusic();
}

// --- Ways out ----------------------------------------------------------------------------

void TLevelSession::LevelCompleted(const char* next) {
    // Each way out is taken only from LEVEL_PLAY, so a second exit reached while the first runs,
    // or one reached under the banner or in death, is ignored.
    if (state != LEVEL_PLAY) {
        return;
    }
    nextPosition = next;
    state = LEVEL_TALLY;
    game->StopMusic();
    // Update steps this tally until it reports that it is done.
    tally = game->MakeTally();
    stateTimer = 1.0f;
}

void TLevelSession::LevelExitFall(const char* next) {
    if (state != LEVEL_PLAY) {
        return;
    }
    nextPosition = next;
    state = LEVEL_TRANSITION;
    game->StopMusic();
    PlaySound(fallSound);
    stateTimer = 2.0f;
}

void TLevelSession::LevelExitTimeUp(const char* next) {
    if (state != LEVEL_PLAY) {
        return;
    }
    nextPosition = next;
    // Unlike a fall, this state does not step the level while its two seconds run down.
    state = LEVEL_TIMED_EXIT;
    game->StopMusic();
    PlaySound(fallSound);
    stateTimer = 2.0f;
}

void TLevelSession::LevelExitBonus(const char* next) {
    if (state != LEVEL_PLAY) {
        return;
    }
    nextPosition = next;
    // The bonus exit starts the bonus tune instead of stopping the music, and its transition lasts
    // four seconds instead of two.
    game->PlayMusic("Musica\\PasarABonus.mid", false);
    state = LEVEL_TRANSITION;
    stateTimer = 4.0f;
}

void TLevelSession::TimeOut() {
    // Pinned at zero; while a drowning hero keeps the state at LEVEL_PLAY, the clock drops below
    // zero again each step and this runs again.
    levelTime = 0.0f;
    // A drowning hero is already on his way out; the clock does not kill him a second time.
    if (player != nullptr && player->state != TPlayer::DYING &&
        player->state != TPlayer::DROWNING) {
        state = LEVEL_DYING;
        player->Die();
    }
}

void TLevelSession::PlayerLost() {
    game->PlayMusic("Musica\\Pierde.mid", false);
    // Lives are checked before the loss is taken: with 1 life left the hero goes on with 0, and
    // only a loss at 0 ends the game.
    if (run->lives < 1) {
        state = LEVEL_GAME_OVER;
    } else {
        state = LEVEL_LIFE_LOST;
        run->lives -= 1;
    }
    stateTimer = BANNER_TIME;
}

void TLevelSession::FollowCamera(float dt) {
    if (player == nullptr || level == nullptr) {
        return;
    }
    // Each step the camera covers the fraction t of the way to its target, at most the whole way:
    // at dt 0.02 it closes 2% of the gap. The target leads the hero by 1.6 of his horizontal and
    // 1.1 of his vertical velocity.
    const float t = dt < 1.0f ? dt : 1.0f;
    level->camX = (player->pos.x + 1.6f * player->vel.x - 320.0f) * t + level->camX * (1.0f - t);
    level->camY = (player->pos.y + 1.1f * player->vel.y - 140.0f) * t + level->camY * (1.0f - t);
}

// --- The step ----------------------------------------------------------------------------

void TLevelSession::Update(float dt) {
    switch (state) {
    case LEVEL_READY:
        stateTimer -= dt;
        // A key skips the banner once it has come in.
        if (stateTimer < 4.3f && stateTimer > 0.5f && gControls.any) {
            // From BANNER_TIME 5.0, a key counts only after the first 0.7 s, and it leaves the
            // last half second for the banner to go.
            stateTimer = 0.5f;
        }
        if (stateTimer < 0.0f) {
            state = LEVEL_PLAY;
        }
        // The level runs under the banner too.
        level->Update(dt);
        break;
    case LEVEL_PLAY:
        if (levelTimerRunning) {
            levelTime -= dt;
        }
        // A hero removed through ClearPlayer turns this step into the loss; LIFE_LOST and
        // GAME_OVER never call PlayerLost again.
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
            game->OpenPauseMenu();
        }
        break;
    case LEVEL_LIFE_LOST:
        stateTimer -= dt;
        level->Update(dt);
        if (stateTimer <= 0.0f) {
            game->StopMusic();
            // The name dies with the level it belongs to.
            const std::string map = level->mapName.CStr();
            game->LoadLevel(map.c_str());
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
            game->GoToNext();
        }
        break;
    case LEVEL_TALLY:
        // Once the tally is done the transition starts with a zero timer, so the very next step
        // moves on.
        if (!tally->Update(dt)) {
            tally.reset();
            state = LEVEL_TRANSITION;
            stateTimer = 0.0f;
            // The only place where a user's progress is recorded; the tutorial keeps the
            // user's place in the story.
            if (TUser* user = game->CurrentUser(); user != nullptr && !run->practice) {
                user->savedPosition = nextPosition;
            }
        }
        break;
    case LEVEL_TRANSITION:
        stateTimer -= dt;
        if (stateTimer < 0.0f) {
            // This stops the bonus tune, the one exit that left music playing.
            game->StopMusic();
            game->GoToNext();
        } else {
            level->Update(dt);
        }
        break;
    case LEVEL_GAME_OVER:
        stateTimer -= dt;
        level->Update(dt);
        if (stateTimer <= 0.0f) {
            game->StartPresentation(TGame::GAME_OVER_SHOW);
        }
        break;
    default:
        break;
    }
}
