// The working audio system's effects: loading, cache, channels, voices, levels handed to OpenAL.
#include "engine/audio/openal_sound_system.h"

#include "audio_fixtures.h"
#include "engine/audio/silent_sound_system.h"
#include "engine/core/error.h"
#include "engine/res/file_system.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

class OpenALSoundSystemTest : public testing::Test {
protected:
    // Largo lasts 5 seconds at 22050 Hz, and Corto is 220 frames, 10 ms. Each test gets a fresh
    // system.
    OpenALSoundSystemTest() {
        files.AddSearchPath((dir.Path() + "/").c_str());
        // Long enough to be still playing whenever a test looks.
        dir.Write("Sonidos/Largo.wav", MakeWav(1, 16, 22050, 22050 * 5));
        dir.Write("Sonidos/Corto.wav", MakeWav(1, 16, 22050, 220));
        system = std::make_unique<TOpenALSoundSystem>(files);
    }

    TOpenALSound* Load(const char* name, int32_t channels) {
        return static_cast<TOpenALSound*>(system->GetSound(name, channels));
    }

    static ALint State(ALuint source) {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    TempDir dir;
    TFileSystem files;
    std::unique_ptr<TOpenALSoundSystem> system;
};

TEST_F(OpenALSoundSystemTest, LoadsEveryPcmLayout) {
    struct Case {
        const char* name;
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
    };
    const Case cases[] = {{"Sonidos\\m8.wav", 1, 8, 11025},
                          {"Sonidos\\m16.wav", 1, 16, 22050},
                          {"Sonidos\\s8.wav", 2, 8, 44100},
                          {"Sonidos\\s16.wav", 2, 16, 48000}};
    for (const Case& c : cases) {
        std::string path = c.name;
        // The game's names use backslashes, while the file on disk uses a slash. Only the first
        // backslash is replaced.
        path.replace(path.find('\\'), 1, "/");
        dir.Write(path, MakeWav(c.channels, c.bits, c.rate, 441));
        // Three channels are requested, and the last one (index 2) must hold the whole buffer: 441
        // frames × channels × bytes. For example, stereo 16-bit gives 1764 bytes.
        TOpenALSound* sound = Load(c.name, 3);
        ASSERT_NE(sound, nullptr) << c.name;
        EXPECT_STREQ(sound->GetName(), c.name);
        EXPECT_EQ(sound->GetChannelCount(), 3) << c.name;
        EXPECT_EQ(sound->GetSampleRate(), static_cast<int32_t>(c.rate)) << c.name;
        ALint size = 0;
        ALint buffer = 0;
        alGetSourcei(sound->GetChannelSource(2), AL_BUFFER, &buffer);
        alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
        EXPECT_EQ(size, 441 * c.channels * c.bits / 8) << c.name;
    }
}

TEST_F(OpenALSoundSystemTest, CachesByNameAndKeepsTheFirstChannelCount) {
    TOpenALSound* first = Load("Sonidos\\Largo.wav", 1);
    ASSERT_NE(first, nullptr);
    // The name is matched regardless of case, and the second channel count is ignored.
    EXPECT_EQ(Load("SONIDOS\\largo.WAV", 4), first);
    EXPECT_EQ(first->GetChannelCount(), 1);
    EXPECT_EQ(system->GetSound("Sonidos\\NoEsta.wav", 1), nullptr);
    EXPECT_EQ(system->GetSound(nullptr, 1), nullptr);
}

TEST_F(OpenALSoundSystemTest, PlayOnABusySoundIsDropped) {
    TOpenALSound* sound = Load("Sonidos\\Largo.wav", 1);
    sound->Play(1.0f, 0.0f, 1.0f);
    ASSERT_EQ(State(sound->GetChannelSource(0)), AL_PLAYING);
    sound->Play(0.5f, -1.0f, 2.0f);
    // Had the second Play reached the channel, its levels would show it.
    EXPECT_EQ(sound->GetChannelLevels(0).volume, 0);
    EXPECT_EQ(sound->GetChannelLevels(0).pan, 0);
    // The only channel is busy, so the levels stay those of the first Play: volume 0, pan 0, and
    // 1.0 × 22050 Hz.
    EXPECT_EQ(sound->GetChannelLevels(0).frequency, 22050);
    // With no free channel, no voice can be made either.
    EXPECT_EQ(sound->CreateVoice(), nullptr);
}

TEST_F(OpenALSoundSystemTest, PlayHandsOpenALTheConvertedLevels) {
    TOpenALSound* sound = Load("Sonidos\\Largo.wav", 2);
    // The volume 1.0 times the system volume 0.5 gives -625, pan -1 gives -10000, and frequency 2
    // × 22050 gives 44100.
    system->SetSoundVolume(0.5f);
    sound->Play(1.0f, -1.0f, 2.0f);
    const TChannelLevels& levels = sound->GetChannelLevels(0);
    EXPECT_EQ(levels.volume, -625);
    EXPECT_EQ(levels.pan, -10000);
    EXPECT_EQ(levels.frequency, 44100);

    ALuint source = sound->GetChannelSource(0);
    ALfloat gain = 0.0f;
    ALfloat pitch = 0.0f;
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    ALint looping = AL_TRUE;
    alGetSourcef(source, AL_GAIN, &gain);
    alGetSourcef(source, AL_PITCH, &pitch);
    alGetSource3f(source, AL_POSITION, &x, &y, &z);
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_NEAR(gain, std::pow(10.0f, -625.0f / 2000.0f), 1e-5f);
    EXPECT_FLOAT_EQ(pitch, 2.0f);
    // Pan -10000 places the source at x = -1.
    EXPECT_FLOAT_EQ(x, -1.0f);
    EXPECT_EQ(looping, AL_FALSE);
    EXPECT_EQ(State(source), AL_PLAYING);

    // The second channel takes the next effect while the first still plays.
    sound->Play(0.0f, 1.0f, 1.0f);
    // Volume 0 gives -10000 and a gain of exactly 0.
    EXPECT_EQ(sound->GetChannelLevels(1).volume, -10000);
    EXPECT_EQ(sound->GetChannelLevels(1).pan, 10000);
    alGetSourcef(sound->GetChannelSource(1), AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
}

TEST_F(OpenALSoundSystemTest, ChannelsComeBackWhenTheyStop) {
    TOpenALSound* sound = Load("Sonidos\\Corto.wav", 1);
    sound->Play(1.0f, 0.0f, 1.0f);
    // The only channel is busy, so no voice is possible until it ends.
    EXPECT_EQ(sound->CreateVoice(), nullptr);
    // 10 ms of samples; the device plays in real time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (State(sound->GetChannelSource(0)) == AL_PLAYING &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(sound->CreateVoice(), nullptr);
}

TEST_F(OpenALSoundSystemTest, VoicesReserveTheirChannel) {
    TOpenALSound* sound = Load("Sonidos\\Largo.wav", 2);
    // The voice takes channel 0 without playing it.
    std::unique_ptr<TVoice> voice = sound->CreateVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(sound->IsChannelReserved(0));
    EXPECT_TRUE(voice->IsStopped());

    // A reserved channel is never used by Play, even while it is silent.
    sound->Play(1.0f, 0.0f, 1.0f);
    EXPECT_NE(State(sound->GetChannelSource(0)), AL_PLAYING);
    EXPECT_EQ(State(sound->GetChannelSource(1)), AL_PLAYING);
    EXPECT_EQ(sound->CreateVoice(), nullptr);

    // Releasing the voice frees channel 0 again.
    voice.reset();
    EXPECT_FALSE(sound->IsChannelReserved(0));
    EXPECT_NE(sound->CreateVoice(), nullptr);
}

TEST_F(OpenALSoundSystemTest, VoicePlaysLoopsAndStops) {
    TOpenALSound* sound = Load("Sonidos\\Corto.wav", 1);
    std::unique_ptr<TVoice> voice = sound->CreateVoice();
    ALuint source = sound->GetChannelSource(0);

    voice->Play(true, 1.0f, 0.5f, 0.5f);
    // Pan 0.5 gives 5000, and frequency 0.5 × 22050 gives 11025.
    EXPECT_EQ(sound->GetChannelLevels(0).pan, 5000);
    EXPECT_EQ(sound->GetChannelLevels(0).frequency, 11025);
    ALint looping = AL_FALSE;
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);
    // Ten times longer than the sound: only a loop still plays.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(voice->IsStopped());

    voice->SetVolume(0.5f);
    voice->SetPan(-0.25f);
    voice->SetFrequency(2.0f);
    // Volume 0.5 gives -625, pan -0.25 gives -2500, and frequency 2.0 gives 44100 Hz, a pitch of
    // 2.
    EXPECT_EQ(sound->GetChannelLevels(0).volume, -625);
    EXPECT_EQ(sound->GetChannelLevels(0).pan, -2500);
    EXPECT_EQ(sound->GetChannelLevels(0).frequency, 44100);
    ALfloat pitch = 0.0f;
    alGetSourcef(source, AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 2.0f);

    voice->Stop();
    EXPECT_TRUE(voice->IsStopped());
    ALint offset = -1;
    // Stop rewinds the source to sample offset 0.
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 0);

