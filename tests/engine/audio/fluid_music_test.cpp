// MIDI music: file check, cache, one music at a time, repeats, master volume, no soundfont.
#include "engine/audio/fluid_music.h"

#include "audio_fixtures.h"
#include "engine/audio/openal_sound_system.h"
#include "engine/core/error.h"
#include "engine/res/file_system.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // Whether the variable existed is recorded so the destructor can restore the old value or
    // unset it. The name pointer is stored as given, so it must outlive the object.
    ScopedVariable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            hadValue = true;
            previous = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (hadValue)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }
    // Copies are deleted so that no two objects restore the same variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    bool hadValue = false;
    std::string previous;
};

class FluidMusicTest : public testing::Test {
protected:
    // Each test gets its own TempDir: two 30-second files for switching between musics, and a
    // 0.05-second one that ends quickly.
    FluidMusicTest() {
        files.AddSearchPath((dir.Path() + "/").c_str());
        dir.Write("Musica/Larga.mid", MakeMidi(30.0));
        dir.Write("Musica/Otra.mid", MakeMidi(30.0));
        dir.Write("Musica/Breve.mid", MakeMidi(0.05));
    }

    // The system is built on first use, so a test can change the environment (as the soundfont
    // test does) before the system reads it.
    TOpenALSoundSystem& System() {
        if (!system)
            system = std::make_unique<TOpenALSoundSystem>(files);
        return *system;
    }

    // The cast expects GetMusic on this system to hand back a TFluidMusic.
    TFluidMusic* Load(const char* name) {
        return static_cast<TFluidMusic*>(System().GetMusic(name));
    }

    TempDir dir;
    TFileSystem files;
    std::unique_ptr<TOpenALSoundSystem> system;
};

TEST(StandardMidi, AcceptsTrackChunksAmongOthers) {
    std::string midi = MakeMidi(0.5);
    EXPECT_NO_THROW(
        CheckStandardMidi(reinterpret_cast<const uint8_t*>(midi.data()), midi.size(), "x.mid"));
    // An unknown chunk between the header and the track is skipped.
    std::string withExtra =
        midi.substr(0, 14) + "XFIH" + std::string("\0\0\0\2ab", 6) + midi.substr(14);
    EXPECT_NO_THROW(CheckStandardMidi(reinterpret_cast<const uint8_t*>(withExtra.data()),
                                      withExtra.size(), "x.mid"));
}

TEST(StandardMidi, RejectsWithCode22NamingWhatFailed) {
    struct Case {
        const char* what;
        std::string file;
        const char* failure;
    };
    // The offsets in the good file are 4 for the header length, 10 for the track count, 12 for the
    // division and 18 for the track length.
    std::string good = MakeMidi(0.5);
    auto patched = [&good](size_t at, std::string bytes) {
        std::string file = good;
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    const Case cases[] = {
        {"empty", "", "Not a standard MIDI file"},
        {"a WAV file", MakeWav(1, 8, 8000, 100), "Not a standard MIDI file"},
        {"header length 5", patched(4, std::string("\0\0\0\5", 4)), "MIDI header too short"},
        {"header past the end", patched(4, std::string("\0\0\1\0", 4)), "MIDI header too short"},
        {"no tracks", patched(10, std::string("\0\0", 2)), "MIDI file without tracks"},
        {"division 0", patched(12, std::string("\0\0", 2)), "Unsupported MIDI time division"},
        {"SMPTE division", patched(12, "\xE7\x28"), "Unsupported MIDI time division"},
        {"two tracks announced", patched(10, std::string("\0\2", 2)), "MIDI track missing"},
        {"track cut short", good.substr(0, good.size() - 2),
         "MIDI chunk runs past the end of the file"},
        {"track length 4 GiB", patched(18, "\xFF\xFF\xFF\xFF"),
         "MIDI chunk runs past the end of the file"},
    };
    for (const Case& c : cases) {
        try {
            CheckStandardMidi(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(),
                              "Musica\\Rota.mid");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), 22) << c.what;
            // The message is the failure text, then ": ", then the name passed to the check.
            EXPECT_EQ(std::string(error.GetText()), std::string(c.failure) + ": Musica\\Rota.mid")
                << c.what;
        }
    }
}

TEST_F(FluidMusicTest, CachesByNameAndRejectsBadFiles) {
    TFluidMusic* music = Load("Musica\\Larga.mid");
    ASSERT_NE(music, nullptr);
    EXPECT_STREQ(music->GetName(), "Musica\\Larga.mid");
    // Lookup ignores case and returns the same cached object.
    EXPECT_EQ(Load("MUSICA\\larga.MID"), music);
    EXPECT_EQ(System().GetMusic("Musica\\Falta.mid"), nullptr);
    EXPECT_EQ(System().GetMusic(nullptr), nullptr);

    dir.Write("Musica/Rota.mid", "MThd");
    // When asked twice, the second request throws as well rather than returning anything for the
    // broken name.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(System().GetMusic("Musica\\Rota.mid"), TError);
}

