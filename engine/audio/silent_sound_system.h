// The silent audio system, for machines with no sound device.
//
// The same interfaces, playing nothing, so the game never has to ask whether sound works.
#pragma once

#include "engine/audio/sound_system.h"
#include "engine/core/text_string.h"

#include <memory>
#include <vector>

class TSilentVoice : public TVoice {
public:
    void Play(bool, float, float, float) override {}
    void Stop() override {}
    bool IsStopped() override { return true; }
    void SetVolume(float) override {}
    void SetPan(float) override {}
    void SetFrequency(float) override {}
};

class TSilentSound : public TSound {
public:
    explicit TSilentSound(const char* name) : name(name) {}
    void Play(float, float, float) override {}
    std::unique_ptr<TVoice> CreateVoice() override { return std::make_unique<TSilentVoice>(); }
    const char* GetName() const override { return name.CStr(); }

private:
    TString name;
};

class TSilentSoundSystem;

// Reports itself as playing, so code that waits for a music to end does not run ahead.
class TSilentMusic : public TMusic {
public:
    TSilentMusic(TSilentSoundSystem& system, const char* name) : system(system), name(name) {}
    void Play(bool) override {}
    void Stop() override {}
    void SetVolume(float volume) override;
    float GetVolume() override { return 0.0f; }
    const char* GetName() const override { return name.CStr(); }
    bool IsPlaying() override { return true; }

private:
    TSilentSoundSystem& system;
    TString name;
};

// Hands out a sound or music for any name, without opening files: nothing is ever played.
class TSilentSoundSystem : public TSoundSystem {
public:
    TSound* GetSound(const char* name, int32_t voices) override;
    void SetSoundVolume(float volume) override { soundVolume = volume; }
    float GetSoundVolume() override { return soundVolume; }
    TMusic* GetMusic(const char* name) override;
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    float GetMusicVolume() override { return musicVolume; }

private:
    std::vector<std::unique_ptr<TSilentSound>> sounds; // oldest first
    float soundVolume = 1.0f;
    std::vector<std::unique_ptr<TSilentMusic>> musics; // oldest first
    float musicVolume = 1.0f;
};
