// The ray ship of the storm canyon: it shadows the hero from above shooting, drops two volleys of
// bombs, launches its rocket fists across the arena, climbs out of sight to strike three rays at
// where the hero is heading, and takes its fists back.
#include "game/creatures/cockpit_bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

// The ship steers for this height while following the hero's x in Approach; negative y is upwards,
// as the climb in Fight accelerates by -1000 to rise.
constexpr float HOVER_HEIGHT = 150.0f;
// Caps the length of the steering vector in Approach, and is also the distance within which the
// ship fires.
constexpr float MAX_PULL = 700.0f;
// Once the ship is closer than this to its hover point, bombing starts.
constexpr float OVER_HERO = 40.0f;
constexpr float SHOT_SPEED = 400.0f;
constexpr float SHOT_INTERVAL = 2.0f;
// Climbing above this y ends the climb and starts the rays.
constexpr float CLIMB_HEIGHT = -1000.0f;
constexpr float RAY_INTERVAL = 4.0f;
// Offsets of an attached fist from the ship's centre: x is mirrored for the left fist, y is
// shared.
constexpr float FIST_X = 154.0f;
constexpr float FIST_Y = 4.0f;
constexpr float FIST_START_X = 150.0f;

} // namespace

// rayLead comes from the difficulty (1.0, 0.9, 0.8). Fight uses it to lead the ray ahead of the
// hero's motion and also passes it to each TRayo.
TBossNaveLanzaRayos::TBossNaveLanzaRayos(TWorld& gameWorld, const TVec2& position)
    : TCockpitBoss(gameWorld, position, TVec2(90.0f, 90.0f), 14,
                   PHYS_FLOOR | PHYS_PLAYER | PHYS_TARGET,
                   "Graficos\\Bosses\\NaveLanzaRayos\\Cabina.ani"),
      rayLead(gameWorld.ByDifficulty(1.0f, 0.9f, 0.8f)),
      picture(gameWorld.Assets().GetImage("Graficos\\Bosses\\NaveLanzaRayos\\NaveLanzaRayos.png")) {
    timer = INTRO_WAIT;
    hurtCooldown = 1.0f; // hits count from one second into the fight
}

// Only attached fists are moved. Copying the ship's velocity keeps them moving with it. Update
// calls this after the ship has moved, so the fists sit on this step's position.
void TBossNaveLanzaRayos::PlaceFists() {
    // Through the handles: a fist dropped at the ship's death removes itself long before the
    // wreck stops exploding.
    TPuno* right = rightFist.Get();
    if (right != nullptr && right->state == TPuno::ATTACHED) {
        right->pos = TVec2(pos.x + FIST_X, pos.y + FIST_Y);
        right->vel = vel;
    }
    TPuno* left = leftFist.Get();
    if (left != nullptr && left->state == TPuno::ATTACHED) {
        left->pos = TVec2(pos.x - FIST_X, pos.y + FIST_Y);
        left->vel = vel;
    }
}

// Steers toward the point above the hero. A vector longer than MAX_PULL is scaled down: at 1400 px
// it is scaled by 700/1400 and pulls with length 700. Shots are fired only within MAX_PULL and
// while pos.y is above 0.
void TBossNaveLanzaRayos::Approach(float dt) {
    const TPlayer* hero = world.Player();
    if (hero == nullptr) {
        return;
    }
    const TVec2 offset = TVec2(hero->pos.x, HOVER_HEIGHT) - pos;
    const float distance = offset.Length();
    Accelerate(distance > MAX_PULL ? offset * (MAX_PULL / distance) : offset, dt);
    Damp(0.1f, dt);
    if (distance <= MAX_PULL && pos.y > 0.0f) {
        timer -= dt;
        // The loop catches up on a long step, one shot per interval. For example, a timer at -0.5
        // fires one shot and leaves 1.5 seconds.
        while (timer < 0.0f) {
            // A random cannon, 60 px to either side.
            const float side = world.Random() % 2 == 1 ? 60.0f : -60.0f;
            const TVec2 muzzle(pos.x + side, pos.y - 20.0f);
            const TVec2 aim = (hero->pos - muzzle).Normalized();
            world.InsertBefore(*this,
                               new TDisparoMarciano(world, muzzle, aim * SHOT_SPEED, 1, false));
            timer += SHOT_INTERVAL;
        }
    }
    // This is tested after shooting, so the step that arrives may still fire. Bombing waits one
    // second.
    if (distance < OVER_HERO) {
        phase = 1;
        timer = 1.0f;
    }
}

