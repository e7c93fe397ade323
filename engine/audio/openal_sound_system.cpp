// The working audio system over OpenAL Soft: device, caches, effects, channels and voices.
#include "engine/audio/openal_sound_system.h"

#include "engine/audio/audio_levels.h"
#include "engine/audio/fluid_music.h"
#include "engine/audio/stream_bytes.h"
#include "engine/audio/wav_file.h"
#include "engine/core/error.h"
#include "engine/res/file_system.h"

#include <cstring>
#include <strings.h>

namespace {

// Names are compared without regard to case everywhere, so the extension test is case-blind too.
bool NamesWav(const char* name) {
    // Looks for ".wav" anywhere in the name, not only at its end: "a.WAV.bak" counts as a wave
    // file.
    for (const char* p = name; *p != '\0'; ++p)
        if (strncasecmp(p, ".wav", 4) == 0)
            return true;
    return false;
}

ALenum BufferFormat(const TWaveFormat& format) {
    // Any channel count other than 1 is taken as stereo, and any bit depth other than 8 as 16.
    if (format.channels == 1)
        return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

} // namespace

// ---- TOpenALSound ----

TOpenALSound::TOpenALSound(TOpenALSoundSystem& system, const char* name, TStream& stream,
                           int32_t channelCount)
    : system(system), name(name) {
    // A name without ".wav" leaves the sound with no buffer and no channels: Play then does
    // nothing and CreateVoice returns nullptr.
    if (!NamesWav(this->name.CStr()))
        return;
    try {
        Load(stream, channelCount);
    } catch (...) {
        // Frees any buffer and the sources made before the failure before rethrowing.
        DeleteAL();
        throw;
    }
}

void TOpenALSound::Load(TStream& stream, int32_t channelCount) {
    std::vector<uint8_t> file = ReadStreamBytes(stream);
    TWavChunks wav = ParseWav(file.data(), file.size(), name.CStr());

    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        buffer = 0;
        throw TError(ERR_SOUND_BUFFER, name.CStr());
    }
    // The byte length and rate are narrowed to ALsizei for the OpenAL call.
    alBufferData(buffer, BufferFormat(wav.format), wav.samples, static_cast<ALsizei>(wav.length),
                 static_cast<ALsizei>(wav.format.samplesPerSec));
    if (alGetError() != AL_NO_ERROR)
        throw TError(ERR_SOUND_FILL, name.CStr());
    ALint frequency = 0;
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    // The rate is read back from the buffer and later used to turn frequencies into hertz and
    // pitches.
    sampleRate = frequency;

    // Every channel plays the one buffer, so extra channels cost no sample memory.
    for (int32_t i = 0; i < channelCount; ++i) {
        Channel channel;
        alGenSources(1, &channel.source);
        // A failure on the first channel reports ERR_SOUND_BUFFER, on later channels
        // ERR_SOUND_CHANNEL.
        if (alGetError() != AL_NO_ERROR)
            throw TError(i == 0 ? ERR_SOUND_BUFFER : ERR_SOUND_CHANNEL, name.CStr());
        // The channel is stored before it is set up, so a failure on the next lines still deletes
        // its source through DeleteAL.
        channels.push_back(channel);
        alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(buffer));
        // Pan is a direction around the listener; distance must never change the level.
        alSourcei(channel.source, AL_SOURCE_RELATIVE, AL_TRUE);
        TPanPosition middle = PanUnitsToPosition(0);
        alSource3f(channel.source, AL_POSITION, middle.x, middle.y, middle.z);
        if (alGetError() != AL_NO_ERROR)
            throw TError(i == 0 ? ERR_SOUND_BUFFER : ERR_SOUND_CHANNEL, name.CStr());
    }
}

TOpenALSound::~TOpenALSound() {
    // Voices may outlive their sound; clearing their pointer turns each of their later calls into
    // a no-op.
    for (Channel& channel : channels)
        if (channel.voice != nullptr)
            channel.voice->sound = nullptr;
    DeleteAL();
}

void TOpenALSound::DeleteAL() {
    for (Channel& channel : channels) {
        alSourceStop(channel.source);
        alDeleteSources(1, &channel.source);
    }
    channels.clear();
    if (buffer != 0)
        alDeleteBuffers(1, &buffer);
    buffer = 0;
}

