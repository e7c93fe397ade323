// Fixed, falling and moving platforms.
#include "game/world/platforms.h"

#include "engine/display/surface.h"
#include "game/world/asset_cache.h"
#include "game/world/creature.h"
#include "game/world/entity_table.h"
#include "game/world/items.h"
#include "game/world/player.h"
#include "game/world/world.h"

TPlataforma::TPlataforma(TWorld& world, const char* pictureName, const TVec2& position, float width,
                         float height, int32_t platformMode, const TVec2& travel)
    : TPlatformBody(position, width, height, PHYSICS),
      picture(world.Assets().GetImage(pictureName)), travelLength(travel.Length()),
      motion(platformMode == MOVING ? TO_END : IDLE), mode(platformMode), start(position),
      end(position + travel), world(&world) {}

void TPlataforma::OnStoodOn(TEntity& /*e*/) {
    // Standing on it again before it drops does not restart the countdown.
    if (mode == FALLING && motion == IDLE) {
        motion = ABOUT_TO_FALL;
        timer = FALL_DELAY;
    }
}

void TPlataforma::Swing(const TVec2& target, int32_t arrived, float dt) {
    const TVec2 d = target - pos;
    // The turn compares the squared distance with the travel length, as the platform always
    // has: a travel of 200 turns within the square root of 200 of an end.
    if (d.LengthSquared() <= travelLength) {
        motion = arrived;
        return;
    }
    Accelerate(d, dt);
    const float speed = vel.Length();
    if (speed > MAX_SPEED) {
        vel *= MAX_SPEED / speed;
    }
}

bool TPlataforma::Update(float dt) {
    UpdateBounds(dt);
    switch (motion) {
    case ABOUT_TO_FALL:
        timer -= dt;
        if (timer < 0.0f) {
            physics = PHYS_GRAVITY | PHYSICS;
            timer += FALL_LIFETIME;
            if (TEntity* hero = world->Player()) {
                hero->airborne = true;
            }
            motion = DROPPING;
        }
        break;
    case DROPPING:
        timer -= dt;
        if (timer <= 0.0f) {
            return false;
        }
        break;
    case TO_END:
        Swing(end, TO_START, dt);
        break;
    case TO_START:
        Swing(start, TO_END, dt);
        break;
    default:
        break;
    }
    return true;
}

void TPlataforma::TestEntity(TEntity& other, TCollisionInfo& /*info*/) {
    if (mode != MOVING || other.GetKind() != TPlayer::KIND ||
        (other.GetFlags() & LAYER_ELLIPSE) == 0) {
        return;
    }
    // A hero resting on the top sits 0.3 pixels above it, so the box reaches a little higher.
    TBounds reach = bounds;
    reach.minY -= 1.0f;
    if (!reach.Overlaps(other.bounds)) {
        return;
    }
    auto& hero = static_cast<TCreature&>(other);
    if (hero.radiusX <= 0.0f || hero.radiusY <= 0.0f) {
        return;
    }
    // The hero's sweep against the top segment, in the space where its ellipse is the unit
    // circle, with its velocity relative to the platform's.
    const TVec2 inv{1.0f / hero.radiusX, 1.0f / hero.radiusY};
    const auto scale = [&inv](const TVec2& v) { return TVec2{v.x * inv.x, v.y * inv.y}; };
    const TVec2 a = scale(topA);
    const TVec2 b = scale(topB);
    const TVec2 p = scale(hero.pos);
    const TVec2 d = scale(hero.vel - vel) * CARRY_TIME;
    TVec2 u = b - a;
    if (u.Normalize() <= 0.0f) {
        return;
    }
    const TVec2 n{u.y, -u.x};
    const float s0 = n.Dot(p) - (n.Dot(a) + 1.0f);
    const float s1 = s0 + n.Dot(d);
    // Touching or resting on the top counts as well: the carried hero stays on it.
    if (s0 > 0.05f || s1 > 0.05f || s0 < -1.0f) {
        return;
    }
    const float along = u.Dot(p);
    if (along < u.Dot(a) - 0.3f || along > u.Dot(b) + 0.3f) {
        return;
    }
    carryTimer = CARRY_TIME;
}

void TPlataforma::Move(float dt) {
    pos += vel * dt;
    TEntity* hero = world->Player();
    // Once per move: repeating it until the carry time runs out would shift the hero by several
    // steps of the platform's motion in one.
    if (carryTimer > 0.0f && hero != nullptr) {
        hero->pos += TVec2{vel.x * dt, vel.y * dt - 0.1f};
        carryTimer -= dt;
    }
}

void TPlataforma::Draw(int32_t dx, int32_t dy) {
    if (picture == nullptr) {
        return;
    }
    picture->draw(TruncToInt(pos.x) - picture->getWidth() / 2 + dx,
                  TruncToInt(pos.y) - picture->getHeight() / 2 + dy, false, false, 1.0f);
}

void RegisterPlatforms(TEntityTable& table, TWorld& world) {
    struct Variant {
        const char* keyword;
        const char* format;
        int32_t mode;
    };
    static constexpr Variant VARIANTS[] = {
        {"Plataforma", "%f %f", TPlataforma::FIXED},
        {"PlataformaCaedora", "%f %f", TPlataforma::FALLING},
        {"PlataformaMovil", "%f %f %f %f", TPlataforma::MOVING},
    };
    for (const Variant& v : VARIANTS) {
        const int32_t mode = v.mode;
        table.Register(
            v.keyword, v.format, [&world, mode](const TEntityArgs& args) -> TLayerObject* {
                const TVec2 travel =
                    mode == TPlataforma::MOVING ? TVec2{args.reals[2], args.reals[3]} : TVec2{};
                return new TPlataforma(world, args.picture, args.pos, args.reals[0], args.reals[1],
                                       mode, travel);
            });
    }
}
