// Water and the hazards that go with it.
#include "game/world/water.h"

#include "engine/display/display.h"
#include "game/world/asset_cache.h"
#include "game/world/entity_table.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float SWAY_PERIOD = 2.0f; // seconds; the bob runs twice in it
constexpr float SWAY_X = 16.0f;
constexpr float SWAY_Y = 8.0f;
constexpr const char* SAND_ANIMATIONS = "Graficos\\ArenaMovediza.ani";
// The quicksand's area is 95 percent as high as one frame.
constexpr float SAND_HEIGHT_SHARE = 0.95f;
// Applied as SAND_DRAG to the power of the step: a 0.016-second step keeps about 0.863 of a speed.
constexpr float SAND_DRAG = 0.0001f; // what is left of a speed after one second in the sand

// The first tile of a row starting at left that reaches the screen (x >= 0).
int64_t FirstVisibleTile(int64_t left, int64_t width) {
    // Example: left -300 with 128-pixel tiles gives 2, whose tile spans -44 to 84; tile 1 ends at
    // -44, off the screen.
    return left < 0 ? -left / width : 0;
}

} // namespace

TAgua::TAgua(TWorld& world, int32_t px, int32_t py, bool mirror, bool bottom, int32_t tiles,
             float startPhase)
    : mirrored(mirror), count(std::max(0, tiles)), withBottom(bottom), display(&world.Display()),
      surfaceTile(world.Assets().GetImage(SURFACE_TILE)),
      bottomTile(world.Assets().GetImage(BOTTOM_TILE)) {
    // The sway repeats every two seconds, so a far-out phase from a map is brought back into
    // range where adding a step still changes it.
    phase = std::isfinite(startPhase) ? std::fmod(startPhase, SWAY_PERIOD) : 0.0f;
    // The given point is the first tile's centre; x0 and y0 are its top-left, found in 64 bits and
    // clamped into int32, and without a surface tile they equal the point.
    const int32_t halfW = surfaceTile != nullptr ? surfaceTile->getWidth() / 2 : 0;
    const int32_t halfH = surfaceTile != nullptr ? surfaceTile->getHeight() / 2 : 0;
    x0 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{px} - halfW, INT32_MIN, INT32_MAX));
    y0 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{py} - halfH, INT32_MIN, INT32_MAX));
    x = x0;
    y = y0;
}

bool TAgua::Update(float dt) {
    phase += dt;
    if (phase > SWAY_PERIOD) {
        phase -= SWAY_PERIOD;
    }
    // Example: at phase 0.25, x is x0 + trunc(16 * cos(0.25 pi)) = x0 + 11 and y is y0 + trunc(8 *
    // sin(0.5 pi)) = y0 + 8.
    x = static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{x0} + TruncToInt(SWAY_X * std::cos(PI * phase)), INT32_MIN, INT32_MAX));
    y = static_cast<int32_t>(std::clamp<int64_t>(
        int64_t{y0} + TruncToInt(SWAY_Y * std::sin(2.0f * PI * phase)), INT32_MIN, INT32_MAX));
    return true;
}

void TAgua::Draw(int32_t dx, int32_t dy) {
    if (surfaceTile == nullptr) {
        return;
    }
    const int64_t width = surfaceTile->getWidth();
    if (width <= 0) {
        return;
    }
    const int64_t left = int64_t{x} + dx;
    const int64_t screenWidth = display->getWidth();
    // The whole row shares one top; each bottom tile goes right below its surface tile and is
    // drawn before it.
    const int32_t top = TruncToInt(static_cast<float>(int64_t{y} + dy));
    // Only the tiles that reach the screen: a long row costs no more than a screenful.
    for (int64_t i = FirstVisibleTile(left, width); i < count; ++i) {
        const int64_t tileX = left + i * width;
        if (tileX >= screenWidth) {
            break;
        }
        const auto drawX = static_cast<int32_t>(tileX);
        if (withBottom && bottomTile != nullptr) {
            bottomTile->draw(drawX, top + surfaceTile->getHeight(), false, false, 1.0f);
        }
        // mirrored reaches only the surface tile's draw, never the bottom tile's.
        surfaceTile->draw(drawX, top, mirrored, false, 1.0f);
    }
}

