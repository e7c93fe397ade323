// The render-mode factory.
#include "engine/display/display_factory.h"

#include "engine/core/error.h"
#include "engine/display/d3d/d3d_display.h"
#include "engine/display/gl/opengl_display.h"
#include "engine/display/software/ddraw_display.h"
#include "engine/res/image.h"

#include <vector>

std::unique_ptr<TDisplay> createDisplay(TFileSystem& fileSystem, const char* title, int32_t width,
                                        int32_t height, int32_t bpp, bool fullScreen,
                                        int32_t mode) {
    switch (mode) {
    case RENDER_DDRAW:
        return std::make_unique<TDDrawDisplay>(fileSystem, title, width, height, bpp, fullScreen,
                                               false);
    case RENDER_SOFTWARE:
        return std::make_unique<TDDrawDisplay>(fileSystem, title, width, height, bpp, fullScreen,
                                               true);
    case RENDER_OPENGL:
        return std::make_unique<TOpenGLDisplay>(fileSystem, title, width, height, bpp, fullScreen);
    case RENDER_D3D:
        return std::make_unique<TD3DDisplay>(fileSystem, title, width, height, bpp, fullScreen);
    case RENDER_MEJOR_POSIBLE:
        throw TError(ERR_NOT_IMPLEMENTED, "RENDER_MEJOR_POSIBLE todavia no esta implementado");
    default:
        return nullptr;
    }
}

bool readDrawnFrame(TDisplay& display, TImage& image) {
    if (auto* software = dynamic_cast<TDDrawDisplay*>(&display)) {
        return software->readBackBuffer(image);
    }
    if (auto* opengl = dynamic_cast<TOpenGLDisplay*>(&display)) {
        return opengl->readFrame(image, 24);
    }
    auto* d3d = dynamic_cast<TD3DDisplay*>(&display);
    std::vector<uint32_t> pixels;
    if (d3d == nullptr || !d3d->readFrame(pixels) ||
        pixels.size() !=
            static_cast<size_t>(display.getWidth()) * static_cast<size_t>(display.getHeight()) ||
        !image.Create(display.getWidth(), display.getHeight(), 24)) {
        return false;
    }
    uint8_t* out = image.GetData();
    for (uint32_t pixel : pixels) {
        *out++ = static_cast<uint8_t>(pixel >> 16);
        *out++ = static_cast<uint8_t>(pixel >> 8);
        *out++ = static_cast<uint8_t>(pixel);
    }
    return true;
}
