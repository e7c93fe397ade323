// The antenna ship of the martian base: it tours the arena from one side to the other firing
// broadsides from its wing guns, drops into the middle to send six shock waves up from its
// antenna, and climbs out strafing to start again from the far side.
#include "game/creatures/cockpit_bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

namespace {

constexpr float NEAR_WAYPOINT = 10000.0f; // 100 pixels, squared
constexpr float TURN_SPEED = 30.0f;
constexpr float BROADSIDE_INTERVAL = 0.1f;
constexpr float WAVE_INTERVAL = 0.07f;
constexpr float STRAFE_INTERVAL = 0.19f;
constexpr float DROP_HEIGHT = 250.0f;
constexpr float CLIMB_OUT_HEIGHT = -600.0f;
constexpr float ANTENNA_X = 16.0f;
constexpr float ANTENNA_Y = -110.0f;
// The two thrusters under the hull (the ship facing left) and their flames' centres.
constexpr float THRUSTER_X = 15.0f;
constexpr float THRUSTER_Y = 88.0f;

const TVec2 POINTS[TBossNaveAntena::WAYPOINTS] = {
    {100.0f, -600.0f}, {100.0f, 100.0f},  {200.0f, 300.0f},  {800.0f, 150.0f},
    {1350.0f, 300.0f}, {1450.0f, 100.0f}, {1450.0f, -600.0f}};

} // namespace

TBossNaveAntena::TBossNaveAntena(TWorld& gameWorld, const TVec2& position)
    : TCockpitBoss(gameWorld, position, TVec2(80.0f, 65.0f), 16,
                   PHYS_FLOOR | PHYS_PLAYER | PHYS_TARGET,
                   "Graficos\\Bosses\\NaveAntena\\Cabina.ani"),
      picture(gameWorld.Assets().GetImage("Graficos\\Bosses\\NaveAntena\\NaveAntena.png")),
      leftFire(gameWorld, "Graficos\\Fuego.ani", "Abajo"),
      rightFire(gameWorld, "Graficos\\Fuego.ani", "Abajo") {
    rightFire.Update(0.06f); // out of step, so the two flames flicker apart
}

TVec2 TBossNaveAntena::Waypoint(int32_t index) {
    return POINTS[static_cast<size_t>(((index % WAYPOINTS) + WAYPOINTS) % WAYPOINTS)];
}

void TBossNaveAntena::Shoot(const TVec2& offset, const TVec2& velocity, int32_t animation) {
    const float side = facingRight ? 1.0f : -1.0f;
    world.AddToLayer(new TDisparoMarciano(world, TVec2(pos.x + side * offset.x, pos.y + offset.y),
                                          TVec2(side * velocity.x, velocity.y), animation,
                                          facingRight),
                     SHOT_LAYER);
}

