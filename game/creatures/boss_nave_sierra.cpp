// The saw ship: it dives on the hero, throws its two saws out sideways, waits above the screen
// for them, then strafes the arena shooting before it dives again.
#include "game/creatures/bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr float SHOT_SPEED = 300.0f;
constexpr float PARK_HEIGHT = -500.0f;

// Damage the ship deals by contact, by difficulty: 3, 4 or 5.
int32_t ContactDamage(const TWorld& world) {
    return world.ByDifficulty(3, 4, 5);
}

} // namespace

// launchSpeed is 350, 425 or 500 by difficulty. shotInterval is 1.6, 1.4 or 1.2 seconds, so harder
// levels fire more often.
TBossNaveSierra::TBossNaveSierra(TWorld& gameWorld, const TVec2& position)
    : TExplodingBoss(gameWorld, position, TVec2(56.0f, 35.0f), 1.0f, 1000.0f, 0.3f, 0.2f, 8,
                     PHYS_PLAYER | PHYS_TARGET, "Sonidos\\DHerir.wav"),
      launchSpeed(gameWorld.ByDifficulty(350.0f, 425.0f, 500.0f)),
      shotInterval(gameWorld.ByDifficulty(1.6f, 1.4f, 1.2f)),
      head(gameWorld.Assets().GetImage("Graficos\\Bosses\\NaveSierra\\Cabeza.png")),
      tail(gameWorld.Assets().GetImage("Graficos\\Bosses\\NaveSierra\\Cola.png")) {}

// Only attached saws follow the ship. It is called after the ship moves in Update.
void TBossNaveSierra::PlaceSaws() {
    TSierra* left = leftSaw.Get();
    if (left != nullptr && left->state == TSierra::ATTACHED) {
        left->pos = TVec2(pos.x - 49.0f, pos.y + 10.0f);
    }
    TSierra* right = rightSaw.Get();
    if (right != nullptr && right->state == TSierra::ATTACHED) {
        right->pos = TVec2(pos.x + 48.0f, pos.y + 10.0f);
    }
}

// Phase 0 occurs only on the first fighting step and clears hurtCooldown so hits count. The cycle
// runs dive 1, wait for the saws 4, strafe 2, and back to dive.
void TBossNaveSierra::Fight(float dt) {
    const TPlayer* hero = world.Player();
    if (phase == 0) {
        hurtCooldown = 0.0f;
        phase = 1;
    }
    TSierra* left = leftSaw.Get();
    TSierra* right = rightSaw.Get();
    switch (phase) {
    case 1: // dive
        if (hero == nullptr) {
            break;
        }
        // Pulls toward the hero's x while always pressing down at 400.
        Accelerate(TVec2(hero->pos.x - pos.x, 400.0f), dt);
        Damp(0.1f, dt);
        // Once the ship is lower than the hero (larger y), the saws are thrown out to opposite
        // sides.
        if (hero->pos.y < pos.y) {
            if (left != nullptr) {
                left->PlaySawSound();
                left->Launch(-launchSpeed);
            }
            if (right != nullptr) {
                right->Launch(launchSpeed);
            }
            phase = 4;
        }
        break;
    case 4: { // waiting above for the saws
        // Climbs to PARK_HEIGHT, then holds there.
        if (pos.y >= PARK_HEIGHT) {
            Accelerate(TVec2(0.0f, -500.0f), dt);
        } else {
            pos.y = PARK_HEIGHT;
            vel.y = 0.0f;
        }
        // A saw that is gone (it cannot be, short of a broken level) does not hold the ship.
        const bool leftBack = left == nullptr || left->state == TSierra::PARKED;
        const bool rightBack = right == nullptr || right->state == TSierra::PARKED;
        // With both saws parked, they reattach. The ship reverses its run and jumps to y 0 on the
        // side it will enter from.
        if (leftBack && rightBack) {
            if (left != nullptr) {
                left->state = TSierra::ATTACHED;
            }
            if (right != nullptr) {
                right->state = TSierra::ATTACHED;
            }
            goingRight = !goingRight;
            phase = 2;
            pos = goingRight ? TVec2(-200.0f, 0.0f) : TVec2(1700.0f, 0.0f);
            timer = 0.0f;
        }
        break;
    }
    case 2: // strafing run
        if (hero == nullptr) {
            break;
        }
        // This gives a 50 px band. The ship dives while more than 50 above the hero and climbs
        // once below him, keeping its direction in between.
        if (pos.y < hero->pos.y - 50.0f) {
            down = true;
        } else if (pos.y > hero->pos.y) {
            down = false;
        }
        Accelerate(TVec2(goingRight ? 300.0f : -300.0f, down ? 500.0f : -500.0f), dt);
        Damp(0.1f, dt);
        // Leaving the far side puts the ship at y -700, so the next dive starts from above.
        if ((goingRight && pos.x > 1800.0f) || (!goingRight && pos.x < -200.0f)) {
            pos.y = -700.0f;
            phase = 1;
        }
        // The ship fires only between x 100 and 1450. The timer accumulates and the loop catches
        // up on long steps.
        if (pos.x > 100.0f && pos.x < 1450.0f) {
            timer += dt;
            while (timer > shotInterval) {
                const TVec2 aim = (hero->pos - pos).Normalized();
                world.InsertBefore(*this,
                                   new TDisparoMarciano(world, pos, aim * SHOT_SPEED, 1, false));
                timer -= shotInterval;
            }
        }
        break;
    default:
        phase = 1;
        break;
    }
}

