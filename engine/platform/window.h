// TPlatformWindow: the one game window (title, icon, window and full-screen forms, scaling of
// the fixed-size picture, cursor) and the pump that turns its events into window messages.
#pragma once

#include "engine/platform/letterbox.h"
#include "engine/platform/sdl_session.h"
#include "engine/platform/window_message.h"

#include <cstdint>
#include <vector>

struct SDL_Window;

enum class TWindowApi {
    PLAIN,  // drawn through SDL's own surfaces or renderer
    OPENGL, // carries an OpenGL context
};

class TPlatformWindow {
public:
    // When on, a window (not full screen) opens at the size remembered from the last run, or at
    // the whole multiple of the picture size that fits the desktop comfortably, rather than at
    // the picture size (StartWindowSize). Off at start, so that tests and automation get the
    // picture's own size.
    static void SetOpensComfortable(bool comfortable, TWindowSize remembered = {});

    // width x height is the picture size; the window starts at that client size, or at a
    // multiple of it (SetOpensComfortable). Throws TError
    // code 4 when SDL or the window cannot be made.
    TPlatformWindow(const char* title, int32_t width, int32_t height, bool fullScreen,
                    TWindowApi api);
    ~TPlatformWindow();
    TPlatformWindow(const TPlatformWindow&) = delete;
    TPlatformWindow& operator=(const TPlatformWindow&) = delete;

    void SetTitle(const char* title);
    // Pixels are 0xAARRGGBB, rows top first.
    void SetIcon(const uint32_t* pixels, int32_t width, int32_t height);
    // Full screen is the desktop's own mode with the picture scaled into it.
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;

    // Where the picture goes, in drawable pixels (what a renderer or GL viewport uses).
    TViewport GetViewport() const;
    void GetDrawableSize(int32_t& width, int32_t& height) const;
    // The client size in the desktop's units (what a player resizes).
    TWindowSize GetWindowSize() const;

    // The cursor is over the client area, edges included.
    bool IsCursorInside() const;
    void SetCursorVisible(bool visible);

    // Blocks until an event is waiting, without taking it.
    void WaitEvent();
    // Takes every waiting event and appends the messages it stands for.
    void PollMessages(std::vector<TWindowMessage>& messages);

    SDL_Window* GetHandle() const { return window; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }

private:
    void Translate(const void* event, std::vector<TWindowMessage>& messages);
    void MapMouse(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) const;

    TSdlSession session;
    SDL_Window* window = nullptr;
    uint32_t windowId = 0;
    int32_t width;
    int32_t height;
};
