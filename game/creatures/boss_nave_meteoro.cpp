// The meteor ship of the volcano: it dashes off the screen, hovers over a low point firing from
// its side cannons, climbs out of sight to call meteors down on the hero, then hovers high up
// dropping bombs before it dashes off the other way.
#include "game/creatures/cockpit_bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <cmath>

namespace {

constexpr float NEAR_WAYPOINT = 40000.0f; // 200 pixels, squared
constexpr float STEER_MIN = 50.0f;
constexpr float STEER_GAIN = 30.0f;
constexpr float MAX_SPEED = 500.0f;
constexpr float BOMB_FUSE = 3.0f;
constexpr int32_t BOMB_LAYER = 12;
constexpr float CANNON_X = 117.0f;
constexpr float CANNON_SHOT_SPEED = 300.0f;
constexpr float SHOWER_HEIGHT = -1300.0f;
constexpr float METEOR_START_Y = -700.0f;
constexpr float METEOR_SPEED = 500.0f;
constexpr float METEOR_INTERVAL = 4.0f;

const TVec2 POINTS[TBossNaveMeteoro::WAYPOINTS] = {
    {440.0f, 0.0f}, {830.0f, 290.0f}, {1200.0f, 0.0f}, {830.0f, 290.0f}};

// A draw of the game's generator spread over -range to range.
float Jitter(const TWorld& world, float range) {
    return static_cast<float>(world.Random()) * (2.0f * range) / 32767.0f - range;
}

} // namespace

TBossNaveMeteoro::TBossNaveMeteoro(TWorld& gameWorld, const TVec2& position)
    : TCockpitBoss(gameWorld, position, TVec2(90.0f, 90.0f), 14, PHYS_PLAYER | PHYS_TARGET,
                   "Graficos\\Bosses\\NaveLanzaMeteoros\\Cabina.ani"),
      hoverTime(gameWorld.ByDifficulty(6.0f, 5.0f, 4.0f)),
      meteorCount(gameWorld.ByDifficulty(1, 2, 3)), meteorDamage(gameWorld.ByDifficulty(6, 8, 10)),
      picture(gameWorld.Assets().GetImage("Graficos\\Bosses\\NaveLanzaMeteoros\\NaveMeteoro.png")),
      fallSound(gameWorld.Assets().GetSound("Sonidos\\MeteoroCae.wav", 1)) {}

TVec2 TBossNaveMeteoro::Waypoint(int32_t index) {
    return POINTS[static_cast<size_t>(((index % WAYPOINTS) + WAYPOINTS) % WAYPOINTS)];
}

void TBossNaveMeteoro::Attack(const TVec2& at) {
    if (at.y <= LOW_WAYPOINT_Y) {
        // High up: a bomb tossed out at random.
        const TVec2 toss(Jitter(world, 100.0f), 50.0f);
        const bool mirrored = world.Random() % 2 == 0;
        world.AddToLayer(new TBomba(world, pos, toss, mirrored, BOMB_FUSE), BOMB_LAYER);
        return;
    }
    // Low down: both side cannons.
    world.InsertBefore(*this, new TDisparoMarciano(world, TVec2(pos.x - CANNON_X, pos.y),
                                                   TVec2(-CANNON_SHOT_SPEED, 0.0f), 0, false));
    world.InsertBefore(*this, new TDisparoMarciano(world, TVec2(pos.x + CANNON_X, pos.y),
                                                   TVec2(CANNON_SHOT_SPEED, 0.0f), 0, false));
}

void TBossNaveMeteoro::Tour(float dt) {
    const TVec2 target = Waypoint(waypoint);
    if ((target - pos).LengthSquared() < NEAR_WAYPOINT) {
        timer -= dt;
        if (timer < 0.0f) {
            if (phase == 2) {
                phase = 3; // climb to the meteor shower
            } else {
                phase = 1; // dash off the other way
                goingRight = !goingRight;
            }
            waypoint = (waypoint + 1) % WAYPOINTS;
        }
        if (target.y > LOW_WAYPOINT_Y) {
            Damp(0.01f, dt);
        }
        const int32_t whole = TruncToInt(timer);
        if (whole != marker) {
            marker = whole;
            Attack(target);
        }
    }
    TVec2 steer = target - pos + TVec2(Jitter(world, 25.0f), Jitter(world, 25.0f));
    const float length = steer.Length();
    if (length > 0.0f && length < STEER_MIN) {
        steer = steer * (STEER_MIN / length);
    }
    Accelerate(steer * STEER_GAIN, dt);
    if (vel.Length() > MAX_SPEED) {
        vel = vel.Normalized() * MAX_SPEED;
    }
}

