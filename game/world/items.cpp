// The item table and the bobbing collectible items.
#include "game/world/items.h"

#include "engine/core/error.h"
#include "engine/display/surface.h"
#include "game/world/asset_cache.h"
#include "game/world/entity_table.h"
#include "game/world/world.h"

#include <cmath>
#include <numbers>

namespace {

// One row per item type, indexed by the type number. TItem loads the row's picture and GetRow
// copies its other values.
constexpr TItemInfo ITEM_TABLE[TItem::TYPE_COUNT] = {
    {"Graficos\\Items\\Manzana.png", 0, 0, 0, 2, 50, 0},
    {"Graficos\\Items\\Banana.png", 0, 0, 0, 2, 50, 0},
    {"Graficos\\Items\\Uvas.png", 0, 0, 0, 2, 50, 0},
    {"Graficos\\Items\\Chocolate.png", 0, 0, 0, 3, 100, 0},
    {"Graficos\\Items\\Pata.png", 0, 0, 0, 5, 500, 0},
    {"Graficos\\Items\\Carne.png", 0, 0, 0, 8, 1000, 0},
    {"Graficos\\Items\\Piedras.png", 0, 0, 0, 0, 0, 1},
    {"Graficos\\Items\\Boomerangs.png", 0, 0, 0, 0, 0, 2},
    {"Graficos\\Items\\Vida.png", 1, 2, 1, 0, 0, 0},
    {"Graficos\\Items\\Dinero.png", 1, 1, 0, 0, 1000, 0},
    {"Graficos\\Items\\Collar.png", 1, 1, 0, 0, 2000, 0},
    {"Graficos\\Items\\Moneda.png", 1, 1, 0, 0, 500, 0},
    {"Graficos\\Items\\Trofeo.png", 1, 1, 0, 0, 3000, 0},
    {"Graficos\\Items\\Frutillas.png", 0, 0, 0, 2, 50, 0},
    {"Graficos\\Items\\Cerezas.png", 0, 0, 0, 2, 50, 0},
    {"Graficos\\Items\\Leche.png", 0, 0, 0, 6, 1000, 0},
    {"Graficos\\Items\\Hamburguesa.png", 0, 0, 0, 4, 200, 0},
    {"Graficos\\Items\\Pancho.png", 0, 0, 0, 3, 100, 0},
    {"Graficos\\Items\\Anana.png", 0, 0, 0, 3, 100, 0},
};

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// A map's type is checked before anything is loaded: an index outside the table would read
// past it.
int32_t CheckedType(int32_t type) {
    // Checked before the table is read, so a bad map value raises an error instead of reading past
    // the table.
    if (type < 0 || type >= TItem::TYPE_COUNT) {
        throw TError(9, "Item");
    }
    return type;
}

} // namespace

const TItemInfo& TItem::InfoOf(int32_t type) {
    return ITEM_TABLE[CheckedType(type)];
}

TItem::TItem(TWorld& world, const TVec2& position, int32_t itemType)
    : TPointBody(position, {}, 0.0f, 0.0f, 0.0f, PHYSICS),
      image(world.Assets().GetImage(InfoOf(itemType).picture)), baseX(position.x),
      baseY(position.y), phase(static_cast<float>(world.Random() % 30) * 0.1f), type(itemType) {}

TItemRow TItem::GetRow() const {
    const TItemInfo& info = Info();
    TItemRow row;
    row.energy = info.energy;
    row.lives = info.lives;
    row.weapon = info.weapon;
    row.score = info.score;
    row.tracked = info.tracked != 0;
    row.pickupSound = info.sound;
    return row;
}

bool TItem::Update(float dt) {
    phase += BOB_RATE * dt;
    // The phase is wrapped to stay small. Since sine repeats every 2π, the wrap causes no visible
    // jump.
    if (phase >= TWO_PI) {
        phase -= TWO_PI;
    }
    // The position is rebuilt from the base point every step, so any motion the body was given is
    // undone here.
    pos.x = baseX;
    pos.y = baseY + BOB_HEIGHT * std::sin(phase);
    return alive;
}

void TItem::Draw(int32_t dx, int32_t dy) {
    if (image == nullptr) {
        return;
    }
    image->draw(TruncToInt(pos.x) - image->getWidth() / 2 + dx,
                TruncToInt(pos.y) - image->getHeight() / 2 + dy, false, false, 1.0f);
}

void RegisterItems(TEntityTable& table, TWorld& world) {
    // The maker keeps a reference to world, so the world must outlive every use of the table. A
    // placement with no number gets type 0, and an out-of-range number throws in InfoOf.
    table.Register("Item", "%d", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TItem(world, args.pos, args.ints[0]);
    });
}
