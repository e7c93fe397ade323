// The level conversions: hundredths of a decibel, pan units, hertz, and their OpenAL forms.
#include "engine/audio/audio_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The NaN rows in each table check that a non-number maps to a fixed level rather than passing
// through.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// The expected levels fit -10000 × (1 − v)^4, with v the product of the two volumes. For example,
// 0.75 gives -10000 × 0.25^4 = -39.0625, which truncates to -39. v is clamped to 0..1 first.
TEST(AudioLevels, EffectVolumeInHundredthsOfADecibel) {
    struct Case {
        float volume;
        float soundVolume;
        int32_t expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 0},       {1.0f, 0.5f, -625},           {0.5f, 1.0f, -625},
        {0.0f, 1.0f, -10000},  {1.0f, 0.0f, -10000},         {0.75f, 1.0f, -39}, // -39.0625
        {0.25f, 1.0f, -3164}, // -3164.0625, truncated toward zero
        {2.0f, 1.0f, 0},      // above full is full, not silence
        {-1.0f, 1.0f, -10000}, {NOT_A_NUMBER, 1.0f, -10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectVolumeToHundredths(c.volume, c.soundVolume), c.expected)
            << c.volume << " x " << c.soundVolume;
}

TEST(AudioLevels, MusicVolumeInHundredthsOfADecibel) {
    struct Case {
        float volume;
        int32_t expected;
    };
    // Music follows the same curve with one volume: 0.5 gives -625, 3.0 clamps to 0, and -0.5
    // clamps to -10000.
    const Case cases[] = {{1.0f, 0}, {0.5f, -625}, {0.0f, -10000}, {3.0f, 0}, {-0.5f, -10000}};
    for (const Case& c : cases)
        EXPECT_EQ(MusicVolumeToHundredths(c.volume), c.expected) << c.volume;
}

TEST(AudioLevels, PanInPanUnits) {
    struct Case {
        float pan;
        int32_t expected;
    };
    // Pan is scaled by 10000 and clamped to ±10000. -0.00005 gives -0.5, which truncates to 0, and
    // NaN gives the centre.
    const Case cases[] = {{-1.0f, -10000}, {1.0f, 10000},   {0.0f, 0},      {0.25f, 2500},
                          {-0.00005f, 0},  {-5.0f, -10000}, {1e30f, 10000}, {NOT_A_NUMBER, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PanToUnits(c.pan), c.expected) << c.pan;
}

TEST(AudioLevels, FrequencyInHertz) {
    struct Case {
        int32_t sampleRate;
        float frequency;
        int32_t expected;
    };
    // The product of rate and frequency saturates at the int32 maximum on overflow, and negative
    // or NaN frequencies give 0.
    const Case cases[] = {
        {22050, 2.0f, 44100},    {22050, 1.0f, 22050},
        {22050, 0.5f, 11025},    {11025, 0.0f, 0},
        {22050, -1.0f, 0},       {44100, 1e30f, std::numeric_limits<int32_t>::max()},
        {8000, NOT_A_NUMBER, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyToHertz(c.sampleRate, c.frequency), c.expected)
            << c.sampleRate << " x " << c.frequency;
}

TEST(AudioLevels, OpenALForms) {
    // Gain is 10^(hundredths / 2000): -2000 gives 0.1, and -625 gives 10^-0.3125 ≈ 0.486968.
    EXPECT_FLOAT_EQ(HundredthsToGain(0), 1.0f);
    EXPECT_FLOAT_EQ(HundredthsToGain(-2000), 0.1f);
    EXPECT_NEAR(HundredthsToGain(-625), 0.486968f, 1e-5f);
    // The bottom of the scale is silence, not a very small level.
    EXPECT_EQ(HundredthsToGain(-10000), 0.0f);
    EXPECT_GT(HundredthsToGain(-9999), 0.0f);

    struct PanCase {
        int32_t units;
        float x;
        float z;
    };
    // Pan becomes a point on the unit circle in the x–z plane, with x = units / 10000 and z = -√(1
    // − x²), so 6000 gives (0.6, -0.8).
    const PanCase pans[] = {
        {-10000, -1.0f, 0.0f}, {0, 0.0f, -1.0f}, {10000, 1.0f, 0.0f}, {6000, 0.6f, -0.8f}};
    for (const PanCase& c : pans) {
        TPanPosition position = PanUnitsToPosition(c.units);
        EXPECT_NEAR(position.x, c.x, 1e-6f) << c.units;
        EXPECT_EQ(position.y, 0.0f);
        EXPECT_NEAR(position.z, c.z, 1e-6f) << c.units;
    }

    // Pitch is the hertz divided by the sample rate.
    EXPECT_FLOAT_EQ(HertzToPitch(44100, 22050), 2.0f);
    EXPECT_FLOAT_EQ(HertzToPitch(11025, 22050), 0.5f);
    // 0 Hz plays at the recorded rate rather than freezing the channel.
    EXPECT_FLOAT_EQ(HertzToPitch(0, 22050), 1.0f);
}

} // namespace
