// The launcher's SDL window. Everything is drawn by SDL's software renderer into a canvas
// surface of our own, and present copies the canvas to the window: that works with every
// video driver (the dummy one included) and lets tests read back exactly what was drawn.
#include "engine/platform/launcher_window.h"

#include "engine/core/error.h"
#include "engine/input/key_code.h"
#include "engine/platform/builtin_font.h"
#include "engine/platform/sdl_input.h"
#include "engine/res/image.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

SDL_Rect ToSdl(const TLauncherRect& rect) {
    return SDL_Rect{rect.x, rect.y, rect.w, rect.h};
}

int32_t KeyOfScanCode(SDL_Scancode scanCode) {
    // The keypad's Enter is taken as Return before the map is consulted.
    if (scanCode == SDL_SCANCODE_KP_ENTER) {
        return KEY_RETURN;
    }
    // Scan codes outside 0..255 cannot index the map and count as unmapped.
    if (scanCode < 0 || scanCode >= KEY_COUNT) {
        return KEY_NONE;
    }
    // The whole map is built again for each key event.
    uint8_t map[KEY_COUNT];
    BuildSdlScanCodeMap(map);
    return map[scanCode];
}

} // namespace

TSdlLauncherWindow::TSdlLauncherWindow(const char* title, int32_t width, int32_t height)
    : session(TSdlSession::VIDEO), width(width), height(height) {
    // A session that is not ready, or a size that is not positive, throws before any SDL object
    // exists.
    if (!session.IsReady() || width <= 0 || height <= 0) {
        throw TError(ERR_DEVICE, "Can\u00b4t create the launcher window");
    }
    window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, width, height, 0);
    // The canvas is 32-bit XRGB, and the software renderer draws into it rather than into the
    // window. When the canvas fails, the renderer stays null and the check below catches it.
    canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (canvas != nullptr) {
        renderer = SDL_CreateSoftwareRenderer(canvas);
    }
    // A constructor that throws gets no destructor call, so whatever was made is freed here first.
    if (window == nullptr || renderer == nullptr) {
        std::string text = std::string("Can\u00b4t create the launcher window: ") + SDL_GetError();
        if (canvas != nullptr) {
            SDL_FreeSurface(canvas);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        throw TError(ERR_DEVICE, text);
    }
    // The id lets nextEvent ignore events that belong to other windows.
    windowId = SDL_GetWindowID(window);
    // With no blending, every draw overwrites the canvas pixels.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

TSdlLauncherWindow::~TSdlLauncherWindow() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(canvas);
    SDL_DestroyWindow(window);
}

void TSdlLauncherWindow::SetColor(uint32_t color) {
    // color is 0xRRGGBB and its top byte is ignored: 0x336699 gives red 0x33, green 0x66, blue
    // 0x99, always fully opaque.
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(color >> 16),
                           static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), 255);
}

void TSdlLauncherWindow::fillRect(const TLauncherRect& rect, uint32_t color) {
    // A rectangle with no area draws nothing and leaves the draw color unchanged.
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    SetColor(color);
    const SDL_Rect r = ToSdl(rect);
    SDL_RenderFillRect(renderer, &r);
}

void TSdlLauncherWindow::frameRect(const TLauncherRect& rect, uint32_t color) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    SetColor(color);
    const SDL_Rect r = ToSdl(rect);
    SDL_RenderDrawRect(renderer, &r);
}

void TSdlLauncherWindow::drawText(int32_t x, int32_t y, const char* text, uint32_t color) {
    if (text == nullptr) {
        return;
    }
    // One batch of points for the whole line keeps the renderer's work small.
    std::vector<SDL_Point> points;
    // Each character moves one 6-pixel cell, one pixel wider than a glyph. Nothing wraps and '\n'
    // is drawn as a glyph.
    for (const char* p = text; *p != '\0'; ++p, x += BUILTIN_CELL_WIDTH) {
        const uint8_t* rows = BuiltinGlyph(static_cast<unsigned char>(*p));
        for (int32_t row = 0; row < BUILTIN_GLYPH_ROWS; ++row) {
            for (int32_t column = 0; column < BUILTIN_GLYPH_WIDTH; ++column) {
                // Column 0 tests 0x10 and column 4 tests 0x01.
                if ((rows[row] & (0x10 >> column)) != 0) {
                    points.push_back(SDL_Point{x + column, y + row});
                }
            }
        }
    }
    if (!points.empty()) {
        SetColor(color);
        SDL_RenderDrawPoints(renderer, points.data(), static_cast<int>(points.size()));
    }
}

