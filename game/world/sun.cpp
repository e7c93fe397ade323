// The sun: its mood follows what happens to the hero, its eyes follow where he is.
#include "game/world/sun.h"

#include "engine/display/display.h"
#include "game/world/entity.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "game/world/triggers.h"

#include <cmath>

namespace {

constexpr const char* PICTURE_NAMES[] = {
    "Graficos\\Objetos\\Sol.png",
    "Graficos\\Objetos\\Sol_Triste.png",
    "Graficos\\Objetos\\Sol_Preocupado.png",
    "Graficos\\Objetos\\Ojos.png",
};
constexpr int32_t FACE_HALF = 32;
constexpr int32_t EYES_HALF_WIDTH = 16;
constexpr int32_t EYES_HALF_HEIGHT = 8;

} // namespace

TSol::TSol(TTriggerHost& triggerHost, int32_t px, int32_t py)
    : x(px), y(py), host(&triggerHost), display(&triggerHost.GetDisplay()) {
    try {
        for (int32_t i = 0; i < PICTURE_COUNT; ++i) {
            pictures[i] = display->GetImage(PICTURE_NAMES[i]);
        }
    } catch (...) {
        for (TSurface* picture : pictures) {
            display->Release(picture);
        }
        throw;
    }
}

TSol::~TSol() {
    for (TSurface* picture : pictures) {
        display->Release(picture);
    }
}

bool TSol::Update(float dt) {
    const TPlayer* hero = host->GetHero();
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
        if (moodTimer < 0.0f) {
            mood = HAPPY;
        }
    }
    return true;
}

void TSol::Draw(int32_t dx, int32_t dy) {
    const float cx = static_cast<float>(int64_t{x} + dx);
    const float cy = static_cast<float>(int64_t{y} + dy);
    const int32_t face = mood == SAD ? FACE_SAD : mood == WORRIED ? FACE_WORRIED : FACE_HAPPY;
    if (pictures[face] != nullptr) {
        pictures[face]->draw(TruncToInt(cx) - FACE_HALF, TruncToInt(cy) - FACE_HALF, false, false,
                             1.0f);
    }
    if (const TPlayer* hero = host->GetHero()) {
        const TLevel* level = host->GetLevel();
        const float camX = level != nullptr ? level->camX : 0.0f;
        const float camY = level != nullptr ? level->camY : 0.0f;
        const auto hx =
            static_cast<float>(TruncToInt(static_cast<float>(TruncToInt(hero->pos.x)) - camX));
        const auto hy =
            static_cast<float>(TruncToInt(static_cast<float>(TruncToInt(hero->pos.y)) - camY));
        TVec2 d = TVec2((hx - cx) + 0.5f, (hy - cy) + 0.5f) * EYE_SCALE;
        const float reach = std::sqrt(EYE_REACH_SQUARED);
        if (d.LengthSquared() > EYE_REACH_SQUARED) {
            d *= reach / d.Length();
        }
        if (std::isfinite(d.x) && std::isfinite(d.y)) {
            eyes = d;
        }
    }
    if (pictures[EYES] != nullptr) {
        pictures[EYES]->draw(TruncToInt(cx + eyes.x + 0.5f) - EYES_HALF_WIDTH,
                             TruncToInt(cy + eyes.y + 0.5f) - EYES_HALF_HEIGHT, false, false, 1.0f);
    }
}

void RegisterSun(TEntityTable& table, TTriggerHost& host) {
    table.Register("Sol", "", [&host](const TEntityArgs& args) -> TLayerObject* {
        return new TSol(host, args.x, args.y);
    });
}