    // Play again starts once, not looping.
    voice->Play(false, 1.0f, 0.0f, 1.0f);
    alGetSourcei(source, AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);
    EXPECT_FALSE(voice->IsStopped());
}

TEST_F(OpenALSoundSystemTest, DestroyingAVoiceEndsItsLoopOnly) {
    TOpenALSound* sound = Load("Sonidos\\Largo.wav", 2);
    std::unique_ptr<TVoice> looping = sound->CreateVoice();
    std::unique_ptr<TVoice> once = sound->CreateVoice();
    looping->Play(true, 1.0f, 0.0f, 1.0f);
    once->Play(false, 1.0f, 0.0f, 1.0f);
    // Destroying the looping voice stops its source, while the single play runs on to its end.
    // Both channels are released.
    looping.reset();
    once.reset();
    // The loop could never be stopped by anyone else; the single play ends by itself.
    EXPECT_NE(State(sound->GetChannelSource(0)), AL_PLAYING);
    EXPECT_EQ(State(sound->GetChannelSource(1)), AL_PLAYING);
    EXPECT_FALSE(sound->IsChannelReserved(0));
    EXPECT_FALSE(sound->IsChannelReserved(1));
}

TEST_F(OpenALSoundSystemTest, VoiceOutlivingTheSystemDoesNothing) {
    std::unique_ptr<TVoice> voice = Load("Sonidos\\Largo.wav", 1)->CreateVoice();
    system.reset();
    // Once the system is gone, the voice's calls have no effect and it reports itself stopped.
    voice->Play(true, 1.0f, 0.0f, 1.0f);
    voice->SetVolume(0.5f);
    EXPECT_TRUE(voice->IsStopped());
}

