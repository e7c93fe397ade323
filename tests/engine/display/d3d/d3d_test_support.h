// Helpers of the Direct3D-like display's tests: a device system whose machine the test
// describes, a device whose presents can fail, generated images and frame comparison.
#pragma once

#include "engine/display/d3d/d3d_device.h"
#include "engine/res/image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A device that fails the next failures presents, as a lost device would.
class TFlakyDevice : public TD3DDevice {
public:
    TFlakyDevice(SDL_Renderer* renderer, SDL_Texture* backBuffer, int32_t width, int32_t height,
                 int32_t& failures)
        : TD3DDevice(renderer, backBuffer, width, height), failures(failures) {}
    bool present(bool verticalSync) override;

private:
    int32_t& failures;
};

// The machine's own devices, with what the test changes: capabilities edited or hidden,
// video modes replaced, presents failing; counts the devices made.
class TTestSystem : public TD3DSystem {
public:
    bool initialize() override { return !failInitialize && TD3DSystem::initialize(); }
    bool getDeviceCaps(int32_t index, TD3DCaps& caps) override;
    std::vector<TD3DVideoMode> getVideoModes() override;

    bool failInitialize = false;
    bool hideDevices = false;
    std::function<void(TD3DCaps&)> editCaps;
    std::optional<std::vector<TD3DVideoMode>> modes;
    int32_t presentFailures = 0;
    int32_t devicesMade = 0;

protected:
    std::unique_ptr<TD3DDevice> makeDevice(SDL_Renderer* renderer, SDL_Texture* backBuffer,
                                           int32_t width, int32_t height) override;
};

// Chooses SDL's video driver for the lifetime of the object (SDL must not be running).
class TScopedVideoDriver {
public:
    explicit TScopedVideoDriver(const char* name);
    ~TScopedVideoDriver();
    TScopedVideoDriver(const TScopedVideoDriver&) = delete;
    TScopedVideoDriver& operator=(const TScopedVideoDriver&) = delete;

private:
    std::optional<std::string> previous;
};

// While it lives, blocks allocated are not reported by the leak checker: the X client
// libraries and the GL driver keep some for the life of the process (and unload the driver
// before the check, so they cannot be told apart by name). Nothing in other builds.
class TDriverAllocations {
public:
    TDriverAllocations();
    ~TDriverAllocations();
    TDriverAllocations(const TDriverAllocations&) = delete;
    TDriverAllocations& operator=(const TDriverAllocations&) = delete;
};

// rgba(x, y) gives the pixel's red, green, blue and alpha bytes.
TImage MakeImage(int32_t width, int32_t height, int32_t bpp,
                 const std::function<uint32_t(int32_t x, int32_t y)>& rgba);
inline uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
    return (r << 24) | (g << 16) | (b << 8) | a;
}

// Channel of an 0xAARRGGBB pixel: 0 blue, 1 green, 2 red.
inline int32_t Channel(uint32_t argb, int32_t index) {
    return static_cast<int32_t>((argb >> (8 * index)) & 0xFFu);
}
// The largest difference of the red, green and blue channels.
int32_t ColourDistance(uint32_t a, uint32_t b);

// How two frames of 0xAARRGGBB pixels differ in colour.
struct TFrameDifference {
    double meanDistance = 0.0; // mean over all pixels of the largest channel difference
    double farFraction = 0.0;  // share of pixels whose largest channel difference is above far
    int32_t largestDistance = 0;
};
TFrameDifference CompareFrames(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                               int32_t far);
// Writes a frame as PNG (for looking at a failed comparison).
bool SaveFrame(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
               const std::string& path);
