// The dive ship: hangs still until the hero passes below, then dives at him and blows up on
// whatever it meets.
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"

#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float WHISTLE_REACH = 490000.0f; // 700 pixels, squared
constexpr float AHEAD_MARGIN = 100.0f;
constexpr int32_t KILL_POINTS = 150;

} // namespace

TNavePajaro::TNavePajaro(TWorld& gameWorld, const TVec2& position, bool mirror)
    : TAlien(gameWorld, {28.0f, 24.0f}, position, 100.0f, 0.1f, 0.5f, 234, 2), facingLeft(!mirror),
      diveSpeed(gameWorld.ByDifficulty(350.0f, 400.0f, 450.0f)),
      picture(gameWorld.Assets().GetImage("Graficos\\Enemigos\\NavePajaro\\Nave_Pajaro.png")),
      diveSound(gameWorld.Assets().GetSound("Sonidos\\Picada.wav", 1)) {}

bool TNavePajaro::Update(float dt) {
    if (state == EXPLODED) {
        return false;
    }
    if (state == HANGING) {
        vel = TVec2();
        const TPlayer* hero = HeroInPlay();
        if (hero == nullptr) {
            return true;
        }
        const TVec2 d = hero->pos - pos;
        // Below it, inside a cone, and not behind it. Both facings let the hero be up to 100
        // pixels behind the nose, so a mirrored ship is the same ship.
        const bool below = d.y > 0.0f && 1.5f * d.y > std::fabs(d.x);
        const bool ahead = facingLeft ? d.x < AHEAD_MARGIN : d.x > -AHEAD_MARGIN;
        if (below && ahead) {
            state = DIVING;
            vel = TVec2(0.0f, diveSpeed);
        }
        return true;
    }
    if (!world->InPlay()) {
        Explode();
        return false;
    }
    const TPlayer* hero = world->Player();
    if (hero == nullptr) {
        return true; // keeps its course
    }
    const TVec2 d = hero->pos - pos;
    if (!warned && d.LengthSquared() < WHISTLE_REACH) {
        warned = true;
        PlaySound(diveSound);
    }
    const bool behind = facingLeft ? d.x > 0.0f : d.x < 0.0f;
    if (!behind) {
        TVec2 steer = d.Normalized() * (4.0f * diveSpeed);
        steer.y = std::max(steer.y, 0.0f); // it never climbs back
        Accelerate(steer, dt);
        if (vel.LengthSquared() > diveSpeed * diveSpeed) {
            vel = vel.Normalized() * diveSpeed;
        }
    }
    return true;
}

void TNavePajaro::OnCollision(TCollisionInfo& info) {
    if (!info.hit || state == EXPLODED) {
        return;
    }
    if (info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(world->ByDifficulty(3, 4, 5), 0);
    }
    Explode();
}

void TNavePajaro::Hurt(int32_t /*damage*/, int32_t kind) {
    if (state == EXPLODED) {
        return;
    }
    if (TMachineHits::IsProjectile(kind)) {
        world->InsertBefore(
            *this, new TScorePopup(*world, TruncToInt(pos.x), TruncToInt(pos.y), KILL_POINTS));
    }
    Explode();
}

void TNavePajaro::Drown() {
    if (state != EXPLODED) {
        Splash();
        state = EXPLODED;
        physics = 0;
    }
}

void TNavePajaro::Explode() {
    if (state == EXPLODED) {
        return;
    }
    state = EXPLODED;
    physics = 0; // nothing more touches it before the level removes it
    world->InsertBefore(*this, new TExplosion(*world, pos, TVec2(), 1, !facingLeft));
}

void TNavePajaro::Draw(int32_t dx, int32_t dy) {
    if (state != EXPLODED) {
        DrawCentredPicture(picture, pos, dx, dy, !facingLeft);
    }
}
