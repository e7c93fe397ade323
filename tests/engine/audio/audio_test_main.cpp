// The audio test program's entry: every test runs on a wave-file device, with no sound card.
//
// OpenAL Soft's wave backend writes the mix of the open device to a file of this run's own.
#include "audio_fixtures.h"

#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TempDir scratch;
    SetMixFilePath(scratch.Path() + "/mix.wav");
    // 16-bit output without dither, so silence is written as exact zeros.
    std::string config = "[general]\n"
                         "drivers = wave\n"
                         "channels = stereo\n"
                         "sample-type = int16\n"
                         "frequency = 44100\n"
                         "dither = false\n"
                         "[wave]\n"
                         "file = " +
                         MixFilePath() + "\n";
    std::string configPath = scratch.Write("alsoft.conf", config);
    setenv("ALSOFT_CONF", configPath.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return RUN_ALL_TESTS();
}