// The saws are made once, while the ship is still NEW, and are inserted before it.
bool TBossNaveSierra::Update(float dt) {
    if (state == NEW && !built) {
        built = true;
        auto* left = new TSierra(world, *this, true);
        auto* right = new TSierra(world, *this, false);
        leftSaw = THandle<TSierra>(left);
        rightSaw = THandle<TSierra>(right);
        world.InsertBefore(*this, left);
        world.InsertBefore(*this, right);
    }
    bool alive = true;
    if (state == NO_PLAYER) {
        Accelerate(TVec2(0.0f, -100.0f), dt);
    } else {
        if (state == FIGHT) {
            Fight(dt);
        }
        alive = TExplodingBoss::Update(dt);
    }
    // While dying, the saws are released on every step; Release ignores repeats.
    if (state == DYING) {
        for (const THandle<TSierra>* saw : {&leftSaw, &rightSaw}) {
            if (TSierra* s = saw->Get()) {
                s->Release(pos.x);
            }
        }
    }
    PlaceSaws();
    return alive;
}

void TBossNaveSierra::OnCollision(TCollisionInfo& info) {
    if (info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(ContactDamage(world), 0);
        return;
    }
    TCreature::OnCollision(info);
}

void TBossNaveSierra::TestEntity(TEntity& other, TCollisionInfo& info) {
    auto* hero = dynamic_cast<TPlayer*>(&other);
    // The ship can be touched only while fighting, and only by a hero who is not invulnerable.
    if (state != FIGHT || hero == nullptr || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}

void TBossNaveSierra::Draw(int32_t dx, int32_t dy) {
    // The tail lies under the head, both centred on the ship; the art faces left.
    const bool mirror = vel.x > 0.0f;
    DrawCentredPicture(tail, pos, dx, dy, mirror);
    DrawCentredPicture(head, pos, dx, dy, mirror);
    DrawEnergyBar();
}

TSierra::TSierra(TWorld& gameWorld, TBossNaveSierra& ship, bool forward)
    : TCreature(TVec2(38.0f, 10.0f), ship.pos, TVec2(), 1000.0f, 0.0f, 0.2f,
                PHYS_PLAYER | PHYS_TARGET, 1),
      world(gameWorld), sound(gameWorld.Assets().GetSound("Sonidos\\Sierra.wav", 1)),
      sprite(gameWorld, "Graficos\\Bosses\\NaveSierra\\Sierra.ani",
             forward ? "Adelante" : "Atras") {}

void TSierra::Launch(float speed) {
    if (state == RELEASED) {
        return;
    }
    state = FLYING;
    vel = TVec2(speed, 0.0f);
}

void TSierra::PlaySawSound() {
    PlaySound(sound);
}

// The sideways speed equals the saw's distance from the ship. A saw 48 px right of the ship flies
// off at 48 px/s.
void TSierra::Release(float shipX) {
    if (state == RELEASED) {
        return;
    }
    vel = TVec2(pos.x - shipX, -300.0f);
    physics = PHYS_GRAVITY;
    state = RELEASED;
    timer = 3.0f;
}

bool TSierra::Update(float dt) {
    sprite.Update(dt);
    // A flying saw parks once it passes x -100 or 1600. A released saw lives until it falls below
    // the view.
    if (state == FLYING && (pos.x < -100.0f || pos.x > 1600.0f)) {
        vel = TVec2();
        state = PARKED;
    } else if (state == RELEASED) {
        timer -= dt;
        return !IsBelowView(world, pos.y);
    }
    return true;
}

void TSierra::OnCollision(TCollisionInfo& info) {
    if (info.other != nullptr && info.other->GetKind() == TPlayer::KIND) {
        info.other->Hurt(world.ByDifficulty(3, 4, 5), 0);
        return;
    }
    TCreature::OnCollision(info);
}

void TSierra::TestEntity(TEntity& other, TCollisionInfo& info) {
    auto* hero = dynamic_cast<TPlayer*>(&other);
    if (state == RELEASED || hero == nullptr || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}

void TSierra::Draw(int32_t dx, int32_t dy) {
    sprite.DrawCentred(pos, dx, dy, false, 1.0f);
}
