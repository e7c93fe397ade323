// The martian on foot: asleep, hidden or on his potty until the hero comes near, then standing,
// running, shooting his ray gun, fleeing in fright or celebrating, as the hero's distance says.
#include "game/creatures/enemy_effects.h"
#include "game/creatures/martians.h"

#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char* ANIMATIONS = "Graficos\\Enemigos\\Marciano.ani";
constexpr const char* POTTY = "Graficos\\Objetos\\Pelela.png";
constexpr const char* NEWSPAPER = "Graficos\\Objetos\\diario.png";
constexpr float APPEAR_REACH = 90000.0f; // 300 pixels, squared
constexpr float WAKE_REACH = 40000.0f;   // 200
constexpr float SCARE_REACH = 10000.0f;  // 100
constexpr float RUN_ACCELERATION = 1500.0f;
constexpr float RUN_SPEED = 200.0f;
constexpr float SHOT_DELAY = 0.2f;
constexpr float SHOT_SPEED = 400.0f;
constexpr int32_t SHOT_ANIMATION = 1; // the ray gun's bolt
constexpr int32_t KILL_POINTS = 500;
constexpr int32_t POTTY_LAYER = 12;
constexpr int32_t NEWSPAPER_LAYER = 13;

} // namespace

// Any mode not handled below, STANDS included, starts in the default STANDING state.
TMarciano::TMarciano(TWorld& gameWorld, const TVec2& position, bool mirror, int32_t placedMode)
    : TAlien(gameWorld, {20.0f, 28.0f}, position, 100.0f, 0.1f, 0.3f, PHYSICS, 2), mode(placedMode),
      hitPoints(gameWorld.ByDifficulty(3, 4, 5)), facingLeft(!mirror),
      sprite(gameWorld, ANIMATIONS, nullptr),
      hurtSound(gameWorld.Assets().GetSound("Sonidos\\MHerir.wav", 1)),
      deathSound(gameWorld.Assets().GetSound("Sonidos\\MMuere.wav", 1)),
      appearSound(gameWorld.Assets().GetSound("Sonidos\\MAparecer.wav", 1)) {
    switch (mode) {
    case SLEEPS:
        state = ASLEEP;
        Play("Duerme");
        break;
    case HIDES:
    case HIDES_ON_POTTY:
        // Out of sight he is no target and stands nowhere but on the floor.
        state = HIDDEN;
        physics = PHYS_GRAVITY | PHYS_FLOOR;
        break;
    case DIES:
        dieAtOnce = true;
        Play("Quieto");
        break;
    default:
        Play("Quieto");
        break;
    }
}

// The name is kept only when the sprite accepts it, so GetAnimationName reports "" for a name the
// sprite rejects.
void TMarciano::Play(const char* name) {
    animationName = sprite.Play(name) ? name : "";
}

void TMarciano::FaceHero() {
    if (const TPlayer* hero = world->Player()) {
        facingLeft = hero->pos.x < pos.x;
    }
}

void TMarciano::Stand() {
    state = STANDING;
    Play("Quieto");
}

void TMarciano::Celebrate() {
    state = CELEBRATING;
    Play("Festeja");
}

// Under 100 from the hero he shoots when within 128 vertically, else runs (80 away and 130 above
// makes him run); up to 400 a coin flip picks shoot or run; up to 1500 he stands one time in
// three, else runs; farther he stands.
void TMarciano::ChooseAction() {
    const TPlayer* hero = world->Player();
    if (hero == nullptr) {
        Celebrate();
        return;
    }
    if (!world->InPlay()) {
        Stand();
        return;
    }
    const TVec2 d = hero->pos - pos;
    const float distance = d.Length();
    if (distance < 100.0f) {
        std::fabs(d.y) < 128.0f ? Shoot() : Run();
    } else if (distance <= 400.0f) {
        world->Random() % 2 == 0 ? Shoot() : Run();
    } else if (distance <= 1500.0f) {
        world->Random() % 3 == 0 ? Stand() : Run();
    } else {
        Stand();
    }
}

void TMarciano::Flee() {
    const TPlayer* hero = world->Player();
    if (hero == nullptr) {
        Celebrate();
        return;
    }
    state = FLEEING;
    // He faces the hero while the leap carries him the other way: a hero to his left gives 200 to
    // the right and 400 upward.
    facingLeft = hero->pos.x < pos.x;
    // A leap backwards, away from the hero he stares at.
    vel = TVec2(facingLeft ? RUN_SPEED : -RUN_SPEED, -400.0f);
    Play("Asustado");
}

void TMarciano::Run() {
    const TPlayer* hero = world->Player();
    if (hero == nullptr) {
        Celebrate();
        return;
    }
    state = RUNNING;
    // side is +1 when he is right of the hero or level with him, so the target lies on his own
    // side.
    const float side = pos.x >= hero->pos.x ? 1.0f : -1.0f;
    const bool nearHero = world->Random() % 2 == 0;
    const float offset = static_cast<float>(100 + world->Random() % 101);
    // The target is 100 to 200 beyond the hero or himself: with the hero at 500, himself at 600
    // and an offset of 150, it is 650 or 750.
    targetX = (nearHero ? hero->pos.x : pos.x) + side * offset;
    Play("Corre");
}

void TMarciano::Shoot() {
    state = SHOOTING;
    FaceHero();
    timer = 0.0f;
    shotFired = false;
    Play("Dispara");
}

void TMarciano::LeavePotty() {
    world->AddToLayer(new TObjetoConImagen(*world, POTTY, pos + TVec2(0.0f, 14.0f), TVec2(), 0),
                      POTTY_LAYER);
    // He turns to the hero first, so the newspaper is tossed toward the hero's side.
    FaceHero();
    const TVec2 toss(facingLeft ? -120.0f : 120.0f, -350.0f);
    world->AddToLayer(new TObjetoConImagen(*world, NEWSPAPER, pos + TVec2(-10.0f, -20.0f), toss),
                      NEWSPAPER_LAYER);
}

