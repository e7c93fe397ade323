// The level conversions of the audio system, in its own units and as OpenAL sees them.
//
// Volumes are hundredths of a decibel, pan is in pan units, playback rates are in hertz; these
// numbers are what the game's levels mean, and OpenAL gets gain, position and pitch from them.
#pragma once

#include <cstdint>

// Hundredths of a decibel: 0 is full level, SILENCE_HUNDREDTHS is no sound at all.
constexpr int32_t SILENCE_HUNDREDTHS = -10000;
// Pan units: PAN_LEFT is the left channel alone, 0 the middle, PAN_RIGHT the right alone.
constexpr int32_t PAN_LEFT = -10000;
constexpr int32_t PAN_RIGHT = 10000;

// -10000 x (1 - volume x soundVolume)^4, truncated toward zero. The product is held to 0..1 so
// that a level above full cannot wrap round into silence.
int32_t EffectVolumeToHundredths(float volume, float soundVolume);
// -10000 x (1 - musicVolume)^4, truncated toward zero, musicVolume held to 0..1.
int32_t MusicVolumeToHundredths(float musicVolume);
// pan x 10000, truncated toward zero and held to PAN_LEFT..PAN_RIGHT.
int32_t PanToUnits(float pan);
// sampleRate x frequency, truncated toward zero; never negative.
int32_t FrequencyToHertz(int32_t sampleRate, float frequency);

// 10^(hundredths / 2000); SILENCE_HUNDREDTHS and below give exactly 0.
float HundredthsToGain(int32_t hundredths);

// A point on the unit circle in front of the listener (OpenAL axes: x right, z backwards), so
// that distance never changes the level and only the direction pans.
struct TPanPosition {
    float x;
    float y;
    float z;
};
TPanPosition PanUnitsToPosition(int32_t units);

// The OpenAL pitch that plays a buffer recorded at sampleRate at hertz; 0 Hz is the recorded
// rate.
float HertzToPitch(int32_t hertz, int32_t sampleRate);
