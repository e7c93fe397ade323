// The RIFF WAVE reader of sound effects.
//
// Finds the format and the samples inside a file held in memory, without copying them.
#pragma once

#include <cstddef>
#include <cstdint>

// The leading fields of the "fmt " chunk, as stored.
struct TWaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    // Derived from blockAlign and channels when the chunk stops before it.
    uint16_t bitsPerSample = 0;
};

// What the chunk walk found. samples points into the walked bytes.
struct TWavChunks {
    bool hasFormat = false;
    TWaveFormat format;
    bool hasData = false;
    const uint8_t* samples = nullptr;
    // Cut to the bytes the file really holds when the chunk claims more.
    uint32_t length = 0;
};

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// Walks the chunks up to the RIFF length, keeping the first "fmt " and the first "data". Throws
// TError 27 with name when the bytes are not RIFF/WAVE or the first "fmt " is shorter than 14
// bytes. Knows nothing of encodings.
TWavChunks ReadWavChunks(const uint8_t* data, size_t size, const char* name);

// ReadWavChunks, then what an effect can be made of: PCM, 8 or 16 bits, mono or stereo, a rate,
// and a "data" chunk. The length is cut to whole sample frames. Anything else: TError 27 with name.
TWavChunks ParseWav(const uint8_t* data, size_t size, const char* name);
