// The display of render modes DDraw and Software: construction, the frame (lock, draw, unlock,
// present), the full-screen switch that reloads every cached surface, and the clear, line and
// rectangle rules of both modes.
#include "engine/display/software/ddraw_display.h"

#include "engine/core/error.h"
#include "engine/res/image.h"

#include <algorithm>
#include <string>

namespace {

const char* const SCREEN_FAILED = "Can\u00b4t inicialize screen";

} // namespace

TDDrawDisplay::TDDrawDisplay(TFileSystem& fileSystem, const char* title, int32_t width,
                             int32_t height, int32_t bpp, bool fullScreen, bool software,
                             TInputDevices devices, TClock* clock) try
    : TWindowDisplay(fileSystem, title, width, height, bpp, fullScreen, TWindowApi::PLAIN,
                     std::move(devices), clock),
      software(software) {
    const uint32_t flags = software ? TDDrawScreen::SETUP_SOFTWARE : 0;
    if (screen.create() != TDDrawScreen::SCREEN_OK) {
        throw TError(ERR_DEVICE, SCREEN_FAILED);
    }
    const int32_t result =
        fullScreen ? screen.setUpFullScreen(flags, window->GetHandle(), width, height, bpp)
                   : screen.setUpWindowed(flags, window->GetHandle(), width, height, bpp);
    if (result != TDDrawScreen::SCREEN_OK) {
        throw TError(ERR_DEVICE, SCREEN_FAILED);
    }
    if (fullScreen) {
        showCursor(false);
    }
    verticalSync = false; // the application sets it from the configuration
} catch (const TError& error) {
    // The window level words its own failure; this display reports it in its own words.
    if (error.GetCode() == ERR_DEVICE && std::string(error.GetText()) != SCREEN_FAILED) {
        throw TError(ERR_DEVICE, "Can\u00b4t create a window");
    }
    throw;
}

TDDrawDisplay::~TDDrawDisplay() {
    queue.drop(); // nothing more is shown
    // Surfaces still reach the screen while they are freed.
    releaseCache();
    screen.release();
    showCursor(true);
}

TSurface* TDDrawDisplay::loadSurface(const char* name) {
    return new TDDrawSurface(*this, name);
}

void TDDrawDisplay::present() {
    settle();
    screen.setVerticalSync(verticalSync);
    // A frame that cannot be shown is simply missed.
    screen.present(0);
    TDisplay::present();
}

void TDDrawDisplay::setFullScreen(bool value) {
    if (value == fullScreen) {
        return;
    }
    const TBlitSurface* back = screen.getBackBuffer();
    const int32_t w = back != nullptr ? back->getWidth() : width;
    const int32_t h = back != nullptr ? back->getHeight() : height;
    const int32_t bits = screen.getPixelFormat().bitsPerPixel;
    settle();
    releaseDevices();
    TWindowDisplay::setFullScreen(value);
    // After a switch both modes set up without the software flag; render mode Software keeps
    // its drawing rules on the new buffers.
    const int32_t result = value ? screen.setUpFullScreen(0, window->GetHandle(), w, h, bits)
                                 : screen.setUpWindowed(0, window->GetHandle(), w, h, bits);
    restoreDevices();
    if (result != TDDrawScreen::SCREEN_OK) {
        throw TError(ERR_DEVICE, SCREEN_FAILED);
    }
}

bool TDDrawDisplay::beginFrame() {
    TBlitSurface* back = screen.getBackBuffer();
    if (back == nullptr) {
        return false;
    }
    return (back->getFlags() & TBlitSurface::FLAG_LOCKED) != 0 || back->lock() == BLIT_OK;
}

void TDDrawDisplay::endFrame() {
    settle();
    TBlitSurface* back = screen.getBackBuffer();
    if (back != nullptr && (back->getFlags() & TBlitSurface::FLAG_LOCKED) != 0) {
        back->unlock();
    }
}

void TDDrawDisplay::clear(const TColor& colour) {
    lastClear = colour;
    if (const TBlitSurface* back = screen.getBackBuffer()) {
        queue.fill({0, 0, back->getWidth(), back->getHeight()},
                   screen.getPixelFormat().ColourToPixel(colour));
    }
}

void TDDrawDisplay::settle() const {
    if (TBlitSurface* back = screen.getBackBuffer()) {
        queue.settle(*back);
    } else {
        queue.drop();
    }
}

void TDDrawDisplay::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) {
    settle();
    TBlitSurface* back = screen.getBackBuffer();
    if (back == nullptr) {
        return;
    }
    const uint32_t pixel = screen.getPixelFormat().ColourToPixel(colour);
    if (x1 == x2) {
        back->drawVerticalLine(x1, y1, y2, pixel);
    } else if (y1 == y2) {
        back->drawHorizontalLine(x1, x2, y1, pixel);
    } else {
        back->drawAntialiasedLine(x1, y1, x2, y2, pixel);
    }
}

void TDDrawDisplay::fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) {
    TBlitSurface* back = screen.getBackBuffer();
    if (back == nullptr || !(colour.a > 0.0f)) {
        return;
    }
    const TPixelFormat& format = screen.getPixelFormat();
    const TRect& clip = screen.getClipRect();
    const int32_t left = std::max(x1, clip.x1);
    const int32_t top = std::max(y1, clip.y1);
    const int32_t right = std::min(x2, clip.x2);
    const int32_t bottom = std::min(y2, clip.y2);
    if (!software) {
        // No reading of the back buffer: the colour is mixed with the last clear colour.
        const float a = colour.a;
        const TColor mixed{a * colour.r + (1.0f - a) * lastClear.r,
                           a * colour.g + (1.0f - a) * lastClear.g,
                           a * colour.b + (1.0f - a) * lastClear.b, 1.0f};
        queue.fill({left, top, right, bottom}, format.ColourToPixel(mixed));
        return;
    }
    if (colour.isOpaque()) {
        queue.fill({left, top, right, bottom}, format.ColourToPixel(colour));
        return;
    }
    const int32_t a = colour.a >= 1.0f ? 255 : static_cast<int32_t>(colour.a * 255.0f);
    queue.blend({left, top, right, bottom}, format.ColourToPixel(colour), a);
}

bool TDDrawDisplay::readBackBuffer(TImage& picture) const {
    settle();
    const TBlitSurface* back = screen.getBackBuffer();
    if (back == nullptr || !picture.Create(back->getWidth(), back->getHeight(), 24)) {
        return false;
    }
    const TPixelFormat& format = back->getFormat();
    for (int32_t y = 0; y < back->getHeight(); ++y) {
        uint8_t* out = picture.GetData() + static_cast<size_t>(y) * picture.GetPitch();
        for (int32_t x = 0; x < back->getWidth(); ++x, out += 3) {
            format.Unpack(back->getPixel(x, y), out[0], out[1], out[2]);
        }
    }
    return true;
}
