// The logging sound system the screen, game and world tests play through.
#include "sound_log.h"

#include <algorithm>
#include <cstdio>

// Records each Play in the owner's played list as the name, an "@" and the volume, and ignores pan
// and frequency. It keeps a pointer to its TSoundLog, so it must not outlive that log.
class TSoundLog::TLoggedSound : public TSound {
public:
    TLoggedSound(std::string soundName, TSoundLog& owner)
        : name(std::move(soundName)), log(&owner) {}
    void Play(float volume, float /*pan*/, float /*frequency*/) override {
        char text[32];
        std::snprintf(text, sizeof text, "@%g", static_cast<double>(volume));
        log->played.push_back(name + text);
    }
    std::unique_ptr<TVoice> CreateVoice() override { return nullptr; }
    const char* GetName() const override { return name.c_str(); }

private:
    std::string name;
    TSoundLog* log;
};

class TSoundLog::TLoggedMusic : public TMusic {
public:
    TLoggedMusic(std::string musicName, TSoundLog& owner)
        : name(std::move(musicName)), log(&owner) {}
    // Clears the flag of every tune in the owner, this one included, and only then sets its own.
    // At most one tune therefore reports playing, and that is the one Playing finds.
    void Play(bool loop) override {
        for (const auto& [other, tune] : log->tunes) {
            tune->playing = false;
        }
        playing = true;
        log->musicStarted.push_back(name + (loop ? " loop" : ""));
    }
    void Stop() override { playing = false; }
    // The volume is kept in the owner, so every tune and GetMusicVolume share one value.
    void SetVolume(float volume) override { log->musicVolume = volume; }
    float GetVolume() override { return log->musicVolume; }
    const char* GetName() const override { return name.c_str(); }
    bool IsPlaying() override { return playing; }

private:
    std::string name;
    TSoundLog* log;
    bool playing = false;
};

TSoundLog::TSoundLog() = default;

TSoundLog::~TSoundLog() = default;

// The name and the voice count are logged before the missing check, so a missing sound still shows
// in asked and voices. The name is the exact map key: the same text twice gives the same object,
// and a different case gives another one.
TSound* TSoundLog::GetSound(const char* name, int32_t count) {
    asked.emplace_back(name);
    voices[name] = count;
    if (missing.count(name) != 0) {
        return nullptr;
    }
    auto& sound = sounds[name];
    if (sound == nullptr) {
        sound = std::make_unique<TLoggedSound>(name, *this);
    }
    return sound.get();
}

// Unlike GetSound, this logs nothing, and a missing name returns null without creating an entry.
TMusic* TSoundLog::GetMusic(const char* name) {
    if (missing.count(name) != 0) {
        return nullptr;
    }
    auto& tune = tunes[name];
    if (tune == nullptr) {
        tune = std::make_unique<TLoggedMusic>(name, *this);
    }
    return tune.get();
}

int32_t TSoundLog::Plays(const std::string& name) const {
    const std::string prefix = name + "@";
    return static_cast<int32_t>(std::count_if(
        played.begin(), played.end(), [&](const auto& s) { return s.starts_with(prefix); }));
}

// The map is walked in name order. Since Play leaves at most one tune playing, the first match is
// the only one.
std::string TSoundLog::Playing() const {
    for (const auto& [name, tune] : tunes) {
        if (tune->IsPlaying()) {
            return name;
        }
    }
    return "";
}
