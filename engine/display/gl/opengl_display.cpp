// The OpenGL display. How a frame reaches the screen: the projection maps the 640 x 480 drawing
// coordinates (y downwards, one unit a pixel) onto the viewport, which is the letterboxed part of
// the window's drawable; a scissor keeps clears inside it and the bars are cleared black at the
// start of each frame. Every surface is a texture drawn as one quad; present swaps the buffers.
// The device (the GL context and every texture in it) is torn down and set up again around a
// full-screen switch; the window and the surfaces' pixels live on.
#include "engine/display/gl/opengl_display.h"

#include "engine/core/error.h"
#include "engine/display/gl/opengl_surface.h"
#include "engine/display/tiled_surface.h"
#include "engine/res/image.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <new>

// The GL driver, loaded and given the pixel format before the window exists: SDL picks the
// window's visual from these attributes when it creates the window.
class TOpenGLDisplay::TGlLibrary {
public:
    explicit TGlLibrary(int32_t bpp) : session(TSdlSession::VIDEO) {
        if (!session.IsReady()) {
            throw TError(ERR_DEVICE, "Can\u00b4t create a window");
        }
        SDL_GL_ResetAttributes();
        const bool sixteen = bpp == 16;
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, sixteen ? 5 : 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, sixteen ? 6 : 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, sixteen ? 5 : 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alphaBits(bpp));
        SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, bpp);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            throw TError(ERR_DEVICE, "No se puede crear el contexto de dispositivo para GL");
        }
    }
    ~TGlLibrary() { SDL_GL_UnloadLibrary(); }
    TGlLibrary(const TGlLibrary&) = delete;
    TGlLibrary& operator=(const TGlLibrary&) = delete;

    static int alphaBits(int32_t bpp) { return bpp == 32 ? 8 : 0; }

private:
    TSdlSession session;
};

TOpenGLDisplay::TOpenGLDisplay(TFileSystem& fileSystem, const char* title, int32_t width,
                               int32_t height, int32_t bpp, bool fullScreen, TInputDevices devices,
                               TClock* clock)
    : TOpenGLDisplay(fileSystem, title, width, height, bpp, fullScreen, std::move(devices), clock,
                     std::make_unique<TGlLibrary>(bpp)) {}

TOpenGLDisplay::TOpenGLDisplay(TFileSystem& fileSystem, const char* title, int32_t width,
                               int32_t height, int32_t bpp, bool fullScreen, TInputDevices devices,
                               TClock* clock, std::unique_ptr<TGlLibrary> glLibrary)
    : TWindowDisplay(fileSystem, title, width, height, bpp, fullScreen, TWindowApi::OPENGL,
                     std::move(devices), clock),
      library(std::move(glLibrary)) {
    windowId = SDL_GetWindowID(window->GetHandle());
    try {
        setUpDevice();
    } catch (...) {
        shutDownDevice();
        throw;
    }
}

TOpenGLDisplay::~TOpenGLDisplay() {
    if (!windowExists()) {
        abandonDevice();
    }
    // Surfaces nobody holds go while their textures can still be freed; the rest lose their
    // textures with the device and are cut off from this display.
    releaseCache();
    shutDownDevice();
    for (TOpenGLSurface* surface : surfaces) {
        surface->detach();
    }
    surfaces.clear();
}

bool TOpenGLDisplay::windowExists() const {
    SDL_Window* handle = window->GetHandle();
    return handle != nullptr && SDL_GetWindowFromID(windowId) == handle;
}

void TOpenGLDisplay::setUpDevice() {
    SDL_Window* handle = window->GetHandle();
    if (fullScreen) {
        if (SDL_SetWindowFullscreen(handle, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            throw TError(ERR_DEVICE, "No se puede poner el modo de pantalla");
        }
    } else if (window->IsFullScreen()) {
        SDL_SetWindowFullscreen(handle, 0);
        SDL_SetWindowSize(handle, width, height);
    }

    SDL_GLContext created = SDL_GL_CreateContext(handle);
    if (created == nullptr) {
        throw TError(ERR_DEVICE, "No se puede crear el contexto de renderizado GL");
    }
    context = created;
    if (SDL_GL_MakeCurrent(handle, created) != 0) {
        throw TError(ERR_DEVICE, "No se puede activar el contexto de renderizado GL");
    }
    // SDL chose the visual when it made the window; this is where a format that falls short of
    // the one asked for shows.
    int doubleBuffer = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha);
    if (doubleBuffer == 0 || red + green + blue < std::min(bpp, 24) ||
        alpha < TGlLibrary::alphaBits(bpp)) {
        throw TError(ERR_DEVICE, "No se puede encontrar un formato de pixel adecuado");
    }

    SDL_ShowWindow(handle);
    SDL_RaiseWindow(handle);
    setGlState();

    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    driverMaxTexture = size > 0 ? size : DEFAULT_MAX_TEXTURE;
    maxTextureWidth = maxTextureOverrideWidth > 0 ? maxTextureOverrideWidth : driverMaxTexture;
    maxTextureHeight = maxTextureOverrideHeight > 0 ? maxTextureOverrideHeight : driverMaxTexture;

    for (TOpenGLSurface* surface : surfaces) {
        surface->restoreDevice();
    }
}

