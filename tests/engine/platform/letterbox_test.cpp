#include "engine/platform/letterbox.h"

#include <gtest/gtest.h>

TEST(Letterbox, PictureKeepsItsAspectGrowingByWholeMultiplesWhenItFits) {
    struct Case {
        int32_t outerWidth, outerHeight;
        TViewport expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       // the window's own size
        {1280, 960, {0, 0, 1280, 960}},     // twice
        {1920, 1080, {320, 60, 1280, 960}}, // full HD: twice, bars on every side
        {800, 480, {80, 0, 640, 480}},      // wider window: bars left and right
        {640, 600, {0, 60, 640, 480}},      // taller window: bars top and bottom
        {320, 480, {0, 120, 320, 240}},     // smaller than the picture: scaled down to fit
        {640, 240, {160, 0, 320, 240}},
        {0, 480, {0, 0, 0, 0}}, // minimised
        {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        TViewport v = ComputeLetterbox(c.outerWidth, c.outerHeight, 640, 480);
        EXPECT_EQ(v.x, c.expected.x) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(v.y, c.expected.y) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(v.width, c.expected.width) << c.outerWidth << "x" << c.outerHeight;
        EXPECT_EQ(v.height, c.expected.height) << c.outerWidth << "x" << c.outerHeight;
    }
}

TEST(Letterbox, WindowPointsMapBackToPictureCoordinates) {
    struct Case {
        TViewport viewport;
        int32_t outerX, outerY;
        int32_t x, y;
    };
    const Case cases[] = {
        {{0, 0, 640, 480}, 100, 50, 100, 50},
        {{0, 0, 1280, 960}, 201, 101, 100, 50},
        {{320, 60, 1280, 960}, 320, 60, 0, 0},
        {{320, 60, 1280, 960}, 1599, 1019, 639, 479},
        {{320, 60, 1280, 960}, 10, 10, 0, 0}, // on the bars: held at the edge
        {{320, 60, 1280, 960}, 1900, 1070, 639, 479},
        {{0, 120, 320, 240}, 1, 121, 2, 2}, // scaled down
        {{0, 0, 0, 0}, 5, 5, 0, 0},         // minimised
    };
    for (const Case& c : cases) {
        int32_t x = -1;
        int32_t y = -1;
        MapToPicture(c.viewport, 640, 480, c.outerX, c.outerY, x, y);
        EXPECT_EQ(x, c.x) << c.outerX << "," << c.outerY;
        EXPECT_EQ(y, c.y) << c.outerX << "," << c.outerY;
    }
}