TEST_F(OpenALSoundSystemTest, NameWithoutWavGivesASoundThatNeverPlays) {
    // The file holds WAV data under a .raw name, so the sound gets no channels.
    dir.Write("Sonidos/Ruido.raw", MakeWav(1, 16, 22050, 22050));
    TOpenALSound* sound = Load("Sonidos\\Ruido.raw", 4);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetChannelCount(), 0);
    sound->Play(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(sound->CreateVoice(), nullptr);
    // The file must still exist.
    EXPECT_EQ(system->GetSound("Sonidos\\Falta.raw", 1), nullptr);
}

TEST_F(OpenALSoundSystemTest, BadFilesThrowCode27AndStayOutOfTheCache) {
    // The fmt body is cut to 13 bytes, fewer than the 16 PCM fields need.
    std::string shortFormat = RiffWave(WavChunk("fmt ", PcmFormat(1, 16, 22050).substr(0, 13)) +
                                       WavChunk("data", PcmTone(1, 16, 10)));
    dir.Write("Sonidos/Corta.wav", shortFormat);
    dir.Write("Sonidos/Texto.wav", "not a sound at all");
    for (const char* name : {"Sonidos\\Corta.wav", "Sonidos\\Texto.wav"}) {
        // Each name is tried twice, and the second attempt throws as well.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                system->GetSound(name, 1);
                ADD_FAILURE() << name << " was accepted";
            } catch (const TError& error) {
                EXPECT_EQ(error.GetCode(), 27);
                EXPECT_STREQ(error.GetText(), name);
            }
        }
    }
}

TEST_F(OpenALSoundSystemTest, ChannelCountsOutOfRange) {
    // No channels, or fewer than none: a sound that never plays. More channels than the device
    // has sources: code 23 with the name, and nothing cached.
    EXPECT_EQ(Load("Sonidos\\Largo.wav", -3)->GetChannelCount(), 0);
    try {
        system->GetSound("Sonidos\\Corto.wav", 100000);
        ADD_FAILURE() << "100000 channels were made";
    } catch (const TError& error) {
        EXPECT_EQ(error.GetCode(), 23);
        EXPECT_STREQ(error.GetText(), "Sonidos\\Corto.wav");
    }
    EXPECT_EQ(Load("Sonidos\\Corto.wav", 2)->GetChannelCount(), 2);
}

TEST(CreateSoundSystem, GivesTheWorkingSystemOnAWorkingDevice) {
    TFileSystem files;
    std::unique_ptr<TSoundSystem> system = CreateSoundSystem(files);
    // Here the working device is the wave driver that the test program's main configures.
    EXPECT_NE(dynamic_cast<TOpenALSoundSystem*>(system.get()), nullptr);
}

TEST(CreateSoundSystemDeathTest, FallsBackToTheSilentSystemWithoutADevice) {
    // OpenAL reads its driver list once per process, so the device goes missing in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            TFileSystem files;
            std::unique_ptr<TSoundSystem> system = CreateSoundSystem(files);
            bool silent = dynamic_cast<TSilentSoundSystem*>(system.get()) != nullptr;
            std::exit(silent ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
