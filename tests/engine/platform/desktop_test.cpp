#include "engine/platform/desktop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

TEST(Desktop, DepthIsBytesPerPixelTimesEight) {
    // The dummy driver's desktop is 1024 x 768 with 32-bit pixels of 24 significant bits.
    int32_t width = -1;
    int32_t height = -1;
    int32_t bpp = -1;
    getDesktopMode(&width, &height, &bpp);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(bpp, 32);
    bpp = -1;
    getDesktopMode(nullptr, nullptr, &bpp); // any output may be left out
    EXPECT_EQ(bpp, 32);
}

TEST(Desktop, MessageBoxGoesToStandardErrorWithoutADisplay) {
    testing::internal::CaptureStderr();
    ShowMessageBox("Can't open Datos.ppk", "Error");
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "Error: Can't open Datos.ppk\n");
}
