// The render-mode factory.
#include "engine/display/display_factory.h"

#include "engine/core/error.h"
#include "engine/display/d3d/d3d_display.h"
#include "engine/display/gl/opengl_display.h"
#include "engine/display/software/ddraw_display.h"

#include <utility>

// No mode check happens before the switch: a mode that matches no case returns null rather than
// throwing, so callers must test the pointer. Each branch moves the devices into its backend.
std::unique_ptr<TDisplay> createDisplay(TFileSystem& fileSystem, const char* title, int32_t width,
                                        int32_t height, int32_t bpp, bool fullScreen, int32_t mode,
                                        TInputDevices devices) {
    switch (mode) {
    case RENDER_DDRAW:
        // RENDER_DDRAW and RENDER_SOFTWARE build the same TDDrawDisplay and differ only in the
        // flag before the devices: false here, true below.
        return std::make_unique<TDDrawDisplay>(fileSystem, title, width, height, bpp, fullScreen,
                                               false, std::move(devices));
    case RENDER_SOFTWARE:
        return std::make_unique<TDDrawDisplay>(fileSystem, title, width, height, bpp, fullScreen,
                                               true, std::move(devices));
    case RENDER_OPENGL:
        return std::make_unique<TOpenGLDisplay>(fileSystem, title, width, height, bpp, fullScreen,
                                                std::move(devices));
    case RENDER_D3D:
        // The D3D backend takes one more pointer argument than the others, passed here as null.
        return std::make_unique<TD3DDisplay>(fileSystem, title, width, height, bpp, fullScreen,
                                             nullptr, std::move(devices));
    case RENDER_MEJOR_POSIBLE:
        // This mode is recognised but throws TError with ERR_NOT_IMPLEMENTED rather than falling
        // to the default null.
        throw TError(ERR_NOT_IMPLEMENTED, "RENDER_MEJOR_POSIBLE todavia no esta implementado");
    default:
        return nullptr;
    }
}