void TMarciano::Die(int32_t kind) {
    state = DYING;
    hitPoints = 0;
    Play("Pierde");
    PlaySound(deathSound);
    physics = PHYS_GRAVITY; // falls through everything, no longer a target
    // He keeps a tenth of his horizontal speed plus 100 against the way he faces, and leaps 900
    // upward.
    vel = TVec2(vel.x * 0.1f + (facingLeft ? 100.0f : -100.0f), -900.0f);
    world->BringToFront(*this);
    // Only a projectile kill pays a popup; the deferred death of mode DIES passes kind 0 and pays
    // none.
    if (TMachineHits::IsProjectile(kind)) {
        world->InsertBefore(
            *this, new TScorePopup(*world, TruncToInt(pos.x), TruncToInt(pos.y), KILL_POINTS));
    }
}

bool TMarciano::Update(float dt) {
    // The code reads a false result as the current animation having ended, which is when most
    // states move on.
    const bool running = sprite.Update(dt);
    if (dieAtOnce) {
        dieAtOnce = false;
        Die(0);
        return true;
    }
    switch (state) {
    case HIDDEN:
        // HeroWithin also needs the level in play, so a hidden martian stays hidden outside it.
        if (HeroWithin(APPEAR_REACH)) {
            PlaySound(appearSound);
            FaceHero();
            Play(mode == HIDES_ON_POTTY ? "Cagando" : "Festeja");
            state = APPEARING;
            timer = 0.0f;
        }
        return true;
    case APPEARING:
        timer += dt;
        if (timer >= 1.0f) {
            physics = PHYSICS;
            timer = 0.0f;
            state = mode == HIDES_ON_POTTY ? ON_POTTY : CELEBRATING;
        }
        return true;
    case ON_POTTY:
        timer += dt;
        // The timer kept counting from the APPEARING reset, so he sits one second; Flee leaves
        // ON_POTTY, so the potty and newspaper appear once.
        if (timer >= 1.0f) {
            LeavePotty();
            Flee();
        }
        return true;
    case ASLEEP:
        // Unlike HIDDEN, waking only needs a hero within 200, in play or not.
        if (world->Player() != nullptr && HeroDistanceSquared() < WAKE_REACH) {
            state = WAKING;
            Play("Despierta");
        }
        return true;
    case WAKING:
        if (!running) {
            // When the waking animation ends, a hero within 100 makes him flee half the time;
            // otherwise he stands.
            if (HeroDistanceSquared() < SCARE_REACH && world->Random() % 2 == 0) {
                Flee();
            } else {
                Stand();
            }
        }
        return true;
    case SHOOTING:
        timer += dt;
        // The bolt leaves 0.2 seconds into the animation, 20 ahead and 5 below his centre, at most
        // once per Shoot; if the animation ends first, none is fired.
        if (!shotFired && timer >= SHOT_DELAY) {
            shotFired = true;
            const float side = facingLeft ? -1.0f : 1.0f;
            world->InsertBefore(*this, new TDisparoMarciano(*world, pos + TVec2(20.0f * side, 5.0f),
                                                            TVec2(SHOT_SPEED * side, 0.0f),
                                                            SHOT_ANIMATION, !facingLeft));
        }
        if (!running) {
            ChooseAction();
        }
        return true;
    case RUNNING: {
        // He heads for targetX but never stops there: the run lasts as long as its animation,
        // turning back past the target, with speed held to 200.
        const float heading = targetX < pos.x ? -1.0f : 1.0f;
        facingLeft = heading < 0.0f;
        Accelerate(TVec2(RUN_ACCELERATION * heading, 0.0f), dt);
        vel.x = std::clamp(vel.x, -RUN_SPEED, RUN_SPEED);
        if (!running) {
            ChooseAction();
        }
        return true;
    }
    case FLEEING:
        // A flee ends only once its animation is over and he has landed.
        if (!running && !airborne) {
            ChooseAction();
        }
        return true;
    case STANDING:
    case HURT:
    case CELEBRATING:
        if (!running) {
            ChooseAction();
        }
        return true;
    case DYING:
        // Kept while the death animation plays or the body is not yet below the view; removed once
        // both are over.
        return running || !IsBelowView(*world, pos.y);
    default:
        // GONE, after a drowning, lands here and the martian is removed.
        return false;
    }
}

void TMarciano::Hurt(int32_t damage, int32_t kind) {
    // HURT in this list makes him immune until ChooseAction moves him on after the hurt animation;
    // a sleeping or waking martian can still be hurt.
    if (state == HIDDEN || state == APPEARING || state == HURT || state == DYING || state == GONE) {
        return;
    }
    // Saturating: a huge damage never wraps round to healing.
    hitPoints =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{hitPoints} - damage, 0, INT32_MAX));
    if (hitPoints <= 0) {
        Die(kind);
        return;
    }
    PlaySound(hurtSound);
    for (const float side : {-1.0f, 1.0f}) {
        world->InsertBefore(*this, new TLagrima(*world, pos + TVec2(6.0f * side, -20.0f),
                                                TVec2(120.0f * side, -250.0f)));
    }
    FaceHero();
    state = HURT;
    Play("Herido");
    vel.y = -400.0f;
}

void TMarciano::Drown() {
    state = GONE;
}

void TMarciano::Draw(int32_t dx, int32_t dy) {
    if (state == HIDDEN || state == GONE) {
        return;
    }
    sprite.DrawCentred(pos, dx, dy, !facingLeft, 1.0f);
}
