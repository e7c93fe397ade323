// The working audio system: effects and music on one OpenAL Soft device.
//
// How an effect reaches the speakers: GetSound reads the WAV file through the file system, the
// WAV reader finds its PCM samples, they are copied once into one AL buffer, and every channel
// of the sound is an AL source playing that buffer. Play and voices set a channel's level, pan
// and rate as numbers of their own (hundredths of a decibel, pan units, hertz, see
// audio_levels.h) and hand OpenAL the matching gain, position and pitch.
#pragma once

#include "engine/audio/sound_system.h"
#include "engine/core/text_string.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <vector>

class TFileSystem;
class TStream;
class TOpenALSoundSystem;
class TOpenALVoice;
class TFluidMusic;
class TMusicStream;

// The levels last handed to a channel, in the units of the conversions.
struct TChannelLevels {
    int32_t volume = 0;    // hundredths of a decibel
    int32_t pan = 0;       // pan units
    int32_t frequency = 0; // hertz; 0 until first set
};

class TOpenALSound : public TSound {
public:
    // With a name containing ".wav" the stream is read as a WAV file and the sound gets
    // channelCount channels; otherwise it has none and never plays. Throws TError 27 (not a
    // usable WAV file), 24 (no buffer), 25 (the buffer cannot be filled) or 23 (a channel cannot
    // be made), each with the name.
    TOpenALSound(TOpenALSoundSystem& system, const char* name, TStream& stream,
                 int32_t channelCount);
    ~TOpenALSound() override;

    void Play(float volume, float pan, float frequency) override;
    std::unique_ptr<TVoice> CreateVoice() override;
    const char* GetName() const override { return name.CStr(); }

    int32_t GetChannelCount() const { return static_cast<int32_t>(channels.size()); }
    int32_t GetSampleRate() const { return sampleRate; }
    const TChannelLevels& GetChannelLevels(int32_t channel) const;
    ALuint GetChannelSource(int32_t channel) const;
    bool IsChannelReserved(int32_t channel) const;

private:
    friend class TOpenALVoice;

    struct Channel {
        ALuint source = 0;
        TOpenALVoice* voice = nullptr; // the voice that reserves it, if any
        TChannelLevels levels;
    };

    void Load(TStream& stream, int32_t channelCount);
    void DeleteAL();
    // The first channel neither reserved nor playing, or -1.
    int32_t FindFreeChannel() const;
    void SetVolume(int32_t channel, float volume);
    void SetPan(int32_t channel, float pan);
    void SetFrequency(int32_t channel, float frequency);
    void StopChannel(int32_t channel);

    TOpenALSoundSystem& system;
    TString name;
    ALuint buffer = 0;
    std::vector<Channel> channels;
    int32_t sampleRate = 0;
};

// One channel of a sound held by its creator. Destroying it gives the channel back, stopping it
// first when it loops. A voice that outlives its sound (the audio system was destroyed first)
// does nothing.
class TOpenALVoice : public TVoice {
public:
    TOpenALVoice(TOpenALSound& sound, int32_t channel);
    ~TOpenALVoice() override;

    void Play(bool loop, float volume, float pan, float frequency) override;
    void Stop() override;
    bool IsStopped() override;
    void SetVolume(float volume) override;
    void SetPan(float pan) override;
    void SetFrequency(float frequency) override;

    int32_t GetChannel() const { return channel; }

private:
    friend class TOpenALSound;

    TOpenALSound* sound;
    int32_t channel;
};

class TOpenALSoundSystem : public TSoundSystem {
public:
    // Opens the default device and makes a context current on it; throws TError 19 (no device),
    // 20 (no context) or 21 (the music synthesizer cannot be built).
    explicit TOpenALSoundSystem(TFileSystem& files);
    ~TOpenALSoundSystem() override;

    TSound* GetSound(const char* name, int32_t voices) override;
    void SetSoundVolume(float volume) override { soundVolume = volume; }
    float GetSoundVolume() override { return soundVolume; }
    TMusic* GetMusic(const char* name) override;
    void SetMusicVolume(float volume) override;
    float GetMusicVolume() override { return musicVolume; }

    // The music master level last applied, in hundredths of a decibel.
    int32_t GetMusicLevel() const { return musicLevel; }
    TMusicStream& GetMusicStream() { return *musicStream; }

private:
    TFileSystem& files;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<std::unique_ptr<TOpenALSound>> sounds; // oldest first
    float soundVolume = 1.0f;
    std::unique_ptr<TMusicStream> musicStream;
    std::vector<std::unique_ptr<TFluidMusic>> musics; // oldest first
    float musicVolume = 1.0f;
    int32_t musicLevel = 0;
};
