// What every martian and machine shares: counting among the aliens, the hero's whereabouts, the
// machine rules with wrecks that are no target, the long reach of the biting robots, and the
// family's map keywords.
#include "game/creatures/martians.h"

#include "engine/display/surface.h"
#include "game/world/entity_table.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <limits>

TAlien::TAlien(TWorld& gameWorld, const TVec2& radii, const TVec2& position, float bodyMass,
               float bodyBounce, float bodyFriction, int32_t bodyPhysics, int32_t bodyTag)
    : TCreature(radii, position, TVec2(), bodyMass, bodyBounce, bodyFriction, bodyPhysics, bodyTag),
      world(&gameWorld) {
    world->events.AddAlien();
}

TAlien::~TAlien() {
    world->events.RemoveAlien();
}

// Null outside play even when a hero exists, unlike HeroDistanceSquared, which only needs a hero.
TPlayer* TAlien::HeroInPlay() const {
    return world->InPlay() ? world->Player() : nullptr;
}

// Without a hero the largest float is returned, so every "closer than" test fails.
float TAlien::HeroDistanceSquared() const {
    const TPlayer* hero = world->Player();
    if (hero == nullptr) {
        return std::numeric_limits<float>::max();
    }
    return (hero->pos - pos).LengthSquared();
}

void TAlien::Splash() {
    world->InsertBefore(*this, new TChorroDeAgua(*world, pos, TChorroDeAgua::LARGE));
}

TAlienMachine::TAlienMachine(TWorld& gameWorld, const TVec2& radii, const TVec2& position,
                             float bodyMass, float bodyBounce, float bodyFriction,
                             int32_t bodyPhysics, int32_t bodyTag, int32_t hitPoints,
                             const TMachineHits::TDeath& death)
    : TAlien(gameWorld, radii, position, bodyMass, bodyBounce, bodyFriction, bodyPhysics, bodyTag),
      hits(hitPoints, death) {}

// hits.Hurt returns true only on the killing hit, since a dead machine ignores later ones, so
// StopBeingTarget and Killed run once, in that order.
void TAlienMachine::Hurt(int32_t damage, int32_t kind) {
    if (hits.Hurt(*world, *this, damage, kind)) {
        StopBeingTarget();
        Killed(kind);
    }
}

bool ReachesHero(TCreature& self, TEntity& other, TCollisionInfo& info) {
    // The cheap kind and bounding-box tests come before the cast and the ellipse test.
    if (other.GetKind() != TPlayer::KIND || !self.bounds.Overlaps(other.bounds)) {
        return false;
    }
    const auto* hero = dynamic_cast<const TCreature*>(&other);
    if (hero == nullptr) {
        return false;
    }
    // The offset is measured in hero radii: with radii 10 by 20, an offset of (15, 30) scales to
    // (1.5, 1.5), squared length 4.5, no reach; (10, 20) scales to (1, 1), squared length 2, a
    // reach.
    const TVec2 d = (self.pos - hero->pos).Scaled({hero->invRadiusX, hero->invRadiusY});
    if (d.LengthSquared() >= 4.0f) {
        return false;
    }
    // A contact at the start of the step: the point halfway between the centres, the normal
    // pointing from the hero's centre to that point, friction and bounce summed from both bodies.
    info.time = 0.0f;
    info.other = &other;
    info.friction = self.friction + other.friction;
    info.contact = (self.pos + other.pos) * 0.5f;
    info.normal = (info.contact - other.pos).Normalized();
    info.bounce = self.bounce + other.bounce;
    info.hit = true;
    return true;
}

void DrawCentredPicture(TSurface* picture, const TVec2& at, int32_t dx, int32_t dy, bool mirror) {
    if (picture == nullptr) {
        return;
    }
    // Halves are integer divisions, so an odd width of 31 shifts by 15.
    picture->draw(TruncToInt(at.x) - picture->getWidth() / 2 + dx,
                  TruncToInt(at.y) - picture->getHeight() / 2 + dy, mirror, false, 1.0f);
}

void RegisterMartians(TEntityTable& table, TWorld& world) {
    // The factories hold world by reference, so the table must not call them once the world is
    // gone. With "%d" the keyword takes one integer, read as ints[0], the martian's mode; the
    // other keywords take none.
    table.Register("Marciano", "%d", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TMarciano(world, a.pos, a.mirror, a.ints[0]);
    });
    table.Register("NaveLanzaBombas", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TNaveLanzaBombas(world, a.pos, a.mirror);
    });
    table.Register("NavePajaro", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TNavePajaro(world, a.pos, a.mirror);
    });
    table.Register("Navepie", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TNavepie(world, a.pos);
    });
    table.Register("NavePinches", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TNavePinches(world, a.pos);
    });
    table.Register("NaveVigia", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TNaveVigia(world, a.pos);
    });
    table.Register("Robotpie", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TRobotpie(world, a.pos);
    });
    table.Register("RobotSierra", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        // The saw robot always gets the default RANGE; the map gives it no range.
        return new TRobotSierra(world, a.pos, a.mirror, TRobotSierra::RANGE);
    });
    table.Register("RobotVigia", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TRobotVigia(world, a.pos);
    });
    table.Register("ZondaMarciana", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TZondaMarciana(world, a.pos, a.mirror);
    });
}
