// The RIFF WAVE reader: the chunk walk, the format checks, and damaged files.
#include "engine/audio/wav_file.h"

#include "audio_fixtures.h"
#include "engine/core/error.h"

#include <gtest/gtest.h>

namespace {

// Gives a view of the built file's bytes without copying. The pointer is good only while the
// string lives unchanged, so each test keeps its file in a named variable.
const uint8_t* Bytes(const std::string& file) {
    return reinterpret_cast<const uint8_t*>(file.data());
}

TEST(WavFile, ReadsEveryPcmLayout) {
    struct Case {
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
    };
    const Case cases[] = {{1, 8, 11025}, {1, 16, 22050}, {2, 8, 44100}, {2, 16, 48000}};
    // Each file holds 100 frames, so the length is frames times channels times bytes per sample: 2
    // channels at 16 bits give 100 * 2 * 2 = 400. The samples start at byte 44: the 12-byte RIFF
    // header, the 8-byte fmt header and its 16 bytes, then the 8-byte data header.
    for (const Case& c : cases) {
        std::string file = MakeWav(c.channels, c.bits, c.rate, 100);
        TWavChunks wav = ParseWav(Bytes(file), file.size(), "tone.wav");
        EXPECT_EQ(wav.format.channels, c.channels);
        EXPECT_EQ(wav.format.bitsPerSample, c.bits);
        EXPECT_EQ(wav.format.samplesPerSec, c.rate);
        EXPECT_EQ(wav.length, 100u * c.channels * c.bits / 8);
        // The samples are the bytes that follow the "data" header, in place.
        EXPECT_EQ(wav.samples, Bytes(file) + 12 + 8 + 16 + 8);
    }
}

// Three bytes of LIST come first, so the fmt header is found only if the pad byte is skipped.
// Among the duplicates, the expected 22050 and the 20 bytes of the 10-frame mono tone come from
// the first fmt and the first data chunk.
TEST(WavFile, WalksOtherChunksAndKeepsTheFirstOfEach) {
    std::string tone = PcmTone(1, 16, 10);
    std::string file = RiffWave(WavChunk("LIST", "odd") + // an odd length is padded to even
                                WavChunk("fmt ", PcmFormat(1, 16, 22050)) +
                                WavChunk("fmt ", PcmFormat(2, 8, 8000)) + WavChunk("data", tone) +
                                WavChunk("data", PcmTone(1, 16, 99)));
    TWavChunks wav = ParseWav(Bytes(file), file.size(), "x");
    EXPECT_EQ(wav.format.samplesPerSec, 22050u);
    EXPECT_EQ(wav.length, tone.size());
}

// Fourteen bytes end before the bits-per-sample field, yet 16 is reported. The data is 4 frames of
// 2 channels at 2 bytes each, 16 bytes in all.
TEST(WavFile, FourteenByteFormatDerivesTheSampleSize) {
    std::string format = PcmFormat(2, 16, 22050).substr(0, 14);
    std::string file = RiffWave(WavChunk("fmt ", format) + WavChunk("data", PcmTone(2, 16, 4)));
    TWavChunks wav = ParseWav(Bytes(file), file.size(), "x");
    EXPECT_EQ(wav.format.bitsPerSample, 16);
    EXPECT_EQ(wav.length, 16u);
}

TEST(WavFile, CutsDataToWhatTheFileHolds) {
    struct Case {
        const char* what;
        std::string file;
        uint32_t expected;
    };
    std::string fmt = WavChunk("fmt ", PcmFormat(1, 16, 22050));
    // A "data" chunk claiming 1000 bytes of which the file holds 40.
    std::string longData = RiffWave(fmt + "data" + Little32(1000) + PcmTone(1, 16, 20));
    // A "data" chunk claiming 4 GiB: the walk must not wrap round.
    std::string hugeData = RiffWave(fmt + "data" + Little32(0xFFFFFFFF) + PcmTone(1, 16, 3));
    // Half a sample frame at the end is dropped.
    std::string oddData = RiffWave(fmt + WavChunk("data", std::string(5, '\x10')));
    // Traced: long keeps the 20 two-byte frames present, 40 bytes. Huge keeps its 3 frames, 6
    // bytes, because its claimed end lies past the file. Odd drops the fifth byte, which is half
    // of a 2-byte mono frame, leaving 4.
    const Case cases[] = {{"long", longData, 40}, {"huge", hugeData, 6}, {"odd", oddData, 4}};
    for (const Case& c : cases) {
        TWavChunks wav = ParseWav(Bytes(c.file), c.file.size(), "x");
        EXPECT_EQ(wav.length, c.expected) << c.what;
        // Whatever length is claimed, the samples must end inside the buffer.
        EXPECT_LE(wav.samples + wav.length, Bytes(c.file) + c.file.size()) << c.what;
    }
}

TEST(WavFile, RejectsWithCode27AndTheName) {
    struct Case {
        const char* what;
        std::string file;
    };
    std::string data = WavChunk("data", PcmTone(1, 16, 10));
    std::string fmt = WavChunk("fmt ", PcmFormat(1, 16, 22050));
    std::string good = RiffWave(fmt + data);
    // Byte 0 starts the RIFF tag and byte 8 starts the WAVE tag; each copy spoils one of them.
    std::string notRiff = good;
    notRiff[0] = 'X';
    std::string notWave = good;
    notWave[8] = 'X';
    std::string adpcm = PcmFormat(1, 4, 22050);
    // Bytes 0 and 1 of the format body are the little-endian format tag, as the last test shows;
    // this sets the tag to 2.
    adpcm[0] = 2;
    const Case cases[] = {
        {"empty", ""},
        {"only a header", good.substr(0, 11)},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"short fmt", RiffWave(WavChunk("fmt ", PcmFormat(1, 16, 22050).substr(0, 13)) + data)},
        {"fmt cut by the file end",
         RiffWave("fmt " + Little32(16) + PcmFormat(1, 16, 1).substr(0, 10))},
        {"no fmt", RiffWave(data)},
        {"no data", RiffWave(fmt)},
        {"data past the RIFF length", RiffWave(fmt + data, 4 + static_cast<uint32_t>(fmt.size()))},
        {"ADPCM", RiffWave(WavChunk("fmt ", adpcm) + data)},
        {"24-bit", RiffWave(WavChunk("fmt ", PcmFormat(1, 24, 22050)) + data)},
        {"three channels", RiffWave(WavChunk("fmt ", PcmFormat(3, 16, 22050)) + data)},
        {"no channels", RiffWave(WavChunk("fmt ", PcmFormat(0, 16, 22050)) + data)},
        {"no rate", RiffWave(WavChunk("fmt ", PcmFormat(1, 16, 0)) + data)},
    };
    // Every case must throw a TError with code 27 whose text is the name given to ParseWav.
    // ADD_FAILURE runs only when nothing is thrown.
    for (const Case& c : cases) {
        try {
            ParseWav(Bytes(c.file), c.file.size(), "Sonidos\\Roto.wav");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const TError& error) {
            EXPECT_EQ(error.GetCode(), 27) << c.what;
            EXPECT_STREQ(error.GetText(), "Sonidos\\Roto.wav") << c.what;
        }
    }
}

TEST(WavFile, ChunkWalkKnowsNothingOfEncodings) {
    // The reader under the checks takes any format, as the test device's own output needs.
    std::string format = PcmFormat(6, 32, 96000);
    // 0xFE followed by 0xFF makes the little-endian tag 0xFFFE, and the 24 zero bytes stretch the
    // format to 40 bytes. ReadWavChunks accepts all of it and reports what it found through
    // hasFormat and hasData.
    format[0] = static_cast<char>(0xFE);
    format[1] = static_cast<char>(0xFF);
    std::string file = RiffWave(WavChunk("fmt ", format + std::string(24, '\0')) +
                                WavChunk("data", std::string(48, '\1')));
    TWavChunks wav = ReadWavChunks(Bytes(file), file.size(), "x");
    EXPECT_TRUE(wav.hasFormat);
    EXPECT_EQ(wav.format.formatTag, 0xFFFE);
    EXPECT_EQ(wav.format.channels, 6);
    EXPECT_TRUE(wav.hasData);
    EXPECT_EQ(wav.length, 48u);
}

} // namespace