void TSdlLauncherWindow::drawImage(int32_t x, int32_t y, const TImage& image) {
    // Only 24-bit and 32-bit images are drawn; anything else is silently skipped.
    if (image.IsEmpty() || (image.GetBpp() != 24 && image.GetBpp() != 32)) {
        return;
    }
    const bool alpha = image.GetBpp() == 32;
    // SDL only reads the pixels here, so the const cast never leads to a write.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.GetData()), image.GetWidth(), image.GetHeight(), image.GetBpp(),
        image.GetPitch(), alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        return;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture == nullptr) {
        return;
    }
    // 32-bit images blend by their alpha; 24-bit ones are copied opaque.
    SDL_SetTextureBlendMode(texture, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const SDL_Rect target{x, y, image.GetWidth(), image.GetHeight()};
    // The image is drawn at its own size, unscaled, with its top left at x, y.
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_DestroyTexture(texture);
}

void TSdlLauncherWindow::present() {
    // Pending renderer commands must reach the canvas before it is copied.
    SDL_RenderFlush(renderer);
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr) {
        return; // no frame buffer for this window now; the next redraw tries again
    }
    // The blit copies the canvas onto the window surface, and the update then shows it.
    SDL_BlitSurface(canvas, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(window);
}

bool TSdlLauncherWindow::nextEvent(TLauncherEvent& event) {
    SDL_Event e;
    // Events that do not concern this window are consumed and dropped. The loop returns on the
    // first one that does, and false once the queue is empty.
    while (SDL_PollEvent(&e) != 0) {
        // The event is cleared on each pass, so no field left from an earlier event reaches the
        // caller.
        event = TLauncherEvent{};
        switch (e.type) {
        // A quit request closes the launcher whichever window it came from.
        case SDL_QUIT:
            event.kind = TLauncherEvent::CLOSE;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != windowId) {
                break;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                event.kind = TLauncherEvent::CLOSE;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                event.kind = TLauncherEvent::REDRAW;
                return true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID != windowId) {
                break;
            }
            event.kind = TLauncherEvent::MOUSE_MOVE;
            event.x = e.motion.x;
            event.y = e.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button counts; other buttons are dropped.
            if (e.button.windowID != windowId || e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            event.kind = TLauncherEvent::MOUSE_DOWN;
            event.x = e.button.x;
            event.y = e.button.y;
            return true;
        case SDL_KEYDOWN: {
            if (e.key.windowID != windowId) {
                break;
            }
            const int32_t key = KeyOfScanCode(e.key.keysym.scancode);
            // Keys with no engine code are dropped, not reported as KEY_NONE.
            if (key == KEY_NONE) {
                break;
            }
            event.kind = TLauncherEvent::KEY_DOWN;
            event.key = key;
            // Either Shift key sets the flag.
            event.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            return true;
        }
        default:
            break;
        }
    }
    return false;
}

void TSdlLauncherWindow::waitEvent() {
    // Passing null blocks until an event arrives without removing it, so the next nextEvent still
    // sees it.
    SDL_WaitEvent(nullptr);
}

bool TSdlLauncherWindow::openUrl(const char* url) {
    // A null url gives false; otherwise the result is true only when SDL_OpenURL returns 0.
    return url != nullptr && SDL_OpenURL(url) == 0;
}

void TSdlLauncherWindow::capture(TImage& image) {
    SDL_RenderFlush(renderer);
    // The capture is a 24-bit image the size of the window. If Create fails, nothing is copied.
    if (!image.Create(width, height, 24)) {
        return;
    }
    // The canvas pixels are converted from the canvas format into the image's RGB24 rows,
    // honouring both pitches.
    SDL_ConvertPixels(width, height, canvas->format->format, canvas->pixels, canvas->pitch,
                      SDL_PIXELFORMAT_RGB24, image.GetData(), image.GetPitch());
}