void TBossNaveAntena::Fight(float dt) {
    switch (phase) {
    case 0: { // the tour
        if (world.Player() == nullptr) {
            break;
        }
        const TVec2 target = Waypoint(goingRight ? waypoint : WAYPOINTS - 1 - waypoint);
        Accelerate((target - pos) * 2.0f, dt);
        Damp(0.1f, dt);
        if ((target - pos).LengthSquared() < NEAR_WAYPOINT) {
            if (waypoint == 1 || waypoint == 3) {
                phase = 1;
                timer = 0.0f;
                counter = 0;
            }
            ++waypoint;
            if (waypoint >= WAYPOINTS) {
                pos = TVec2(800.0f, -500.0f);
                vel = TVec2(0.0f, 600.0f);
                facingRight = goingRight;
                phase = 2;
                timer = 3.0f;
            }
        }
        break;
    }
    case 1: // a broadside from the wing guns
        timer -= dt;
        if (timer < 0.0f) {
            timer += BROADSIDE_INTERVAL;
            if (counter % 2 == 0) {
                Shoot(TVec2(92.0f, 78.0f), TVec2(500.0f, 140.0f), 1);
            } else {
                Shoot(TVec2(120.0f, 50.0f), TVec2(500.0f, 140.0f), 1);
            }
            if (++counter >= BROADSIDE_SHOTS) {
                phase = 0;
            }
        }
        break;
    case 2: // the drop into the middle
        if (pos.y < DROP_HEIGHT) {
            Accelerate(TVec2(0.0f, 300.0f), dt);
        }
        Damp(0.1f, dt);
        timer -= dt;
        if (timer < 0.0f) {
            phase = 3;
            timer = 0.5f;
            counter = 0;
        }
        break;
    case 3: // shock waves from the antenna
        Damp(0.01f, dt);
        timer -= dt;
        if (timer < 0.0f) {
            timer += WAVE_INTERVAL;
            const float x = facingRight ? pos.x - ANTENNA_X : pos.x + ANTENNA_X;
            world.AddToLayer(new TOndaDeChoque(world, TVec2(x, pos.y + ANTENNA_Y)), SHOT_LAYER);
            if (++counter >= WAVES) {
                timer = 0.3f;
                vel = TVec2(goingRight ? 400.0f : -400.0f, 300.0f);
                counter = 0;
                phase = 4;
            }
        }
        break;
    case 4: // the climb out, strafing
        Accelerate(TVec2(goingRight ? 100.0f : -100.0f, -500.0f), dt);
        Damp(0.4f, dt);
        timer -= dt;
        if (timer < 0.0f) {
            timer += STRAFE_INTERVAL;
            if (counter < STRAFE_PAIRS) {
                Shoot(TVec2(80.0f, 15.0f), TVec2(500.0f, 110.0f), 2);
                Shoot(TVec2(55.0f, 30.0f), TVec2(500.0f, 110.0f), 2);
                ++counter;
            }
        }
        if (pos.y < CLIMB_OUT_HEIGHT) {
            goingRight = !goingRight;
            facingRight = goingRight;
            pos = goingRight ? Waypoint(0) : Waypoint(WAYPOINTS - 1);
            vel = TVec2(0.0f, 300.0f);
            waypoint = 1;
            phase = 0;
        }
        break;
    default:
        phase = 0;
        break;
    }
}

bool TBossNaveAntena::Update(float dt) {
    if (!built) {
        built = true;
        auto* mast = new TAntenaNave(*this);
        antenna = THandle<TAntenaNave>(mast);
        world.InsertAfter(*this, mast);
        // Hits would count from here on; the base still refuses them until the fight starts.
        hurtCooldown = 0.0f;
    }
    leftFire.Update(dt);
    rightFire.Update(dt);
    UpdateCockpit(dt);
    if (vel.x > TURN_SPEED) {
        facingRight = true;
    } else if (vel.x < -TURN_SPEED) {
        facingRight = false;
    }
    if (state == NO_PLAYER) {
        Damp(0.01f, dt);
        Accelerate(TVec2(0.0f, -500.0f), dt);
        return true;
    }
    if (state == FIGHT) {
        Fight(dt);
    }
    return TExplodingBoss::Update(dt);
}

void TBossNaveAntena::Draw(int32_t dx, int32_t dy) {
    if (state != DYING) {
        leftFire.DrawCentred(TVec2(pos.x - THRUSTER_X, pos.y + THRUSTER_Y), dx, dy, false, 1.0f);
        rightFire.DrawCentred(TVec2(pos.x + THRUSTER_X, pos.y + THRUSTER_Y), dx, dy, false, 1.0f);
    }
    DrawCockpit(dx, dy);
    DrawCentredPicture(picture, pos, dx, dy, facingRight);
    DrawEnergyBar();
}

// --- The antenna mast
// ------------------------------------------------------------------------------

TAntenaNave::TAntenaNave(TBossNaveAntena& owner)
    : TCreature(TVec2(64.0f, 40.0f), TVec2(owner.pos.x, owner.pos.y - HEIGHT), owner.vel, 10000.0f,
                0.0f, 0.2f, PHYS_PLAYER | PHYS_TARGET, 1),
      ship(&owner) {}

bool TAntenaNave::Update(float /*dt*/) {
    TBossNaveAntena* owner = ship.Get();
    if (owner == nullptr || owner->IsDying()) {
        return false; // the wreck falls without it
    }
    pos = TVec2(owner->pos.x, owner->pos.y - HEIGHT);
    vel = owner->vel;
    return true;
}

void TAntenaNave::Draw(int32_t /*dx*/, int32_t /*dy*/) {
    // Drawn with the hull.
}

void TAntenaNave::TestEntity(TEntity& /*other*/, TCollisionInfo& /*info*/) {
    // It stops stones; it never touches the hero.
}
