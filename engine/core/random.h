// The process-wide pseudo-random generator: values 0 to 32767, seedable so that replays repeat.
#pragma once

#include <cstdint>

constexpr int32_t RANDOM_MAX = 32767;

// A linear congruential generator whose 15-bit output the game's formulas divide by RANDOM_MAX.
class TRandomGenerator {
public:
    explicit TRandomGenerator(uint32_t seed = 1) : state(seed) {}

    void Seed(uint32_t seed) { state = seed; }
    uint32_t GetState() const { return state; }

    int32_t Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int32_t>((state >> 16) & 0x7FFFu);
    }

private:
    uint32_t state;
};

// The one generator that game code draws from.
int32_t Random();
void SeedRandom(uint32_t seed);
uint32_t GetRandomState();