TEST_F(FluidMusicTest, StartingAMusicStopsEveryOther) {
    TFluidMusic* first = Load("Musica\\Larga.mid");
    TFluidMusic* second = Load("Musica\\Otra.mid");
    EXPECT_FALSE(first->IsPlaying());
    first->Play(true);
    EXPECT_TRUE(first->IsPlaying());
    second->Play(false);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // Stopping a music that is not playing leaves the other alone.
    first->Stop();
    EXPECT_TRUE(second->IsPlaying());
    second->Stop();
    EXPECT_FALSE(second->IsPlaying());
}

TEST_F(FluidMusicTest, LoopingMeansTenThousandRepeats) {
    TFluidMusic* music = Load("Musica\\Breve.mid");
    music->Play(true);
    // Looping is stored as 10000 repeats, and a single play as 0.
    EXPECT_EQ(music->GetRepeats(), 10000);
    music->Play(false);
    EXPECT_EQ(music->GetRepeats(), 0);

    // Played once, a 50 ms music ends within seconds of sound (the synthesizer lets its notes
    // ring out for a while first); looped, it is still playing after twice that. The music is
    // rendered ahead rather than waited for.
    constexpr int32_t TENTH = 4410; // frames
    // TENTH is a tenth of a second at 44100 frames a second. The loop below gives up after 80
    // tenths, which is 8 seconds.
    TMusicStream& stream = System().GetMusicStream();
    int32_t once = 0;
    while (music->IsPlaying() && once < 80 * TENTH) {
        stream.Skip(TENTH);
        once += TENTH;
    }
    ASSERT_FALSE(music->IsPlaying()) << "still playing after " << once / 44100.0 << " s";

    music->Play(true);
    // This skips twice the measured play time plus one second more.
    stream.Skip(2 * once + 10 * TENTH);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(FluidMusicTest, VolumeIsTheSystemsMasterGain) {
    TFluidMusic* music = Load("Musica\\Larga.mid");
    EXPECT_EQ(music->GetVolume(), 1.0f);
    music->SetVolume(0.5f);
    EXPECT_EQ(System().GetMusicVolume(), 0.5f);
    EXPECT_EQ(music->GetVolume(), 0.5f);
    EXPECT_EQ(System().GetMusicLevel(), -625);
    ALfloat gain = 0.0f;
    alGetSourcef(System().GetMusicStream().GetSource(), AL_GAIN, &gain);
    // The source gain follows from the -625 level as 10^(-625/2000).
    EXPECT_NEAR(gain, std::pow(10.0f, -625.0f / 2000.0f), 1e-5f);

    System().SetMusicVolume(0.0f);
    EXPECT_EQ(System().GetMusicLevel(), -10000);
    alGetSourcef(System().GetMusicStream().GetSource(), AL_GAIN, &gain);
    // At -10000 the gain is exactly 0.
    EXPECT_EQ(gain, 0.0f);
}

TEST_F(FluidMusicTest, WithoutASoundFontMusicIsSilentAndNothingFails) {
    // The variable names a file that does not exist, and it is set before the first Load so that
    // System() is created with it.
    ScopedVariable soundFont(SOUNDFONT_VARIABLE, (dir.Path() + "/missing.sf2").c_str());
    testing::internal::CaptureStderr();
    TFluidMusic* music = Load("Musica\\Larga.mid");
    Load("Musica\\Otra.mid");
    std::string warnings = testing::internal::GetCapturedStderr();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(System().GetMusicStream().LoadSoundFont());
    // One warning, naming the file that was tried.
    EXPECT_NE(warnings.find("missing.sf2"), std::string::npos) << warnings;
    // When find and rfind agree, "soundfont" appears at most once, even though two musics were
    // loaded.
    EXPECT_EQ(warnings.find("soundfont"), warnings.rfind("soundfont")) << warnings;
    music->Play(true);
    // Without a soundfont, playing still reports as playing.
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(FluidMusicTest, LoadsTheDefaultSoundFont) {
    // The setup installs a General MIDI soundfont where FluidSynth looks by default.
    ASSERT_NE(Load("Musica\\Larga.mid"), nullptr);
    EXPECT_TRUE(System().GetMusicStream().LoadSoundFont())
        << System().GetMusicStream().GetSoundFontPath();
}

} // namespace
