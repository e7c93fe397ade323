// MIDI music over FluidSynth, streamed into OpenAL by a thread of its own.
#include "engine/audio/fluid_music.h"

#include "engine/audio/openal_sound_system.h"
#include "engine/audio/stream_bytes.h"
#include "engine/core/error.h"

#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Assembles four bytes, most significant first, into the 32-bit big-endian numbers of the MIDI
// header and chunk lengths; the caller must ensure four bytes are readable.
uint32_t ReadBig32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// The shift promotes p[0] to int, so the high byte is not lost before the cast back to 16 bits.
uint16_t ReadBig16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// A null name still gives a message, with nothing after the colon.
[[noreturn]] void MidiError(const char* what, const char* name) {
    throw TError(ERR_MIDI_LOAD, std::string(what) + ": " + (name ? name : ""));
}

void IgnoreFluidLog(int, const char*, void*) {}

// FluidSynth reports to standard error by default; our own warning says what matters (no
// soundfont), so its chatter is turned off. Only a panic is left to it.
void QuietFluidLog() {
    // call_once lets every TMusicStream call QuietFluidLog while the log functions are set only
    // the first time, even when streams are built on several threads at once.
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, IgnoreFluidLog, nullptr);
    });
}

// The stream thread needs the system's context whatever context the game's thread has current.
bool SetThreadContext(ALCcontext* context) {
    // Without the extension the stream thread gets no context of its own and relies on the one the
    // sound system made current for the process.
    if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context"))
        return false;
    // The function is looked up at run time because the extension may be absent from the OpenAL
    // library in use.
    auto set = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(
        alcGetProcAddress(nullptr, "alcSetThreadContext"));
    return set != nullptr && set(context) == ALC_TRUE;
}

} // namespace

void CheckStandardMidi(const uint8_t* data, size_t size, const char* name) {
    if (data == nullptr || size < 14 || std::memcmp(data, "MThd", 4) != 0)
        MidiError("Not a standard MIDI file", name);
    // Chunk lengths are held in 64 bits so that 8 + length cannot wrap round for lengths near 2^32
    // and slip past the size test.
    uint64_t headerLength = ReadBig32(data + 4);
    if (headerLength < 6 || 8 + headerLength > size)
        MidiError("MIDI header too short", name);
    uint16_t trackCount = ReadBig16(data + 10);
    uint16_t division = ReadBig16(data + 12);
    if (trackCount == 0)
        MidiError("MIDI file without tracks", name);
    // FluidSynth times by ticks per quarter note only; SMPTE divisions would never play.
    if (division == 0 || (division & 0x8000) != 0)
        MidiError("Unsupported MIDI time division", name);

    // Chunks begin right after the header, whose length may exceed 6; extra header bytes are
    // skipped, not read.
    uint64_t position = 8 + headerLength;
    // found counts only MTrk chunks, so the loop ends at the last announced track; bytes after it
    // are never examined. Example: a header announcing 2 tracks with chunks MTrk, XFIH, MTrk
    // passes, the unknown chunk being bounds-checked and skipped.
    for (uint32_t found = 0; found < trackCount;) {
        if (position + 8 > size)
            MidiError("MIDI track missing", name);
        uint64_t length = ReadBig32(data + position + 4);
        if (position + 8 + length > size)
            MidiError("MIDI chunk runs past the end of the file", name);
        if (std::memcmp(data + position, "MTrk", 4) == 0)
            ++found;
        position += 8 + length;
    }
}

// ---- TMusicStream ----

