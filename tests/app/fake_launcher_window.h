// A launcher window that records what is drawn and plays back a script of events.
#pragma once

#include "engine/platform/launcher_window.h"
#include "engine/res/image.h"

#include <deque>
#include <string>
#include <vector>

// Draws nothing: texts, outlines and image rectangles of the frame being built are collected until
// present, which keeps them as the last shown frame; events come from a queue the test fills with
// Key, Click, Mouse and Close before running the dialog.
class TFakeLauncherWindow : public TLauncherWindow {
public:
    struct Text {
        int32_t x;
        int32_t y;
        std::string text;
        uint32_t color;
    };
    struct Frame {
        TLauncherRect rect;
        uint32_t color;
    };

    // A fixed 280 x 360 size, so layouts and the points Click aims at come out the same on every
    // run.
    int32_t getWidth() const override { return 280; }
    int32_t getHeight() const override { return 360; }
    // Fills are dropped, so a test can check only outlines, texts and image places.
    void fillRect(const TLauncherRect&, uint32_t) override {}
    void frameRect(const TLauncherRect& rect, uint32_t color) override {
        frames.push_back({rect, color});
    }
    void drawText(int32_t x, int32_t y, const char* text, uint32_t color) override {
        texts.push_back({x, y, text, color});
    }
    void drawImage(int32_t x, int32_t y, const TImage& image) override {
        // Only where an image went and its size are kept, as a rectangle.
        images.push_back({x, y, image.GetWidth(), image.GetHeight()});
    }
    void present() override {
        ++presents;
        // Copying and then clearing leaves exactly the last presented frame in the last lists;
        // whatever is drawn after that present is found only in texts, frames and images.
        lastTexts = texts;
        lastFrames = frames;
        lastImages = images;
        texts.clear();
        frames.clear();
        images.clear();
    }
    bool nextEvent(TLauncherEvent& event) override {
        // An empty queue just reports no event here, unlike waitEvent, which adds one.
        if (events.empty()) {
            return false;
        }
        event = events.front();
        events.pop_front();
        return true;
    }
    // A script that runs out closes the window, so a dialog that never ends fails instead of
    // hanging.
    void waitEvent() override {
        // The close goes to the back of the queue, so events already queued are still read before
        // it; waits tells how often the script ran dry.
        ++waits;
        TLauncherEvent close;
        close.kind = TLauncherEvent::CLOSE;
        events.push_back(close);
    }
    bool openUrl(const char* url) override {
        // Every link is accepted and kept in the order asked for.
        urls.emplace_back(url);
        return true;
    }

    void Key(int32_t key, bool shift = false) {
        TLauncherEvent event;
        event.kind = TLauncherEvent::KEY_DOWN;
        event.key = key;
        event.shift = shift;
        events.push_back(event);
    }
    void Click(const TLauncherRect& rect) {
        // Aims at the rectangle's centre with integer halving, e.g. x 10, y 20, w 30, h 40 gives
        // (25, 40).
        Mouse(TLauncherEvent::MOUSE_DOWN, rect.x + rect.w / 2, rect.y + rect.h / 2);
    }
    void Mouse(TLauncherEvent::Kind kind, int32_t x, int32_t y) {
        TLauncherEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        events.push_back(event);
    }
    void Close() {
        TLauncherEvent event;
        event.kind = TLauncherEvent::CLOSE;
        events.push_back(event);
    }

    bool ShowsText(const std::string& text) const {
        // Looks only at the last presented frame and needs an exact match; text drawn since that
        // present is not seen.
        for (const Text& t : lastTexts) {
            if (t.text == text) {
                return true;
            }
        }
        return false;
    }

    std::deque<TLauncherEvent> events;
    std::vector<Text> texts;
    std::vector<Text> lastTexts;
    std::vector<Frame> frames;
    std::vector<Frame> lastFrames;
    std::vector<TLauncherRect> images;
    std::vector<TLauncherRect> lastImages;
    std::vector<std::string> urls;
    int32_t presents = 0;
    int32_t waits = 0;
};
