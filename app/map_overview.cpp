/*
 * Loads a map into a level of its own, works out the box that the camera and the floor can reach,
 * and draws it one view at a time with the floor, the camera's limits and each placement found in
 * the layers' static lists marked over it. Each drawn frame is read back from the display and
 * pasted into one full-size 24-bit picture. That picture is then averaged down and cut into strips
 * before it is saved. Any failure along the way leaves a message in error and returns false.
 */
#include "app/map_overview.h"

#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/res/image.h"
#include "game/world/level.h"
#include "game/world/map_items.h"

#include <algorithm>
#include <cstring>

namespace {

// Half size, in rows of this much of the map's width, keeps a map's details readable.
constexpr int32_t SCALE = 2;
constexpr int32_t ROW_WIDTH = 4096;
// Grey lines left between strips, counted in output pixels.
constexpr int32_t ROW_GAP = 8;
// Larger maps are refused rather than drawn into a picture of gigabytes.
constexpr int64_t MAX_SIDE = 65536;
// 64 Mi pixels at 3 bytes each is 192 MiB for the full-size picture, before the scaled copy.
constexpr int64_t MAX_AREA = 64ll * 1024 * 1024;

// RGBA in 0 to 1; the label backing is drawn at 60% opacity.
const TColor FLOOR_COLOUR{1.0f, 0.1f, 0.1f, 1.0f};
const TColor CAMERA_COLOUR{0.1f, 0.3f, 1.0f, 1.0f};
const TColor MARK_COLOUR{1.0f, 0.9f, 0.1f, 1.0f};
const TColor LABEL_BACKING{0.0f, 0.0f, 0.0f, 0.6f};

struct TExtent {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Grows the extent to hold every point of the profile; xs and ys are read as parallel arrays of
// count points, and a count of 0 leaves the extent as it was.
void Include(TExtent& extent, const TLineamiento& profile) {
    for (int32_t i = 0; i < profile.count; ++i) {
        const auto at = static_cast<size_t>(i);
        extent.left = std::min(extent.left, profile.xs[at]);
        extent.right = std::max(extent.right, profile.xs[at]);
        extent.top = std::min(extent.top, profile.ys[at]);
        extent.bottom = std::max(extent.bottom, profile.ys[at]);
    }
}

// What the view can ever show: between the camera's limits, and the floor wherever it goes.
TExtent MapExtent(const TLevel& level) {
    // Starting from one whole view at the origin, the extent always contains (0, 0) and is never
    // smaller than one view.
    TExtent extent{0, 0, TLevel::VIEW_WIDTH, TLevel::VIEW_HEIGHT};
    Include(extent, level.floor);
    Include(extent, level.cameraMin);
    Include(extent, level.cameraMax);
    return extent;
}

// Lines width thick, centred on the profile, so that they stay visible at the overview's size.
void DrawProfile(TDisplay& display, const TLineamiento& profile, int32_t dx, int32_t dy,
                 const TColor& colour, int32_t width) {
    for (int32_t i = 1; i < profile.count; ++i) {
        const auto at = static_cast<size_t>(i);
        const int32_t x1 = profile.xs[at - 1] + dx;
        const int32_t x2 = profile.xs[at] + dx;
        const int32_t y1 = profile.ys[at - 1] + dy;
        const int32_t y2 = profile.ys[at] + dy;
        // Width 3 draws offsets -1, 0 and 1; width 2 draws -1 and 0, so an even width sits one
        // pixel high.
        for (int32_t d = -width / 2; d < width - width / 2; ++d) {
            display.drawLine(x1, y1 + d, x2, y2 + d, colour);
        }
    }
}

// The marks over one view whose top-left is at (camX, camY) of the map.
void DrawMarks(TDisplay& display, TLevel& level, TFont* font, int32_t camX, int32_t camY) {
    DrawProfile(display, level.cameraMin, -camX, -camY, CAMERA_COLOUR, 2);
    DrawProfile(display, level.cameraMax, -camX, -camY, CAMERA_COLOUR, 2);
    DrawProfile(display, level.floor, -camX, -camY, FLOOR_COLOUR, 3);
    for (TLayer& layer : level.layers) {
        // Each layer scrolls horizontally at its own speed: with speed 0.5 and camX 1000, its
        // placements move 500 left. The vertical offset uses camY unscaled.
        const int32_t dx = -static_cast<int32_t>(static_cast<float>(camX) * layer.speed);
        for (TLayerObject* object = layer.staticList; object != nullptr; object = object->next) {
            auto* placement = dynamic_cast<TEntidadMapa*>(object);
            if (placement == nullptr) {
                continue;
            }
            const int32_t x = placement->x + dx;
            const int32_t y = placement->y - camY;
            // The placement draws its own outline with the same offsets as the mark.
            placement->DrawOutline(dx, -camY);
            display.fillRect(x - 3, y - 3, x + 4, y + 4, MARK_COLOUR);
            if (font != nullptr) {
                int32_t width = 0;
                int32_t height = 0;
                font->Measure(&width, &height, "%s", placement->GetKeyword());
                // A dark backing one pixel wider than the measured text on each side, behind the
                // keyword set just above and to the right of the mark.
                display.fillRect(x + 5, y - 9, x + 7 + width, y - 7 + height, LABEL_BACKING);
                font->DrawText(x + 6, y - 8, "%s", placement->GetKeyword());
            }
        }
    }
}

// Copies the frame into the map's picture at (x, y), clipped to it; both 24-bit.
void Paste(const TImage& frame, TImage& map, int32_t x, int32_t y) {
    // Views come whole, so the last column and row of views overhang the picture: for a picture
    // 1000 wide, a frame 640 wide pasted at x 640 copies only 360 columns.
    const int32_t width = std::min(frame.GetWidth(), map.GetWidth() - x);
    const int32_t height = std::min(frame.GetHeight(), map.GetHeight() - y);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(map.GetData() + static_cast<size_t>(y + row) * map.GetPitch() + x * 3,
                    frame.GetData() + static_cast<size_t>(row) * frame.GetPitch(),
                    static_cast<size_t>(width) * 3);
    }
}

// The map's picture at 1 / SCALE, cut into rows of ROW_WIDTH of the map on a grey ground.
bool Arrange(const TImage& map, TImage& out) {
    // A map 10000 wide and 960 high gives 3 rows of 480, each 2048 wide, in a picture 3 × 480 + 2
    // × 8 = 1456 high. The third row holds map x 8192 to 9999.
    const int32_t rows = (map.GetWidth() + ROW_WIDTH - 1) / ROW_WIDTH;
    const int32_t rowHeight = map.GetHeight() / SCALE;
    const int32_t width = std::min(map.GetWidth(), ROW_WIDTH) / SCALE;
    if (!out.Create(width, rows * rowHeight + (rows - 1) * ROW_GAP, 24)) {
        return false;
    }
    // 0x40 in every byte paints the whole ground dark grey, gaps and the empty end of the last row
    // included.
    std::memset(out.GetData(), 0x40, static_cast<size_t>(out.GetPitch()) * out.GetHeight());
    for (int32_t y = 0; y < out.GetHeight(); ++y) {
        // For y 500: row 1 (500 / 488), its 12th line, read from map line sy 24.
        const int32_t row = y / (rowHeight + ROW_GAP);
        const int32_t sy = (y - row * (rowHeight + ROW_GAP)) * SCALE;
        if (sy >= rowHeight * SCALE) {
            continue; // the gap between rows
        }
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = row * ROW_WIDTH + x * SCALE;
            // Past the map's right edge the rest of the last row stays grey; in the example above,
            // from output x 904 on.
            if (sx + SCALE > map.GetWidth()) {
                break;
            }
            for (int32_t c = 0; c < 3; ++c) {
                int32_t sum = 0;
                for (int32_t i = 0; i < SCALE; ++i) {
                    for (int32_t j = 0; j < SCALE; ++j) {
                        // Each output byte is the mean of a 2 × 2 block of the same colour byte.
                        sum += map.GetData()[static_cast<size_t>(sy + i) * map.GetPitch() +
                                             static_cast<size_t>(sx + j) * 3 + c];
                    }
                }
                out.GetData()[static_cast<size_t>(y) * out.GetPitch() + x * 3 + c] =
                    static_cast<uint8_t>(sum / (SCALE * SCALE));
            }
        }
    }
    return true;
}

} // namespace