// Each expiry of the timer drops one volley, counts it and hands back to Approach through phase 0.
// When the count reaches VOLLEYS, the check below overrides that hand-back in the same call.
void TBossNaveLanzaRayos::Bomb(float dt) {
    Damp(0.01f, dt);
    timer -= dt;
    // Without a hero the timer keeps running down, but no volley is dropped or counted.
    if (timer < 0.0f && world.Player() != nullptr) {
        ++counter;
        const struct {
            float x, y, vx, vy;
            bool mirrored;
        } bombs[] = {{-70.0f, 60.0f, -140.0f, 0.0f, false},
                     {70.0f, 60.0f, 140.0f, 0.0f, true},
                     {-70.0f, 30.0f, -50.0f, -400.0f, false},
                     {70.0f, 30.0f, 50.0f, -400.0f, true}};
        for (const auto& b : bombs) {
            // Each bomb's fuse is 3 seconds plus a random draw divided by 32767.
            const float fuse = 3.0f + static_cast<float>(world.Random()) / 32767.0f;
            world.InsertBefore(*this, new TBomba(world, TVec2(pos.x + b.x, pos.y + b.y),
                                                 TVec2(b.vx, b.vy), b.mirrored, fuse));
        }
        phase = 0;
        timer = 0.0f;
    }
    // Only the right fist plays the attack sound, so the pair makes one sound.
    if (counter == VOLLEYS) {
        phase = 2;
        TPuno* right = rightFist.Get();
        TPuno* left = leftFist.Get();
        if (right != nullptr) {
            right->Launch();
            right->PlayAttackSound();
        }
        if (left != nullptr) {
            left->Launch();
        }
    }
}

// The phases run approach 0, bomb 1, back to 0 until the volleys are spent, then climb 2, rays 3,
// wait for the fists 4, and back to 0.
void TBossNaveLanzaRayos::Fight(float dt) {
    TPuno* right = rightFist.Get();
    TPuno* left = leftFist.Get();
    switch (phase) {
    case 0:
        Approach(dt);
        break;
    case 1:
        Bomb(dt);
        break;
    case 2: // climb out of sight
        // The counter is reused here to count rays, and the first ray comes after 2 seconds.
        if (pos.y < CLIMB_HEIGHT) {
            vel = TVec2();
            phase = 3;
            counter = 0;
            timer = 2.0f;
        }
        Accelerate(TVec2(0.0f, -1000.0f), dt);
        Damp(0.001f, dt);
        break;
    case 3: // the rays, from above the screen
        // This is checked before the timer, so phase 4 begins on the step after the last ray.
        if (counter == RAYS) {
            phase = 4;
            for (TPuno* fist : {right, left}) {
                if (fist != nullptr) {
                    fist->recall = true;
                }
            }
        }
        timer -= dt;
        if (timer < 0.0f) {
            if (const TPlayer* hero = world.Player()) {
                ++counter;
                // The ray leads the hero's horizontal motion. A hero at x 800 moving at 200 px/s
                // with rayLead 0.9 gets a ray at x 980.
                const TVec2 at(hero->pos.x + rayLead * hero->vel.x, hero->pos.y);
                world.InsertBefore(*this, new TRayo(world, at, rayLead));
            }
            // The interval restarts even with no hero, and then nothing is counted.
            timer += RAY_INTERVAL;
        }
        break;
    case 4: { // waiting for the fists
        // A fist that is gone (it cannot be while the ship lives) holds nothing up.
        const bool rightBack = right == nullptr || right->state == TPuno::ATTACHED;
        const bool leftBack = left == nullptr || left->state == TPuno::ATTACHED;
        // Each fist is reset to its starting side, because TPuno::Update flips facingRight on
        // every pass round the arena.
        if (rightBack && leftBack) {
            if (right != nullptr) {
                right->facingRight = true;
            }
            if (left != nullptr) {
                left->facingRight = false;
            }
            phase = 0;
            timer = 2.0f;
            counter = 0;
        }
        break;
    }
    default:
        phase = 0;
        break;
    }
}

// The fists are created on the first Update and held by handles. They go on FIST_LAYER and are not
// inserted beside the ship.
bool TBossNaveLanzaRayos::Update(float dt) {
    if (!built) {
        built = true;
        auto* right = new TPuno(world, TVec2(pos.x + FIST_START_X, pos.y), true);
        auto* left = new TPuno(world, TVec2(pos.x - FIST_START_X, pos.y), false);
        rightFist = THandle<TPuno>(right);
        leftFist = THandle<TPuno>(left);
        world.AddToLayer(right, FIST_LAYER);
        world.AddToLayer(left, FIST_LAYER);
    }
    UpdateCockpit(dt);
    bool alive = true;
    // Without a player the ship only drifts upward. It skips the exploding-boss update and always
    // reports itself alive.
    if (state == NO_PLAYER) {
        Damp(0.01f, dt);
        Accelerate(TVec2(0.0f, -500.0f), dt);
    } else {
        if (state == FIGHT) {
            Fight(dt);
        }
        alive = TExplodingBoss::Update(dt);
    }
    // This runs in every state, so attached fists follow the ship even while it drifts off.
    PlaceFists();
    return alive;
}

// Drops both fists under gravity. Release ignores a fist that has already been released.
void TBossNaveLanzaRayos::ShotDown() {
    for (const THandle<TPuno>* fist : {&rightFist, &leftFist}) {
        if (TPuno* f = fist->Get()) {
            f->Release();
        }
    }
}

