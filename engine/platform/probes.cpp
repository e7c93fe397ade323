// Machine probes for the configuration: desktop depth, processor clock, video memory, modes.
#include "engine/platform/probes.h"

#include "engine/platform/desktop.h"
#include "engine/platform/sdl_session.h"

#include <SDL.h>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define VORN_HAS_TSC 1
#endif

// GLX last: Xlib defines short macro names.
#include <GL/gl.h>
#include <GL/glx.h>

int32_t MeasureCpuMHz(TClock& clock) {
#ifdef VORN_HAS_TSC
    // Waits for the clock to change, so the measured second starts on a tick edge rather than
    // partway through a tick.
    uint32_t start = clock.GetTicks();
    uint32_t edge = start;
    while (edge == start) {
        edge = clock.GetTicks();
    }
    unsigned int a = 0;
    unsigned int b = 0;
    unsigned int c = 0;
    unsigned int d = 0;
    __get_cpuid(0, &a, &b, &c, &d); // serialises, so no earlier instruction is still counting
    uint64_t first = __rdtsc();
    // Busy-waits 1000 clock ticks, the one second the count is taken over; unsigned subtraction
    // stays correct if GetTicks wraps. A 3.4 GHz processor counts about 3,400,000,000 in that
    // time, which gives 3400.
    while (clock.GetTicks() - edge < 1000) {
    }
    uint64_t last = __rdtsc();
    // The whole 64-bit difference: a 32-bit one wraps on processors above 4.29 GHz.
    return static_cast<int32_t>((last - first) / 1000000);
#else
    (void)clock;
    return -1;
#endif
}

namespace {

constexpr GLenum GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX = 0x9048;
constexpr int RENDERER_VIDEO_MEMORY_MESA = 0x8187;

using QueryRendererInteger = Bool (*)(int attribute, unsigned int* value);

int32_t QueryCurrentContext() {
    if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info")) {
        GLint kilobytes = 0;
        // This query answers in kilobytes, so 8388608 becomes 8192 MB. A zero answer falls through
        // to the GLX route.
        glGetIntegerv(GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, &kilobytes);
        if (kilobytes > 0) {
            return kilobytes / 1024;
        }
    }
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) {
        return -1;
    }
    // A substring search of the extension list decides whether the Mesa query is offered before
    // its entry point is looked up.
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (extensions == nullptr || std::strstr(extensions, "GLX_MESA_query_renderer") == nullptr) {
        return -1;
    }
    auto query = reinterpret_cast<QueryRendererInteger>(
        SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
    unsigned int megabytes = 0;
    if (query == nullptr || !query(RENDERER_VIDEO_MEMORY_MESA, &megabytes) || megabytes == 0) {
        return -1;
    }
    return static_cast<int32_t>(megabytes);
}

} // namespace

int32_t QueryVideoMemoryMB() {
    TSdlSession session(TSdlSession::VIDEO);
    if (!session.IsReady()) {
        return -1;
    }
    // A hidden 16 x 16 OpenGL window exists only to hold the context the queries need. The session
    // declared above keeps video running until return, after the window is destroyed.
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16,
                                          16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return -1;
    }
    int32_t megabytes = -1;
    // Any failure from here on leaves -1. The context is deleted before the window it was made
    // for.
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        if (SDL_GL_MakeCurrent(window, context) == 0) {
            megabytes = QueryCurrentContext();
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return megabytes;
}

int32_t TPlatformProbes::GetDesktopBpp() {
    int32_t bpp = 0;
    getDesktopMode(nullptr, nullptr, &bpp);
    return bpp;
}

int32_t TPlatformProbes::GetVideoMemoryMB() {
    // Cached after the first call, including a -1, so a failed probe is not repeated.
    if (!videoMemoryKnown) {
        videoMemoryMB = QueryVideoMemoryMB();
        videoMemoryKnown = true;
    }
    return videoMemoryMB;
}

int32_t TPlatformProbes::GetCpuMHz() {
    // Cached because measuring busy-waits a full second.
    if (!cpuKnown) {
        cpuMHz = MeasureCpuMHz(clock);
        cpuKnown = true;
    }
    return cpuMHz;
}

TConfigPlatform::Direct3DSupport TPlatformProbes::ProbeDirect3D() {
    Direct3DSupport support;
    // Full screen is the desktop's own mode with the picture scaled and converted into it, so
    // both depths are on offer wherever the desktop can hold the picture.
    TSdlSession session(TSdlSession::VIDEO);
    SDL_DisplayMode mode;
    // Both depths are on offer when the primary desktop is at least 640 x 480. The device probe,
    // when set, runs afterwards and may change what was found.
    if (session.IsReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w >= 640 &&
        mode.h >= 480) {
        support.mode32 = true;
        support.mode16 = true;
    }
    if (deviceProbe) {
        deviceProbe(support);
    }
    return support;
}

void TPlatformProbes::ShowMessage(const char* text, const char* caption) {
    ShowMessageBox(text, caption);
}
