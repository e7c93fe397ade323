// The level conversions of the audio system and their OpenAL equivalents.
#include "engine/audio/audio_levels.h"

#include <cmath>
#include <limits>

namespace {

// Truncation toward zero that stays defined for every input, NaN and infinities included.
int32_t TruncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// NaN counts as silence.
double ClampLevel(double level) {
    if (!(level > 0.0))
        return 0.0;
    return level < 1.0 ? level : 1.0;
}

int32_t LevelToHundredths(double level) {
    double quiet = 1.0 - ClampLevel(level);
    return TruncateToInt32(SILENCE_HUNDREDTHS * quiet * quiet * quiet * quiet);
}

} // namespace

int32_t EffectVolumeToHundredths(float volume, float soundVolume) {
    return LevelToHundredths(static_cast<double>(volume) * static_cast<double>(soundVolume));
}

int32_t MusicVolumeToHundredths(float musicVolume) {
    return LevelToHundredths(static_cast<double>(musicVolume));
}

int32_t PanToUnits(float pan) {
    int32_t units = TruncateToInt32(static_cast<double>(pan) * 10000.0);
    if (units < PAN_LEFT)
        return PAN_LEFT;
    return units > PAN_RIGHT ? PAN_RIGHT : units;
}

int32_t FrequencyToHertz(int32_t sampleRate, float frequency) {
    int32_t hertz =
        TruncateToInt32(static_cast<double>(sampleRate) * static_cast<double>(frequency));
    return hertz > 0 ? hertz : 0;
}

float HundredthsToGain(int32_t hundredths) {
    if (hundredths <= SILENCE_HUNDREDTHS)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

TPanPosition PanUnitsToPosition(int32_t units) {
    double x = units / 10000.0;
    if (x < -1.0)
        x = -1.0;
    if (x > 1.0)
        x = 1.0;
    return {static_cast<float>(x), 0.0f, static_cast<float>(-std::sqrt(1.0 - x * x))};
}

float HertzToPitch(int32_t hertz, int32_t sampleRate) {
    // No rate at all means the recorded rate, as on the mixers the conversions come from; a
    // pitch of 0 would hold a channel busy forever.
    if (hertz <= 0 || sampleRate <= 0)
        return 1.0f;
    return static_cast<float>(static_cast<double>(hertz) / sampleRate);
}
