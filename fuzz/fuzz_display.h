// A display for the fuzz targets of the drawing formats: plain surfaces, no SDL. Names that
// begin with a letter from A to M (either case) are files of 16 x 16 pixels; every other name
// is found nowhere, so both paths of a lookup are taken.
#pragma once

#include "engine/display/display.h"
#include "engine/res/file_system.h"

#include <cctype>
#include <cstdlib>

class TFuzzDisplay;

class TFuzzSurface : public TSurface {
public:
    TFuzzSurface(TDisplay* display, const char* name, int32_t& live)
        : TSurface(display, name, 16, 16), live(live) {
        ++live;
    }
    ~TFuzzSurface() override { --live; }

    void drawRegionTransformed(const TTransform&, const TRect&, const TRect&) override {}
    void drawTransformed(const TTransform&) override {}
    void drawRegion(int32_t, int32_t, const TRect&, const TRect&, bool, bool, float) override {
        ++draws;
    }
    void draw(int32_t, int32_t, bool, bool, float) override { ++draws; }
    void prepareMirror() override { ++mirrors; }

    int32_t draws = 0;
    int32_t mirrors = 0;

private:
    int32_t& live;
};

class TFuzzDisplay : public TDisplay {
public:
    explicit TFuzzDisplay(TFileSystem& fileSystem) : TDisplay(fileSystem, 640, 480, 32, false) {}
    ~TFuzzDisplay() override { releaseCache(); }

    TSurface* loadSurface(const char* name) override {
        const int first = std::tolower(static_cast<unsigned char>(name[0]));
        return first >= 'a' && first <= 'm' ? new TFuzzSurface(this, name, live) : nullptr;
    }

    // Surfaces loaded and not yet freed: 0 once every holder has let go.
    int32_t live = 0;
};

inline void FuzzCheck(bool condition) {
    if (!condition) {
        std::abort();
    }
}
