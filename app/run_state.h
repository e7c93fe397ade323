// TRunState: what one run of the game carries from map to map: score and lives, the items
// taken (so a restarted map does not give them again), the shots of the map for its tally,
// and the live place in the hi-score table.
#pragma once

#include "app/users.h"

#include <array>
#include <cstdint>

class TSound;

class TRunState {
public:
    static constexpr int32_t ITEM_SLOTS = 256;
    static constexpr int32_t MAX_LIVES = 9;
    static constexpr int32_t POINTS_PER_LIFE = 30000;
    static constexpr int32_t LIFE_IN_POINTS = 10000;

    // A run with that many lives in reserve: no score and no place yet. A practice run (the
    // tutorial) records no progress, so it never moves the user's place in the story.
    void Start(int32_t lives, bool practice = false);
    // True when the points crossed into an extra life that was given.
    bool AddScore(int32_t points);
    // False when lives are at their maximum: the life is paid in points instead.
    bool AddLife();

    bool IsItemTaken(int32_t index) const;
    void SetItemTaken(int32_t index);
    void ClearItemsTaken() { itemTaken.fill(false); }
    // Of the map's first itemsTotal tracked items.
    int32_t CountItemsTaken() const;

    // Climbs the hi-score table as the score passes its rows, writing the user's name and
    // score into the place held, and the user's best score; a climb plays cheer and flashes.
    void TrackHiScore(std::array<THiScore, TUsers::HI_SCORE_COUNT>& table, const char* userName,
                      TUser* user, float dt, TSound* cheer);

    int32_t score = 0;
    int32_t lives = 0;
    int32_t itemsTotal = 0;
    int32_t shotsFired = 0;
    int32_t shotsHit = 0;
    int32_t hiScoreRank = TUsers::HI_SCORE_COUNT; // none
    bool practice = false;
    float hiScoreFlash = 0.0f;
    std::array<bool, ITEM_SLOTS> itemTaken{};
    TSound* lifeSound = nullptr; // the sound system's; played for every life given or paid
};
