// The process-wide generator behind Random().
#include "engine/core/random.h"

namespace {
// A function-local static, built on first use with seed 1, so draws before any SeedRandom still
// follow a fixed sequence.
TRandomGenerator& ProcessGenerator() {
    static TRandomGenerator generator;
    return generator;
}
} // namespace

int32_t Random() {
    return ProcessGenerator().Next();
}

void SeedRandom(uint32_t seed) {
    ProcessGenerator().Seed(seed);
}

uint32_t GetRandomState() {
    return ProcessGenerator().GetState();
}
