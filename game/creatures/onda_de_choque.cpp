// The antenna ship's shock wave: it rises out of sight from the antenna, waits a moment, then
// falls on where the hero stands and bursts on the first thing it meets.
#include "game/creatures/cockpit_bosses.h"

#include "game/creatures/enemy_effects.h"
#include "game/world/asset_cache.h"
#include "game/world/player.h"
#include "game/world/world.h"

TOndaDeChoque::TOndaDeChoque(TWorld& gameWorld, const TVec2& position)
    : TCreature(TVec2(60.0f, 5.0f), position, TVec2(0.0f, -SPEED), 10.0f, 0.0f, 0.0f,
                PHYS_FLOOR | PHYS_PLAYER | PHYS_PLATFORMS, 2),
      world(gameWorld), sprite(gameWorld, "Graficos\\Bosses\\NaveAntena\\OndaDeChoque.ani", "Cae"),
      burstSound(gameWorld.Assets().GetSound("Sonidos\\Blip.wav", 1)) {
    PlaySound(gameWorld.Assets().GetSound("Sonidos\\Blup.wav", 1));
}

void TOndaDeChoque::Burst() {
    state = BURSTING;
    vel = TVec2();
    physics = 0;
    sprite.Play("Explota");
    PlaySound(burstSound);
}

bool TOndaDeChoque::Update(float dt) {
    const bool running = sprite.Update(dt);
    switch (state) {
    case RISING:
        if (pos.y < TOP) {
            state = WAITING;
            vel = TVec2();
            timer = WAIT;
        }
        return true;
    case WAITING: {
        timer -= dt;
        if (timer >= 0.0f) {
            return true;
        }
        const TPlayer* hero = world.Player();
        if (hero == nullptr) {
            return false; // nobody to fall on: it fades out of the sky
        }
        pos = TVec2(hero->pos.x, TOP);
        vel = TVec2(0.0f, SPEED);
        state = FALLING;
        return true;
    }
    case FALLING: {
        float rest = 0.0f;
        if (ReachedFloor(world, pos, radiusY, rest)) {
            pos.y = rest;
            Burst();
            return true;
        }
        // Over a pit nothing stops it: it is gone once far below the view.
        return !IsBelowView(world, pos.y);
    }
    default:
        return running;
    }
}

void TOndaDeChoque::OnCollision(TCollisionInfo& info) {
    if (state != FALLING) {
        return;
    }
    pos = info.contact;
    auto* hero = dynamic_cast<TPlayer*>(info.other);
    if (hero != nullptr && !hero->IsBusy() && world.InPlay()) {
        hero->Hurt(world.ByDifficulty(4, 5, 6), 0);
    }
    Burst();
}

void TOndaDeChoque::TestEntity(TEntity& other, TCollisionInfo& info) {
    // Falling, it meets the hero or a platform it lands on.
    const bool platform = (other.GetFlags() & LAYER_PLATFORM_TOP) != 0;
    if (state == FALLING && (platform || dynamic_cast<TPlayer*>(&other) != nullptr)) {
        TCreature::TestEntity(other, info);
    }
}

void TOndaDeChoque::TestFloor(const TLineamiento& floor, TCollisionInfo& info) {
    // Rising through a platform or waiting above the sky, it meets nothing.
    if (state == FALLING) {
        TCreature::TestFloor(floor, info);
    }
}

void TOndaDeChoque::Draw(int32_t dx, int32_t dy) {
    if (state == WAITING) {
        return;
    }
    sprite.DrawCentred(pos, dx, dy, false, 1.0f);
}
