// TLauncherWindow: the small window the launcher dialog draws into, behind a plain interface
// (no SDL types), and TSdlLauncherWindow, its SDL form drawn with SDL's software renderer.
#pragma once

#include "engine/platform/sdl_session.h"

#include <cstdint>

class TImage;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

struct TLauncherRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;

    bool Contains(int32_t px, int32_t py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
};

struct TLauncherEvent {
    enum Kind {
        MOUSE_MOVE, // x, y in window pixels
        MOUSE_DOWN, // left button, x, y in window pixels
        KEY_DOWN,   // key is a KeyCode; shift tells whether a Shift key was held
        CLOSE,      // the window's close box, or the session asked to quit
        REDRAW,     // the window's picture was lost (uncovered, restored)
    };
    Kind kind = REDRAW;
    int32_t x = 0;
    int32_t y = 0;
    int32_t key = 0;
    bool shift = false;
};

// Colours are 0xRRGGBB. Drawing goes to a back picture; present shows it.
class TLauncherWindow {
public:
    virtual ~TLauncherWindow() = default;

    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
    virtual void fillRect(const TLauncherRect& rect, uint32_t color) = 0;
    // A one-pixel frame just inside the rectangle.
    virtual void frameRect(const TLauncherRect& rect, uint32_t color) = 0;
    // Text in the built-in font; (x, y) is the top-left corner of the first glyph's cell.
    virtual void drawText(int32_t x, int32_t y, const char* text, uint32_t color) = 0;
    // A picture of 24 or 32 bits at its own size; 32-bit pictures are blended by their alpha.
    virtual void drawImage(int32_t x, int32_t y, const TImage& image) = 0;
    virtual void present() = 0;

    // Takes the next waiting event; false when none is waiting.
    virtual bool nextEvent(TLauncherEvent& event) = 0;
    // Blocks until an event is waiting.
    virtual void waitEvent() = 0;
    // Hands the address to the desktop's browser; false when that failed.
    virtual bool openUrl(const char* url) = 0;
};

class TSdlLauncherWindow : public TLauncherWindow {
public:
    // Throws TError code 4 when SDL, the window or the renderer cannot be made.
    TSdlLauncherWindow(const char* title, int32_t width, int32_t height);
    ~TSdlLauncherWindow() override;
    TSdlLauncherWindow(const TSdlLauncherWindow&) = delete;
    TSdlLauncherWindow& operator=(const TSdlLauncherWindow&) = delete;

    int32_t getWidth() const override { return width; }
    int32_t getHeight() const override { return height; }
    void fillRect(const TLauncherRect& rect, uint32_t color) override;
    void frameRect(const TLauncherRect& rect, uint32_t color) override;
    void drawText(int32_t x, int32_t y, const char* text, uint32_t color) override;
    void drawImage(int32_t x, int32_t y, const TImage& image) override;
    void present() override;
    bool nextEvent(TLauncherEvent& event) override;
    void waitEvent() override;
    bool openUrl(const char* url) override;

    // The back picture as 24-bit pixels (what present would show), for tests and captures.
    void capture(TImage& image);
    SDL_Window* getHandle() const { return window; }

private:
    void SetColor(uint32_t color);

    TSdlSession session;
    int32_t width;
    int32_t height;
    SDL_Window* window = nullptr;
    uint32_t windowId = 0;
    SDL_Surface* canvas = nullptr;
    SDL_Renderer* renderer = nullptr;
};
