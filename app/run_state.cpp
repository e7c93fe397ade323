// Score, lives, items taken and the live hi-score place of one run.
#include "app/run_state.h"

#include "engine/audio/sound_system.h"

namespace {

// A missing sound (null) plays nothing. The volume, pan and speed arguments are fixed.
void Play(TSound* sound) {
    if (sound != nullptr) {
        sound->Play(1.0f, 0.0f, 1.0f);
    }
}

} // namespace

// Resets only score, lives, the practice flag and the rank, where HI_SCORE_COUNT means no place.
// Items taken, shot counts, itemsTotal and the flash carry over.
void TRunState::Start(int32_t startLives, bool practiceRun) {
    score = 0;
    lives = startLives;
    practice = practiceRun;
    hiScoreRank = TUsers::HI_SCORE_COUNT;
}

bool TRunState::AddScore(int32_t points) {
    const int32_t newScore = score + points;
    // A life is given when the score crosses a multiple of 30000: 29900 + 200 = 30100, and
    // 30100/30000 = 1 > 0. The score is stored before AddLife, so points paid for a life add to
    // the new score.
    if (newScore / POINTS_PER_LIFE > score / POINTS_PER_LIFE) {
        score = newScore;
        return AddLife();
    }
    score = newScore;
    return false;
}

bool TRunState::AddLife() {
    Play(lifeSound);
    // The life sound plays even when the life is paid as 10000 points.
    if (lives >= MAX_LIVES) {
        score += LIFE_IN_POINTS;
        return false;
    }
    lives += 1;
    return true;
}

// Indices outside 0..255 read as not taken; SetItemTaken ignores them.
bool TRunState::IsItemTaken(int32_t index) const {
    return index >= 0 && index < ITEM_SLOTS && itemTaken[static_cast<size_t>(index)];
}

void TRunState::SetItemTaken(int32_t index) {
    if (index >= 0 && index < ITEM_SLOTS) {
        itemTaken[static_cast<size_t>(index)] = true;
    }
}

int32_t TRunState::CountItemsTaken() const {
    int32_t taken = 0;
    for (int32_t i = 0; i < itemsTotal && i < ITEM_SLOTS; ++i) {
        taken += itemTaken[static_cast<size_t>(i)] ? 1 : 0;
    }
    return taken;
}

void TRunState::TrackHiScore(std::array<THiScore, TUsers::HI_SCORE_COUNT>& table,
                             const char* userName, TUser* user, float dt, TSound* cheer) {
    // Climbs at most one row per call. The passed row moves down into the place held before, and a
    // first entry from "none" overwrites the last row.
    if (hiScoreRank > 0 && table[static_cast<size_t>(hiScoreRank - 1)].score < score) {
        hiScoreRank -= 1;
        Play(cheer);
        if (hiScoreRank < TUsers::HI_SCORE_COUNT - 1) {
            table[static_cast<size_t>(hiScoreRank + 1)] = table[static_cast<size_t>(hiScoreRank)];
        }
        table[static_cast<size_t>(hiScoreRank)].name = userName;
        table[static_cast<size_t>(hiScoreRank)].score = score;
        hiScoreFlash = 1.0f;
    }
    // While a place is held, its score follows the live score every call, even without a climb.
    if (hiScoreRank < TUsers::HI_SCORE_COUNT) {
        table[static_cast<size_t>(hiScoreRank)].score = score;
        if (user != nullptr && user->bestScore < score) {
            user->bestScore = score;
        }
    }
    hiScoreFlash -= dt;
    if (hiScoreFlash < 0.0f) {
        hiScoreFlash = 0.0f;
    }
}
