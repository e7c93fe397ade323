// A game over the built content pack in a scratch working folder: a recording display whose
// keys the test presses, a sound system that logs what plays, and small maps written beside the
// pack (files on disk come before the pack's).
#pragma once

#include "app/game.h"
#include "engine/res/file_system.h"
#include "fixtures.h"
#include "recording_display.h"
#include "sound_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// A map of one flat floor at y = 400 holding the hero at (200, 340) and what extra places in
// the play layer (lines of "Entidad ..."), with a time limit.
std::string FlatMap(const std::string& extra = "", float timeLimit = 100.0f);

class GameTest : public testing::Test {
protected:
    GameTest();
    ~GameTest() override;

    // Builds the game (the pack must have been found).
    void MakeGame();
    // One pass as the main loop makes it: the devices read, then one game step.
    void Step(int32_t count = 1);
    // Runs steps until done() holds, at most limit of them; the steps it took.
    int32_t StepUntil(const std::function<bool()>& done, int32_t limit);
    // Holds or releases a key for the following steps.
    void Hold(int32_t key, bool down) { display->setKey(key, down); }
    // Holds a key for one step and releases it.
    void Tap(int32_t key);
    // Writes a map below the working folder ("Mapas/Name.txt") and loads it as the game's
    // level, the way --map starts a game.
    void StartMap(const std::string& name, const std::string& text);
    // Writes a file below the working folder.
    void Write(const std::string& relative, const std::string& text) const {
        dir.Write(relative, text);
    }

    TempDir dir;
    WorkingDirectory cwd;
    TFileSystem files;
    std::unique_ptr<TRecordingDisplay> display;
    TSoundLog sound;
    std::unique_ptr<TGame> game;
    bool packFound = false;
};

// Skips a test when the content pack has not been built.
#define REQUIRE_PACK()                                                                             \
    if (!packFound) {                                                                              \
        VORN_SKIP_OR_FAIL(std::string("the content pack is not built: ") + PACK_PATH);             \
    }
