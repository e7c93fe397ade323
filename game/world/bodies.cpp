// The point body's swept tests and response, the area's overlap test, the platform's top.
#include "game/world/bodies.h"

#include "game/world/creature.h"
#include "game/world/lineamiento.h"

#include <algorithm>

namespace {

// How far a contact stands off the surface, and how far past a segment's ends a hit still counts.
constexpr float MARGIN = 0.3f;
// How far behind a line a point may already be and still be stopped by it.
constexpr float ON_LINE = 0.05f;

} // namespace

TPointBody::TPointBody(const TVec2& pos, const TVec2& vel, float mass, float bounce, float friction,
                       int32_t physics)
    : TEntity(pos, vel, mass, bounce, friction, physics, TCollisionInfo::FLOOR_TAG) {}

// The bounds start as the point itself and are extended by this frame's motion.
void TPointBody::UpdateBounds(float dt) {
    bounds = {pos.x, pos.y, pos.x, pos.y};
    bounds.Extend(vel * dt);
}

// s0 is the point's signed distance from the segment's line now and s1 after moving for info.time;
// a hit needs s1 below zero, s0 no deeper than ON_LINE and motion inward. s0 = 2, s1 = -2 gives f
// = 0.5; a point already on the far side gives f = 0, a stop where it is.
bool TPointBody::SweepSegment(const TVec2& a, const TVec2& b, TCollisionInfo& info) const {
    const TBounds box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y)};
    if (!bounds.Overlaps(box)) {
        return false;
    }
    // info.time holds the time of the earliest hit so far, so every accepted hit shortens it and
    // later tests can only find earlier ones.
    const TVec2 d = vel * info.time;
    const TVec2 e = b - a;
    const TVec2 n = e.Perpendicular().Normalized();
    const float s0 = n.Dot(pos) - n.Dot(a);
    const float s1 = s0 + n.Dot(d);
    // A point that slid onto the line (rounding at map coordinates in the thousands leaves it
    // a hair on either side) and moves further in is stopped where it is; one that comes
    // through from the far side is not.
    if (!(s1 < 0.0f && s0 > -ON_LINE && s1 < s0)) {
        return false;
    }
    const float f = s0 > 0.0f ? s0 / (s0 - s1) : 0.0f;
    const TVec2 q = pos + d * f;
    const TVec2 u = e.Normalized();
    const float along = u.Dot(q);
    // The crossing must fall within the segment, widened by MARGIN at each end.
    if (along < u.Dot(a) - MARGIN || along > u.Dot(b) + MARGIN) {
        return false;
    }
    const float time = f * info.time;
    // Rejects a hit that is not strictly earlier, such as a stop at f = 0 once info.time is
    // already zero.
    if (!(time < info.time)) {
        return false;
    }
    info.time = time;
    info.hit = true;
    info.normal = n;
    // The contact is the position at the hit, moved MARGIN along the normal.
    info.contact = pos + vel * time + n * MARGIN;
    return true;
}

void TPointBody::TestSegment(const TVec2& a, const TVec2& b, TCollisionInfo& info) {
    if (SweepSegment(a, b, info)) {
        // A segment is not an entity, so no other is recorded.
        info.other = nullptr;
        info.bounce = bounce;
        info.otherTag = TCollisionInfo::FLOOR_TAG;
    }
}

// Only the segments under the x span of the bounds are swept; i + 1 < count because segment i runs
// from point i to point i + 1.
void TPointBody::TestFloor(const TLineamiento& floor, TCollisionInfo& info) {
    const int32_t i0 = floor.Segment(FloorToInt(bounds.minX));
    const int32_t i1 = floor.Segment(FloorToInt(bounds.maxX));
    bool hitHere = false;
    for (int32_t i = i0; i <= i1 && i + 1 < floor.count; ++i) {
        const auto at = static_cast<size_t>(i);
        // Each accepted sweep lowers info.time, so the hit left in info is the earliest one.
        hitHere |= SweepSegment(
            {static_cast<float>(floor.xs[at]), static_cast<float>(floor.ys[at])},
            {static_cast<float>(floor.xs[at + 1]), static_cast<float>(floor.ys[at + 1])}, info);
    }
    if (!hitHere) {
        return;
    }
    info.other = nullptr;
    info.bounce = bounce;
    info.otherTag = TCollisionInfo::FLOOR_TAG;
    // The contact stands off the segment that was hit along its normal; in a sharp dip that
    // spot can lie under the neighbouring segment, which would never stop the point again.
    // Keep it above the profile wherever it lands.
    const int32_t i = floor.Segment(FloorToInt(info.contact.x));
    // A contact past the last point of the profile is left as it is.
    if (i + 1 >= floor.count) {
        return;
    }
    const auto at = static_cast<size_t>(i);
    const auto x0 = static_cast<float>(floor.xs[at]);
    const auto x1 = static_cast<float>(floor.xs[at + 1]);
    // A contact outside the segment found for it is also left as it is.
    if (!(x0 <= info.contact.x && info.contact.x < x1)) {
        return;
    }
    // Ground height by linear interpolation: x from 0 to 10 with y from 100 to 120 and contact x 5
    // give t 0.5, ground 110, so contact.y becomes at most 109.7.
    const float t = (info.contact.x - x0) / (x1 - x0);
    const float ground =
        static_cast<float>(floor.ys[at]) * (1 - t) + static_cast<float>(floor.ys[at + 1]) * t;
    info.contact.y = std::min(info.contact.y, ground - MARGIN);
}

