// Test entry: SDL runs on its dummy video driver unless the environment names another, so the
// Direct3D-like display draws with SDL's software renderer and needs no display.
#include <gtest/gtest.h>

#include <cstdlib>

// With an X server about, SDL's session bus connection leaves libdbus's own blocks behind.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 0); // OpenAL Soft's silent device
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
