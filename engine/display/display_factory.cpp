// The render-mode factory.
#include "engine/display/display_factory.h"

#include "engine/core/error.h"

#include <string>

namespace {

[[noreturn]] void ThrowNotBuilt(const char* modeName) {
    throw TError(ERR_DEVICE, std::string("The ") + modeName +
                                 " renderer is not part of this build; choose another renderer"
                                 " in the launcher or in system.cfg");
}

} // namespace

std::unique_ptr<TDisplay> createDisplay(TFileSystem& fileSystem, const char* title, int32_t width,
                                        int32_t height, int32_t bpp, bool fullScreen,
                                        int32_t mode) {
    (void)fileSystem;
    (void)title;
    (void)width;
    (void)height;
    (void)bpp;
    (void)fullScreen;
    switch (mode) {
    case RENDER_DDRAW:
        ThrowNotBuilt("DDraw");
    case RENDER_SOFTWARE:
        ThrowNotBuilt("Software");
    case RENDER_OPENGL:
        ThrowNotBuilt("OpenGL");
    case RENDER_D3D:
        ThrowNotBuilt("D3D");
    case RENDER_MEJOR_POSIBLE:
        throw TError(ERR_NOT_IMPLEMENTED, "RENDER_MEJOR_POSIBLE todavia no esta implementado");
    default:
        return nullptr;
    }
}