TMusicStream::TMusicStream(ALCcontext* context) : context(context) {
    // Logging is silenced before the synthesizer is made, so its creation prints nothing either.
    QuietFluidLog();
    try {
        settings = new_fluid_settings();
        if (settings == nullptr)
            throw TError(ERR_MUSIC_DEVICE, "new_fluid_settings");
        fluid_settings_setnum(settings, "synth.sample-rate", SAMPLE_RATE);
        // Players advance with the rendered samples, so they keep time with the stream.
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        synth = new_fluid_synth(settings);
        if (synth == nullptr)
            throw TError(ERR_MUSIC_DEVICE, "new_fluid_synth");

        // Clears any error left from earlier calls, so the check below sees only alGenSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            // Zeroing on failure keeps the catch block from deleting a source name that was never
            // made.
            source = 0;
            throw TError(ERR_MUSIC_DEVICE, "alGenSources");
        }
        alGenBuffers(BUFFER_COUNT, buffers);
        if (alGetError() != AL_NO_ERROR) {
            // The catch block tests buffers[0] to decide whether the buffers exist, so a failed
            // generation must leave it 0.
            std::memset(buffers, 0, sizeof buffers);
            throw TError(ERR_MUSIC_DEVICE, "alGenBuffers");
        }
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Two floats per frame, interleaved left and right: 2048 frames give 4096 values.
        rendered.resize(static_cast<size_t>(BUFFER_FRAMES) * 2);
        samples.resize(rendered.size());
        // The thread starts last, once every member it touches exists; if starting it throws, the
        // catch below frees what was made.
        thread = std::thread(&TMusicStream::Run, this);
    } catch (...) {
        if (source != 0)
            alDeleteSources(1, &source);
        if (buffers[0] != 0)
            alDeleteBuffers(BUFFER_COUNT, buffers);
        if (synth != nullptr)
            delete_fluid_synth(synth);
        if (settings != nullptr)
            delete_fluid_settings(settings);
        // Rethrows the same TError (or thread error) after the cleanup, so the caller sees what
        // failed.
        throw;
    }
}

TMusicStream::~TMusicStream() {
    {
        // running is changed under wakeMutex so the thread cannot miss the notify between checking
        // its predicate and waiting.
        std::lock_guard<std::mutex> lock(wakeMutex);
        running = false;
    }
    wake.notify_all();
    // The thread must be gone before the synthesizer, source and buffers go, since it renders into
    // them; after the join StopLocked can run without taking mutex.
    thread.join();
    StopLocked();
    alSourceStop(source);
    // Detaching the queued buffers from the source is needed before they can be deleted.
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(BUFFER_COUNT, buffers);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

bool TMusicStream::LoadSoundFont() {
    // Only the first call searches; later calls return its result, so the warning is printed at
    // most once.
    if (soundFontTried)
        return soundFontLoaded;
    soundFontTried = true;

    const char* chosen = std::getenv(SOUNDFONT_VARIABLE);
    if (chosen != nullptr && chosen[0] != '\0') {
        soundFontPath = chosen;
    } else {
        char* fallback = nullptr;
        if (fluid_settings_dupstr(settings, "synth.default-soundfont", &fallback) == FLUID_OK &&
            fallback != nullptr)
            soundFontPath = fallback;
        // The duplicated string belongs to FluidSynth's allocator and is freed with fluid_free.
        fluid_free(fallback);
    }
    if (!soundFontPath.empty()) {
        // The stream thread may be rendering the synthesizer at this moment, so loading into it
        // takes the same mutex.
        std::lock_guard<std::mutex> lock(mutex);
        soundFontLoaded = fluid_synth_sfload(synth, soundFontPath.c_str(), 1) != FLUID_FAILED;
    }
    // An empty path (no variable and no default) also lands here, and the warning then quotes an
    // empty name.
    if (!soundFontLoaded)
        std::fprintf(stderr,
                     "Warning: no soundfont could be loaded from \"%s\"; music stays silent\n",
                     soundFontPath.c_str());
    return soundFontLoaded;
}

// The caller must hold mutex or be the only thread left; clearing owner makes every later Stop and
// IsPlaying of the old owner do nothing.
void TMusicStream::StopLocked() {
    if (player != nullptr) {
        fluid_player_stop(player);
        delete_fluid_player(player);
        player = nullptr;
        // Notes still sounding belong to the stopped music.
        fluid_synth_all_sounds_off(synth, -1);
    }
    owner = nullptr;
}

void TMusicStream::Start(const void* newOwner, const std::vector<uint8_t>& midi, int32_t repeats) {
    std::lock_guard<std::mutex> lock(mutex);
    StopLocked();
    // When no player can be made, or the MIDI data is rejected, the music simply stays stopped and
    // owner stays null.
    player = new_fluid_player(synth);
    if (player == nullptr)
        return;
    if (fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK) {
        delete_fluid_player(player);
        player = nullptr;
        return;
    }
    // FluidSynth counts plays, not repeats.
    fluid_player_set_loop(player, (repeats > 0 ? repeats : 0) + 1);
    fluid_player_play(player);
    owner = newOwner;
}

void TMusicStream::Stop(const void* currentOwner) {
    std::lock_guard<std::mutex> lock(mutex);
    if (owner == currentOwner)
        StopLocked();
}

bool TMusicStream::IsPlaying(const void* currentOwner) {
    std::lock_guard<std::mutex> lock(mutex);
    // A player that has finished all its plays no longer reports PLAYING, so the music counts as
    // stopped even though player is still set.
    return player != nullptr && owner == currentOwner &&
           fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
}

void TMusicStream::SetGain(float gain) {
    alSourcef(source, AL_GAIN, gain);
}

void TMusicStream::Skip(int32_t frames) {
    // The scratch buffer is allocated before the lock is taken so the stream thread is held up
    // only by the rendering.
    std::vector<float> dropped(static_cast<size_t>(BUFFER_FRAMES) * 2);
    std::lock_guard<std::mutex> lock(mutex);
    // Works in pieces no larger than one buffer: 5000 frames render as 2048, 2048 and 904. Zero or
    // negative frames render nothing.
    for (; frames > 0; frames -= BUFFER_FRAMES) {
        fluid_synth_write_float(synth, std::min(frames, BUFFER_FRAMES), dropped.data(), 0, 2,
                                dropped.data(), 1, 2);
    }
}

void TMusicStream::Render(ALuint buffer) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Only the synthesis holds mutex; the conversion and upload below run unlocked on members
        // that only this thread touches after construction.
        fluid_synth_write_float(synth, BUFFER_FRAMES, rendered.data(), 0, 2, rendered.data(), 1, 2);
    }
    // Our own conversion: FluidSynth's 16-bit output is dithered, which would leave a hiss
    // where nothing plays.
    for (size_t i = 0; i < rendered.size(); ++i) {
        float value = rendered[i] * 32767.0f;
        // Clamps before rounding so a sample louder than full scale cannot overflow int16_t: 1.2
        // becomes 39320.4, held to 32767.
        value = value > 32767.0f ? 32767.0f : (value < -32768.0f ? -32768.0f : value);
        samples[i] = static_cast<int16_t>(std::lrint(value));
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), SAMPLE_RATE);
}

