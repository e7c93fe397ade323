// The reference scene: its pictures and the drawing calls every backend is compared on.
#include "reference_scene.h"

#include "engine/display/display.h"
#include "engine/res/image.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using PixelRule = std::function<void(int32_t x, int32_t y, uint8_t* rgba)>;

// The rule gets each pixel preset to opaque black and may overwrite it. Only the first bpp / 8
// bytes are stored, so a 24-bit image drops whatever alpha the rule sets. A failure to create or
// save throws, so a test stops at setup instead of comparing against missing pictures.
void WriteImage(const std::string& path, int32_t width, int32_t height, int32_t bpp,
                const PixelRule& rule) {
    TImage image;
    if (!image.Create(width, height, bpp)) {
        throw std::runtime_error("cannot create " + path);
    }
    const int32_t bytes = bpp / 8;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t rgba[4] = {0, 0, 0, 255};
            rule(x, y, rgba);
            uint8_t* pixel = image.GetData() + y * image.GetPitch() + x * bytes;
            for (int32_t i = 0; i < bytes; ++i) {
                pixel[i] = rgba[i];
            }
        }
    }
    if (!image.Save(path.c_str())) {
        throw std::runtime_error("cannot save " + path);
    }
}

// Clamps, then rounds to nearest with halves away from zero: 127.5 gives 128, 300 gives 255 and -3
// gives 0.
uint8_t Channel(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Sixteen 8 x 16 glyph shapes, five columns of bits per row band: enough variety to show
// whether each glyph lands on its own cell and keeps its holes.
constexpr uint8_t GLYPH_ROWS[16][5] = {
    {0x0E, 0x11, 0x1F, 0x11, 0x11}, {0x1E, 0x11, 0x1E, 0x11, 0x1E}, {0x0F, 0x10, 0x10, 0x10, 0x0F},
    {0x1E, 0x11, 0x11, 0x11, 0x1E}, {0x1F, 0x10, 0x1E, 0x10, 0x1F}, {0x1F, 0x10, 0x1E, 0x10, 0x10},
    {0x11, 0x11, 0x1F, 0x11, 0x11}, {0x0E, 0x04, 0x04, 0x04, 0x0E}, {0x11, 0x1B, 0x15, 0x11, 0x11},
    {0x11, 0x19, 0x15, 0x13, 0x11}, {0x0E, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x1E, 0x14, 0x12},
    {0x0F, 0x10, 0x0E, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04}, {0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x0A, 0x04, 0x0A, 0x11},
};

// A missing picture throws instead of returning null. The added reference keeps the surface alive
// while the scene draws, and DrawReferenceScene releases it at the end.
TSurface* Load(TDisplay& display, const char* name) {
    TSurface* surface = display.loadSurface(name);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("the display cannot load ") + name);
    }
    surface->addRef();
    return surface;
}

// Converts degrees to radians and builds a rotation scaled evenly, with the offset in row 2. For
// example, 30 degrees at scale 1.5 gives about 1.299 and 0.75 in row 0, and -0.75 and 1.299 in row
// 1.
TTransform Placement(float angleDegrees, float scale, float x, float y) {
    TTransform transform;
    const float angle = angleDegrees * 3.14159265f / 180.0f;
    transform.matrix[0][0] = std::cos(angle) * scale;
    transform.matrix[0][1] = std::sin(angle) * scale;
    transform.matrix[1][0] = -std::sin(angle) * scale;
    transform.matrix[1][1] = std::cos(angle) * scale;
    transform.matrix[2][0] = x;
    transform.matrix[2][1] = y;
    return transform;
}

} // namespace

