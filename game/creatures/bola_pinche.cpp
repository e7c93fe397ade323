// The spiked ball: back and forth between two points, or round the pivot its owner offers.
#include "game/creatures/animals.h"

#include "engine/core/float_to_int.h"
#include "engine/display/surface.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <cmath>
#include <numbers>

namespace {

constexpr const char* PICTURE = "Graficos\\Pinches\\BolaPinches.png";
constexpr float RADIUS = 26.0f;
constexpr int32_t PHYSICS = 40;
// How hard a ball on a path pulls toward its current end: full speed in a quarter second, so
// that it slows and turns round smoothly.
constexpr float PATH_PULL = 4.0f;
constexpr float RELEASE_LIFT = 500.0f;

} // namespace

// The ball runs between its placement and target. A negative speed counts by its size and a
// non-finite one as zero.
TBolaPinche::TBolaPinche(TWorld& world, const TVec2& pos, const TVec2& target, float speed)
    : TCreature({RADIUS, RADIUS}, pos, TVec2(), 500.0f, 0.0f, 0.0f, PHYSICS, 1), state(PATH),
      maxSpeed(std::isfinite(speed) ? std::fabs(speed) : 0.0f), pointA(pos), pointB(target),
      world(&world), picture(world.Assets().GetImage(PICTURE)) {}

// The phase is a fraction of a full turn: phase 0.25 gives theta = pi/2, which starts the ball at
// (0, r) from the pivot. An owner that is no pivot leaves the ball at the origin, and its first
// update releases it.
TBolaPinche::TBolaPinche(TWorld& world, TLayerObject& pivotOwner, float startPhase)
    : TCreature({RADIUS, RADIUS}, TVec2(), TVec2(), 500.0f, 0.0f, 0.0f, PHYSICS, 1),
      state(CIRCLING), maxSpeed(PIVOT_MAX_SPEED), phase(startPhase), world(&world),
      picture(world.Assets().GetImage(PICTURE)), owner(&pivotOwner) {
    if (const auto* pivot = dynamic_cast<const TSpikePivot*>(&pivotOwner)) {
        const float theta = 2.0f * phase * std::numbers::pi_v<float>;
        const float r = pivot->GetPivotRadius();
        pos = pivot->GetPivotPosition() + TVec2(r * std::cos(theta), r * std::sin(theta));
    }
}

void TBolaPinche::Draw(int32_t dx, int32_t dy) {
    if (picture == nullptr) {
        return;
    }
    // The picture is centred on the truncated position, with no mirroring and full opacity.
    picture->draw(TruncToInt(pos.x) - picture->getWidth() / 2 + dx,
                  TruncToInt(pos.y) - picture->getHeight() / 2 + dy, false, false, 1.0f);
}

bool TBolaPinche::Update(float dt) {
    switch (state) {
    case PATH:
        return UpdatePath(dt);
    case CIRCLING:
        return UpdateCircling(dt);
    // A released ball falls only until its timer runs out; from then on Update returns false.
    default:
        timer -= dt;
        return timer > 0.0f;
    }
}

bool TBolaPinche::UpdatePath(float dt) {
    TVec2 toTarget = (towardB ? pointB : pointA) - pos;
    // Within TURN_DISTANCE of the current end the ball switches ends. It then turns under
    // acceleration rather than reversing at once.
    if (toTarget.LengthSquared() < TURN_DISTANCE * TURN_DISTANCE) {
        towardB = !towardB;
        toTarget = (towardB ? pointB : pointA) - pos;
    }
    // The pull is four times the top speed, and the result is then capped at that speed. With
    // maxSpeed 100 the ball gains 400 per second, which is full speed from rest in a quarter
    // second.
    Accelerate(toTarget.Normalized() * (maxSpeed * PATH_PULL), dt);
    const float speed = vel.Length();
    if (speed > maxSpeed) {
        vel *= maxSpeed / speed;
    }
    return true;
}

bool TBolaPinche::UpdateCircling(float dt) {
    // The owner may have been removed without dying (drowned): a ball without a pivot falls
    // away as it does from a dying one.
    const auto* pivot = dynamic_cast<const TSpikePivot*>(owner.Get());
    if (pivot == nullptr || !pivot->IsPivotActive()) {
        Release();
        return true;
    }
    // The angle is counted in half-turns, since theta multiplies it by pi, and it is kept within
    // -2 to 2, one full turn either way.
    angle += pivot->GetPivotTurnRate() * dt;
    while (angle > 2.0f) {
        angle -= 2.0f;
    }
    while (angle < -2.0f) {
        angle += 2.0f;
    }
    const float theta = (2.0f * phase + angle) * std::numbers::pi_v<float>;
    const float r = pivot->GetPivotRadius();
    const TVec2 goal = pivot->GetPivotPosition() + TVec2(r * std::cos(theta), r * std::sin(theta));
    // The velocity is chosen to reach the point on the circle in this one step and is then capped
    // at maxSpeed, so a fast pivot leaves the ball trailing. A zero dt gives no motion instead of
    // a division by zero.
    vel = dt > 0.0f ? (goal - pos) * (1.0f / dt) : TVec2();
    const float speed = vel.Length();
    if (speed > maxSpeed) {
        vel *= maxSpeed / speed;
    }
    return true;
}

void TBolaPinche::Release() {
    state = RELEASED;
    // Dropping the owner here means no later update looks up the pivot again.
    owner.Reset();
    world->BringToFront(*this);
    // Gravity replaces every other physics flag, so the falling ball stops colliding with the
    // floor.
    physics = PHYS_GRAVITY;
    // The lift is subtracted from y, giving the ball one hop before it falls.
    vel.y -= RELEASE_LIFT;
    timer = RELEASE_TIME;
}

void TBolaPinche::OnCollision(TCollisionInfo& info) {
    // The hero takes contact damage without the ordinary collision response, so the ball is not
    // pushed back.
    if (info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(ContactDamage(*world), 0);
        return;
    }
    TCreature::OnCollision(info);
}

void TBolaPinche::TestEntity(TEntity& other, TCollisionInfo& info) {
    // A released ball touches nothing. A path or circling ball is tested only against a hero who
    // is not invulnerable.
    if (state == RELEASED || other.GetKind() != TPlayer::KIND) {
        return;
    }
    const auto* hero = dynamic_cast<const TPlayer*>(&other);
    if (hero == nullptr || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}
