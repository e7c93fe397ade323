// Decor pictures and entity placements: drawing, outlines, hit tests and their map lines.
#include "game/world/map_items.h"

#include "engine/display/display.h"
#include "engine/display/surface.h"
#include "game/world/entity_table.h"

#include <algorithm>

namespace {

// Clamps a 64-bit coordinate to the int32 range, so a sum near the edge is pinned instead of
// wrapping.
int32_t Screen(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

TDecorado::TDecorado(TSurface* picture, int32_t x, int32_t y, bool mirrored)
    : mirrored(mirrored), picture(picture), x(x), y(y) {}

// Gives back the one reference taken over in the constructor.
TDecorado::~TDecorado() {
    if (picture != nullptr) {
        picture->release();
    }
}

int32_t TDecorado::Width() const {
    return picture != nullptr ? picture->getWidth() : 0;
}

int32_t TDecorado::Height() const {
    return picture != nullptr ? picture->getHeight() : 0;
}

// Never null: a missing picture or name gives "", so Write prints empty quotes.
const char* TDecorado::PictureName() const {
    const char* name = picture != nullptr ? picture->getName() : nullptr;
    return name != nullptr ? name : "";
}

void TDecorado::Draw(int32_t dx, int32_t dy) {
    if (picture != nullptr) {
        // Left and Top decide the corner. A placement at (100, 50) with a 40 by 20 picture draws
        // from (80, 40), while decor draws from (x, y).
        picture->draw(Screen(Left() + dx), Screen(Top() + dy), mirrored, false, 1.0f);
    }
}

void TDecorado::Write(std::FILE* file) const {
    std::fprintf(file, "\tDecorado %d, %d, %d, \"%s\"\n", x, y, mirrored ? 1 : 0, PictureName());
}

void TDecorado::DrawOutline(int32_t dx, int32_t dy) const {
    // Decor is framed in yellow and placements in magenta.
    Frame(dx, dy, 1.0f, 1.0f, 0.0f);
}

bool TDecorado::Contains(int32_t px, int32_t py) const {
    // 64-bit: a picture near the end of the coordinate range must not wrap around.
    const int64_t left = Left();
    const int64_t top = Top();
    // The rectangle is half-open: px equal to left plus Width is outside. With no picture the
    // width is 0, so no point is contained.
    return left <= px && px < left + Width() && top <= py && py < top + Height();
}

void TDecorado::Frame(int32_t dx, int32_t dy, float r, float g, float b) const {
    if (picture == nullptr) {
        return;
    }
    const TColor colour{r, g, b, 1.0f};
    // The corners are inclusive, so the last pixel is at left plus Width minus 1. The display is
    // reached through the picture, which is why a null picture draws no frame.
    const int64_t left = Left() + dx;
    const int64_t top = Top() + dy;
    const int32_t x1 = Screen(left);
    const int32_t y1 = Screen(top);
    const int32_t x2 = Screen(left + Width() - 1);
    const int32_t y2 = Screen(top + Height() - 1);
    TDisplay* display = picture->getDisplay();
    display->drawLine(x1, y1, x2, y1, colour);
    display->drawLine(x2, y1, x2, y2, colour);
    display->drawLine(x2, y2, x1, y2, colour);
    display->drawLine(x1, y2, x1, y1, colour);
}

TEntidadMapa::TEntidadMapa(TSurface* picture, int32_t x, int32_t y, bool mirrored,
                           const char* keyword, const char* arguments)
    : TDecorado(picture, x, y, mirrored), keyword(keyword), arguments(arguments) {}

void TEntidadMapa::Write(std::FILE* file) const {
    // Adds the keyword and arguments, each quoted, after the picture.
    std::fprintf(file, "\tEntidad %d, %d, %d, \"%s\" \"%s\" \"%s\"\n", x, y, mirrored ? 1 : 0,
                 PictureName(), keyword.CStr(), arguments.CStr());
}

void TEntidadMapa::DrawOutline(int32_t dx, int32_t dy) const {
    Frame(dx, dy, 1.0f, 0.0f, 1.0f);
}

// The table builds the object from this placement's keyword and arguments. The caller receives it:
// SpawnEntities either deletes it or hands it to a layer.
TLayerObject* TEntidadMapa::CreateEntity(const TEntityTable& table) const {
    return table.Create(*this);
}
