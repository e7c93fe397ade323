// The OpenGL display tests' shared fixture and picture helpers.
#include "gl_fixture.h"

#include "engine/core/error.h"

#include <SDL.h>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <stdexcept>
#include <string>

TImage PatternImage(int32_t width, int32_t height, int32_t bpp) {
    TImage image;
    EXPECT_TRUE(image.Create(width, height, bpp));
    const int32_t bytes = bpp / 8;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.GetData() + y * image.GetPitch() + x * bytes;
            const uint8_t values[4] = {static_cast<uint8_t>(x * 37 + y * 11 + 3),
                                       static_cast<uint8_t>(x * 5 + y * 53 + 7),
                                       static_cast<uint8_t>((x ^ y) * 7 + 101), 255};
            for (int32_t i = 0; i < bytes; ++i) {
                p[i] = values[i];
            }
        }
    }
    return image;
}

TImage SolidImage(int32_t width, int32_t height, int32_t bpp, uint32_t argb) {
    TImage image;
    EXPECT_TRUE(image.Create(width, height, bpp));
    const int32_t bytes = bpp / 8;
    const uint8_t values[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                               static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
    for (int32_t i = 0; i < width * height; ++i) {
        for (int32_t c = 0; c < bytes; ++c) {
            image.GetData()[i * bytes + c] = values[c];
        }
    }
    return image;
}

uint32_t RgbAt(const TImage& image, int32_t x, int32_t y) {
    const int32_t bytes = image.GetBpp() / 8;
    const uint8_t* p = image.GetData() + y * image.GetPitch() + x * bytes;
    if (bytes == 1) {
        return uint32_t{p[0]} * 0x010101u;
    }
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

uint8_t AlphaAt(const TImage& image, int32_t x, int32_t y) {
    return image.GetData()[y * image.GetPitch() + x * 4 + 3];
}

int32_t CountDifferences(const TImage& a, const TImage& b) {
    int32_t differences = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y) {
        for (int32_t x = 0; x < a.GetWidth(); ++x) {
            differences += RgbAt(a, x, y) != RgbAt(b, x, y) ? 1 : 0;
        }
    }
    return differences;
}

namespace {

// The GL driver is unloaded with the last window, and the sanitizer build then reports what the
// driver kept for itself as leaks (with no names to suppress them by). Keeping the driver's
// libraries loaded for the rest of the run keeps those blocks reachable.
void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (path.find("_dri.so") != std::string::npos ||
                path.find("libgallium") != std::string::npos ||
                path.find("libGLX_mesa") != std::string::npos) {
                dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace

void GlDisplayTest::SetUp() {
    VORN_NEEDS_X_SERVER();
    display = MakeDisplay(32);
}

void GlDisplayTest::TearDown() {
    for (TSurface* surface : held) {
        surface->release();
    }
    held.clear();
    display.reset();
}

std::unique_ptr<TOpenGLDisplay> GlDisplayTest::MakeDisplay(int32_t bpp, bool fullScreen) {
    // Xvfb now and then refuses a connection made right after the last one closed (SDL then
    // says "x11 not available"); a second try a moment later is all it takes.
    for (int32_t attempt = 1;; ++attempt) {
        try {
            auto made =
                std::make_unique<TOpenGLDisplay>(files, "Vorn GL test", 640, 480, bpp, fullScreen);
            KeepGlDriverLoaded();
            return made;
        } catch (const TError& error) {
            if (attempt < 3 && std::string(SDL_GetError()) == "x11 not available") {
                SDL_Delay(100);
                continue;
            }
            // GoogleTest shows only the text of standard exceptions.
            throw std::runtime_error("TError " + std::to_string(error.GetCode()) + ": " +
                                     error.GetText() + " (SDL: " + SDL_GetError() + ")");
        }
    }
}

TSurface* GlDisplayTest::Make(const TImage& image, const char* name) {
    TSurface* surface = display->createSurface(name, image);
    if (surface != nullptr) {
        surface->addRef();
        held.push_back(surface);
    }
    return surface;
}

TImage GlDisplayTest::Frame() {
    TImage frame;
    EXPECT_TRUE(display->readFrame(frame, 32));
    return frame;
}

void GlDisplayTest::Begin(const TColor& colour) {
    ASSERT_TRUE(display->beginFrame());
    display->clear(colour);
}
