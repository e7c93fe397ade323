// Test entry: SDL uses the X server when there is one (OpenGL needs it); without one the tests
// that need it skip and the rest run on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") != nullptr) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
    } else {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 0); // OpenAL Soft's silent device
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
