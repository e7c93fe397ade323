// The software display owes its clear to the back buffer until the next drawing and clears
// only what an opaque copy leaves untouched: every frame must come out as if it had cleared
// the whole buffer first.
#include "fixtures.h"

#include "engine/display/software/ddraw_display.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace {

// Writes a picture of random colours; opacity(x, y) gives the fourth byte of 32-bit ones.
void WritePicture(const TempDir& dir, const std::string& name, int32_t width, int32_t height,
                  const std::function<int32_t(int32_t, int32_t)>& opacity) {
    std::mt19937 random(static_cast<uint32_t>(name.size() * 7 + static_cast<size_t>(width)));
    // A null opacity gives a 24-bit picture with no fourth byte; any callable makes it 32-bit and
    // supplies that byte per pixel.
    const int32_t bpp = opacity ? 32 : 24;
    TImage image;
    ASSERT_TRUE(image.Create(width, height, bpp));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The row address steps by the pitch rather than width times bytes per pixel, so any
            // padding at the end of a row is skipped.
            uint8_t* p = image.GetData() + y * image.GetPitch() + x * (bpp / 8);
            p[0] = static_cast<uint8_t>(random());
            p[1] = static_cast<uint8_t>(random());
            p[2] = static_cast<uint8_t>(random());
            if (opacity) {
                p[3] = static_cast<uint8_t>(opacity(x, y));
            }
        }
    }
    ASSERT_TRUE(image.Save((dir.Path() + "/" + name).c_str()));
}

// Copies pitch times height bytes, padding included, so two frames can be compared byte for byte.
std::vector<uint8_t> BackBuffer(TDDrawDisplay& display) {
    TBlitSurface* back = display.getScreen().getBackBuffer();
    return {back->getPixels(), back->getPixels() + static_cast<size_t>(back->getPitch()) *
                                                       static_cast<size_t>(back->getHeight())};
}

} // namespace

TEST(OwedClear, FramesLookAsIfTheWholeBufferWasClearedFirst) {
    TempDir dir;
    WritePicture(dir, "Ruido.png", 640, 480, nullptr);
    WritePicture(dir, "Cielo.png", 700, 520, nullptr);
    WritePicture(dir, "Banda.png", 640, 90, nullptr);
    // Both alpha maps are fully opaque except Agujero's pixel (300, 200). Drawn at (-5, -5), that
    // pixel lands on screen at (295, 195), where the owed clear has to show through.
    WritePicture(dir, "Solido.png", 660, 500, [](int32_t, int32_t) { return 255; });
    WritePicture(dir, "Agujero.png", 660, 500,
                 [](int32_t x, int32_t y) { return x == 300 && y == 200 ? 0 : 255; });
    TFileSystem files;
    files.AddSearchPath((dir.Path() + "/").c_str());
    struct Case {
        const char* what;
        const char* picture;
        int32_t x, y;
        bool flipH;
        float alpha;
        bool region; // drawRegion of the picture's (20, 10)-(600, 470)
    };
    // The cases cover a picture that covers the whole screen, one that covers part of it, one that
    // covers nothing (at -1000 the band is entirely off screen), alpha maps, blends below 1.0 and
    // regions. Only a fully covering opaque copy could leave nothing to clear.
    const Case cases[] = {
        {"an opaque picture over everything", "Cielo.png", -30, -20, false, 1.0f, false},
        {"the same mirrored", "Cielo.png", -30, -20, true, 1.0f, false},
        {"an opaque band", "Banda.png", 0, 100, false, 1.0f, false},
        {"a band reaching over the left edge", "Banda.png", -200, 300, false, 1.0f, false},
        {"a picture off the screen", "Banda.png", -1000, 0, false, 1.0f, false},
        {"a solid alpha map over everything", "Solido.png", -5, -5, false, 1.0f, false},
        {"an alpha map with one clear pixel", "Agujero.png", -5, -5, false, 1.0f, false},
        {"an alpha map drawn at 0.7", "Agujero.png", -5, -5, false, 0.7f, false},
        {"an opaque picture blended at 0.7", "Cielo.png", -30, -20, false, 0.7f, false},
        {"an opaque picture at 0.4", "Cielo.png", -30, -20, false, 0.4f, false},
        {"a region of an opaque picture", "Cielo.png", 0, 0, false, 1.0f, true},
        {"a mirrored region", "Cielo.png", 0, 0, true, 1.0f, true},
    };
    // Every case runs under both render modes and both depths, each with its own display.
    for (bool software : {true, false}) {
        for (int32_t bpp : {32, 16}) {
            TDDrawDisplay display(files, "Prueba", 640, 480, bpp, false, software);
            for (const Case& c : cases) {
                // Both surfaces are loaded for each case and deleted at its end, so no case reuses
                // another's surfaces.
                TSurface* noise = display.loadSurface("Ruido.png");
                TSurface* picture = display.loadSurface(c.picture);
                // Each call first draws a red-cleared, noisy frame, so stale pixels differ from
                // the blue clear colour. It then clears and draws the case, with the clear either
                // forced at once or left owed.
                auto frame = [&](bool clearFirst) {
                    // A previous frame leaves other colours behind.
                    ASSERT_TRUE(display.beginFrame());
                    display.clear({1.0f, 0.0f, 0.0f, 1.0f});
                    noise->draw(0, 0, false, false, 1.0f);
                    display.endFrame();
                    ASSERT_TRUE(display.beginFrame());
                    display.clear({0.0f, 0.3f, 1.0f, 1.0f});
                    if (clearFirst) {
                        display.getScreen(); // reaching the buffer makes the clear at once
                    }
                    if (c.region) {
                        picture->drawRegion(c.x, c.y, {0, 0, 700, 520}, {20, 10, 600, 470}, c.flipH,
                                            false, c.alpha);
                    } else {
                        picture->draw(c.x, c.y, c.flipH, false, c.alpha);
                    }
                    display.endFrame();
                };
                // The frame with the forced clear is the reference. The second frame leaves the
                // clear owed, so the display may clear only what the copy leaves uncovered, and
                // the two must match byte for byte.
                frame(true);
                const std::vector<uint8_t> expected = BackBuffer(display);
                frame(false);
                EXPECT_TRUE(BackBuffer(display) == expected)
                    << c.what << (software ? " Software " : " DDraw ") << bpp;
                delete noise;
                delete picture;
            }
        }
    }
}
