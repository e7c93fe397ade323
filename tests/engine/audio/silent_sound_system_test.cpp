// The silent audio system: names and volumes are kept, nothing plays, nothing fails.
#include "engine/audio/silent_sound_system.h"

#include <gtest/gtest.h>

namespace {

TEST(SilentSoundSystem, CachesSoundsAndMusicsByNameWithoutFiles) {
    TSilentSoundSystem system;
    TSound* sound = system.GetSound("Sonidos\\Yeah.wav", 1);
    ASSERT_NE(sound, nullptr);
    EXPECT_STREQ(sound->GetName(), "Sonidos\\Yeah.wav");
    EXPECT_EQ(system.GetSound("SONIDOS\\yeah.WAV", 4), sound);
    EXPECT_NE(system.GetSound("Sonidos\\Otro.wav", 1), sound);

    TMusic* music = system.GetMusic("Musica\\Gana.mid");
    ASSERT_NE(music, nullptr);
    EXPECT_STREQ(music->GetName(), "Musica\\Gana.mid");
    EXPECT_EQ(system.GetMusic("musica\\GANA.MID"), music);
    EXPECT_EQ(system.GetSound(nullptr, 1), nullptr);
    EXPECT_EQ(system.GetMusic(nullptr), nullptr);
}

TEST(SilentSoundSystem, PlaysNothing) {
    TSilentSoundSystem system;
    TSound* sound = system.GetSound("Sonidos\\Yeah.wav", 1);
    sound->Play(1.0f, 0.0f, 1.0f);
    // Every request gets a voice, and every voice is stopped whatever it is told.
    std::unique_ptr<TVoice> first = sound->CreateVoice();
    std::unique_ptr<TVoice> second = sound->CreateVoice();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->Play(true, 1.0f, -1.0f, 2.0f);
    first->SetVolume(0.5f);
    first->SetPan(1.0f);
    first->SetFrequency(0.5f);
    EXPECT_TRUE(first->IsStopped());
    first->Stop();
    EXPECT_TRUE(first->IsStopped());

    // Silent musics say they play, so code waiting for a music's end does not rush on.
    TMusic* music = system.GetMusic("Musica\\Gana.mid");
    EXPECT_TRUE(music->IsPlaying());
    music->Play(true);
    music->Stop();
    EXPECT_TRUE(music->IsPlaying());
}

TEST(SilentSoundSystem, KeepsVolumes) {
    TSilentSoundSystem system;
    EXPECT_EQ(system.GetSoundVolume(), 1.0f);
    EXPECT_EQ(system.GetMusicVolume(), 1.0f);
    system.SetSoundVolume(0.25f);
    system.SetMusicVolume(0.75f);
    EXPECT_EQ(system.GetSoundVolume(), 0.25f);
    EXPECT_EQ(system.GetMusicVolume(), 0.75f);

    // A silent music sets the system's music volume but reports 0 as its own.
    TMusic* music = system.GetMusic("Musica\\Gana.mid");
    music->SetVolume(0.5f);
    EXPECT_EQ(system.GetMusicVolume(), 0.5f);
    EXPECT_EQ(music->GetVolume(), 0.0f);
}

} // namespace
