// The alien balloon: a huge springy alien that wobbles, crouches, leaps from perch to perch and
// shoots at the hero from its antenna. Beaten, it leaps one last time and falls off the screen.
#include "game/creatures/bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* PICTURES = "Graficos\\Bosses\\AlienGlobo\\";
constexpr float STRETCH = 1.7f;
constexpr float WOBBLE_TIME = 6.0f;
constexpr float LOST_PLAYER_WOBBLE = 1000.0f;
constexpr float FALL_TIME = 3.0f;
constexpr int32_t SHOTS = 3;
constexpr int32_t FALLING_PHYSICS = PHYS_GRAVITY | PHYS_DROWNS;
// Where the parts sit round the body centre, for a balloon pressed down by leg = 0.
constexpr float HEAD_Y = -60.0f;
constexpr float ANTENNA_X = 40.0f;
constexpr float ANTENNA_Y = -150.0f;
constexpr float FOOT_X = 32.0f;
constexpr float FOOT_Y = 93.0f;
constexpr float HIP_X = 22.0f;
constexpr float HIP_Y = 10.0f;
constexpr float SHOULDER_X = 55.0f;
constexpr float SHOULDER_Y = -30.0f;
constexpr float HAND_X = 82.0f;
constexpr float HAND_Y = 5.0f;

TSurface* Picture(TWorld& world, const char* name) {
    return world.Assets().GetImage((std::string(PICTURES) + name).c_str());
}

} // namespace

TBossAlienGlobo::TBossAlienGlobo(TWorld& gameWorld, const TVec2& position)
    : TBoss(gameWorld, position, TVec2(75.0f, 110.0f), 2.0f, 1000.0f, 0.0f, 1.0f, 10,
            PHYS_GRAVITY | PHYS_FLOOR | PHYS_PLAYER | PHYS_PLATFORMS | PHYS_TARGET, 1),
      start(position), shotSpeed(gameWorld.ByDifficulty(270.0f, 290.0f, 350.0f)),
      chargeRate(gameWorld.ByDifficulty(0.8f, 0.9f, 1.5f)), head(Picture(gameWorld, "Cabeza.png")),
      angryHead(Picture(gameWorld, "Cabeza_Enojado.png")),
      hurtHead(Picture(gameWorld, "Cabeza_Herido.png")), antenna(Picture(gameWorld, "Antena.png")),
      hand(Picture(gameWorld, "Mano.png")), foot(Picture(gameWorld, "Pie.png")),
      ball(Picture(gameWorld, "Bola.png")),
      springSound(gameWorld.Assets().GetSound("Sonidos\\ResorteGrande.wav", 1)) {}

TVec2 TBossAlienGlobo::Target(int32_t index, const TVec2& startPos) {
    // Drawn for an arena whose ground holds a standing balloon at height 90, with ledges 90
    // pixels higher at the other three perches. An arena with its ground elsewhere moves them
    // all with it; without the ledges the balloon lands on the ground just past the perch.
    static constexpr float GROUND = 90.0f;
    static const TVec2 TARGET_POINTS[TARGETS] = {
        {256.0f, 0.0f}, {1020.0f, 90.0f}, {512.0f, 90.0f}, {1280.0f, 0.0f}, {768.0f, 0.0f}};
    const TVec2& perch = TARGET_POINTS[((index % TARGETS) + TARGETS) % TARGETS];
    return TVec2(perch.x, startPos.y + perch.y - GROUND);
}

float TBossAlienGlobo::LaunchSpeed(float dx, float dy) {
    // A leap that has to climb more than it travels has no solution: it stays put rather than
    // take the root of a negative number.
    const float reach = dy + dx;
    if (dy >= dx || reach <= 0.0f) {
        return 0.0f;
    }
    return std::sqrt(GRAVITY / (2.0f * reach)) * dx;
}

void TBossAlienGlobo::Fight(float dt) {
    TPlayer* hero = world.Player();
    switch (phase) {
    case 0:
        state = NO_PLAYER; // the wobble
        timer = WOBBLE_TIME;
        hurtCooldown = WOBBLE_TIME;
        break;
    case 1: // crouch
        leg += (50.0f - leg) * 5.0f * dt;
        if (leg > 40.0f) {
            PlaySound(springSound);
            target = (target + 1) % TARGETS;
            const TVec2 goal = Target(target, start);
            const float dx = std::fabs(goal.x - pos.x) * STRETCH;
            const float dy = goal.y - pos.y;
            const float v = LaunchSpeed(dx, dy);
            vel = TVec2(goal.x < pos.x ? -v / STRETCH : v / STRETCH, -v);
            phase = 2;
        }
        break;
    case 2: // in the air
        leg *= std::pow(0.000001f, dt);
        if (vel.y > -100.0f && !airborne) {
            phase = 3;
            timer = 0.0f;
            shots = 0;
        }
        break;
    case 3: // shooting
        timer += dt * chargeRate;
        leg = 20.0f * timer * timer * timer * timer;
        while (timer > 1.0f) {
            if (shots < SHOTS && hero != nullptr) {
                const TVec2 from(pos.x + ANTENNA_X, pos.y - 164.0f + leg);
                const TVec2 aim = (hero->pos - from).Normalized();
                world.InsertBefore(
                    *this, new TDisparoMarciano(world, from, aim * shotSpeed, 0, aim.x > 0.0f));
                ++shots;
                timer -= 1.0f;
            } else {
                phase = 1;
                break;
            }
        }
        break;
    default:
        phase = 1;
        break;
    }
}

