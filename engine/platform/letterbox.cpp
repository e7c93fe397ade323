// Letterbox scaling of the picture into its window.
#include "engine/platform/letterbox.h"

#include <algorithm>

namespace {

// Process-wide; the four-argument ComputeLetterbox reads it on every call.
TPictureScaling gScaling = TPictureScaling::FIT;

} // namespace

void SetPictureScaling(TPictureScaling scaling) {
    gScaling = scaling;
}

TPictureScaling GetPictureScaling() {
    return gScaling;
}

bool IsWholeScale(const TViewport& viewport, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || viewport.width < width) {
        return false;
    }
    // The scale comes from the widths and is then checked on both sides. A 320 x 200 picture in a
    // 640 x 400 viewport gives 2 and true. In 800 x 500 it also gives 800 / 320 = 2, but 2 * 320
    // is 640, not 800, so the answer is false.
    const int32_t scale = viewport.width / width;
    return viewport.width == scale * width && viewport.height == scale * height;
}

TViewport ComputeLetterbox(int32_t outerWidth, int32_t outerHeight, int32_t width, int32_t height) {
    return ComputeLetterbox(outerWidth, outerHeight, width, height, gScaling);
}

TViewport ComputeLetterbox(int32_t outerWidth, int32_t outerHeight, int32_t width, int32_t height,
                           TPictureScaling scaling) {
    TViewport viewport;
    if (outerWidth <= 0 || outerHeight <= 0 || width <= 0 || height <= 0) {
        return viewport; // a minimised window shows nothing
    }
    int64_t scaledWidth = 0;
    int64_t scaledHeight = 0;
    // For 640 x 480 in 1920 x 1080 this is min(3, 2) = 2, so WHOLE gives 1280 x 960 at (320, 60).
    // A value of 0 means the picture is larger than the outer area, and WHOLE then falls back to
    // fitting.
    int32_t whole = std::min(outerWidth / width, outerHeight / height);
    if (whole >= 1 && scaling == TPictureScaling::WHOLE) {
        // Whole multiples keep every pixel the same size.
        scaledWidth = int64_t{width} * whole;
        scaledHeight = int64_t{height} * whole;
    } else if (int64_t{outerWidth} * height <= int64_t{outerHeight} * width) {
        scaledWidth = outerWidth;
        // At least one pixel, so an extremely wide or tall outer area still shows a sliver.
        scaledHeight = std::max<int64_t>(1, int64_t{outerWidth} * height / width);
    } else {
        scaledHeight = outerHeight;
        scaledWidth = std::max<int64_t>(1, int64_t{outerHeight} * width / height);
    }
    viewport.width = static_cast<int32_t>(scaledWidth);
    viewport.height = static_cast<int32_t>(scaledHeight);
    viewport.x = (outerWidth - viewport.width) / 2;
    viewport.y = (outerHeight - viewport.height) / 2;
    return viewport;
}

namespace {

int32_t MapAxis(int32_t outer, int32_t origin, int32_t extent, int32_t size) {
    if (extent <= 0 || size <= 0) {
        return 0;
    }
    int64_t offset = int64_t{outer} - origin;
    int64_t scaled = offset * size;
    // Floor division, so that points left of the picture stay left of it.
    int64_t value = scaled >= 0 ? scaled / extent : -((-scaled + extent - 1) / extent);
    // With that viewport, outer x 960 maps to 720 * 640 / 1440 = 320. Points past either edge land
    // on pixel 0 or size - 1.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, size - 1));
}

} // namespace

void MapToPicture(const TViewport& viewport, int32_t width, int32_t height, int32_t outerX,
                  int32_t outerY, int32_t& x, int32_t& y) {
    x = MapAxis(outerX, viewport.x, viewport.width, width);
    y = MapAxis(outerY, viewport.y, viewport.height, height);
}

int32_t ComfortableWindowScale(int32_t desktopWidth, int32_t desktopHeight, int32_t width,
                               int32_t height) {
    if (width <= 0 || height <= 0) {
        return 1;
    }
    const int32_t across = desktopWidth / width;
    // Room for the window frame is kept only vertically. A 640 x 480 picture on a 1920 x 1040
    // desktop gets min(3, (1040 - 64) / 480 = 2) = 2.
    const int32_t down = (desktopHeight - WINDOW_FRAME_ALLOWANCE) / height;
    return std::max(1, std::min(across, down));
}

TWindowSize StartWindowSize(int32_t desktopWidth, int32_t desktopHeight, int32_t width,
                            int32_t height, TWindowSize remembered) {
    if (remembered.width > 0 && remembered.height > 0) {
        // Taking the larger of the desktop and a quarter of the picture keeps each clamp's upper
        // bound at or above its quarter-picture lower bound on a small desktop.
        const int32_t roomWidth = std::max(width / 4, desktopWidth);
        const int32_t roomHeight = std::max(height / 4, desktopHeight - WINDOW_FRAME_ALLOWANCE);
        return {std::clamp(remembered.width, std::max(1, width / 4), roomWidth),
                std::clamp(remembered.height, std::max(1, height / 4), roomHeight)};
    }
    const int32_t scale = ComfortableWindowScale(desktopWidth, desktopHeight, width, height);
    return {width * scale, height * scale};
}