// The placement becomes the first tile's centre: pos.x moves right by count - 1 half-frames, so 3
// tiles of 100 pixels put the area's centre 100 pixels right, 300 wide.
TArenaMovediza::TArenaMovediza(TWorld& world, const TVec2& position, int32_t tiles)
    : TAreaEntity(position, TVec2(), PHYSICS), count(std::max(0, tiles)), display(&world.Display()),
      sprite(world, SAND_ANIMATIONS, "Idle") {
    TSurface* frame = sprite.GetImage();
    const float frameWidth = frame != nullptr ? static_cast<float>(frame->getWidth()) : 0.0f;
    const float frameHeight = frame != nullptr ? static_cast<float>(frame->getHeight()) : 0.0f;
    tileWidth = frame != nullptr ? frame->getWidth() : 0;
    pos.x += static_cast<float>(count - 1) * frameWidth / 2.0f;
    width = frameWidth * static_cast<float>(count);
    height = SAND_HEIGHT_SHARE * frameHeight;
}

bool TArenaMovediza::Update(float dt) {
    sprite.Update(dt);
    return true;
}

void TArenaMovediza::TestEntity(TEntity& other, TCollisionInfo& info) {
    // Only bodies that sink and overlap it; the base test is never called, so no contact is
    // reported.
    if ((other.physics & PHYS_SINKS) == 0 || !bounds.Overlaps(other.bounds)) {
        return;
    }
    const float f = std::pow(SAND_DRAG, info.time);
    // A falling speed is damped twice: at f 0.863 a fall of 100 pixels per second drops to about
    // 74.5, while a rise drops only to 86.3.
    if (other.vel.y > 0.0f) {
        other.vel.y *= f;
    }
    other.vel *= f;
    // Deeper than 75 pixels below the sand's centre, the body is hurt by 1000.
    if (other.pos.y > pos.y + DEADLY_DEPTH) {
        other.Hurt(1000, 0);
    }
    // Every other step in the sand the hero counts as standing, and can jump out.
    other.airborne = !other.airborne;
}

void TArenaMovediza::Draw(int32_t dx, int32_t dy) {
    TSurface* frame = sprite.GetImage();
    if (frame == nullptr || tileWidth <= 0) {
        return;
    }
    // The row is tileWidth * count wide and centred on pos.x, and each frame is centred on pos.y.
    const int64_t left =
        int64_t{TruncToInt(pos.x - static_cast<float>(tileWidth) * static_cast<float>(count) / 2)} +
        dx;
    const int64_t top = int64_t{TruncToInt(pos.y)} - frame->getHeight() / 2 + dy;
    const int64_t screenWidth = display->getWidth();
    for (int64_t i = FirstVisibleTile(left, tileWidth); i < count; ++i) {
        const int64_t tileX = left + i * tileWidth;
        if (tileX >= screenWidth) {
            break;
        }
        frame->draw(static_cast<int32_t>(tileX), static_cast<int32_t>(top), false, false, 1.0f);
    }
}

TLugarAhogacion::TLugarAhogacion(TWorld& world, const TVec2& position, float width)
    : TAreaEntity(position, TVec2(width, HEIGHT), PHYS_ALL_ENTITIES | PHYS_PLAYER), world(&world) {}

void TLugarAhogacion::TestEntity(TEntity& other, TCollisionInfo& info) {
    // Only bodies that can drown are tested.
    if ((other.physics & PHYS_DROWNS) != 0) {
        TAreaEntity::TestEntity(other, info);
    }
}

void TLugarAhogacion::OnCollision(TCollisionInfo& info) {
    if (info.other == nullptr) {
        return;
    }
    // In god mode a falling hero is thrown back up 1.2 times as fast, so 500 down becomes 600 up;
    // a rising hero passes through.
    if (world->events.IsGodMode() && info.other == static_cast<TEntity*>(world->Player())) {
        if (info.other->vel.y > 0.0f) {
            info.other->vel.y *= -1.2f;
        }
        return;
    }
    // Anything else drowns, as a TStone does by marking itself REMOVED.
    info.other->Drown();
}

void RegisterWater(TEntityTable& table, TWorld& world) {
    // ints[0] turns the bottom row on, ints[1] is the tile count and reals[0] the start phase.
    table.Register("Agua", "%d %d %f", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TAgua(world, args.x, args.y, args.mirror, args.ints[0] != 0, args.ints[1],
                         args.reals[0]);
    });
    table.Register("ArenaMovediza", "%d", [&world](const TEntityArgs& args) -> TLayerObject* {
        // ints[0] is the tile count.
        return new TArenaMovediza(world, args.pos, args.ints[0]);
    });
    table.Register("LugarAhogacion", "%f", [&world](const TEntityArgs& args) -> TLayerObject* {
        // reals[0] is the width.
        return new TLugarAhogacion(world, args.pos, args.reals[0]);
    });
}
