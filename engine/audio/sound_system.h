// The audio interfaces the game plays effects and music through, and the factory that picks one.
#pragma once

#include <cstdint>
#include <memory>

class TFileSystem;

// One playback channel of a sound, reserved for its creator until the voice is destroyed.
class TVoice {
public:
    virtual ~TVoice() = default;
    virtual void Play(bool loop, float volume, float pan, float frequency) = 0;
    virtual void Stop() = 0;
    virtual bool IsStopped() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void SetFrequency(float frequency) = 0;

    TVoice() = default;
    TVoice(const TVoice&) = delete;
    TVoice& operator=(const TVoice&) = delete;
};

// One loaded effect. Volume 0..1, pan -1 (left)..1 (right), frequency a factor of the recorded
// sample rate. Sounds belong to the audio system; callers never delete them.
class TSound {
public:
    virtual ~TSound() = default;
    // Fire and forget on a free channel; dropped when every channel is busy.
    virtual void Play(float volume, float pan, float frequency) = 0;
    // Null when every channel is busy.
    virtual std::unique_ptr<TVoice> CreateVoice() = 0;
    virtual const char* GetName() const = 0;

    TSound() = default;
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;
};

// One loaded MIDI file. Only one music plays at a time: starting one stops every other.
class TMusic {
public:
    virtual ~TMusic() = default;
    virtual void Play(bool loop) = 0;
    virtual void Stop() = 0;
    // Both reach the system's music volume.
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
    virtual const char* GetName() const = 0;
    virtual bool IsPlaying() = 0;

    TMusic() = default;
    TMusic(const TMusic&) = delete;
    TMusic& operator=(const TMusic&) = delete;
};

// Owns every sound and music it hands out; they are cached by name without regard to case.
class TSoundSystem {
public:
    virtual ~TSoundSystem() = default;
    // Null when the file cannot be opened. A cached sound keeps the channel count it was first
    // loaded with.
    virtual TSound* GetSound(const char* name, int32_t voices) = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual float GetSoundVolume() = 0;
    // Null when the file cannot be opened.
    virtual TMusic* GetMusic(const char* name) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float GetMusicVolume() = 0;

    TSoundSystem() = default;
    TSoundSystem(const TSoundSystem&) = delete;
    TSoundSystem& operator=(const TSoundSystem&) = delete;
};

// The working system over the default sound device, or the silent system when building the
// working one fails in any way. Files are opened through files, which must outlive the system.
std::unique_ptr<TSoundSystem> CreateSoundSystem(TFileSystem& files);
