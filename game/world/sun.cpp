// The sun: its mood follows what happens to the hero, its eyes follow where he is.
#include "game/world/sun.h"

#include "engine/display/surface.h"
#include "game/world/asset_cache.h"
#include "game/world/entity.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/world.h"

#include <cmath>

namespace {

// Indexed by the Picture enum, so the order here must stay happy, sad, worried, then eyes; the
// constructor loads entry i into pictures[i].
constexpr const char* PICTURE_NAMES[] = {
    "Graficos\\Objetos\\Sol.png",
    "Graficos\\Objetos\\Sol_Triste.png",
    "Graficos\\Objetos\\Sol_Preocupado.png",
    "Graficos\\Objetos\\Ojos.png",
};
// The face is drawn 32 pixels up and left of its centre, and the eyes 16 left and 8 up of their
// look point, so both sit centred there.
constexpr int32_t FACE_HALF = 32;
constexpr int32_t EYES_HALF_WIDTH = 16;
constexpr int32_t EYES_HALF_HEIGHT = 8;

} // namespace

TSol::TSol(TWorld& world, int32_t px, int32_t py) : x(px), y(py), world(&world) {
    for (int32_t i = 0; i < PICTURE_COUNT; ++i) {
        pictures[i] = world.Assets().GetImage(PICTURE_NAMES[i]);
    }
}

// Only a happy sun reacts to the hero's state, so a worried sun ignores a dying hero until its
// timer runs out and it is happy again; once sad, it never changes.
bool TSol::Update(float dt) {
    const TPlayer* hero = world->Player();
    if (hero == nullptr) {
        mood = SAD;
    } else if (mood == HAPPY) {
        if (hero->state == TPlayer::HURT || hero->state == TPlayer::DROWNING) {
            mood = WORRIED;
            moodTimer = WORRY_TIME;
        } else if (hero->state == TPlayer::DYING) {
            mood = SAD;
        }
    }
    if (mood == WORRIED) {
        moodTimer -= dt;
        // Strictly below zero: with WORRY_TIME 1 and steps of 0.25 s, the fourth step reaches
        // exactly 0 and the sun turns happy only on the fifth.
        if (moodTimer < 0.0f) {
            mood = HAPPY;
        }
    }
    return true;
}

void TSol::Draw(int32_t dx, int32_t dy) {
    // Summed in 64 bits so that a position near the int32 limit plus the camera offset cannot
    // overflow.
    const float cx = static_cast<float>(int64_t{x} + dx);
    const float cy = static_cast<float>(int64_t{y} + dy);
    const int32_t face = mood == SAD ? FACE_SAD : mood == WORRIED ? FACE_WORRIED : FACE_HAPPY;
    if (pictures[face] != nullptr) {
        pictures[face]->draw(TruncToInt(cx) - FACE_HALF, TruncToInt(cy) - FACE_HALF, false, false,
                             1.0f);
    }
    if (const TPlayer* hero = world->Player()) {
        const TLevel* level = world->events.GetLevel();
        const float camX = level != nullptr ? level->camX : 0.0f;
        const float camY = level != nullptr ? level->camY : 0.0f;
        const auto hx =
            static_cast<float>(TruncToInt(static_cast<float>(TruncToInt(hero->pos.x)) - camX));
        const auto hy =
            static_cast<float>(TruncToInt(static_cast<float>(TruncToInt(hero->pos.y)) - camY));
        // Example: a hero 200 pixels right of the face and level with it gives d = (200.5, 0.5) *
        // 0.015 = (3.0075, 0.0075), longer than sqrt(6) = 2.449, so d is cut down to that length.
        TVec2 d = TVec2((hx - cx) + 0.5f, (hy - cy) + 0.5f) * EYE_SCALE;
        const float reach = std::sqrt(EYE_REACH_SQUARED);
        if (d.LengthSquared() > EYE_REACH_SQUARED) {
            d *= reach / d.Length();
        }
        // A non-finite offset keeps the last look.
        if (std::isfinite(d.x) && std::isfinite(d.y)) {
            eyes = d;
        }
    }
    if (pictures[EYES] != nullptr) {
        pictures[EYES]->draw(TruncToInt(cx + eyes.x + 0.5f) - EYES_HALF_WIDTH,
                             TruncToInt(cy + eyes.y + 0.5f) - EYES_HALF_HEIGHT, false, false, 1.0f);
    }
}

void RegisterSun(TEntityTable& table, TWorld& world) {
    table.Register("Sol", "", [&world](const TEntityArgs& args) -> TLayerObject* {
        return new TSol(world, args.x, args.y);
    });
}
