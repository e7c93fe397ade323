// Helpers of the Direct3D-like display's tests.
#include "d3d_test_support.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// VORN_LEAK_CHECKER is set only in AddressSanitizer builds, detected by GCC's __SANITIZE_ADDRESS__
// or Clang's __has_feature, and only then is the LeakSanitizer interface included and called.
#define VORN_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_LEAK_CHECKER 1
#endif
#endif
#ifdef VORN_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

// Disabling here pairs with the enable in the destructor; copying is deleted so one scope cannot
// enable twice.
TDriverAllocations::TDriverAllocations() {
#ifdef VORN_LEAK_CHECKER
    __lsan_disable();
#endif
}

TDriverAllocations::~TDriverAllocations() {
#ifdef VORN_LEAK_CHECKER
    __lsan_enable();
#endif
}

// failures refers to the owning TTestSystem's presentFailures, so every device it made shares one
// count: with 2, the next two presents on any of them fail, and later ones reach the real present.
bool TFlakyDevice::present(bool verticalSync) {
    if (failures > 0) {
        --failures;
        return false;
    }
    return TD3DDevice::present(verticalSync);
}

bool TTestSystem::getDeviceCaps(int32_t index, TD3DCaps& caps) {
    // editCaps runs only on capabilities the real system filled in, never when devices are hidden
    // or the index has none.
    if (hideDevices || !TD3DSystem::getDeviceCaps(index, caps)) {
        return false;
    }
    if (editCaps) {
        editCaps(caps);
    }
    return true;
}

std::vector<TD3DVideoMode> TTestSystem::getVideoModes() {
    // An empty optional falls back to the real modes; an engaged but empty vector reports no modes
    // at all.
    return modes ? *modes : TD3DSystem::getVideoModes();
}

std::unique_ptr<TD3DDevice> TTestSystem::makeDevice(SDL_Renderer* renderer, SDL_Texture* backBuffer,
                                                    int32_t width, int32_t height) {
    ++devicesMade;
    return std::make_unique<TFlakyDevice>(renderer, backBuffer, width, height, presentFailures);
}

// The previous value is kept so the destructor can restore it, or unset the variable when there
// was none.
TScopedVideoDriver::TScopedVideoDriver(const char* name) {
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) {
        previous = old;
    }
    setenv("SDL_VIDEODRIVER", name, 1);
}

TScopedVideoDriver::~TScopedVideoDriver() {
    if (previous) {
        setenv("SDL_VIDEODRIVER", previous->c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

TImage MakeImage(int32_t width, int32_t height, int32_t bpp,
                 const std::function<uint32_t(int32_t x, int32_t y)>& rgba) {
    TImage image;
    image.Create(width, height, bpp);
    const int32_t bytes = bpp / 8;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = rgba(x, y);
            uint8_t* pixel = image.GetData() + y * image.GetPitch() + x * bytes;
            for (int32_t i = 0; i < bytes; ++i) {
                // Byte i takes bits 24-8i, most significant first: Rgba(1,2,3) = 0x010203FF gives
                // bytes 01 02 03 FF at 32 bpp and drops alpha at 24 bpp.
                pixel[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
            }
        }
    }
    return image;
}

int32_t ColourDistance(uint32_t a, uint32_t b) {
    int32_t largest = 0;
    for (int32_t i = 0; i < 3; ++i) {
        // Alpha is never compared: 0xFF102030 against 0xFF152010 differs by 5, 0 and 32, so the
        // distance is 32.
        largest = std::max(largest, std::abs(Channel(a, i) - Channel(b, i)));
    }
    return largest;
}

TFrameDifference CompareFrames(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                               int32_t far) {
    TFrameDifference difference;
    // Frames of different size, or empty ones, score as maximally different so that any threshold
    // check fails.
    if (a.size() != b.size() || a.empty()) {
        difference.meanDistance = 255.0;
        difference.farFraction = 1.0;
        difference.largestDistance = 255;
        return difference;
    }
    double total = 0.0;
    size_t farCount = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int32_t distance = ColourDistance(a[i], b[i]);
        total += distance;
        // Only distances strictly above far count: with far 48, a distance of exactly 48 is not
        // far off.
        farCount += distance > far ? 1 : 0;
        difference.largestDistance = std::max(difference.largestDistance, distance);
    }
    difference.meanDistance = total / static_cast<double>(a.size());
    difference.farFraction = static_cast<double>(farCount) / static_cast<double>(a.size());
    return difference;
}

bool SaveFrame(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
               const std::string& path) {
    TImage image;
    if (!image.Create(width, height, 24) ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return false;
    }
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Each pixel is written back as red, green and blue bytes, the reverse of the 24-bit read
        // in the scene test.
        uint8_t* pixel = image.GetData() + i * 3;
        pixel[0] = static_cast<uint8_t>(pixels[i] >> 16);
        pixel[1] = static_cast<uint8_t>(pixels[i] >> 8);
        pixel[2] = static_cast<uint8_t>(pixels[i]);
    }
    return image.Save(path.c_str());
}