bool WriteMapOverview(TDisplay& display, TWorld& world, const TEntityTable& entities, TFont* font,
                      const char* map, const char* file, std::string& error) {
    TLevel level(world, entities);
    level.Load(map);
    const TExtent extent = MapExtent(level);
    // Computed in 64 bits so that a far-reaching profile cannot overflow the subtraction or the
    // area test.
    const int64_t width = static_cast<int64_t>(extent.right) - extent.left;
    const int64_t height = static_cast<int64_t>(extent.bottom) - extent.top;
    if (width > MAX_SIDE || height > MAX_SIDE || width * height > MAX_AREA) {
        error = "the map is too large for an overview";
        return false;
    }
    TImage picture;
    if (!picture.Create(static_cast<int32_t>(width), static_cast<int32_t>(height), 24)) {
        error = "no memory for the overview";
        return false;
    }
    // x and y are picture coordinates; the camera goes to the extent's top-left plus them, so the
    // picture's origin is the extent's corner.
    for (int32_t y = 0; y < height; y += TLevel::VIEW_HEIGHT) {
        for (int32_t x = 0; x < width; x += TLevel::VIEW_WIDTH) {
            level.camX = static_cast<float>(extent.left + x);
            level.camY = static_cast<float>(extent.top + y);
            TImage frame;
            if (!display.beginFrame()) {
                error = "the display cannot draw";
                return false;
            }
            level.Draw();
            DrawMarks(display, level, font, extent.left + x, extent.top + y);
            display.endFrame();
            if (!display.readDrawnFrame(frame)) {
                error = "the display cannot read back what it drew";
                return false;
            }
            Paste(frame, picture, x, y);
        }
    }
    TImage overview;
    // Arrange fails only when the output picture cannot be made; both failures give the same
    // message.
    if (!Arrange(picture, overview) || !overview.Save(file)) {
        error = std::string("could not write ") + file;
        return false;
    }
    return true;
}
