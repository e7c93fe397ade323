// The ellipse's swept tests against segments, corners and other bodies, its default response
// and the push-out from the floor. The tests work in the space scaled by the reciprocal radii,
// where the ellipse is the unit circle.
#include "game/world/creature.h"

#include "game/world/bodies.h"
#include "game/world/lineamiento.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float MARGIN = 0.3f; // how far off a surface a contact puts the body
// Limit on the passes of PushOutOfFloor.
constexpr int32_t MAX_PUSH_PASSES = 64;

TBounds SegmentBox(const TVec2& a, const TVec2& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Guards the scaling against a zero or negative radius.
float Reciprocal(float radius) {
    // A radius of 0 gives 1000 instead of a division by zero.
    return 1.0f / std::max(radius, 0.001f);
}

TVec2 Point(const TLineamiento& floor, int32_t i) {
    const auto at = static_cast<size_t>(i);
    return {static_cast<float>(floor.xs[at]), static_cast<float>(floor.ys[at])};
}

} // namespace

TCreature::TCreature(const TVec2& radii, const TVec2& pos, const TVec2& vel, float mass,
                     float bounce, float friction, int32_t physics, int32_t tag)
    : TEntity(pos, vel, mass, bounce, friction, physics, tag) {
    // Qualified, so the call is TCreature's own whatever a subclass declares.
    TCreature::SetRadii(radii.x, radii.y);
}

void TCreature::SetRadii(float rx, float ry) {
    radiusX = rx;
    radiusY = ry;
    RefreshReciprocals();
}

// TestFloor and PushOutOfFloor call this first, so the reciprocals match the radii even when the
// fields were written without SetRadii.
void TCreature::RefreshReciprocals() {
    invRadiusX = Reciprocal(radiusX);
    invRadiusY = Reciprocal(radiusY);
}

void TCreature::UpdateBounds(float dt) {
    bounds = {pos.x - radiusX, pos.y - radiusY, pos.x + radiusX, pos.y + radiusY};
    bounds.Extend(vel * dt);
}

// In scaled space the ellipse is the unit circle; c moves the line out by 1 along its normal, so
// s0 is how far the centre is from touching. s0 = 0.5 and s1 = -0.5 give a hit halfway through the
// motion.
bool TCreature::SweepSegment(const TVec2& a, const TVec2& b, TCollisionInfo& info) {
    if (!bounds.Overlaps(SegmentBox(a, b))) {
        return false;
    }
    const TVec2 scale = InverseRadii();
    const TVec2 as = a.Scaled(scale);
    const TVec2 bs = b.Scaled(scale);
    const TVec2 ps = pos.Scaled(scale);
    const TVec2 d = vel.Scaled(scale) * info.time;
    const TVec2 e = bs - as;
    const TVec2 n = e.Perpendicular().Normalized();
    const float c = n.Dot(as) + 1.0f;
    const float s0 = n.Dot(ps) - c;
    const float s1 = s0 + n.Dot(d);
    // Unlike the point body, a creature already touching or past the line is not reported by this
    // test.
    if (!(s1 < 0.0f && s0 > 0.0f)) {
        return false;
    }
    const float f = s0 / (s0 - s1);
    const TVec2 q = ps + d * f;
    const TVec2 u = e.Normalized();
    const float along = u.Dot(q);
    // Here MARGIN is measured in scaled units.
    if (along < u.Dot(as) - MARGIN || along > u.Dot(bs) + MARGIN) {
        return false;
    }
    info.time = f * info.time;
    info.hit = true;
    // The normal is taken again in world space, because the scaled normal is skewed by the radii.
    info.normal = (b - a).Perpendicular().Normalized();
    info.contact = pos + vel * info.time + info.normal * MARGIN;
    return true;
}

void TCreature::TestSegment(const TVec2& a, const TVec2& b, TCollisionInfo& info) {
    if (SweepSegment(a, b, info)) {
        info.bounce = bounce;
        info.otherTag = TCollisionInfo::FLOOR_TAG;
    }
}

// Sweeps the unit circle against a corner: w <= 0 means moving away; g is the distance along the
// motion to closest approach, h the sideways miss. A corner 3 ahead with h = 0.6 touches after 3 -
// 0.8 = 2.2; with a motion of 4 that is 0.55 of info.time.
void TCreature::TestPoint(const TVec2& p, TCollisionInfo& info) {
    if (!bounds.Contains(p)) {
        return;
    }
    const TVec2 scale = InverseRadii();
    const TVec2 ps = p.Scaled(scale);
    const TVec2 centre = pos.Scaled(scale);
    const TVec2 d = vel.Scaled(scale) * info.time;
    const float w = d.Dot(ps - centre);
    if (w <= 0.0f) {
        return;
    }
    // length is not zero here, since w > 0 needs some motion.
    const float length = d.Length();
    const TVec2 u = d * (1.0f / length);
    const float g = w / length;
    const float h = (centre - ps).Dot(u.Perpendicular());
    if (h <= -1.0f || h >= 1.0f) {
        return;
    }
    // Negative when the corner is already inside the ellipse: a contact at once.
    const float s = std::max(0.0f, g - std::sqrt(1.0f - h * h));
    // Touching later than this frame's motion allows is no hit; s <= length also keeps the new
    // time no later than info.time.
    if (s > length) {
        return;
    }
    info.hit = true;
    info.time = s / length * info.time;
    // The normal points from the corner to the centre at the moment of contact.
    info.normal = (pos + vel * info.time - p).Normalized();
    info.contact = pos + vel * info.time + info.normal * MARGIN;
    info.otherTag = TCollisionInfo::FLOOR_TAG;
}

