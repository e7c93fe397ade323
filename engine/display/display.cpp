// The display's abstract level: what a backend inherits when it does not replace an operation,
// the frame counter, the per-frame input step and the named-image cache's chains.
#include "engine/display/display.h"

#include "engine/audio/sound_system.h"
#include "engine/core/text_string.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"

#include <cctype>
#include <cstdio>

TDisplay::TDisplay(TFileSystem& fileSystem, int32_t width, int32_t height, int32_t bpp,
                   bool fullScreen, TClock* clock)
    : buckets(CACHE_BUCKETS, nullptr), resourceManager(*this, fileSystem), fileSystem(&fileSystem),
      clock(clock != nullptr ? clock : &systemClock), fpsTimer(*this->clock), width(width),
      height(height), bpp(bpp), fullScreen(fullScreen) {}

TDisplay::~TDisplay() {
    releaseCache();
}

void TDisplay::releaseCache() {
    // Fonts hold their images: they go first, so that those images can be freed here too.
    resourceManager.Clear();
    // Freeing one surface can free others (a sub-surface lets go of its parent), so the scan
    // starts again after every deletion. Surfaces that still have holders stay alive, cut off
    // from this display, rather than being freed under their holders.
    bool again = true;
    while (again) {
        again = false;
        for (TSurface*& head : buckets) {
            for (TSurface* surface = head; surface != nullptr; surface = surface->next) {
                if (surface->refCount == 0) {
                    destroySurface(surface);
                    again = true;
                    break;
                }
            }
        }
    }
    for (TSurface*& head : buckets) {
        while (head != nullptr) {
            TSurface* surface = head;
            unlinkSurface(surface);
            surface->display = nullptr;
        }
    }
}

TSurface* TDisplay::createSurface(const char*, const TImage&) {
    return nullptr;
}

TSurface* TDisplay::loadSurface(const char* name) {
    std::unique_ptr<TStream> stream = fileSystem->Open(name, "rb");
    if (!stream) {
        return nullptr;
    }
    TImage image;
    image.Load(*stream); // an undecodable file still reaches createSurface, empty
    stream.reset();
    return createSurface(name, image);
}

bool TDisplay::readDrawnFrame(TImage& /*image*/) {
    return false;
}

bool TDisplay::saveScreenshot(const char*) {
    return false;
}

void TDisplay::showCursor(bool) {}

bool TDisplay::update() {
    return inputStep();
}

void TDisplay::present() {
    ++framesCounted;
    fpsTimer.tick();
    // A count over a window of just over a second, not a rate.
    if (fpsTimer.getTotal() > 1.0) {
        fps = static_cast<float>(framesCounted);
        fpsTimer.reset();
        framesCounted = 0;
    }
}

std::unique_ptr<TSoundSystem> TDisplay::createSoundSystem() {
    return nullptr;
}

void TDisplay::setTitle(const char*) {}

void TDisplay::setIcon(int32_t) {}

void TDisplay::setFullScreen(bool value) {
    fullScreen = value;
}

int32_t TDisplay::getBpp() {
    return bpp;
}

bool TDisplay::beginFrame() {
    return false;
}

void TDisplay::clear(const TColor&) {}

void TDisplay::drawLine(int32_t, int32_t, int32_t, int32_t, const TColor&) {}

void TDisplay::fillRect(int32_t, int32_t, int32_t, int32_t, const TColor&) {}

void* TDisplay::getWindowHandle() {
    return nullptr;
}

void* TDisplay::getInstanceHandle() {
    return nullptr; // there is no module instance handle on this platform
}

TJoystick* TDisplay::getJoystick(int32_t i) {
    return i == 0 || i == 1 ? &joysticks[i] : nullptr;
}

bool TDisplay::saveScreenshotFile() {
    char name[32];
    for (int32_t n = 0; n < 1000; ++n) {
        std::snprintf(name, sizeof name, "Foto%03d.png", static_cast<int>(n));
        if (FILE* existing = std::fopen(name, "rb")) {
            std::fclose(existing);
            continue;
        }
        return saveScreenshot(name);
    }
    return false;
}

bool TDisplay::inputStep() {
    mouse.resetFrame();
    keyboard.rollOver();
    joysticks[0].rollOver();
    joysticks[1].rollOver();
    if (closeRequested && closeQuits) {
        quit = true; // once set, it stays set
    }
    bool running = !quit;
    readInputDevices();
    return running;
}

uint32_t TDisplay::HashName(const char* name) {
    static const uint32_t shifts[8] = {0, 5, 4, 1, 2, 3, 6, 7};
    uint32_t hash = 0;
    if (name == nullptr) {
        return 0;
    }
    for (size_t i = 0; name[i] != 0; ++i) {
        int lower = std::tolower(static_cast<signed char>(name[i]));
        hash ^= static_cast<uint32_t>(lower) << shifts[i % 8];
    }
    return hash & 0xEFFFu;
}

void TDisplay::linkSurface(TSurface* surface) {
    if (surface->cached) {
        return;
    }
    TSurface*& head = buckets[HashName(surface->getName()) % static_cast<uint32_t>(bucketCount)];
    surface->previous = nullptr;
    surface->next = head;
    if (head != nullptr) {
        head->previous = surface;
    }
    head = surface;
    surface->cached = true;
}

void TDisplay::unlinkSurface(TSurface* surface) {
    if (!surface->cached) {
        return;
    }
    if (surface->previous != nullptr) {
        surface->previous->next = surface->next;
    } else {
        buckets[HashName(surface->getName()) % static_cast<uint32_t>(bucketCount)] = surface->next;
    }
    if (surface->next != nullptr) {
        surface->next->previous = surface->previous;
    }
    surface->next = nullptr;
    surface->previous = nullptr;
    surface->cached = false;
}

void TDisplay::destroySurface(TSurface* surface) {
    unlinkSurface(surface);
    delete surface;
}

TSurface* TDisplay::findSurface(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    TSurface* surface = buckets[HashName(name) % static_cast<uint32_t>(bucketCount)];
    for (; surface != nullptr; surface = surface->next) {
        if (surface->getName() != nullptr && EqualsIgnoringCase(surface->getName(), name)) {
            return surface;
        }
    }
    return nullptr;
}

void TDisplay::releaseDevices() {
    for (TSurface* head : buckets) {
        for (TSurface* surface = head; surface != nullptr; surface = surface->next) {
            surface->releaseDevice();
        }
    }
}

void TDisplay::restoreDevices() {
    for (TSurface* head : buckets) {
        for (TSurface* surface = head; surface != nullptr; surface = surface->next) {
            surface->restoreDevice();
        }
    }
}