void TBossNaveLanzaRayos::Draw(int32_t dx, int32_t dy) {
    DrawCockpit(dx, dy);
    DrawCentredPicture(picture, pos, dx, dy, false);
    DrawEnergyBar();
}

// --- The fists
// -------------------------------------------------------------------------------------

namespace {

// Horizontal thrust of a launched fist; its speed is capped at SPEED.
constexpr float FIST_ACCELERATION = 1000.0f;
// Heights of the two passes a fist alternates between after wrapping.
constexpr float HIGH_PASS_Y = 300.0f;
constexpr float LOW_PASS_Y = 360.0f;
constexpr float FLAME_X = 55.0f;
constexpr float FLAME_Y = 4.0f;
// Horizontal distance from the hero within which the attack sound plays, once per pass.
constexpr float SOUND_REACH = 700.0f;

} // namespace

// high starts equal to right. Tracing the right fist: it leaves the right side still high and
// returns leftwards at 300. After leaving the left side it toggles to low and comes back
// rightwards at 360.
TPuno::TPuno(TWorld& gameWorld, const TVec2& position, bool right)
    : TCreature(TVec2(25.0f, 25.0f), position, TVec2(), 1000.0f, 0.0f, 0.2f,
                PHYS_PLAYER | PHYS_TARGET, 1),
      facingRight(right), high(right), world(gameWorld),
      picture(gameWorld.Assets().GetImage("Graficos\\Bosses\\NaveLanzaRayos\\Puno.png")),
      attackSound(gameWorld.Assets().GetSound("Sonidos\\PunoAtaca.wav", 1)),
      fire(gameWorld, "Graficos\\Fuego.ani", "Atras") {}

// Clearing recall stops a leftover recall from reattaching the fist at its first wrap.
void TPuno::Launch() {
    if (state == RELEASED) {
        return;
    }
    state = LAUNCHED;
    vel = TVec2();
    recall = false;
}

// The fist is thrown up and out in the direction it faces, and falls under gravity.
void TPuno::Release() {
    if (state == RELEASED) {
        return;
    }
    state = RELEASED;
    physics = PHYS_GRAVITY;
    vel = TVec2(facingRight ? 100.0f : -100.0f, -400.0f);
    world.BringToFront(*this);
}

void TPuno::PlayAttackSound() {
    PlaySound(attackSound);
}

// A released fist lives until it falls past y 1000. An attached fist does nothing here, because
// the ship places it.
bool TPuno::Update(float dt) {
    if (state == RELEASED) {
        return pos.y <= 1000.0f;
    }
    if (state != LAUNCHED) {
        return true;
    }
    fire.Update(dt);
    if (armed) {
        if (const TPlayer* hero = world.Player(); hero != nullptr) {
            const float dx = hero->pos.x - pos.x;
            if (dx * dx < SOUND_REACH * SOUND_REACH) {
                PlayAttackSound();
                armed = false;
            }
        }
    }
    if (pos.x < -300.0f || pos.x > 1800.0f) {
        // Round the back of the arena and in again from the side it left by.
        facingRight = !facingRight;
        if (facingRight) {
            high = !high;
        }
        vel.y = 0.0f;
        pos.y = high ? HIGH_PASS_Y : LOW_PASS_Y;
        pos.x = facingRight ? -200.0f : 1700.0f;
        // A recall is honoured only when the fist comes round the side. PlaceFists then moves it
        // onto the ship.
        if (recall) {
            state = ATTACHED;
            vel = TVec2();
        }
        armed = true;
    }
    // Checked again because the wrap above may just have attached the fist.
    if (state == LAUNCHED) {
        Accelerate(TVec2(facingRight ? FIST_ACCELERATION : -FIST_ACCELERATION, 0.0f), dt);
        if (vel.Length() > SPEED) {
            vel = vel.Normalized() * SPEED;
        }
    }
    return true;
}

void TPuno::OnCollision(TCollisionInfo& info) {
    auto* hero = dynamic_cast<TPlayer*>(info.other);
    // Contact damage by difficulty is 3, 4 or 5, never from a released fist.
    if (hero != nullptr && state != RELEASED && !hero->IsBusy() && world.InPlay()) {
        hero->Hurt(world.ByDifficulty(3, 4, 5), 0);
    }
}

void TPuno::TestEntity(TEntity& other, TCollisionInfo& info) {
    auto* hero = dynamic_cast<TPlayer*>(&other);
    // Contact is tested only against a hero who is not invulnerable.
    if (state == RELEASED || hero == nullptr || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}

void TPuno::Draw(int32_t dx, int32_t dy) {
    // The art punches left; the flame burns behind the cuff.
    if (state == LAUNCHED) {
        const TVec2 flame(facingRight ? pos.x - FLAME_X : pos.x + FLAME_X, pos.y + FLAME_Y);
        fire.DrawCentred(flame, dx, dy, facingRight, 1.0f);
    }
    DrawCentredPicture(picture, pos, dx, dy, facingRight);
}
