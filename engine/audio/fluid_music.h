// MIDI music: one FluidSynth synthesizer streamed into OpenAL, and the musics that share it.
//
// How a music reaches the speakers: GetMusic reads the whole MIDI file into memory and checks
// its chunk structure; Play hands a copy to a new FluidSynth player (no temporary files) on the
// one synthesizer, replacing whatever player ran before. The stream thread renders the
// synthesizer into a ring of AL buffers queued on one streaming source, whose gain is the
// music master volume. The player is driven by the rendered samples, so the music keeps time
// with what is heard.
#pragma once

#include "engine/audio/sound_system.h"
#include "engine/core/text_string.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fluidsynth.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TStream;
class TOpenALSoundSystem;

// The environment variable that may name a soundfont other than FluidSynth's default.
constexpr const char* SOUNDFONT_VARIABLE = "VORN_SOUNDFONT";

// Music repeats once started with loop set: many, not endless.
constexpr int32_t MUSIC_LOOP_REPEATS = 10000;

class TMusicStream {
public:
    // Builds the synthesizer and the streaming source on context and starts the thread. Throws
    // TError 21 naming what could not be made.
    explicit TMusicStream(ALCcontext* context);
    ~TMusicStream();
    TMusicStream(const TMusicStream&) = delete;
    TMusicStream& operator=(const TMusicStream&) = delete;

    // Loads the soundfont on the first call: the file named by SOUNDFONT_VARIABLE, else
    // FluidSynth's default. Without one a warning goes to standard error, once, and music
    // plays silently. True when a soundfont is loaded.
    bool LoadSoundFont();
    const std::string& GetSoundFontPath() const { return soundFontPath; }

    // Stops whatever plays, then plays midi once and then repeats more times.
    void Start(const void* owner, const std::vector<uint8_t>& midi, int32_t repeats);
    // Stops the music only when owner is the one playing.
    void Stop(const void* owner);
    bool IsPlaying(const void* owner);

    void SetGain(float gain);
    ALuint GetSource() const { return source; }
    // Renders frames (at 44100 a second) of music ahead of the speakers and drops them: what
    // plays moves on as if that much had been heard, without waiting for it.
    void Skip(int32_t frames);

private:
    static constexpr int32_t SAMPLE_RATE = 44100;
    static constexpr int32_t BUFFER_COUNT = 4;
    static constexpr int32_t BUFFER_FRAMES = 2048;

    void StopLocked();
    void Render(ALuint buffer);
    void Run();

    ALCcontext* context;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    ALuint source = 0;
    ALuint buffers[BUFFER_COUNT] = {};
    std::vector<float> rendered; // interleaved stereo, as the synthesizer writes it
    std::vector<int16_t> samples;

    bool soundFontTried = false;
    bool soundFontLoaded = false;
    std::string soundFontPath;

    // Guards the synthesizer and the player between the game's thread and the stream thread.
    std::mutex mutex;
    fluid_player_t* player = nullptr;
    const void* owner = nullptr;

    std::mutex wakeMutex;
    std::condition_variable wake;
    bool running = true;
    std::thread thread;
};

class TFluidMusic : public TMusic {
public:
    // Reads the whole stream; a file that is not a standard MIDI file throws TError 22 naming
    // what failed and the file.
    TFluidMusic(TOpenALSoundSystem& system, TMusicStream& stream, const char* name, TStream& file);
    ~TFluidMusic() override;

    void Play(bool loop) override;
    void Stop() override;
    void SetVolume(float volume) override;
    float GetVolume() override;
    const char* GetName() const override { return name.CStr(); }
    bool IsPlaying() override;

    // The repeat count of the last Play: MUSIC_LOOP_REPEATS when looping, else 0.
    int32_t GetRepeats() const { return repeats; }

private:
    TOpenALSoundSystem& system;
    TMusicStream& stream;
    TString name;
    std::vector<uint8_t> midi;
    int32_t repeats = 0;
};

// Checks the chunk structure of a standard MIDI file: the "MThd" header of at least 6 bytes
// with at least one track and a time division, and as many "MTrk" chunks inside the file as the
// header announces (other chunks are skipped). Throws TError 22 naming what failed and name.
void CheckStandardMidi(const uint8_t* data, size_t size, const char* name);
