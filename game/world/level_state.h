// The sub-states of a running level, read by the world's objects (most act only in play) and
// driven by the game.
#pragma once

#include <cstdint>

enum TLevelState : int32_t {
    LEVEL_READY = 0,      // the ready banner; nothing has started
    LEVEL_PLAY = 1,       // the hero plays
    LEVEL_LIFE_LOST = 2,  // the "Oh no" banner after a death
    LEVEL_DYING = 3,      // the hero's death runs
    LEVEL_TIMED_EXIT = 4, // an exit was reached; the level runs on for a moment
    LEVEL_TALLY = 5,      // the results are counted
    LEVEL_TRANSITION = 9, // moving on to what follows
    LEVEL_GAME_OVER = 10, // the last life is gone
};