void TMusicStream::Run() {
    // ownContext records whether a thread context was set, so only then is it cleared on the way
    // out.
    bool ownContext = SetThreadContext(context);
    // Every buffer is filled and queued before the first play, giving BUFFER_COUNT × 2048 frames
    // (about 186 ms) of lead.
    for (ALuint buffer : buffers)
        Render(buffer);
    alSourceQueueBuffers(source, BUFFER_COUNT, buffers);
    alSourcePlay(source);

    std::unique_lock<std::mutex> lock(wakeMutex);
    while (running) {
        // wakeMutex is released while rendering so the destructor can set running without waiting
        // for a whole pass.
        lock.unlock();
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        // Each processed buffer is refilled and requeued at the back, so the ring keeps its order.
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            Render(buffer);
            alSourceQueueBuffers(source, 1, &buffer);
        }
        // A source that ran dry stops; it starts again on the refilled queue.
        ALint state = AL_PLAYING;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            alSourcePlay(source);
        lock.lock();
        // Polls every 10 ms, or at once when the destructor clears running and notifies.
        wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return !running; });
    }
    lock.unlock();
    if (ownContext)
        SetThreadContext(nullptr);
}

// ---- TFluidMusic ----

TFluidMusic::TFluidMusic(TOpenALSoundSystem& system, TMusicStream& stream, const char* name,
                         TStream& file)
    : system(system), stream(stream), name(name), midi(ReadStreamBytes(file)) {
    // Validation happens in the constructor, so a TFluidMusic that exists always holds a
    // well-formed MIDI file; on failure the throw leaves nothing to clean up.
    CheckStandardMidi(midi.data(), midi.size(), this->name.CStr());
    // A missing soundfont does not fail the load; the music plays silently.
    stream.LoadSoundFont();
}

TFluidMusic::~TFluidMusic() {
    // Stop only acts when this music is the owner, so destroying a music that is not playing
    // leaves the current one alone.
    stream.Stop(this);
}

void TFluidMusic::Play(bool loop) {
    repeats = loop ? MUSIC_LOOP_REPEATS : 0;
    // this is the owner token, which Stop and IsPlaying compare against to tell the musics sharing
    // the one stream apart.
    stream.Start(this, midi, repeats);
}

void TFluidMusic::Stop() {
    stream.Stop(this);
}

void TFluidMusic::SetVolume(float volume) {
    // The volume belongs to the system, not to this music: every music shares the stream's one
    // gain.
    system.SetMusicVolume(volume);
}

float TFluidMusic::GetVolume() {
    return system.GetMusicVolume();
}

bool TFluidMusic::IsPlaying() {
    return stream.IsPlaying(this);
}
