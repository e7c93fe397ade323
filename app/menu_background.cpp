// The front end's background: eleven tiles laid in a 5 x 5 grid that drifts with a slow clock.
#include "app/menu_background.h"

#include "engine/display/display.h"

#include <cmath>
#include <cstdio>

namespace {

// The floor of value / TILE_SIZE, and value minus that many tiles (0 <= rest < TILE_SIZE).
void SplitTiles(float value, int32_t& tiles, int32_t& rest) {
    const float whole = std::floor(value / static_cast<float>(TMenuBackground::TILE_SIZE));
    tiles = static_cast<int32_t>(whole);
    rest = static_cast<int32_t>(value - whole * static_cast<float>(TMenuBackground::TILE_SIZE));
    // Rounding can land the rest on the tile size itself.
    if (rest >= TMenuBackground::TILE_SIZE) {
        rest -= TMenuBackground::TILE_SIZE;
        ++tiles;
    } else if (rest < 0) {
        rest += TMenuBackground::TILE_SIZE;
        --tiles;
    }
}

} // namespace

TMenuBackground::TMenuBackground(TDisplay& display) : display(&display) {
    try {
        for (int32_t i = 0; i < TILE_COUNT; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "Graficos\\Guis\\ic_fondo_%c.png", 'a' + i);
            tiles[static_cast<size_t>(i)] = display.GetImage(name);
        }
    } catch (...) {
        for (TSurface* tile : tiles) {
            display.Release(tile);
        }
        throw;
    }
}

TMenuBackground::~TMenuBackground() {
    for (TSurface* tile : tiles) {
        display->Release(tile);
    }
}

void TMenuBackground::Update(float dt) {
    // A step of no finite length would stop the clock for good: it is not taken.
    if (std::isfinite(dt)) {
        time += dt;
    }
}

float TMenuBackground::OffsetX() const {
    return std::cos(0.13f * time) * 1000.0f;
}

float TMenuBackground::OffsetY() const {
    return std::sin(0.1f * time) * 1000.0f;
}

void TMenuBackground::Draw() {
    display->clear(TColor{0.15f, 0.3f, 0.45f, 1.0f});
    int32_t tilesX = 0;
    int32_t tilesY = 0;
    int32_t restX = 0;
    int32_t restY = 0;
    SplitTiles(OffsetX(), tilesX, restX);
    SplitTiles(OffsetY(), tilesY, restY);
    // The grid moves against the offset, starting between 64 and 243 pixels above and left of
    // the screen, so 5 tiles of 180 always cover 640 x 480. Each whole tile the offset passes
    // moves the pattern on by one, so the picture flows on without a jump.
    const int32_t left = SHIFT - restX;
    const int32_t top = SHIFT - restY;
    const int32_t start = tilesX + tilesY;
    for (int32_t row = 0; row < GRID; ++row) {
        for (int32_t column = 0; column < GRID; ++column) {
            const int32_t index = ((column + row + start) % TILE_COUNT + TILE_COUNT) % TILE_COUNT;
            TSurface* tile = tiles[static_cast<size_t>(index)];
            if (tile != nullptr) {
                tile->draw(left + column * TILE_SIZE, top + row * TILE_SIZE, false, false, 1.0f);
            }
        }
    }
}