// The pictures go under directory/Escena/, creating missing folders; DrawReferenceScene loads them
// by the names "Escena\\...".
void WriteReferenceSceneImages(const std::string& directory) {
    const std::string folder = directory + "/Escena/";
    std::filesystem::create_directories(folder);

    WriteImage(folder + "Fondo.png", 640, 480, 24, [](int32_t x, int32_t y, uint8_t* p) {
        // The horizon waves between rows 245 and 355. Above it lies a sky gradient; below it lies
        // ground with 16-pixel diagonal stripes whose green fades with depth under the horizon.
        const double hill = 300.0 + 40.0 * std::sin(x / 70.0) + 15.0 * std::sin(x / 23.0);
        if (y < hill) {
            p[0] = Channel(90 + y * 0.25);
            p[1] = Channel(150 + y * 0.2);
            p[2] = Channel(235 - y * 0.1);
        } else {
            const bool stripe = ((x / 16 + y / 16) % 2) == 0;
            p[0] = Channel(60 + (stripe ? 20 : 0));
            p[1] = Channel(140 - (y - hill) * 0.2);
            p[2] = 40;
        }
    });
    // A 24-bit picture, hence opaque, with a 4-pixel border around 8-pixel checks.
    WriteImage(folder + "Caja.png", 64, 64, 24, [](int32_t x, int32_t y, uint8_t* p) {
        const bool border = x < 4 || y < 4 || x >= 60 || y >= 60;
        const bool check = ((x / 8) + (y / 8)) % 2 == 0;
        p[0] = border ? 70 : (check ? 200 : 150);
        p[1] = border ? 40 : (check ? 140 : 100);
        p[2] = border ? 20 : (check ? 60 : 40);
    });
    // An opaque disc of radius 28 about the centre, fully transparent outside it: a hard edge.
    WriteImage(folder + "Bola.png", 64, 64, 32, [](int32_t x, int32_t y, uint8_t* p) {
        const double dx = x - 31.5, dy = y - 31.5;
        const double distance = std::sqrt(dx * dx + dy * dy);
        p[0] = Channel(230 - distance * 3);
        p[1] = Channel(60 + x * 2);
        p[2] = Channel(40 + y);
        p[3] = distance < 28.0 ? 255 : 0;
    });
    // Alpha falls linearly from 255 at (24, 32) to 0 at distance 34, giving a soft edge placed
    // off-centre so that a mirrored draw differs from a plain one.
    WriteImage(folder + "Humo.png", 64, 64, 32, [](int32_t x, int32_t y, uint8_t* p) {
        const double dx = x - 24.0, dy = y - 32.0;
        const double distance = std::sqrt(dx * dx + dy * dy);
        p[0] = Channel(255 - x * 2);
        p[1] = Channel(255 - y);
        p[2] = 255;
        p[3] = Channel(255.0 * (1.0 - distance / 34.0));
    });
    WriteImage(folder + "Flecha.png", 48, 32, 32, [](int32_t x, int32_t y, uint8_t* p) {
        const bool shaft = x < 30 && y >= 12 && y < 20;
        // The head spans rows 16 - (47 - x) to 16 + (47 - x), narrowing to row 16 alone at x 47;
        // shaft and head together are not symmetric left to right, so horizontal flips show.
        const bool head = x >= 30 && std::abs(y - 16) <= (47 - x);
        p[0] = Channel(250 - x * 2);
        p[1] = Channel(200 - y * 3);
        p[2] = 30;
        p[3] = shaft || head ? 255 : 0;
    });
    WriteImage(folder + "Letras.png", 128, 16, 32, [](int32_t x, int32_t y, uint8_t* p) {
        // Cells are 8 pixels wide. Each table row covers two pixel rows from y 3, so bands 0 to 4
        // are rows 3 to 12. Column 1 reads bit 4 and column 5 reads bit 0, and the glyph colour is
        // white, so only alpha carries the shape.
        const int32_t glyph = x / 8, column = x % 8, band = (y - 3) / 2;
        const bool on = column >= 1 && column <= 5 && y >= 3 && band < 5 &&
                        ((GLYPH_ROWS[glyph][band] >> (5 - column)) & 1) != 0;
        p[0] = p[1] = p[2] = 255;
        p[3] = on ? 255 : 0;
    });
}