int32_t TOpenALSound::FindFreeChannel() const {
    for (size_t i = 0; i < channels.size(); ++i) {
        // A channel reserved by a voice is never handed out, even while it is silent.
        if (channels[i].voice != nullptr)
            continue;
        ALint state = AL_STOPPED;
        alGetSourcei(channels[i].source, AL_SOURCE_STATE, &state);
        // A channel still playing a single play is busy; when every channel is busy the result is
        // -1.
        if (state != AL_PLAYING)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void TOpenALSound::SetVolume(int32_t channel, float volume) {
    Channel& c = channels[static_cast<size_t>(channel)];
    // Stores the level in hundredths and sets the gain from it: volume 0.5 at sound volume 1 gives
    // -10000 × 0.5^4 = -625, a gain of 10^(-0.3125), about 0.487.
    c.levels.volume = EffectVolumeToHundredths(volume, system.GetSoundVolume());
    alSourcef(c.source, AL_GAIN, HundredthsToGain(c.levels.volume));
}

void TOpenALSound::SetPan(int32_t channel, float pan) {
    Channel& c = channels[static_cast<size_t>(channel)];
    c.levels.pan = PanToUnits(pan);
    // Pan 0.5 gives 5000 units and the position (0.5, 0, -0.866), ahead of the listener and to the
    // right.
    TPanPosition position = PanUnitsToPosition(c.levels.pan);
    alSource3f(c.source, AL_POSITION, position.x, position.y, position.z);
}

void TOpenALSound::SetFrequency(int32_t channel, float frequency) {
    Channel& c = channels[static_cast<size_t>(channel)];
    // Frequency is a multiple of the recorded rate: 1.0 on a 22050 Hz buffer gives 22050 Hz and a
    // pitch of 1; 0 gives 0 Hz, which HertzToPitch plays at the recorded rate.
    c.levels.frequency = FrequencyToHertz(sampleRate, frequency);
    alSourcef(c.source, AL_PITCH, HertzToPitch(c.levels.frequency, sampleRate));
}

void TOpenALSound::StopChannel(int32_t channel) {
    // Rewinding stops the source and puts its play position back at the start.
    alSourceRewind(channels[static_cast<size_t>(channel)].source);
}

void TOpenALSound::Play(float volume, float pan, float frequency) {
    // Fire-and-forget: when every channel is busy the sound is dropped without an error.
    int32_t channel = FindFreeChannel();
    if (channel < 0)
        return;
    SetVolume(channel, volume);
    SetPan(channel, pan);
    SetFrequency(channel, frequency);
    ALuint source = channels[static_cast<size_t>(channel)].source;
    // Looping is cleared because a voice may have left the channel set to loop.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcePlay(source);
}

std::unique_ptr<TVoice> TOpenALSound::CreateVoice() {
    int32_t channel = FindFreeChannel();
    if (channel < 0)
        return nullptr;
    return std::make_unique<TOpenALVoice>(*this, channel);
}

const TChannelLevels& TOpenALSound::GetChannelLevels(int32_t channel) const {
    // at throws std::out_of_range for a channel index outside the sound's channels.
    return channels.at(static_cast<size_t>(channel)).levels;
}

ALuint TOpenALSound::GetChannelSource(int32_t channel) const {
    return channels.at(static_cast<size_t>(channel)).source;
}

bool TOpenALSound::IsChannelReserved(int32_t channel) const {
    return channels.at(static_cast<size_t>(channel)).voice != nullptr;
}

// ---- TOpenALVoice ----

TOpenALVoice::TOpenALVoice(TOpenALSound& sound, int32_t channel) : sound(&sound), channel(channel) {
    // Reserving the channel here keeps Play and FindFreeChannel from taking it until the voice is
    // destroyed.
    sound.channels[static_cast<size_t>(channel)].voice = this;
}

TOpenALVoice::~TOpenALVoice() {
    if (sound == nullptr)
        return;
    // A loop left running would hold its channel and sound on with nobody able to stop it; a
    // single play is left to finish.
    ALint looping = AL_FALSE;
    alGetSourcei(sound->GetChannelSource(channel), AL_LOOPING, &looping);
    if (looping == AL_TRUE)
        sound->StopChannel(channel);
    // Releases the reservation so the channel can be found free again once it stops.
    sound->channels[static_cast<size_t>(channel)].voice = nullptr;
}

void TOpenALVoice::Play(bool loop, float volume, float pan, float frequency) {
    if (sound == nullptr)
        return;
    // Rewinds first, so a replay always starts from the beginning of the sample.
    Stop();
    sound->SetVolume(channel, volume);
    sound->SetPan(channel, pan);
    sound->SetFrequency(channel, frequency);
    ALuint source = sound->GetChannelSource(channel);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void TOpenALVoice::Stop() {
    if (sound != nullptr)
        sound->StopChannel(channel);
}

bool TOpenALVoice::IsStopped() {
    if (sound == nullptr)
        return true;
    ALint state = AL_STOPPED;
    alGetSourcei(sound->GetChannelSource(channel), AL_SOURCE_STATE, &state);
    return state != AL_PLAYING;
}

void TOpenALVoice::SetVolume(float volume) {
    if (sound != nullptr)
        sound->SetVolume(channel, volume);
}

void TOpenALVoice::SetPan(float pan) {
    if (sound != nullptr)
        sound->SetPan(channel, pan);
}

void TOpenALVoice::SetFrequency(float frequency) {
    if (sound != nullptr)
        sound->SetFrequency(channel, frequency);
}

// ---- TOpenALSoundSystem ----

TOpenALSoundSystem::TOpenALSoundSystem(TFileSystem& files) : files(files) {
    device = alcOpenDevice(nullptr);
    if (device == nullptr)
        throw TError(ERR_SOUND_DEVICE, "alcOpenDevice");
    context = alcCreateContext(device, nullptr);
    // The context must be current before TMusicStream is built, since its source and buffers are
    // made on the current context.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        throw TError(ERR_SOUND_CONTEXT, "alcCreateContext");
    }
    // Positions only pan: no source is ever quieter for being far away.
    alDistanceModel(AL_NONE);
    try {
        musicStream = std::make_unique<TMusicStream>(context);
    } catch (...) {
        // Undoes the device and context in reverse order of creation before passing the error on.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        throw;
    }
    // Applies the starting volume to the stream's gain, which has no level of its own until this
    // call.
    SetMusicVolume(musicVolume);
}

TOpenALSoundSystem::~TOpenALSoundSystem() {
    // Everything made on the device goes before the device itself.
    musics.clear();
    // Musics go before the stream because each music's destructor calls Stop on it; sounds go
    // before the context their sources live on.
    musicStream.reset();
    sounds.clear();
    // The context is released only if it is still the current one.
    if (alcGetCurrentContext() == context)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

TSound* TOpenALSoundSystem::GetSound(const char* name, int32_t voices) {
    if (name == nullptr)
        return nullptr;
    // Names match without regard to case, so "Hit.wav" and "HIT.WAV" share one sound; voices only
    // counts when the sound is first loaded.
    for (auto& sound : sounds)
        if (EqualsIgnoringCase(sound->GetName(), name))
            return sound.get();
    std::unique_ptr<TStream> stream = files.Open(name, "rb");
    // A file that cannot be opened gives nullptr, while a file that opens but fails to load throws
    // and adds nothing to the cache.
    if (stream == nullptr)
        return nullptr;
    sounds.push_back(std::make_unique<TOpenALSound>(*this, name, *stream, voices));
    return sounds.back().get();
}

TMusic* TOpenALSoundSystem::GetMusic(const char* name) {
    if (name == nullptr)
        return nullptr;
    for (auto& music : musics)
        if (EqualsIgnoringCase(music->GetName(), name))
            return music.get();
    std::unique_ptr<TStream> stream = files.Open(name, "rb");
    if (stream == nullptr)
        return nullptr;
    // A file that is not a standard MIDI file throws from the constructor and is never cached, so
    // a later call tries again.
    musics.push_back(std::make_unique<TFluidMusic>(*this, *musicStream, name, *stream));
    return musics.back().get();
}

void TOpenALSoundSystem::SetMusicVolume(float volume) {
    musicVolume = volume;
    // musicLevel keeps the hundredths value the gain is derived from: volume 0.5 gives -625.
    musicLevel = MusicVolumeToHundredths(volume);
    musicStream->SetGain(HundredthsToGain(musicLevel));
}
