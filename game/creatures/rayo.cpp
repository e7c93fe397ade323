// The ray ship's ray: an alarm and a thin red column grow where the hero is heading; then a
// blast, and for one second a white column of fire from the top of the screen to the floor that
// hurts the hero and throws up smoke where it strikes.
#include "game/creatures/cockpit_bosses.h"

#include "engine/display/color.h"
#include "engine/display/display.h"
#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <cmath>

namespace {

constexpr float WIDTH = 64.0f;
// The hit area runs 2000 pixels tall so the hero is caught at any height.
constexpr float HEIGHT = 2000.0f;
constexpr int32_t FIRST_PUFFS = 4;

} // namespace

// timer starts at the lead, so the warning lasts rayLead seconds.
TRayo::TRayo(TWorld& gameWorld, const TVec2& position, float rayLead)
    : TAreaEntity(position, TVec2(WIDTH, HEIGHT), PHYS_PLAYER), timer(rayLead), lead(rayLead),
      world(gameWorld), blastSound(gameWorld.Assets().GetSound("Sonidos\\Explosion.wav", 1)) {
    PlaySound(gameWorld.Assets().GetSound("Sonidos\\Alerta.wav", 1));
}

int32_t TRayo::FloorUnder() const {
    const TLevel* level = world.events.GetLevel();
    // Without a level the ray's own y stands in for the floor.
    return level != nullptr ? level->floor.HeightAt(TruncToInt(pos.x)) : TruncToInt(pos.y);
}

void TRayo::Puff() {
    // Drawn into locals so the order of the Random calls is fixed, since C++ leaves argument order
    // unspecified. For values in 0..32767, puffs rise at 10..60 and drift ±25, spread ±60*timer
    // around the ray.
    const int32_t r1 = world.Random();
    const int32_t r2 = world.Random();
    const int32_t r3 = world.Random();
    const TVec2 velocity(static_cast<float>(r1) * 50.0f / 32767.0f - 25.0f,
                         -static_cast<float>(r2) * 50.0f / 32767.0f - 10.0f);
    const TVec2 at(pos.x - 60.0f * timer + static_cast<float>(r3) * 120.0f * timer / 32767.0f,
                   static_cast<float>(FloorUnder()));
    world.InsertBefore(*this, new THumo(world, at, velocity));
}

bool TRayo::Update(float dt) {
    timer -= dt;
    if (state == WARNING) {
        if (timer < 0.0f) {
            PlaySound(blastSound);
            timer = FIRE_TIME;
            state = FIRING;
            // A puff comes each time trunc(timer²*16) changes: 16 at timer 1.0 and 4 at 0.5. Puffs
            // are thickest early and thin out as the fire dies.
            puffs = TruncToInt(timer * timer * 16.0f);
            for (int32_t i = 0; i < FIRST_PUFFS; ++i) {
                Puff();
            }
        }
        return true;
    }
    // Once the fire time is spent the ray is removed.
    if (timer < 0.0f) {
        return false;
    }
    const int32_t now = TruncToInt(timer * timer * 16.0f);
    if (now != puffs) {
        puffs = now;
        Puff();
    }
    return true;
}

void TRayo::TestEntity(TEntity& other, TCollisionInfo& info) {
    // Only the hero is tested, and only while firing.
    if (state == FIRING && dynamic_cast<TPlayer*>(&other) != nullptr) {
        TAreaEntity::TestEntity(other, info);
    }
}

void TRayo::OnCollision(TCollisionInfo& info) {
    auto* hero = dynamic_cast<TPlayer*>(info.other);
    if (hero != nullptr && state == FIRING && !hero->IsBusy() && world.InPlay()) {
        hero->Hurt(world.ByDifficulty(5, 6, 6), 0);
    }
}

void TRayo::Draw(int32_t dx, int32_t dy) {
    TDisplay& display = world.Display();
    const int32_t sx = TruncToInt(pos.x) + dx;
    const int32_t bottom = FloorUnder() + dy;
    if (state == WARNING) {
        // f runs from 1 to 0 over the warning. The red line narrows from 10 pixels to nothing as
        // it fades in to half opacity, and a zero lead skips the division.
        const float f = lead > 0.0f ? std::fmax(0.0f, timer / lead) : 0.0f;
        const int32_t half = TruncToInt(5.0f * f);
        display.fillRect(sx - half, 0, sx + half, bottom,
                         TColor{1.0f, 0.0f, 0.0f, (1.0f - f) * 0.5f});
        return;
    }
    const float t = std::fmax(0.0f, timer);
    // The outer glow's half-width is t²*83.2: 83 pixels at t=1, 20 at t=0.5.
    const int32_t outer = TruncToInt(t * t * WIDTH * 1.3f);
    display.fillRect(sx - outer, 0, sx + outer, bottom, TColor{1.0f, 1.0f, 1.0f, t});
    // The core's half-width (1.4-t)*64*t is 25 at t=1 and peaks near 31 at t=0.7, then it reaches
    // 5 pixels below the floor.
    const int32_t core = TruncToInt((1.4f - t) * WIDTH * t);
    display.fillRect(sx - core, 0, sx + core, bottom + 5, TColor{1.0f, 1.0f, 1.0f, t * t * 0.5f});
}