bool DrawReferenceScene(TDisplay& display) {
    // A refused frame returns false before any picture is loaded or drawn.
    if (!display.beginFrame()) {
        return false;
    }
    TSurface* background = Load(display, "Escena\\Fondo.png");
    TSurface* box = Load(display, "Escena\\Caja.png");
    TSurface* ball = Load(display, "Escena\\Bola.png");
    TSurface* puff = Load(display, "Escena\\Humo.png");
    TSurface* arrow = Load(display, "Escena\\Flecha.png");
    TSurface* letters = Load(display, "Escena\\Letras.png");

    display.clear({0.2f, 0.3f, 0.5f, 1.0f});
    background->draw(0, 0, false, false, 1.0f);

    // Opaque, half-transparent and clipped-region drawing of an opaque picture.
    box->draw(16, 16, false, false, 1.0f);
    box->draw(96, 16, false, false, 0.75f);
    // Only the clip is drawn: the box's central 32 x 32, at (192, 32).
    box->drawRegion(176, 16, {0, 0, 64, 64}, {16, 16, 48, 48}, false, false, 1.0f);
    // Hard-edged and soft-edged pictures, plain and mirrored.
    ball->draw(256, 16, false, false, 1.0f);
    ball->draw(336, 16, true, false, 1.0f);
    puff->draw(416, 16, false, false, 1.0f);
    puff->draw(496, 16, true, false, 1.0f);
    arrow->draw(16, 112, false, false, 1.0f);
    arrow->draw(80, 112, true, false, 1.0f);
    // Mirrors the right half, which holds the head; with the flip, left is 144 + (48 - 48), so the
    // head is drawn at x 144 to 167.
    arrow->drawRegion(144, 112, {0, 0, 48, 32}, {24, 0, 48, 32}, true, false, 1.0f);

    // Transformed: rotated and scaled pictures (white tint, so every backend agrees).
    arrow->drawTransformed(Placement(30.0f, 1.5f, 300.0f, 110.0f));
    puff->drawTransformed(Placement(0.0f, 2.0f, 420.0f, 110.0f));
    // Only the box's central 48 x 48 is transformed, rotated by -20 degrees.
    box->drawRegionTransformed(Placement(-20.0f, 1.0f, 540.0f, 130.0f), {0, 0, 64, 64},
                               {8, 8, 56, 56});

    // Translucent and opaque rectangles, then lines.
    display.fillRect(20, 300, 200, 380, {1.0f, 0.0f, 0.0f, 0.5f});
    display.fillRect(120, 340, 300, 420, {0.0f, 0.0f, 1.0f, 0.75f});
    display.fillRect(320, 300, 360, 340, {0.0f, 1.0f, 0.0f, 1.0f});
    // The same path from (0, 470) to (639, 250) that the comparison test treats as the line zone.
    display.drawLine(0, 470, 639, 250, {1.0f, 1.0f, 0.0f, 1.0f});
    display.drawLine(400, 300, 400, 460, {1.0f, 1.0f, 1.0f, 1.0f});
    display.drawLine(420, 460, 620, 460, {1.0f, 1.0f, 1.0f, 1.0f});

    // A row of glyphs cut from the strip, as text is drawn.
    for (int32_t i = 0; i < 16; ++i) {
        const TRect glyph{i * 8, 0, i * 8 + 8, 16};
        // Cells are 8 wide but drawn 9 apart, leaving a one-pixel gap between glyphs.
        letters->drawRegion(440 + i * 9, 400, glyph, glyph, false, false, 1.0f);
    }

    // Pictures partly off every edge.
    box->draw(-32, 440, false, false, 1.0f);
    box->draw(600, -20, false, false, 1.0f);
    ball->draw(-70, 200, false, false, 1.0f);

    display.endFrame();
    // Balances the reference each Load added.
    for (TSurface* surface : {background, box, ball, puff, arrow, letters}) {
        surface->release();
    }
    return true;
}
