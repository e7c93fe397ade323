// The RIFF WAVE reader of sound effects.
#include "engine/audio/wav_file.h"

#include "engine/core/error.h"

#include <cstring>
#include <limits>

namespace {

// The "fmt " fields up to blockAlign: tag 2, channels 2, rate 4, byte rate 4 and block align 2
// bytes make 14.
constexpr size_t FORMAT_MIN_SIZE = 14;

// Little-endian, as RIFF stores numbers; the caller must have checked that the bytes exist.
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Every rejection throws the same code; a null name is passed on as empty text.
[[noreturn]] void Reject(const char* name) {
    throw TError(ERR_BAD_WAV, name ? name : "");
}

} // namespace

TWavChunks ReadWavChunks(const uint8_t* data, size_t size, const char* name) {
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0)
        Reject(name);

    // 64-bit positions: a chunk length near 4 GiB must not wrap the walk round.
    uint64_t end = uint64_t{8} + Read32(data + 4);
    // A RIFF length claiming more than the buffer holds is cut to the buffer, so the walk stays
    // inside memory.
    if (end > size)
        end = size;

    TWavChunks chunks;
    uint64_t position = 12;
    // Stops when fewer than 8 header bytes remain or once both chunks are found, so later chunks
    // are never looked at.
    while (position + 8 <= end && !(chunks.hasFormat && chunks.hasData)) {
        const uint8_t* header = data + position;
        uint64_t length = Read32(header + 4);
        uint64_t body = position + 8;
        // What the file really holds of this chunk; a chunk never reads past the last byte.
        uint64_t held = body + length <= size ? length : size - body;

        // A second "fmt " is skipped like any unknown chunk; the first must have 14 bytes both by
        // its stated length and in the file.
        if (!chunks.hasFormat && std::memcmp(header, "fmt ", 4) == 0) {
            if (length < FORMAT_MIN_SIZE || held < FORMAT_MIN_SIZE)
                Reject(name);
            const uint8_t* p = data + body;
            chunks.hasFormat = true;
            chunks.format.formatTag = Read16(p);
            chunks.format.channels = Read16(p + 2);
            chunks.format.samplesPerSec = Read32(p + 4);
            chunks.format.avgBytesPerSec = Read32(p + 8);
            chunks.format.blockAlign = Read16(p + 12);
            // A chunk of 14 or 15 bytes has no bits field, so it is derived: blockAlign 4 with 2
            // channels gives 4 / 2 * 8 = 16; with 0 channels it stays 0 and ParseWav rejects it.
            if (held >= 16)
                chunks.format.bitsPerSample = Read16(p + 14);
            else if (chunks.format.channels != 0)
                chunks.format.bitsPerSample =
                    static_cast<uint16_t>(chunks.format.blockAlign / chunks.format.channels * 8);
        } else if (!chunks.hasData && std::memcmp(header, "data", 4) == 0) {
            chunks.hasData = true;
            chunks.samples = data + body;
            chunks.length = static_cast<uint32_t>(held);
        }
        // Chunk bodies are padded to even sizes: a 7-byte body moves the walk to body + 8.
        position = body + length + (length & 1);
    }
    return chunks;
}

TWavChunks ParseWav(const uint8_t* data, size_t size, const char* name) {
    TWavChunks chunks = ReadWavChunks(data, size, name);
    const TWaveFormat& format = chunks.format;
    if (!chunks.hasFormat || !chunks.hasData || format.formatTag != WAVE_FORMAT_PCM ||
        (format.channels != 1 && format.channels != 2) ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16) || format.samplesPerSec == 0 ||
        format.samplesPerSec > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        Reject(name);
    // Bytes per sample frame, never 0 after the checks above: stereo 16-bit gives 2 * 16 / 8 = 4,
    // so a 1003-byte chunk keeps 1000.
    uint32_t frame = format.channels * format.bitsPerSample / 8u;
    chunks.length -= chunks.length % frame;
    return chunks;
}