// Only ellipse creatures and platform tops are tested; every other kind of entity is ignored.
void TPointBody::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (!bounds.Overlaps(other.bounds)) {
        return;
    }
    const int32_t flags = other.GetFlags();
    if ((flags & LAYER_ELLIPSE) == 0) {
        if ((flags & LAYER_PLATFORM_TOP) != 0) {
            const auto* platform = dynamic_cast<const TPlatformBody*>(&other);
            if (platform != nullptr) {
                TestSegment(platform->topA, platform->topB, info);
            }
        }
        return;
    }
    const auto* body = dynamic_cast<const TCreature*>(&other);
    if (body == nullptr) {
        return;
    }
    const TVec2 inverse{body->invRadiusX, body->invRadiusY};
    // The offset is scaled into the creature's space, where its ellipse is the unit circle, so a
    // length below 1 means the point is inside.
    const TVec2 v = (pos - other.pos).Scaled(inverse);
    if (v.LengthSquared() < 1.0f) {
        info.time = 0.01f;
        info.normal = v.Normalized().Scaled(inverse);
        info.contact = other.pos + info.normal.Scaled({body->radiusX, body->radiusY});
        // The combined bounce is capped at 1.
        info.bounce = std::min(1.0f, bounce + other.bounce);
        info.friction = friction + other.friction;
        info.other = &other;
        info.otherTag = other.tag;
        info.hit = true;
    }
}

// The normal's y below -0.5 means a surface facing mostly upward, which grounds the point;
// touching another entity stops it resting.
void TPointBody::OnCollision(TCollisionInfo& info) {
    pos = info.contact;
    if (info.normal.y < -0.5f) {
        airborne = false;
    }
    if (info.other != nullptr) {
        canRest = false;
    }
    ApplyContactResponse(vel, info.normal, info.friction, info.bounce);
}

// A trigger has no velocity, mass, bounce or friction.
TAreaEntity::TAreaEntity(const TVec2& pos, const TVec2& size, int32_t physics)
    : TEntity(pos, TVec2(), 0.0f, 0.0f, 0.0f, physics, TCollisionInfo::FLOOR_TAG), width(size.x),
      height(size.y) {}

void TAreaEntity::Draw(int32_t dx, int32_t dy) {
    DrawFrame(pos.x - width / 2, pos.y - height / 2, pos.x + width / 2, pos.y + height / 2, dx, dy);
}

void TAreaEntity::UpdateBounds(float /*dt*/) {
    bounds = {pos.x - width / 2, pos.y - height / 2, pos.x + width / 2, pos.y + height / 2};
}

// Only the hit and the other entity are reported; time, normal and contact stay as they were.
void TAreaEntity::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (bounds.Overlaps(other.bounds)) {
        info.hit = true;
        info.other = &other;
    }
}

// The top lies height - 5 below pos: a height of 20 puts it 15 units down.
TPlatformBody::TPlatformBody(const TVec2& pos, float width, float height, int32_t physics)
    : TEntity(pos, TVec2(), 0.0f, 0.0f, 0.3f, physics, TCollisionInfo::FLOOR_TAG), width(width),
      topOffset(height - 5.0f) {}

void TPlatformBody::Draw(int32_t dx, int32_t dy) {
    // The frame drawn is the top with 5 units of depth below it.
    DrawFrame(topA.x, topA.y, topB.x, topB.y + 5.0f, dx, dy);
}

// The bounds are the flat top extended by this frame's motion.
void TPlatformBody::UpdateBounds(float dt) {
    topA = {pos.x - width / 2, pos.y + topOffset};
    topB = {pos.x + width / 2, pos.y + topOffset};
    bounds = {topA.x, topA.y, topB.x, topB.y};
    bounds.Extend(vel * dt);
}
