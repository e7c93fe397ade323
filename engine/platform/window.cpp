// The SDL window and its event pump. SDL's events become the messages of the common window
// procedure: focus gained or lost and minimising activate and deactivate (a loss also takes the
// keyboard focus), closing the window or the program is a close request, typed text becomes
// Latin-1 characters (Return and Backspace come from their keys, as '\r' and '\b'), and the mouse
// is reported in picture coordinates whatever the window's size.
#include "engine/platform/window.h"

#include "engine/core/error.h"

#include <SDL.h>

namespace {

// One UTF-8 sequence; false for malformed input, which is skipped byte by byte.
bool DecodeUtf8(const unsigned char*& p, uint32_t& codePoint) {
    // The lead byte picks the sequence length: below 0x80 it is one byte, 110xxxxx two, 1110xxxx
    // three and 11110xxx four. Its low bits start the code point.
    unsigned char lead = *p;
    int extra = 0;
    if (lead < 0x80) {
        codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        codePoint = lead & 0x1Fu;
        extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        codePoint = lead & 0x0Fu;
        extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        codePoint = lead & 0x07u;
        extra = 3;
    } else {
        // A stray continuation byte or an invalid lead is stepped over, so the caller's loop
        // always moves on.
        ++p;
        return false;
    }
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
        // A byte that is not 10xxxxxx ends the sequence without being consumed. The terminating
        // zero fails this test too, so decoding never reads past the string's end, and the
        // caller's next pass takes that byte as a new lead.
        if ((*p & 0xC0) != 0x80) {
            return false;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (*p & 0x3Fu);
    }
    return true;
}

// Set by SetOpensComfortable before a window is made; StartSize reads them when the window is
// created.
bool gOpensComfortable = false;
TWindowSize gRemembered;

// The client size a new window opens at.
void StartSize(int32_t width, int32_t height, int& startWidth, int& startHeight) {
    startWidth = width;
    startHeight = height;
    SDL_Rect desktop{};
    // Without the comfortable option, or without the desktop's usable bounds, the window opens at
    // the picture's own size.
    if (!gOpensComfortable || SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        return;
    }
    // A remembered size of 0 x 0 means none from a previous run, which leads to the comfortable
    // whole multiple.
    const TWindowSize size = StartWindowSize(desktop.w, desktop.h, width, height, gRemembered);
    startWidth = size.width;
    startHeight = size.height;
}

} // namespace

void TPlatformWindow::SetOpensComfortable(bool comfortable, TWindowSize remembered) {
    gOpensComfortable = comfortable;
    gRemembered = remembered;
}

TWindowSize TPlatformWindow::GetWindowSize() const {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    return {windowWidth, windowHeight};
}

TPlatformWindow::TPlatformWindow(const char* title, int32_t width, int32_t height, bool fullScreen,
                                 TWindowApi api)
    : session(TSdlSession::VIDEO | TSdlSession::CONTROLLERS), width(width), height(height) {
    if (!session.IsReady()) {
        throw TError(ERR_DEVICE, "Can\u00b4t create a window");
    }
    // High-DPI desktops give the drawable its real pixels; the viewport is placed from them.
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (api == TWindowApi::OPENGL) {
        flags |= SDL_WINDOW_OPENGL;
    }
    int startWidth = width;
    int startHeight = height;
    // Full screen on the desktop takes the desktop's size, so the start size matters only for a
    // window.
    if (!fullScreen) {
        StartSize(width, height, startWidth, startHeight);
    }
    window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, startWidth, startHeight, flags);
    if (window == nullptr) {
        throw TError(ERR_DEVICE, "No se puede crear la ventana");
    }
    windowId = SDL_GetWindowID(window);
    // Every backend's window comes up in front with the keyboard focus, also after the launcher
    // window has just closed.
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    // The same quarter-picture floor that StartWindowSize applies to a remembered size, at least 1
    // x 1.
    SDL_SetWindowMinimumSize(window, width / 4 > 0 ? width / 4 : 1,
                             height / 4 > 0 ? height / 4 : 1);
}

TPlatformWindow::~TPlatformWindow() {
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
}

void TPlatformWindow::SetTitle(const char* title) {
    SDL_SetWindowTitle(window, title != nullptr ? title : "");
}

