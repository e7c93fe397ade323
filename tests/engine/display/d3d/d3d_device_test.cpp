// The device layer on its own: device choice, texture sizes, colour packing, state cache.
#include "d3d_test_support.h"
#include "engine/display/d3d/d3d_surface.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

// A machine of made-up devices; nothing of SDL is asked.
class TListedSystem : public TD3DSystem {
public:
    // Each entry stands for one device. An empty entry makes getDeviceCaps fail, as it would for a
    // device whose caps cannot be read. initialize always succeeds.
    explicit TListedSystem(std::vector<std::optional<TD3DCaps>> devices)
        : devices(std::move(devices)) {}
    bool initialize() override { return true; }
    int32_t getDeviceCount() override { return static_cast<int32_t>(devices.size()); }
    bool getDeviceCaps(int32_t index, TD3DCaps& caps) override {
        if (!devices[static_cast<size_t>(index)]) {
            return false;
        }
        caps = *devices[static_cast<size_t>(index)];
        return true;
    }

private:
    std::vector<std::optional<TD3DCaps>> devices;
};

// Only the name, acceleration and blending are set; every other field keeps its default.
TD3DCaps Device(const char* name, bool accelerated, bool blends) {
    TD3DCaps caps;
    caps.name = name;
    caps.accelerated = accelerated;
    caps.blendsTextures = blends;
    return caps;
}

} // namespace

// By the cases, ChooseDevice takes the first accelerated device that blends, otherwise the first
// device that blends, otherwise it returns -1. On success the chosen caps carry a driverIndex
// equal to the returned index.
TEST(D3DDeviceChoice, TakesTheFirstBlendingDevicePreferringAcceleratedOnes) {
    struct Case {
        const char* what;
        std::vector<std::optional<TD3DCaps>> devices;
        int32_t expected;
    };
    const std::optional<TD3DCaps> unreadable;
    const Case cases[] = {
        {"software alone", {Device("software", false, true)}, 0},
        {"accelerated after software wins",
         {Device("software", false, true), Device("gl", true, true)},
         1},
        {"the first of two accelerated",
         {Device("gl", true, true), Device("gles", true, true), Device("software", false, true)},
         0},
        {"an accelerated one that cannot blend is passed over",
         {Device("gl", true, false), Device("software", false, true)},
         1},
        {"an unreadable device is passed over", {unreadable, Device("software", false, true)}, 1},
        {"nothing blends", {Device("gl", true, false), unreadable}, -1},
        {"no devices", {}, -1},
    };
    for (const Case& c : cases) {
        TListedSystem system(c.devices);
        TD3DCaps chosen;
        const int32_t index = ChooseDevice(system, chosen);
        EXPECT_EQ(index, c.expected) << c.what;
        if (index >= 0) {
            EXPECT_EQ(chosen.driverIndex, index) << c.what;
            EXPECT_EQ(chosen.name, c.devices[static_cast<size_t>(index)]->name) << c.what;
        }
    }
}

// Each side is raised to a power of two and to the minimum. The shorter side then doubles until
// the longer side divided by it is within the ratio; a ratio of 0 means no limit.
TEST(D3DTextureSize, PowersOfTwoRaisedToTheMinimumAndWithinTheAspectRatio) {
    struct Case {
        int32_t width, height, minWidth, minHeight, aspect;
        int32_t textureWidth, textureHeight;
    };
    // Traced: 5 x 200 at ratio 2 starts as 8 x 256 and widens to 128 x 256. 257 x 1 at ratio 1
    // becomes 512 x 1 and then 512 x 512. With a minimum height of 64, 300 x 20 is already 512 x
    // 64.
    const Case cases[] = {
        {300, 20, 1, 1, 8, 512, 64},   // the height doubles until 512 / 64 = 8
        {20, 300, 1, 1, 8, 64, 512},   // the same the other way round
        {100, 30, 1, 1, 0, 128, 32},   // no stated ratio: no limit
        {256, 256, 1, 1, 1, 256, 256}, // already square
        {5, 200, 1, 1, 2, 128, 256},   {3, 3, 16, 8, 0, 16, 8}, // raised to the minimum
        {300, 20, 1, 64, 8, 512, 64},  {1, 1, 1, 1, 0, 1, 1},   {257, 1, 1, 1, 1, 512, 512},
    };
    for (const Case& c : cases) {
        TD3DCaps caps;
        caps.minTextureWidth = c.minWidth;
        caps.minTextureHeight = c.minHeight;
        caps.maxTextureAspectRatio = c.aspect;
        int32_t textureWidth = 0;
        int32_t textureHeight = 0;
        ComputeTextureSize(caps, c.width, c.height, textureWidth, textureHeight);
        EXPECT_EQ(textureWidth, c.textureWidth) << c.width << "x" << c.height << " r" << c.aspect;
        EXPECT_EQ(textureHeight, c.textureHeight) << c.width << "x" << c.height << " r" << c.aspect;
    }
}

// Each channel is scaled by 255 and its fraction dropped, so 76.5 gives 0x4C and 127.5 gives 0x7F.
// Values above 1 hold at 255 and values below 0 at 0, and alpha goes in the top byte.
TEST(D3DColour, PacksIntegerPartsAsArgbAndHoldsOutOfRangeChannels) {
    EXPECT_EQ(PackColour(1.0f, 1.0f, 1.0f, 1.0f), 0xFFFFFFFFu);
    EXPECT_EQ(PackColour(0.2f, 0.3f, 0.5f, 1.0f), 0xFF334C7Fu); // 51, 76.5, 127.5
    EXPECT_EQ(PackColour(1.0f, 0.0f, 0.0f, 0.5f), 0x7FFF0000u);
    EXPECT_EQ(PackColour(2.0f, -1.0f, 0.0f, 0.0f), 0x00FF0000u);
}

// rendersBits answers from the texture format list. The two 8-bit-per-channel formats count for 32
// only, RGB565 adds 16, and YV12 counts for neither.
TEST(D3DCaps, RenderDepthsComeFromTheTextureFormats) {
    TD3DCaps caps;
    caps.textureFormats = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};
    EXPECT_TRUE(caps.rendersBits(32));
    EXPECT_FALSE(caps.rendersBits(16));
    caps.textureFormats.push_back(SDL_PIXELFORMAT_RGB565);
    EXPECT_TRUE(caps.rendersBits(16));
    caps.textureFormats = {SDL_PIXELFORMAT_YV12};
    EXPECT_FALSE(caps.rendersBits(16));
    EXPECT_FALSE(caps.rendersBits(32));
}
