/*
 * Checks the picture geometry for a 640 x 480 picture. ComputeLetterbox places the picture in a
 * desktop or window, either as large as fits with its aspect kept or at the largest whole
 * multiple. IsWholeScale tells the two apart, and MapToPicture turns window points back into
 * picture coordinates. ComfortableWindowScale and StartWindowSize choose the size a window opens
 * at. The default scaling is process-wide and is set with SetPictureScaling.
 */
#include "engine/platform/letterbox.h"

#include <gtest/gtest.h>

#include <string>

TEST(Letterbox, PictureKeepsItsAspectFillingTheDesktopOrByWholeMultiples) {
    struct Case {
        int32_t outerWidth, outerHeight;
        TViewport fit;
        TViewport whole;
    };
    // Fit takes the largest 4:3 rectangle and centres it. So 1366 x 768 gives 1024 x 768 with
    // (1366 - 1024) / 2 = 171 to the left, and 700 x 700 gives 700 x 525 at y = 87, rounded down.
    // Whole takes the largest multiple k with 640k and 480k both inside: on 1920 x 1080, k is 2,
    // giving 1280 x 960 at (320, 60), and on 2560 x 1440, k is 3.
    const Case cases[] = {
        // desktops
        {1024, 768, {0, 0, 1024, 768}, {192, 144, 640, 480}},
        {1366, 768, {171, 0, 1024, 768}, {363, 144, 640, 480}},
        {1920, 1080, {240, 0, 1440, 1080}, {320, 60, 1280, 960}},
        {2560, 1440, {320, 0, 1920, 1440}, {320, 0, 1920, 1440}},
        {3840, 2160, {480, 0, 2880, 2160}, {640, 120, 2560, 1920}},
        // windows
        {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},
        {800, 480, {80, 0, 640, 480}, {80, 0, 640, 480}},
        {640, 600, {0, 60, 640, 480}, {0, 60, 640, 480}},
        {700, 700, {0, 87, 700, 525}, {30, 110, 640, 480}},
        // smaller than the picture: both scale down to fit
        {320, 480, {0, 120, 320, 240}, {0, 120, 320, 240}},
        {640, 240, {160, 0, 320, 240}, {160, 0, 320, 240}},
        {0, 480, {0, 0, 0, 0}, {0, 0, 0, 0}}, // minimised
        {1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        for (TPictureScaling scaling : {TPictureScaling::FIT, TPictureScaling::WHOLE}) {
            const TViewport& expected = scaling == TPictureScaling::FIT ? c.fit : c.whole;
            // The outer size comes first, then the picture's size, then the scaling.
            TViewport v = ComputeLetterbox(c.outerWidth, c.outerHeight, 640, 480, scaling);
            const std::string what = std::to_string(c.outerWidth) + "x" +
                                     std::to_string(c.outerHeight) +
                                     (scaling == TPictureScaling::FIT ? " fit" : " whole");
            EXPECT_EQ(v.x, expected.x) << what;
            EXPECT_EQ(v.y, expected.y) << what;
            EXPECT_EQ(v.width, expected.width) << what;
            EXPECT_EQ(v.height, expected.height) << what;
        }
    }
}

// Whole multiples are copied pixel for pixel; fractional scales and pictures shown smaller are
// filtered.
TEST(Letterbox, OnlyWholeMultiplesCountAsWholeScales) {
    struct Case {
        TViewport viewport;
        bool whole;
    };
    // Both sides must be exact multiples of the picture, so 1280 x 961, one row off, fails.
    const Case cases[] = {
        {{0, 0, 640, 480}, true},    {{320, 60, 1280, 960}, true}, {{640, 120, 2560, 1920}, true},
        {{0, 0, 1024, 768}, false},  {{171, 0, 1024, 768}, false}, {{0, 87, 700, 525}, false},
        {{0, 120, 320, 240}, false}, {{0, 0, 1280, 961}, false},   {{0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWholeScale(c.viewport, 640, 480), c.whole)
            << c.viewport.width << "x" << c.viewport.height;
    }
    // A picture of zero width is never a whole scale.
    EXPECT_FALSE(IsWholeScale({0, 0, 640, 480}, 0, 480));
}

TEST(Letterbox, TheProcessWideScalingIsUsedByDefault) {
    // Without a scaling argument the process-wide setting is used, which is FIT unless changed.
    EXPECT_EQ(GetPictureScaling(), TPictureScaling::FIT);
    EXPECT_EQ(ComputeLetterbox(1920, 1080, 640, 480).width, 1440);
    SetPictureScaling(TPictureScaling::WHOLE);
    EXPECT_EQ(ComputeLetterbox(1920, 1080, 640, 480).width, 1280);
    // Puts FIT back so later tests start from the default.
    SetPictureScaling(TPictureScaling::FIT);
}

TEST(Letterbox, WindowsOpenAtAWholeMultipleThatFitsTheDesktop) {
    struct Case {
        int32_t desktopWidth, desktopHeight;
        int32_t scale;
    };
    // A multiple that fills the desktop height exactly is not chosen. So 3 x 480 on a 1440-high
    // desktop gives 2, and 6 x 480 on 2880 gives 5. A desktop smaller than the picture still gets
    // 1.
    const Case cases[] = {
        {1024, 768, 1},  {1366, 768, 1}, {1920, 1080, 2}, {2560, 1440, 2},
        {3840, 2160, 4}, {800, 600, 1},  {320, 200, 1}, // too small: still the picture's size
        {5120, 2880, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComfortableWindowScale(c.desktopWidth, c.desktopHeight, 640, 480), c.scale)
            << c.desktopWidth << "x" << c.desktopHeight;
    }
}

TEST(Letterbox, WindowPointsMapBackToPictureCoordinates) {
    struct Case {
        TViewport viewport;
        int32_t outerX, outerY;
        int32_t x, y;
    };
    // A point maps by taking off the viewport's corner and scaling by picture size over viewport
    // size, rounding down. For example, 201 in a 1280-wide viewport is 201 x 640 / 1280 = 100.5,
    // which gives 100. Results are held to 0 to 639 and 0 to 479. In a scaled-down 320 x 240
    // viewport at y 120, the point (1, 121) gives (2, 2).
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

TEST(Letterbox, ARememberedWindowSizeIsKeptOnTheDesktop) {
    struct Case {
        int32_t desktopWidth, desktopHeight;
        TWindowSize remembered;
        TWindowSize expected;
    };
    // A remembered size larger than the desktop is cut to the desktop's width and to its height
    // less WINDOW_FRAME_ALLOWANCE, without keeping the picture's aspect. The quarter-size floor is
    // 640 / 4 by 480 / 4, which is 160 x 120.
    const Case cases[] = {
        {1920, 1080, {}, {1280, 960}},          // none: the comfortable multiple
        {1920, 1080, {1000, 700}, {1000, 700}}, // any size the player chose
        {1366, 768, {2560, 1920}, {1366, 768 - WINDOW_FRAME_ALLOWANCE}}, // a smaller desktop
        {1920, 1080, {10, 10}, {160, 120}},  // no smaller than a quarter
        {1920, 1080, {0, 700}, {1280, 960}}, // half a size is none
    };
    for (const Case& c : cases) {
        const TWindowSize size =
            StartWindowSize(c.desktopWidth, c.desktopHeight, 640, 480, c.remembered);
        EXPECT_EQ(size, c.expected) << c.remembered.width << "x" << c.remembered.height << " on "
                                    << c.desktopWidth << "x" << c.desktopHeight;
    }
}