// Segments first and then each corner under the x span of the bounds; the corner loop includes the
// last point.
void TCreature::TestFloor(const TLineamiento& floor, TCollisionInfo& info) {
    RefreshReciprocals();
    const int32_t i0 = floor.Segment(FloorToInt(bounds.minX));
    const int32_t i1 = floor.Segment(FloorToInt(bounds.maxX));
    for (int32_t i = i0; i <= i1 && i + 1 < floor.count; ++i) {
        TestSegment(Point(floor, i), Point(floor, i + 1), info);
    }
    for (int32_t i = i0; i <= i1 && i < floor.count; ++i) {
        TestPoint(Point(floor, i), info);
    }
}

// Two ellipses overlap when the scaled centre offset, divided by the summed radii, is shorter than
// 1; the hit is immediate, with the contact at the midpoint and the normal from the other's centre
// to it.
void TCreature::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (!bounds.Overlaps(other.bounds)) {
        return;
    }
    const int32_t flags = other.GetFlags();
    if ((flags & LAYER_ELLIPSE) != 0) {
        const auto* body = dynamic_cast<const TCreature*>(&other);
        if (body == nullptr) {
            return;
        }
        const TVec2 sum{radiusX + body->radiusX, radiusY + body->radiusY};
        const TVec2 d = (other.pos - pos).Scaled({Reciprocal(sum.x), Reciprocal(sum.y)});
        if (d.LengthSquared() < 1.0f) {
            info.time = 0.0f;
            info.other = &other;
            info.friction = friction + other.friction;
            info.contact = (pos + other.pos) * 0.5f;
            info.normal = (info.contact - other.pos).Normalized();
            info.bounce = bounce + other.bounce;
            info.hit = true;
        }
    } else if ((flags & LAYER_PLATFORM_TOP) != 0) {
        const auto* platform = dynamic_cast<const TPlatformBody*>(&other);
        // A platform top is swept like any segment and records the platform as the other.
        if (platform != nullptr && SweepSegment(platform->topA, platform->topB, info)) {
            info.other = &other;
            info.bounce = bounce + other.bounce;
            info.otherTag = other.tag;
        }
    }
}

void TCreature::OnCollision(TCollisionInfo& info) {
    if (info.normal.y < -0.5f) {
        airborne = false;
    }
    if (info.other != nullptr) {
        canRest = false;
    }
    pos = info.contact;
    // The friction used is the collision's friction plus the creature's own.
    ApplyContactResponse(vel, info.normal, (info.friction + friction), info.bounce);
}

// Pushes the centre out wherever it lies within unit scaled distance in front of a segment or
// around a point; the bounds move along so the next pass uses the new span, until a pass moves
// nothing or 64 passes are done.
void TCreature::PushOutOfFloor(const TLineamiento& floor) {
    RefreshReciprocals();
    const TVec2 scale = InverseRadii();
    const TVec2 radii{radiusX, radiusY};
    for (int32_t pass = 0; pass < MAX_PUSH_PASSES; ++pass) {
        const int32_t i0 = floor.Segment(FloorToInt(bounds.minX));
        const int32_t i1 = floor.Segment(FloorToInt(bounds.maxX));
        // An empty range of segments under the bounds leaves the body where it is.
        if (i1 + 1 <= i0) {
            return;
        }
        bool moved = false;
        for (int32_t i = i0; i <= i1 && i < floor.count; ++i) {
            bool segmentMoved = false;
            if (i + 1 < floor.count) {
                const TVec2 a = Point(floor, i);
                const TVec2 b = Point(floor, i + 1);
                if (bounds.Overlaps(SegmentBox(a, b))) {
                    const TVec2 as = a.Scaled(scale);
                    const TVec2 bs = b.Scaled(scale);
                    const TVec2 ps = pos.Scaled(scale);
                    const TVec2 u = (bs - as).Normalized();
                    const TVec2 n = (bs - as).Perpendicular().Normalized();
                    const float along = u.Dot(ps);
                    const float dist = n.Dot(ps - as);
                    // Only a centre in front of the segment and within its span is pushed; dist
                    // 0.4 moves it out by 0.61 of the normal, scaled back by the radii, to just
                    // past touching.
                    if (along >= u.Dot(as) && along <= u.Dot(bs) && dist > 0.0f && dist < 1.0f) {
                        const TVec2 step = n.Scaled(radii) * (1.0f - dist + 0.01f);
                        pos += step;
                        bounds.Move(step);
                        segmentMoved = true;
                    }
                }
            }
            // A point is tried only when its segment pushed nothing in this pass.
            if (!segmentMoved) {
                const TVec2 r = (pos - Point(floor, i)).Scaled(scale);
                const float length = r.Length();
                // A zero offset has no direction to push along. The step grows the offset by (1 -
                // length + 0.01) of itself, so length 0.5 becomes 0.755 and later passes finish
                // the push.
                if (length < 1.0f && length > 0.0f) {
                    const TVec2 step = r.Scaled(radii) * (1.0f - length + 0.01f);
                    pos += step;
                    bounds.Move(step);
                    segmentMoved = true;
                }
            }
            moved = moved || segmentMoved;
        }
        // A pass that moved nothing means the body is clear of the floor.
        if (!moved) {
            return;
        }
    }
}
