// What the valley's animals share: the one-hit death with its hop and popup, the contact with
// the hero, drawing, removal; and the family's keywords.
#include "game/creatures/animals.h"

#include "engine/core/float_to_int.h"
#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/entity_table.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

// Fetched once per animal from the world's asset cache, with two channels.
constexpr const char* HURT_SOUND = "Sonidos\\CHerir.wav";
constexpr int32_t HURT_SOUND_CHANNELS = 2;
// Share of the horizontal speed kept on death: 200 across becomes 20, before any push.
constexpr float DEATH_KEEP_SPEED = 0.1f;
constexpr float DEATH_PUSH = 100.0f;

} // namespace

int32_t ContactDamage(const TWorld& world) {
    return world.ByDifficulty(4, 5, 6);
}

// Starts at rest; the sprite begins on the named first animation.
TAnimal::TAnimal(TWorld& world, const char* animations, const char* first, const TVec2& radii,
                 const TVec2& pos, float mass, float bounce, float friction, int32_t physics,
                 int32_t tag, const TDeath& death)
    : TCreature(radii, pos, TVec2(), mass, bounce, friction, physics, tag), world(&world),
      sprite(world, animations, first),
      hurtSound(world.Assets().GetSound(HURT_SOUND, HURT_SOUND_CHANNELS)), death(death) {}

void TAnimal::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, !facingLeft, 1.0f);
}

// The damage is ignored, and only the first hit counts. With pushBack, facing left, 200 across and
// a lift of 600, the animal leaves at 120 across and 600 upward.
void TAnimal::Hurt(int32_t /*damage*/, int32_t kind) {
    if (life != ALIVE) {
        return;
    }
    // In front of the scenery, so that it is seen falling through it.
    world->BringToFront(*this);
    life = DYING;
    PlaySound(hurtSound, 1.0f);
    float push = 0.0f;
    if (death.pushBack) {
        push = facingLeft ? DEATH_PUSH : -DEATH_PUSH;
    }
    vel = TVec2(vel.x * DEATH_KEEP_SPEED + push, -death.lift);
    // Gravity from now on, so it falls out of the picture.
    physics = PHYS_GRAVITY;
    sprite.Play("Pierde");
    // A score popup appears only when the low byte of kind is not zero.
    if ((kind & 0xFF) != 0) {
        world->InsertBefore(
            *this, new TScorePopup(*world, TruncToInt(pos.x), TruncToInt(pos.y), death.points));
    }
}

// The next UpdateDeath returns false, so the animal is removed at once.
void TAnimal::Drown() {
    life = GONE;
}

// The hero touching it is hurt, and the creature's own collision response is skipped for that
// contact.
void TAnimal::OnCollision(TCollisionInfo& info) {
    if (info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(ContactDamage(*world), 0);
        return;
    }
    TCreature::OnCollision(info);
}

void TAnimal::TestEntity(TEntity& other, TCollisionInfo& info) {
    if (life != ALIVE || other.GetKind() != TPlayer::KIND) {
        return;
    }
    // Guards against an object that reports the hero's kind but is not a TPlayer.
    const auto* hero = dynamic_cast<const TPlayer*>(&other);
    if (hero == nullptr || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}

bool TAnimal::UpdateDeath(float dt) {
    if (life == GONE) {
        return false;
    }
    // While the "Pierde" animation runs the animal is kept; after that, until it lies below the
    // view.
    if (sprite.Update(dt)) {
        return true;
    }
    return !IsBelowView(*world, pos.y);
}

// Each builder keeps a reference to world, so the world must outlive the table's use. "" takes no
// values and "%f %f" takes two reals.
void RegisterAnimals(TEntityTable& table, TWorld& world) {
    table.Register("Caracol", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TCaracol(world, a.pos, a.mirror);
    });
    // The squid ignores mirroring and always jumps at 1100 and rests for 1 second.
    table.Register("Calamar", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TCalamar(world, a.pos, 1100.0f, 1.0f, false);
    });
    table.Register("Abeja", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TAbeja(world, a.pos, a.mirror);
    });
    table.Register("Libelula", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TLibelula(world, a.pos, a.mirror);
    });
    table.Register("Escarabajo", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        // Every beetle scurries 130 pixels either side.
        return new TEscarabajo(world, a.pos, a.mirror, 130.0f);
    });
    table.Register("Pirana", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TPirana(world, a.pos, a.mirror);
    });
    table.Register("Fogata", "", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TFogata(world, a.pos);
    });
    table.Register("Arana", "%f %f", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TArana(world, a.pos, a.reals[0], a.reals[1]);
    });
    // The count of centre pieces comes from the placement's one integer.
    table.Register("Pinche", "%d", [&world](const TEntityArgs& a) -> TLayerObject* {
        return new TPinche(world, a.pos, a.ints[0]);
    });
    table.Register("BolaPinche", "%f %f", [&world](const TEntityArgs& a) -> TLayerObject* {
        // Without both coordinates the ball has nowhere to go and stays where it was placed.
        const TVec2 target = a.scanned >= 2 ? TVec2(a.reals[0], a.reals[1]) : a.pos;
        return new TBolaPinche(world, a.pos, target, 100.0f);
    });
}
