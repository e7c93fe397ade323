// A row of spikes: drawn piece by piece, and sore to touch.
#include "game/creatures/animals.h"

#include "engine/core/float_to_int.h"
#include "engine/display/display.h"
#include "engine/display/surface.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>

namespace {

// A missing image counts as zero size and adds nothing to the row.
int32_t WidthOf(const TSurface* s) {
    return s != nullptr ? s->getWidth() : 0;
}

int32_t HeightOf(const TSurface* s) {
    return s != nullptr ? s->getHeight() : 0;
}

// Negative counts give no centre pieces, and the top is MAX_PIECES.
int32_t PieceCount(int32_t count) {
    return std::clamp(count, 0, TPinche::MAX_PIECES);
}

// The row's size from its pieces.
TVec2 RowSize(TWorld& world, int32_t count) {
    TAssetCache& assets = world.Assets();
    const TSurface* left = assets.GetImage("Graficos\\Pinches\\Izquierda.png");
    const TSurface* centre = assets.GetImage("Graficos\\Pinches\\Centro.png");
    const TSurface* right = assets.GetImage("Graficos\\Pinches\\Derecha.png");
    // Summed in 64 bits so a large count times the centre width cannot overflow. Left 16, centre
    // 32 ×3, right 16 gives 128.
    const int64_t width =
        int64_t{WidthOf(left)} + int64_t{WidthOf(centre)} * PieceCount(count) + WidthOf(right);
    // The row is as tall as its tallest piece.
    const int32_t height = std::max({HeightOf(left), HeightOf(centre), HeightOf(right)});
    return {static_cast<float>(width), static_cast<float>(height)};
}

} // namespace

// The caller gives the top-left corner, while the area entity is centred, hence the half-size
// shift.
TPinche::TPinche(TWorld& world, const TVec2& topLeft, int32_t pieces)
    : TAreaEntity(topLeft + RowSize(world, pieces) * 0.5f, RowSize(world, pieces), PHYS_PLAYER),
      count(PieceCount(pieces)), world(&world),
      left(world.Assets().GetImage("Graficos\\Pinches\\Izquierda.png")),
      centre(world.Assets().GetImage("Graficos\\Pinches\\Centro.png")),
      right(world.Assets().GetImage("Graficos\\Pinches\\Derecha.png")) {}

void TPinche::Draw(int32_t dx, int32_t dy) {
    const int64_t screenWidth = world->Display().getWidth();
    int64_t x = int64_t{TruncToInt(pos.x - width / 2.0f)} + dx;
    const int32_t y = TruncToInt(pos.y - height / 2.0f) + dy;
    // A row wholly off screen draws nothing.
    if (x + static_cast<int64_t>(width) < 0 || x >= screenWidth) {
        return;
    }
    // Draws a piece only if it overlaps the screen, but always advances x so later pieces land in
    // place.
    auto piece = [&](TSurface* s) {
        if (s == nullptr) {
            return;
        }
        if (x + s->getWidth() > 0 && x < screenWidth) {
            s->draw(static_cast<int32_t>(x), y, false, false, 1.0f);
        }
        x += s->getWidth();
    };
    piece(left);
    // Pieces wholly left of the screen are skipped without being drawn, and the row stops at
    // its right edge.
    const int64_t centreWidth = WidthOf(centre);
    int32_t first = 0;
    // -x / centreWidth counts the pieces that fit wholly left of the screen, capped at count. For
    // x=-100 and width 32, first is 3 and x becomes -4, so the fourth piece is partly visible.
    if (centreWidth > 0 && x < 0) {
        first = static_cast<int32_t>(std::min<int64_t>(-x / centreWidth, count));
        x += first * centreWidth;
    }
    // Stops at the screen's right edge. The right-hand piece is still passed on, and the lambda
    // skips drawing it when it is off screen.
    for (int32_t i = first; i < count && x < screenWidth; ++i) {
        piece(centre);
    }
    piece(right);
}

void TPinche::OnCollision(TCollisionInfo& info) {
    if (info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(ContactDamage(*world), 0);
    }
}
