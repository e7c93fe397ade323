// Generated WAV and MIDI fixtures for the audio tests.
#include "audio_fixtures.h"

namespace {

// This holds the path MixFilePath returns, and it stays empty until SetMixFilePath is called.
std::string mixFilePath;

// The most significant byte comes first, the order MIDI chunk lengths use, so Big32(6) gives 00 00
// 00 06.
std::string Big32(uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// MIDI variable-length quantity: seven bits a byte, high bit set on all but the last.
std::string VariableLength(uint32_t value) {
    // The low seven bits are built first, and each higher group is inserted in front with the
    // continuation bit set. For example, 192 gives 0x81 0x40, and 0 gives the single byte 0x00.
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.insert(bytes.begin(), static_cast<char>((value & 0x7F) | 0x80));
    return bytes;
}

} // namespace

const std::string& MixFilePath() {
    return mixFilePath;
}
void SetMixFilePath(const std::string& path) {
    mixFilePath = path;
}

std::string Little16(uint16_t value) {
    // The low byte comes first, as RIFF stores its numbers.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Little32(uint32_t value) {
    return Little16(static_cast<uint16_t>(value & 0xFFFF)) +
           Little16(static_cast<uint16_t>(value >> 16));
}

std::string WavChunk(const std::string& id, const std::string& body) {
    // The pad byte is not counted in the stored length.
    std::string chunk = id + Little32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() % 2 != 0)
        chunk += '\0';
    return chunk;
}

std::string RiffWave(const std::string& chunks) {
    // The RIFF length covers "WAVE" (4 bytes) plus the chunks, but not the "RIFF" tag or the
    // length field itself.
    return RiffWave(chunks, static_cast<uint32_t>(4 + chunks.size()));
}

std::string RiffWave(const std::string& chunks, uint32_t riffLength) {
    return "RIFF" + Little32(riffLength) + "WAVE" + chunks;
}

std::string PcmFormat(uint16_t channels, uint16_t bits, uint32_t rate) {
    // Block align is bytes per frame: 2 channels at 16 bits give 4, so a rate of 48000 gives a
    // byte rate of 192000. Format tag 1 is PCM.
    uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    return Little16(1) + Little16(channels) + Little32(rate) + Little32(rate * block) +
           Little16(block) + Little16(bits);
}

std::string PcmTone(uint16_t channels, uint16_t bits, uint32_t frames) {
    std::string samples;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        // The tone flips level every 20 frames, a 40-frame period. 8-bit samples are unsigned
        // around 0x80, while 16-bit samples are signed, with 0xA000 being -24576.
        bool high = (frame / 20) % 2 == 0;
        for (uint16_t channel = 0; channel < channels; ++channel) {
            if (bits == 8)
                samples += static_cast<char>(high ? 0xE0 : 0x20);
            else
                samples += Little16(high ? 0x6000 : 0xA000);
        }
    }
    return samples;
}

std::string MakeWav(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames) {
    return RiffWave(WavChunk("fmt ", PcmFormat(channels, bits, rate)) +
                    WavChunk("data", PcmTone(channels, bits, frames)));
}

std::string MakeMidi(double seconds) {
    // 120 beats a minute at 96 ticks a beat is 192 ticks a second.
    uint32_t ticks = static_cast<uint32_t>(seconds * 192.0);
    std::string track;
    track += VariableLength(0) + std::string("\xC0\x00", 2);         // piano
    track += VariableLength(0) + std::string("\x90\x3C\x7F", 3);     // middle C, loud
    track += VariableLength(ticks) + std::string("\x80\x3C\x00", 3); // released
    track += VariableLength(0) + std::string("\xFF\x2F\x00", 3);     // end of track
    // A division of 0x0060 is 96 ticks a quarter note.
    std::string header = std::string("\x00\x00\x00\x01\x00\x60", 6); // type 0, 1 track, 96
    return "MThd" + Big32(6) + header + "MTrk" + Big32(static_cast<uint32_t>(track.size())) + track;
}
