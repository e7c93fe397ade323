// Generated WAV and MIDI fixtures for the audio tests, and where the test device writes its mix.
#pragma once

#include <cstdint>
#include <string>

// The file OpenAL Soft's wave backend writes the mix of the open device to (set up by the test
// program's main before any test runs).
const std::string& MixFilePath();
void SetMixFilePath(const std::string& path);

std::string Little16(uint16_t value);
std::string Little32(uint32_t value);

// One RIFF chunk: identifier, length, body, and the pad byte of an odd length.
std::string WavChunk(const std::string& id, const std::string& body);
// The RIFF/WAVE wrapper; the RIFF length is the real one unless given.
std::string RiffWave(const std::string& chunks);
std::string RiffWave(const std::string& chunks, uint32_t riffLength);
// A 16-byte PCM "fmt " body.
std::string PcmFormat(uint16_t channels, uint16_t bits, uint32_t rate);
// A loud square wave of frames sample frames.
std::string PcmTone(uint16_t channels, uint16_t bits, uint32_t frames);
// A whole PCM WAV file of a loud tone.
std::string MakeWav(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames);

// A type-0 standard MIDI file playing one piano note for about seconds (120 beats a minute,
// 96 ticks a beat).
std::string MakeMidi(double seconds);