void TPlatformWindow::SetIcon(const uint32_t* pixels, int32_t iconWidth, int32_t iconHeight) {
    // The surface wraps the caller's ARGB pixels, with rows packed at four bytes per pixel. It is
    // freed right after being set.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), iconWidth, iconHeight, 32,
                                           iconWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

void TPlatformWindow::SetFullScreen(bool fullScreen) {
    SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool TPlatformWindow::IsFullScreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

TViewport TPlatformWindow::GetViewport() const {
    int32_t drawableWidth = 0;
    int32_t drawableHeight = 0;
    // The viewport is placed in drawable pixels, which on a high-DPI desktop outnumber the
    // window's size. The picture is letterboxed into them using the process-wide scaling.
    GetDrawableSize(drawableWidth, drawableHeight);
    return ComputeLetterbox(drawableWidth, drawableHeight, width, height);
}

void TPlatformWindow::GetDrawableSize(int32_t& drawableWidth, int32_t& drawableHeight) const {
    // OpenGL windows ask GL for the drawable size; other windows get the window's size in pixels.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) != 0) {
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    } else {
        SDL_GetWindowSizeInPixels(window, &drawableWidth, &drawableHeight);
    }
}

bool TPlatformWindow::IsCursorInside() const {
    // The desktop position of the cursor against the window's client rectangle, whichever
    // window is on top there.
    int cursorX = 0;
    int cursorY = 0;
    SDL_GetGlobalMouseState(&cursorX, &cursorY);
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window, &windowX, &windowY);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // The cursor's position relative to the window's client area.
    int x = cursorX - windowX;
    int y = cursorY - windowY;
    return x >= 0 && y >= 0 && x <= windowWidth && y <= windowHeight;
}

void TPlatformWindow::SetCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void TPlatformWindow::WaitEvent() {
    // Passing nullptr leaves the event queued, so the next PollMessages translates it.
    SDL_WaitEvent(nullptr);
}

void TPlatformWindow::PollMessages(std::vector<TWindowMessage>& messages) {
    SDL_Event event;
    // Drains every waiting event in one call, appending to whatever messages already holds.
    while (SDL_PollEvent(&event) != 0) {
        Translate(&event, messages);
    }
}

void TPlatformWindow::MapMouse(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) const {
    int windowWidth = 0;
    int windowHeight = 0;
    // Mouse events arrive in window coordinates, not drawable pixels, so the letterbox is
    // recomputed against the window size here instead of taken from GetViewport. With FIT, a 640 x
    // 480 picture in a 1920 x 1080 window sits at (240, 0), 1440 wide, and a click at (960, 540)
    // maps to (320, 240).
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    MapToPicture(ComputeLetterbox(windowWidth, windowHeight, width, height), width, height, windowX,
                 windowY, x, y);
}

void TPlatformWindow::Translate(const void* rawEvent, std::vector<TWindowMessage>& messages) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(rawEvent);
    TWindowMessage message;
    switch (event.type) {
    case SDL_QUIT:
        // SDL_QUIT concerns the whole program, so it is not filtered by window.
        message.kind = TWindowMessage::CLOSE;
        messages.push_back(message);
        break;
    case SDL_WINDOWEVENT:
        // Events for other windows are ignored.
        if (event.window.windowID != windowId) {
            break;
        }
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            messages.push_back({TWindowMessage::ACTIVATE, 1, 0, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A lost focus both deactivates and drops the keyboard focus, in that order.
            messages.push_back({TWindowMessage::ACTIVATE, 0, 0, 0});
            messages.push_back({TWindowMessage::KILL_FOCUS, 0, 0, 0});
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising only deactivates.
            messages.push_back({TWindowMessage::ACTIVATE, 0, 0, 0});
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Some window managers give the focus back without saying so again.
            if ((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
                // Activates only when SDL reports that the window has the input focus again.
                messages.push_back({TWindowMessage::ACTIVATE, 1, 0, 0});
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            messages.push_back({TWindowMessage::CLOSE, 0, 0, 0});
            break;
        default:
            break;
        }
        break;
    case SDL_TEXTINPUT: {
        if (event.text.windowID != windowId) {
            break;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(event.text.text);
        while (*p != 0) {
            uint32_t codePoint = 0;
            // Zero and code points above 255 are dropped, because the messages carry Latin-1 only.
            // Malformed bytes are skipped and the loop goes on with the next byte.
            if (DecodeUtf8(p, codePoint) && codePoint != 0 && codePoint < 256) {
                messages.push_back({TWindowMessage::CHAR, static_cast<int32_t>(codePoint), 0, 0});
            }
        }
        break;
    }
    case SDL_KEYDOWN:
        if (event.key.windowID != windowId) {
            break;
        }
        // These keys type control characters, which SDL does not report as text.
        if (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
            event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
            messages.push_back({TWindowMessage::CHAR, '\r', 0, 0});
        } else if (event.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
            messages.push_back({TWindowMessage::CHAR, '\b', 0, 0});
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID != windowId) {
            break;
        }
        message.kind = TWindowMessage::MOUSE_MOVE;
        MapMouse(event.motion.x, event.motion.y, message.x, message.y);
        messages.push_back(message);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.windowID != windowId) {
            break;
        }
        // Presses and releases share one path, and each is mapped to picture coordinates the way
        // motion is.
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_LEFT) {
            message.kind = down ? TWindowMessage::LBUTTON_DOWN : TWindowMessage::LBUTTON_UP;
        } else if (event.button.button == SDL_BUTTON_RIGHT) {
            message.kind = down ? TWindowMessage::RBUTTON_DOWN : TWindowMessage::RBUTTON_UP;
        } else {
            break; // the middle button is never reported
        }
        MapMouse(event.button.x, event.button.y, message.x, message.y);
        messages.push_back(message);
        break;
    }
    default:
        break;
    }
}
