#include "engine/display/display_factory.h"
#include "engine/display/software/ddraw_display.h"
#include "fixtures.h"
#include "gl_fixture.h"
#include "reference_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

int32_t ChannelDifference(const TImage& a, const TImage& b, int32_t x, int32_t y) {
    const uint32_t p = RgbAt(a, x, y);
    const uint32_t q = RgbAt(b, x, y);
    int32_t largest = 0;
    for (int32_t shift : {0, 8, 16}) {
        const auto pc = static_cast<int32_t>((p >> shift) & 0xFF);
        const auto qc = static_cast<int32_t>((q >> shift) & 0xFF);
        largest = std::max(largest, std::abs(pc - qc));
    }
    return largest;
}

// The reference scene drawn here and by render mode Software in the same run. Tolerances:
// - Everywhere but the zones below, each channel within 4 steps: translucent pictures and
//   rectangles blend by a / 256 in integers there and by a / 255 in floats here (measured:
//   at most 2).
// - The three transformed pictures: the software maps a quadrilateral with truncated corners
//   and 16.16 steps, GL samples each pixel centre, so their edges and the texel boundaries
//   inside them may fall one pixel apart: at most 15% of each one's box may differ by more
//   (measured: about 1% for the arrow, 10% for the checked box, none for the plain scaled puff).
// - The diagonal line: the software line is antialiased over two pixels per step, the GL line
//   is one solid pixel on the same path, so at most two pixels per column may differ.
TEST_F(GlDisplayTest, ReferenceSceneMatchesTheSoftwareRendering) {
    TempDir dir;
    WriteReferenceSceneImages(dir.Path());
    files.AddSearchPath((dir.Path() + "/").c_str());
    std::unique_ptr<TDisplay> software =
        createDisplay(files, "Escena", 640, 480, 32, false, RENDER_SOFTWARE);
    auto* ddraw = dynamic_cast<TDDrawDisplay*>(software.get());
    ASSERT_NE(ddraw, nullptr);
    ASSERT_TRUE(DrawReferenceScene(*software));
    TImage reference;
    ASSERT_TRUE(ddraw->readBackBuffer(reference));
    ASSERT_TRUE(DrawReferenceScene(*display));
    TImage ours;
    ASSERT_TRUE(display->readFrame(ours, 24));
    ASSERT_EQ(reference.GetWidth(), 640);
    ASSERT_EQ(reference.GetHeight(), 480);

    struct Zone {
        const char* what;
        int32_t x1, y1, x2, y2;
        int32_t pixels = 0;
        int32_t beyond = 0;
    };
    // Boxes around the transformed pictures, from the scene's placements.
    Zone transformed[] = {
        {"turned arrow", 274, 108, 366, 190},
        {"scaled puff", 418, 108, 550, 240},
        {"turned box", 536, 108, 614, 182},
    };
    int32_t lineBeyond = 0;
    int32_t restBeyond = 0;
    int32_t restLargest = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            const int32_t difference = ChannelDifference(ours, reference, x, y);
            const bool beyond = difference > 4;
            Zone* zone = nullptr;
            for (Zone& candidate : transformed) {
                if (x >= candidate.x1 && x < candidate.x2 && y >= candidate.y1 &&
                    y < candidate.y2) {
                    zone = &candidate;
                }
            }
            // Within two pixels of the line from (0, 470) to (639, 250).
            const double fromLine = std::abs(639.0 * (470.0 - y) - 220.0 * x) /
                                    std::sqrt(639.0 * 639.0 + 220.0 * 220.0);
            if (zone != nullptr) {
                ++zone->pixels;
                zone->beyond += beyond ? 1 : 0;
            } else if (fromLine <= 2.0) {
                lineBeyond += beyond ? 1 : 0;
            } else {
                restBeyond += beyond ? 1 : 0;
                restLargest = std::max(restLargest, difference);
            }
        }
    }
    EXPECT_EQ(restBeyond, 0) << "largest difference " << restLargest;
    for (const Zone& zone : transformed) {
        EXPECT_LE(zone.beyond * 100, zone.pixels * 15) << zone.what;
    }
    EXPECT_LE(lineBeyond, 2 * 640);
}

} // namespace
