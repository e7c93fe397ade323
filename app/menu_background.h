// TMenuBackground: the tiled picture that scrolls slowly along a wandering path behind the
// front end (logo, menus, slide shows' gaps, hi-score screen).
#pragma once

#include <array>
#include <cstdint>

class TDisplay;
class TSurface;

class TMenuBackground {
public:
    static constexpr int32_t TILE_COUNT = 11;
    static constexpr int32_t TILE_SIZE = 180;
    static constexpr int32_t GRID = 5; // tiles across and down
    static constexpr int32_t SHIFT = -64;

    // Loads the eleven tiles "Graficos\Guis\ic_fondo_a.png" to "ic_fondo_k.png". A tile found
    // nowhere is TError 8 with its name (the tiles taken before it are given back).
    explicit TMenuBackground(TDisplay& display);
    ~TMenuBackground();
    TMenuBackground(const TMenuBackground&) = delete;
    TMenuBackground& operator=(const TMenuBackground&) = delete;

    void Update(float dt);
    // Clears the screen to the night blue and covers it with the tiles.
    void Draw();

    float getTime() const { return time; }
    // The scroll offset at the current time, in pixels.
    float OffsetX() const;
    float OffsetY() const;

private:
    TDisplay* display;
    std::array<TSurface*, TILE_COUNT> tiles{};
    float time = 0.0f;
};
