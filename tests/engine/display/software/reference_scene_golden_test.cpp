#include "fixtures.h"
#include "reference_scene.h"

#include "engine/display/software/ddraw_display.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "engine/res/stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Set VORN_UPDATE_GOLDENS=1 to write the pictures of this run as the new goldens.
bool RewritingGoldens() {
    const char* value = std::getenv("VORN_UPDATE_GOLDENS");
    return value != nullptr && std::strcmp(value, "0") != 0 && value[0] != 0;
}

bool LoadPng(const std::string& path, TImage& image) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    TFileStream stream(file, path.c_str());
    return image.Load(stream);
}

} // namespace

// The scene in both render modes at both depths, compared pixel for pixel with the goldens.
TEST(SoftwareReferenceScene, MatchesTheGoldenPictures) {
    TempDir dir;
    WriteReferenceSceneImages(dir.Path());
    TFileSystem files;
    files.AddSearchPath((dir.Path() + "/").c_str());
    struct Case {
        bool software;
        int32_t bpp;
        const char* golden;
    };
    const Case cases[] = {
        {false, 16, "escena_ddraw_16.png"},
        {false, 32, "escena_ddraw_32.png"},
        {true, 16, "escena_software_16.png"},
        {true, 32, "escena_software_32.png"},
    };
    for (const Case& c : cases) {
        TDDrawDisplay display(files, "Escena", 640, 480, c.bpp, false, c.software);
        ASSERT_TRUE(DrawReferenceScene(display));
        TImage frame;
        ASSERT_TRUE(display.readBackBuffer(frame));
        const std::string path = std::string(VORN_SOFTWARE_GOLDEN_DIR) + "/" + c.golden;
        if (RewritingGoldens()) {
            std::filesystem::create_directories(VORN_SOFTWARE_GOLDEN_DIR);
            ASSERT_TRUE(frame.Save(path.c_str())) << path;
            continue;
        }
        TImage golden;
        ASSERT_TRUE(LoadPng(path, golden)) << path << " (VORN_UPDATE_GOLDENS=1 writes it)";
        ASSERT_EQ(golden.GetWidth(), frame.GetWidth());
        ASSERT_EQ(golden.GetHeight(), frame.GetHeight());
        ASSERT_EQ(golden.GetBpp(), 24);
        int32_t differing = 0;
        int32_t firstX = -1;
        int32_t firstY = -1;
        for (int32_t y = 0; y < frame.GetHeight(); ++y) {
            for (int32_t x = 0; x < frame.GetWidth(); ++x) {
                const size_t at = static_cast<size_t>(y) * frame.GetPitch() + x * 3;
                if (std::memcmp(frame.GetData() + at, golden.GetData() + at, 3) != 0) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0) << c.golden << ": first difference at " << firstX << "," << firstY;
    }
}

// The modes must differ where the scene says they do: DDraw drops the 0.75 box and draws
// soft edges hard; Software blends both.
TEST(SoftwareReferenceScene, ModesDifferWhereTheirRulesDo) {
    TempDir dir;
    WriteReferenceSceneImages(dir.Path());
    TFileSystem files;
    files.AddSearchPath((dir.Path() + "/").c_str());
    TImage frames[2];
    for (int32_t software = 0; software < 2; ++software) {
        TDDrawDisplay display(files, "Escena", 640, 480, 32, false, software != 0);
        ASSERT_TRUE(DrawReferenceScene(display));
        ASSERT_TRUE(display.readBackBuffer(frames[software]));
    }
    auto pixel = [&](int32_t which, int32_t x, int32_t y) {
        const uint8_t* p = frames[which].GetData() + y * frames[which].GetPitch() + x * 3;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // Inside the 0.75 box (drawn at 96, 16): opaque in DDraw, blended in Software.
    EXPECT_NE(pixel(0, 120, 40), pixel(1, 120, 40));
    // The soft puff at 416, 16 (its centre at 24, 32) is the same in its opaque middle.
    EXPECT_EQ(pixel(0, 440, 48), pixel(1, 440, 48));
}
