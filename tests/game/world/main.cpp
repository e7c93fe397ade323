// Test entry: SDL runs on its dummy video driver, so no display and no dialog is needed.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 0); // OpenAL Soft's silent device
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
