// The campfire: it burns and hurts whatever it touches.
#include "game/creatures/animals.h"

#include "game/world/world.h"

namespace {

constexpr float WIDTH = 30.0f;
constexpr float HEIGHT = 40.0f;

} // namespace

TFogata::TFogata(TWorld& world, const TVec2& pos)
    : TAreaEntity(pos, {WIDTH, HEIGHT}, PHYS_ALL_ENTITIES), world(&world),
      sprite(world, "Graficos\\Enemigos\\Fogata.ani", nullptr) {}

void TFogata::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, false, 1.0f);
}

bool TFogata::Update(float dt) {
    sprite.Update(dt);
    return true;
}

void TFogata::OnCollision(TCollisionInfo& info) {
    // The hero's own invulnerability and each creature's death rule keep this from hurting
    // anyone more than once.
    if (info.other != nullptr) {
        info.other->Hurt(ContactDamage(*world), 0);
    }
}
