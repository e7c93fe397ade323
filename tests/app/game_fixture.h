// A game over the built content pack in a scratch working folder: a recording display whose
// keys the test presses, a sound system that logs what plays, and small maps written beside the
// pack (files on disk come before the pack's).
#pragma once

#include "app/game.h"
#include "engine/audio/sound_system.h"
#include "engine/res/file_system.h"
#include "fixtures.h"
#include "recording_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Logs every effect played ("name@volume") and every music started ("name loop" or "name"),
// and keeps the volumes the users file gives it.
class TGameSound : public TSoundSystem {
public:
    TSound* GetSound(const char* name, int32_t voices) override;
    void SetSoundVolume(float volume) override { soundVolume = volume; }
    float GetSoundVolume() override { return soundVolume; }
    TMusic* GetMusic(const char* name) override;
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    float GetMusicVolume() override { return musicVolume; }

    // How many times the effect of that name played.
    int32_t Count(const std::string& name) const;
    // The music now playing, "" when none.
    std::string Playing() const;

    std::vector<std::string> played;
    std::vector<std::string> musicStarted;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;

private:
    std::map<std::string, std::unique_ptr<TSound>> sounds;
    std::map<std::string, std::unique_ptr<TMusic>> tunes;
};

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
    TGameSound sound;
    std::unique_ptr<TGame> game;
    bool packFound = false;
};

// Skips a test when the content pack has not been built.
#define REQUIRE_PACK()                                                                             \
    if (!packFound) {                                                                              \
        GTEST_SKIP() << "the content pack is not built: " << PACK_PATH;                            \
    }
