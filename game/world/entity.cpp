// The entity base: the default motion operations and the debug outline.
#include "game/world/entity.h"

#include "engine/display/display.h"

#include <algorithm>
#include <cmath>

void ApplyContactResponse(TVec2& vel, const TVec2& normal, float frictionSum, float bounce) {
    const float speed = vel.Length();
    if (speed <= 0.0f) {
        // Returning early also avoids dividing by a zero speed when computing keep.
        return; // a zero velocity stays zero
    }
    // vn is negative when the body moves against the normal. For vel (300, -400) with speed 500,
    // normal (0, 1), frictionSum 0.5 and bounce 0.5: vn is -400, mu is -200 and keep is 1 - 0.4 =
    // 0.6. The rebound is (0, -200), which is kept, so the result is (180, 0) - (0, -200) = (180,
    // 200).
    const float vn = vel.Dot(normal);
    const float mu = frictionSum * vn;
    TVec2 rebound = normal * (vn * bounce);
    // 10000 is 100 squared, so a rebound slower than 100 pixels per second is dropped and the body
    // comes to rest instead of jittering.
    if (rebound.LengthSquared() < 10000.0f) {
        rebound = TVec2();
    }
    // Friction slows the sliding down to a stop, never turns it back.
    const float keep = std::max(0.0f, 1.0f + mu / speed);
    vel = (vel - normal * vn) * keep - rebound;
}

TEntity::TEntity(const TVec2& pos, const TVec2& vel, float mass, float bounce, float friction,
                 int32_t physics, int32_t tag)
    : physics(physics), tag(tag), bounce(bounce), friction(friction), pos(pos), vel(vel),
      mass(mass) {}

bool TEntity::Update(float /*dt*/) {
    return true;
}

void TEntity::ApplyImpulse(const TVec2& j) {
    if (mass > 0.0f) {
        vel += j * (1.0f / mass);
    }
}

void TEntity::Accelerate(TVec2 a, float dt) {
    vel += a * dt;
}

void TEntity::ApplyForce(TVec2 f, float dt) {
    if (mass > 0.0f) {
        vel += f * (dt / mass);
    }
}

void TEntity::Damp(float factor, float dt) {
    // The factor applies per second, whatever the step length: a factor of 0.5 over a 0.5 s step
    // multiplies the velocity by about 0.707.
    vel *= std::pow(factor, dt);
}

void TEntity::Move(float dt) {
    pos += vel * dt;
}

void TEntity::Draw(int32_t dx, int32_t dy) {
    DrawFrame(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY, dx, dy);
}

void TEntity::DrawFrame(float minX, float minY, float maxX, float maxY, int32_t dx,
                        int32_t dy) const {
    if (outlineDisplay == nullptr) {
        return;
    }
    const TColor colour{0.0f, 1.0f, 0.0f, 1.0f};
    // Saturating: far-out bodies must not overflow when the scroll offsets are added.
    auto screen = [](float v, int32_t offset) {
        // The sum is formed in 64 bits and clamped to the 32-bit range.
        const int64_t sum = int64_t{TruncToInt(v)} + offset;
        return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    };
    const int32_t x1 = screen(minX, dx);
    const int32_t y1 = screen(minY, dy);
    const int32_t x2 = screen(maxX, dx);
    const int32_t y2 = screen(maxY, dy);
    outlineDisplay->drawLine(x1, y1, x2, y1, colour);
    outlineDisplay->drawLine(x2, y1, x2, y2, colour);
    outlineDisplay->drawLine(x2, y2, x1, y2, colour);
    outlineDisplay->drawLine(x1, y2, x1, y1, colour);
}
