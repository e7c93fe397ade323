// Fuzzes the WAV reader of sound effects as the sound loader calls it, on a whole file in memory.
#include "engine/audio/wav_file.h"
#include "engine/core/error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input, so that any read past its end is caught.
    auto* copy = new uint8_t[size > 0 ? size : 1];
    if (size > 0)
        std::memcpy(copy, data, size);
    try {
        TWavChunks wav = ParseWav(copy, size, "fuzz.wav");
        // The samples handed to the mixer must lie inside the file and be whole frames.
        const uint32_t frame = wav.format.channels * wav.format.bitsPerSample / 8u;
        if (wav.samples < copy || wav.samples + wav.length > copy + size || frame == 0 ||
            wav.length % frame != 0)
            std::abort();
        if (wav.length > 0) {
            volatile uint8_t sum = wav.samples[0];
            sum = static_cast<uint8_t>(sum + wav.samples[wav.length - 1]);
            (void)sum;
        }
    } catch (const TError& error) {
        if (error.GetCode() != ERR_BAD_WAV || std::strcmp(error.GetText(), "fuzz.wav") != 0)
            std::abort();
    }
    delete[] copy;
    return 0;
}
