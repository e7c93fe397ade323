// TGame as the world and the screens see it: the map keywords it builds, what the HUD and the
// tally read, and the digest of a run.
#include "app/game.h"

#include "app/globals.h"
#include "app/map_overview.h"
#include "engine/display/display.h"
#include "game/creatures/bosses.h"
#include "game/creatures/creatures.h"
#include "game/world/items.h"
#include "game/world/platforms.h"
#include "game/world/player.h"
#include "game/world/projectiles.h"
#include "game/world/spring.h"
#include "game/world/sun.h"
#include "game/world/text_box.h"
#include "game/world/triggers.h"
#include "game/world/water.h"

#include <cstdio>
#include <cstring>
#include <utility>

// Nine kinds are registered into entities, each bound to the world, before any map is loaded.
void TGame::RegisterEntities() {
    RegisterPlayer(entities, world);
    RegisterItems(entities, world);
    RegisterPlatforms(entities, world);
    RegisterTriggers(entities, world);
    RegisterWater(entities, world);
    RegisterSpring(entities, world);
    RegisterTextBox(entities, world);
    RegisterSun(entities, world);
    RegisterCreatures(entities, world);
}

int32_t TGame::GetHeroEnergy() const {
    // Without a hero, this reads 0.
    return session.player != nullptr ? session.player->energy : 0;
}

int32_t TGame::GetHeroWeapon() const {
    return session.player != nullptr ? session.player->weapon : 0;
}

void TGame::SetHeroEnergy(int32_t energy) {
    // Without a hero, nothing changes.
    if (session.player != nullptr) {
        session.player->energy = energy;
    }
}

// Without a level, the time limit is 0.
float TGame::GetTimeLimit() const {
    return session.level != nullptr ? session.level->timeLimit : 0.0f;
}

const char* TGame::GetUserName() const {
    const TUser* user = CurrentUser();
    return user != nullptr ? user->name.Get() : nullptr;
}

// Without a level, the map name is the empty string.
const char* TGame::GetMapName() const {
    return session.level != nullptr ? session.level->mapName.CStr() : "";
}

// The slide show and the tally advance the level through this call; it does nothing when no level
// is loaded.
void TGame::UpdateLevel(float dt) {
    if (session.level != nullptr) {
        session.level->Update(dt);
    }
}

bool TGame::WriteOverview(const char* map, const char* file, std::string& error) {
    return WriteMapOverview(*display, world, entities, font, map, file, error);
}

uint64_t TGame::StateDigest() const {
    // FNV-1a over the values' bytes.
    uint64_t hash = 0xcbf29ce484222325ull;
    // Each value is mixed as its raw bytes, such as 4 for an int32_t or a float. So 0.0f and -0.0f
    // give different digests.
    auto mix = [&hash](const auto& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes) {
            hash = (hash ^ byte) * 0x100000001b3ull;
        }
    };
    const TPlayer* player = session.player;
    const TLevel* level = session.level.get();
    mix(mode);
    mix(session.state);
    mix(run.score);
    mix(run.lives);
    mix(session.levelTime);
    // The hero's four values are mixed only while a hero exists.
    if (player != nullptr) {
        mix(player->pos.x);
        mix(player->pos.y);
        mix(player->state);
        mix(player->energy);
    }
    // Live objects are counted over every layer's dynamic list.
    int32_t live = 0;
    if (level != nullptr) {
        for (const TLayer& layer : level->layers) {
            for (const TLayerObject* object = layer.dynamicList; object != nullptr;
                 object = object->next) {
                ++live;
            }
        }
    }
    mix(live);
    return hash;
}

namespace {

const TBoss* FindBoss(const TLevel& level) {
    for (const TLayer& layer : level.layers) {
        for (const TLayerObject* object = layer.dynamicList; object != nullptr;
             object = object->next) {
            if ((object->GetFlags() & LAYER_BOSS) != 0) {
                // The search stops at the first flagged object, in layer order and then list
                // order. If that object is not a TBoss, the cast gives null.
                return dynamic_cast<const TBoss*>(object);
            }
        }
    }
    return nullptr;
}

} // namespace

std::string TGame::StateLine() const {
    const TPlayer* player = session.player;
    const TLevel* level = session.level.get();
    char line[512];
    // Each later append runs only while the text so far fits the 512 bytes. Once snprintf
    // truncates, used reaches sizeof line and the rest is skipped.
    int used =
        std::snprintf(line, sizeof line, "mode %d state %d score %d lives %d time %.2f", mode,
                      session.state, run.score, run.lives, static_cast<double>(session.levelTime));
    if (player != nullptr && used > 0 && static_cast<size_t>(used) < sizeof line) {
        used += std::snprintf(
            line + used, sizeof line - static_cast<size_t>(used),
            " hero %.1f %.1f state %d energy %d weapon %d", static_cast<double>(player->pos.x),
            static_cast<double>(player->pos.y), player->state, player->energy, player->weapon);
    }
    if (level != nullptr && used > 0 && static_cast<size_t>(used) < sizeof line) {
        used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used),
                              " items %d/%d map %s aliens %d", run.CountItemsTaken(),
                              run.itemsTotal, level->mapName.CStr(), session.aliensAlive);
    }
    // The boss of an arena, so that a recorded fight can be followed step by step.
    const TBoss* boss = level != nullptr ? FindBoss(*level) : nullptr;
    if (boss != nullptr && used > 0 && static_cast<size_t>(used) < sizeof line) {
        std::snprintf(line + used, sizeof line - static_cast<size_t>(used),
                      " boss %.1f %.1f state %d energy %d", static_cast<double>(boss->pos.x),
                      static_cast<double>(boss->pos.y), boss->state, boss->energy);
    }
    return line;
}