void TOpenGLDisplay::setGlState() {
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, std::max(height, 1), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // Rows of RGB textures and of read-back pictures need not be multiples of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    drawableWidth = -1;
    drawableHeight = -1;
    placeViewport();
}

bool TOpenGLDisplay::placeViewport() {
    int newWidth = 0;
    int newHeight = 0;
    SDL_GL_GetDrawableSize(window->GetHandle(), &newWidth, &newHeight);
    if (newWidth == drawableWidth && newHeight == drawableHeight &&
        GetPictureScaling() == placedScaling) {
        return false;
    }
    drawableWidth = newWidth;
    drawableHeight = newHeight;
    placedScaling = GetPictureScaling();
    viewport = ComputeLetterbox(drawableWidth, drawableHeight, width, std::max(height, 1));
    smoothScale = !IsWholeScale(viewport, width, std::max(height, 1));
    // GL counts rows from the bottom.
    const GLint bottom = drawableHeight - viewport.y - viewport.height;
    glViewport(viewport.x, bottom, viewport.width, viewport.height);
    glScissor(viewport.x, bottom, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    // Lines and points keep the thickness of one picture pixel when the picture is scaled.
    const float scale =
        std::max(1.0f, static_cast<float>(viewport.width) / static_cast<float>(width));
    glLineWidth(scale);
    glPointSize(scale);
    return true;
}

void TOpenGLDisplay::shutDownDevice() {
    for (TOpenGLSurface* surface : surfaces) {
        surface->releaseDevice();
    }
    if (context != nullptr) {
        SDL_GL_MakeCurrent(window->GetHandle(), nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    swapInterval = -1;
}

void TOpenGLDisplay::abandonDevice() {
    // The window (and with it the context's drawable) is gone: GL must not be called again.
    context = nullptr;
    for (TOpenGLSurface* surface : surfaces) {
        surface->releaseDevice();
    }
}

void TOpenGLDisplay::attachSurface(TOpenGLSurface* surface) {
    surface->listIndex = surfaces.size();
    surfaces.push_back(surface);
}

void TOpenGLDisplay::detachSurface(TOpenGLSurface* surface) {
    const size_t index = surface->listIndex;
    if (index >= surfaces.size() || surfaces[index] != surface) {
        return;
    }
    surfaces[index] = surfaces.back();
    surfaces[index]->listIndex = index;
    surfaces.pop_back();
}

void TOpenGLDisplay::setMaxTextureSize(int32_t maxWidth, int32_t maxHeight) {
    maxTextureOverrideWidth = std::max(maxWidth, 0);
    maxTextureOverrideHeight = std::max(maxHeight, 0);
    maxTextureWidth = maxTextureOverrideWidth > 0 ? maxTextureOverrideWidth : driverMaxTexture;
    maxTextureHeight = maxTextureOverrideHeight > 0 ? maxTextureOverrideHeight : driverMaxTexture;
}

TSurface* TOpenGLDisplay::createSurface(const char* name, const TImage& image) {
    const int32_t imageWidth = image.GetWidth();
    const int32_t imageHeight = image.GetHeight();
    const int32_t depth = image.GetBpp();
    if (image.IsEmpty() || imageWidth <= 0 || imageHeight <= 0 ||
        (depth != 8 && depth != 24 && depth != 32)) {
        return nullptr;
    }
    makeCurrent(); // the textures belong to this display's context
    try {
        if (imageWidth <= maxTextureWidth && imageHeight <= maxTextureHeight) {
            return new TOpenGLSurface(*this, name, image, 0, 0, imageWidth, imageHeight);
        }
        return TTiledSurface::build(
            *this, name, imageWidth, imageHeight, maxTextureWidth, maxTextureHeight,
            [&](int32_t x, int32_t y, int32_t tileWidth, int32_t tileHeight) -> TSurface* {
                return new TOpenGLSurface(*this, nullptr, image, x, y, tileWidth, tileHeight);
            });
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool TOpenGLDisplay::update() {
    if (!windowExists()) {
        abandonDevice();
        return false;
    }
    return TWindowDisplay::update();
}

void TOpenGLDisplay::present() {
    if (makeCurrent()) {
        const int wanted = verticalSync ? 1 : 0;
        if (wanted != swapInterval) {
            // Drivers without a swap control simply keep their own pace.
            SDL_GL_SetSwapInterval(wanted);
            swapInterval = wanted;
        }
        SDL_GL_SwapWindow(window->GetHandle());
    }
    TWindowDisplay::present();
}

void TOpenGLDisplay::setFullScreen(bool value) {
    if (value == fullScreen) {
        return;
    }
    shutDownDevice();
    fullScreen = value;
    try {
        setUpDevice();
    } catch (...) {
        shutDownDevice();
        throw;
    }
}

bool TOpenGLDisplay::makeCurrent() {
    return hasDevice() && SDL_GL_MakeCurrent(window->GetHandle(), context) == 0;
}

bool TOpenGLDisplay::beginFrame() {
    if (!makeCurrent()) {
        return false;
    }
    placeViewport();
    if (viewport.width < drawableWidth || viewport.height < drawableHeight) {
        // The buffers' contents are undefined after a swap, so the bars are painted each time.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }
    return true;
}

void TOpenGLDisplay::clear(const TColor& colour) {
    if (!makeCurrent()) {
        return;
    }
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void TOpenGLDisplay::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              const TColor& colour) {
    if (!makeCurrent()) {
        return;
    }
    // Through the pixel centres, so that the line covers the pixels it names whatever the
    // rasteriser does with lines along pixel edges; the closing point adds the last pixel,
    // which the line rule leaves out.
    const float ax = static_cast<float>(x1) + 0.5f;
    const float ay = static_cast<float>(y1) + 0.5f;
    const float bx = static_cast<float>(x2) + 0.5f;
    const float by = static_cast<float>(y2) + 0.5f;
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    glBegin(GL_LINES);
    glVertex2f(ax, ay);
    glVertex2f(bx, by);
    glEnd();
    glBegin(GL_POINTS);
    glVertex2f(bx, by);
    glEnd();
}

void TOpenGLDisplay::fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                              const TColor& colour) {
    if (!makeCurrent() || colour.a <= 0.0f) {
        return;
    }
    const bool blend = !colour.isOpaque();
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBegin(GL_QUADS);
    glVertex2i(x1, y1);
    glVertex2i(x2, y1);
    glVertex2i(x2, y2);
    glVertex2i(x1, y2);
    glEnd();
    if (blend) {
        glDisable(GL_BLEND);
    }
}

bool TOpenGLDisplay::readFrame(TImage& image, int32_t bits) {
    if (!makeCurrent() || (bits != 24 && bits != 32) || viewport.width <= 0 ||
        viewport.height <= 0 || width <= 0 || height <= 0) {
        return false;
    }
    if (!image.Create(width, height, bits)) {
        return false;
    }
    const GLenum format = bits == 32 ? GL_RGBA : GL_RGB;
    const size_t bytes = bits == 32 ? 4 : 3;
    // The back buffer: the frame being drawn, or after present whatever the driver leaves there
    // (Mesa keeps the frame just shown; its front buffer reads back empty).
    glReadBuffer(GL_BACK);
    const GLint bottom = drawableHeight - viewport.y - viewport.height;
    if (viewport.width == width && viewport.height == height) {
        glReadPixels(viewport.x, bottom, width, height, format, GL_UNSIGNED_BYTE, image.GetData());
        image.FlipVertical(); // GL delivers the bottom row first
        return true;
    }
    std::vector<uint8_t> scaled;
    try {
        scaled.resize(static_cast<size_t>(viewport.width) * static_cast<size_t>(viewport.height) *
                      bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    glReadPixels(viewport.x, bottom, viewport.width, viewport.height, format, GL_UNSIGNED_BYTE,
                 scaled.data());
    // Each picture pixel takes the drawable pixel under its centre.
    for (int32_t y = 0; y < height; ++y) {
        const int64_t fromTop = (int64_t{2} * y + 1) * viewport.height / (int64_t{2} * height);
        const auto row = static_cast<size_t>(viewport.height - 1 - fromTop);
        uint8_t* target = image.GetData() + static_cast<size_t>(y) * image.GetPitch();
        for (int32_t x = 0; x < width; ++x) {
            const auto column =
                static_cast<size_t>((int64_t{2} * x + 1) * viewport.width / (int64_t{2} * width));
            const uint8_t* source =
                scaled.data() + (row * static_cast<size_t>(viewport.width) + column) * bytes;
            std::copy(source, source + bytes, target + static_cast<size_t>(x) * bytes);
        }
    }
    return true;
}

bool TOpenGLDisplay::saveScreenshot(const char* fileName) {
    TImage image;
    if (fileName == nullptr || !readFrame(image, 24)) {
        return false;
    }
    return image.Save(fileName);
}
