// A sound system for tests that loads nothing and logs what it is asked for and what plays.
#pragma once

#include "engine/audio/sound_system.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Hands out effects and tunes that only record. Names are kept as asked, case and all, so a
// test sees the exact name the code under test used. Voices are never free: CreateVoice gives
// null, as when every channel is busy.
class TSoundLog : public TSoundSystem {
public:
    TSoundLog();
    ~TSoundLog() override;

    // Null for the names in missing, as for a file that cannot be opened.
    TSound* GetSound(const char* name, int32_t voices) override;
    void SetSoundVolume(float volume) override { soundVolume = volume; }
    float GetSoundVolume() override { return soundVolume; }
    // Null for the names in missing. Starting a tune stops every other.
    TMusic* GetMusic(const char* name) override;
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    float GetMusicVolume() override { return musicVolume; }

    // How many times the effect of that name played.
    int32_t Plays(const std::string& name) const;
    // The tune now playing, "" when none.
    std::string Playing() const;

    // Names that cannot be opened.
    std::set<std::string> missing;
    // Every name GetSound was asked for, in order, the missing ones too.
    std::vector<std::string> asked;
    // The voices each sound was last asked for with.
    std::map<std::string, int32_t> voices;
    // Every effect played, in order, as "name@volume".
    std::vector<std::string> played;
    // Every tune started, in order, as "name loop" or "name".
    std::vector<std::string> musicStarted;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;

private:
    class TLoggedSound;
    class TLoggedMusic;

    std::map<std::string, std::unique_ptr<TLoggedSound>> sounds;
    std::map<std::string, std::unique_ptr<TLoggedMusic>> tunes;
};