void TBossNaveMeteoro::Fight(float dt) {
    switch (phase) {
    case 0:
    case 2:
        Tour(dt);
        break;
    case 1: // dash off the screen
        Accelerate(TVec2(goingRight ? 500.0f : -500.0f, -300.0f), dt);
        if (pos.x > 2500.0f || pos.x < -1000.0f) {
            phase = 2;
            timer = hoverTime;
            marker = TruncToInt(timer);
        }
        break;
    case 3: // climb out of sight
        Accelerate(TVec2(0.0f, -1000.0f), dt);
        if (pos.y < SHOWER_HEIGHT) {
            phase = 4;
            meteors = 0;
            timer = 0.0f;
        }
        break;
    case 4: // the meteor shower
        vel = TVec2();
        timer -= dt;
        if (timer < 0.0f) {
            if (const TPlayer* hero = world.Player()) {
                PlaySound(fallSound);
                world.InsertBefore(*this, new TMeteoro(world, TVec2(hero->pos.x, METEOR_START_Y),
                                                       TVec2(0.0f, METEOR_SPEED), meteorDamage, 0));
            }
            ++meteors;
            timer += METEOR_INTERVAL;
        }
        if (meteors > meteorCount) {
            phase = 0;
            timer = hoverTime;
            marker = TruncToInt(timer);
        }
        break;
    default:
        phase = 1;
        break;
    }
}

bool TBossNaveMeteoro::Update(float dt) {
    if (state == NEW) {
        // Hits count from the first step of the fight (the base refuses them before): left at
        // its start value the cooldown would outlast any fight.
        hurtCooldown = 0.0f;
    }
    UpdateCockpit(dt);
    if (state == NO_PLAYER) {
        Damp(0.01f, dt);
        Accelerate(TVec2(0.0f, -100.0f), dt);
        return true;
    }
    if (state == FIGHT) {
        Fight(dt);
    }
    return TExplodingBoss::Update(dt);
}

void TBossNaveMeteoro::Draw(int32_t dx, int32_t dy) {
    // The pilot shows through the hull's open window.
    DrawCockpit(dx, dy);
    DrawCentredPicture(picture, pos, dx, dy, false);
    DrawEnergyBar();
}

// --- The meteors
// -----------------------------------------------------------------------------------

namespace {

constexpr const char* PIECE_PICTURES[TMeteoro::PIECES + 1] = {
    "Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\Meteoro.png",
    "Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\1.png",
    "Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\2.png",
    "Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\3.png",
    "Graficos\\Bosses\\NaveLanzaMeteoros\\Meteoro\\4.png"};
const TVec2 PIECE_VELOCITIES[TMeteoro::PIECES] = {
    {-100.0f, -1000.0f}, {-150.0f, -700.0f}, {150.0f, -700.0f}, {100.0f, -1000.0f}};

int32_t PieceOf(int32_t piece) {
    return piece < 0 || piece > TMeteoro::PIECES ? 1 : piece;
}

} // namespace

// The big meteor falls straight at its own speed and meets the floor; the pieces arc under
// gravity and fall through it.
TMeteoro::TMeteoro(TWorld& gameWorld, const TVec2& position, const TVec2& velocity,
                   int32_t meteorDamage, int32_t number)
    : TCreature(PieceOf(number) == 0 ? TVec2(25.0f, 25.0f) : TVec2(15.0f, 15.0f), position,
                velocity, PieceOf(number) == 0 ? 1000.0f : 400.0f, 0.0f, 0.2f,
                PieceOf(number) == 0 ? PHYS_FLOOR | PHYS_PLAYER : PHYS_GRAVITY | PHYS_PLAYER, 2),
      damage(meteorDamage), piece(PieceOf(number)), world(gameWorld),
      picture(gameWorld.Assets().GetImage(PIECE_PICTURES[static_cast<size_t>(piece)])),
      crashSound(gameWorld.Assets().GetSound("Sonidos\\MeteoroChoca.wav", 1)) {}

void TMeteoro::Burst() {
    spent = true;
    // It stops where it struck: no further contacts in this step's motion.
    vel = TVec2();
    physics = 0;
    PlaySound(crashSound);
    for (int32_t i = 0; i < PIECES; ++i) {
        world.InsertBefore(*this, new TMeteoro(world, pos, PIECE_VELOCITIES[static_cast<size_t>(i)],
                                               damage / 2, i + 1));
    }
}

bool TMeteoro::Update(float /*dt*/) {
    if (piece == 0 && spent) {
        return false; // burst into its pieces
    }
    float rest = 0.0f;
    if (piece == 0 && ReachedFloor(world, pos, radiusY, rest)) {
        pos.y = rest;
        Burst();
        return true;
    }
    return !IsBelowView(world, pos.y);
}

void TMeteoro::OnCollision(TCollisionInfo& info) {
    if (spent) {
        return;
    }
    auto* hero = dynamic_cast<TPlayer*>(info.other);
    if (hero != nullptr && !hero->IsBusy() && world.InPlay()) {
        hero->Hurt(damage, 0);
    }
    if (piece == 0) {
        if (info.other == nullptr) {
            pos = info.contact;
        }
        Burst();
    } else if (hero != nullptr) {
        spent = true; // a piece hurts once, then falls on through him
    }
}

void TMeteoro::TestEntity(TEntity& other, TCollisionInfo& info) {
    auto* hero = dynamic_cast<TPlayer*>(&other);
    if (spent || hero == nullptr || hero->IsInvulnerable()) {
        return;
    }
    TCreature::TestEntity(other, info);
}

void TMeteoro::Draw(int32_t dx, int32_t dy) {
    if (piece == 0 && spent) {
        return;
    }
    DrawCentredPicture(picture, pos, dx, dy, vel.x > 0.0f);
}