void TBossAlienGlobo::Wobble(float dt) {
    timer -= dt;
    leg = 10.0f * std::sin(10.0f * timer) + 20.0f;
    if (timer < 0.0f) {
        state = FIGHT;
        hurtCooldown = 0.0f;
        phase = 1;
    }
}

bool TBossAlienGlobo::Update(float dt) {
    if (state == NO_PLAYER) {
        Wobble(dt);
        return true;
    }
    if (state == FIGHT) {
        if (world.Player() == nullptr) {
            state = NO_PLAYER;
            timer = LOST_PLAYER_WOBBLE;
            hurtCooldown = LOST_PLAYER_WOBBLE;
            return true;
        }
        Fight(dt);
    }
    return TBoss::Update(dt);
}

void TBossAlienGlobo::Hurt(int32_t damage, int32_t kind) {
    if (!TakesHits()) {
        return;
    }
    if (TMachineHits::IsProjectile(kind)) {
        world.events.AddScore(HIT_POINTS);
    }
    energy -= std::max(0, damage);
    hurtCooldown = HURT_COOLDOWN;
    if (energy >= 1) {
        PlaySound(world.Assets().GetSound("Sonidos\\HerirAlienGlobo.wav", 1));
        return;
    }
    StopClockAndMusic();
    energy = 0;
    vel = TVec2(vel.x * 0.1f, -1000.0f);
    state = DYING;
    physics = FALLING_PHYSICS;
    timer = FALL_TIME;
    hurtCooldown = NEVER;
    KillPopup(kind);
    world.BringToFront(*this);
    PlaySound(world.Assets().GetSound("Sonidos\\MuereAlienGlobo.wav", 1));
}

void TBossAlienGlobo::TestEntity(TEntity& other, TCollisionInfo& info) {
    // It stands on the floor and on platforms; the hero it leaves to its shots.
    if (other.GetKind() != TPlayer::KIND) {
        TCreature::TestEntity(other, info);
    }
}

void TBossAlienGlobo::DrawChain(const TVec2& from, const TVec2& to, int32_t balls, int32_t dx,
                                int32_t dy) const {
    for (int32_t i = 0; i <= balls; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(balls);
        DrawCentredPicture(ball, from + (to - from) * t, dx, dy, false);
    }
}

void TBossAlienGlobo::Draw(int32_t dx, int32_t dy) {
    const TPlayer* hero = world.Player();
    const bool lookRight = hero != nullptr && hero->pos.x > pos.x;
    const float side = lookRight ? -1.0f : 1.0f; // the art faces left
    // Dying, it has left its feet behind in the leap: everything moves with the body.
    const float press = leg;
    const TVec2 body(pos.x, pos.y + press);
    for (const float s : {-1.0f, 1.0f}) {
        const TVec2 footAt(pos.x + s * FOOT_X, pos.y + FOOT_Y);
        DrawChain(TVec2(body.x + s * HIP_X, body.y + HIP_Y), footAt - TVec2(0.0f, 12.0f), 4, dx,
                  dy);
        DrawCentredPicture(foot, footAt, dx, dy, s > 0.0f);
        const TVec2 handAt(body.x + s * HAND_X, body.y + HAND_Y);
        DrawChain(TVec2(body.x + s * SHOULDER_X, body.y + SHOULDER_Y), handAt, 3, dx, dy);
        DrawCentredPicture(hand, handAt, dx, dy, s > 0.0f);
    }
    DrawCentredPicture(antenna, TVec2(body.x + ANTENNA_X, body.y + ANTENNA_Y + 26.0f), dx, dy,
                       false);
    TSurface* face = head;
    if (state == DYING || (state == FIGHT && hurtCooldown > 0.0f)) {
        face = hurtHead;
    } else if (state == FIGHT && (phase == 1 || phase == 3)) {
        face = angryHead;
    }
    DrawCentredPicture(face, TVec2(body.x, body.y + HEAD_Y), dx, dy, side < 0.0f);
    DrawEnergyBar();
}
