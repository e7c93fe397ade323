// End to end: what the working system plays reaches the device's mix.
//
// The test device is OpenAL Soft's wave backend, which writes the mix to a file once the device
// closes.
#include "engine/audio/fluid_music.h"
#include "engine/audio/openal_sound_system.h"

#include "audio_fixtures.h"
#include "engine/audio/wav_file.h"
#include "engine/res/file_system.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The loudest sample of the mix file, which must be 16-bit.
int32_t LoudestSample(const std::string& path) {
    std::string file;
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char block[65536];
        size_t got;
        while ((got = std::fread(block, 1, sizeof block, in)) > 0)
            file.append(block, got);
        std::fclose(in);
    }
    TWavChunks mix =
        ReadWavChunks(reinterpret_cast<const uint8_t*>(file.data()), file.size(), path.c_str());
    EXPECT_EQ(mix.format.bitsPerSample, 16);
    EXPECT_GT(mix.length, 44100u) << "the device wrote less than a quarter of a second";
    int32_t loudest = 0;
    for (uint32_t i = 0; i + 1 < mix.length; i += 2) {
        int32_t sample = static_cast<int16_t>(mix.samples[i] | mix.samples[i + 1] << 8);
        loudest = std::max(loudest, std::abs(sample));
    }
    return loudest;
}

TEST(AudioOutput, EffectsAndMusicReachTheMixUnlessTurnedDown) {
    struct Case {
        const char* what;
        bool effect;
        bool music;
        float volume; // both the sound and the music volume
        bool audible;
    };
    const Case cases[] = {
        {"an effect", true, false, 1.0f, true},
        {"a music", false, true, 1.0f, true},
        {"both at volume 0", true, true, 0.0f, false},
        {"nothing played", false, false, 1.0f, false},
    };
    TempDir dir;
    dir.Write("Sonidos/Tono.wav", MakeWav(1, 16, 22050, 22050 / 2));
    dir.Write("Musica/Tema.mid", MakeMidi(5.0));
    for (const Case& c : cases) {
        {
            TFileSystem files;
            files.AddSearchPath((dir.Path() + "/").c_str());
            TOpenALSoundSystem system(files);
            system.SetSoundVolume(c.volume);
            system.SetMusicVolume(c.volume);
            TSound* effect = system.GetSound("Sonidos\\Tono.wav", 1);
            TMusic* music = system.GetMusic("Musica\\Tema.mid");
            ASSERT_TRUE(system.GetMusicStream().LoadSoundFont()) << "no soundfont installed";
            if (c.effect)
                effect->Play(1.0f, 0.0f, 1.0f);
            if (c.music)
                music->Play(false);
            // Long enough for the music's first buffers to pass through the stream.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        }
        // The device is closed: the file holds this case's mix alone.
        int32_t loudest = LoudestSample(MixFilePath());
        if (c.audible)
            EXPECT_GT(loudest, 500) << c.what;
        else
            EXPECT_EQ(loudest, 0) << c.what;
    }
}

} // namespace
