// TGame as the world sees it: the map keywords it builds, the world's events it answers, and
// what the HUD and the tally read.
#include "app/game.h"

#include "app/globals.h"
#include "engine/display/display.h"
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

bool TGame::IsItemTaken(int32_t index) {
    return std::as_const(*this).IsItemTaken(index);
}

bool TGame::IsItemTaken(int32_t index) const {
    return index >= 0 && index < ITEM_SLOTS && itemTaken[static_cast<size_t>(index)];
}

void TGame::SetItemTaken(int32_t index) {
    if (index >= 0 && index < ITEM_SLOTS) {
        itemTaken[static_cast<size_t>(index)] = true;
    }
}

void TGame::ClearPlayer(TPlayer& hero) {
    if (player == &hero) {
        player = nullptr;
    }
}

int32_t TGame::GetHeroEnergy() const {
    return player != nullptr ? player->energy : 0;
}

int32_t TGame::GetHeroWeapon() const {
    return player != nullptr ? player->weapon : 0;
}

void TGame::SetHeroEnergy(int32_t energy) {
    if (player != nullptr) {
        player->energy = energy;
    }
}

float TGame::GetTimeLimit() const {
    return level != nullptr ? level->timeLimit : 0.0f;
}

const char* TGame::GetUserName() const {
    const TUser* user = CurrentUser();
    return user != nullptr ? user->name.Get() : nullptr;
}

const char* TGame::GetMapName() const {
    return level != nullptr ? level->mapName.CStr() : "";
}

void TGame::UpdateLevel(float dt) {
    if (level != nullptr) {
        level->Update(dt);
    }
}

uint64_t TGame::StateDigest() const {
    // FNV-1a over the values' bytes.
    uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](const auto& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes) {
            hash = (hash ^ byte) * 0x100000001b3ull;
        }
    };
    mix(mode);
    mix(levelState);
    mix(score);
    mix(lives);
    mix(levelTime);
    if (player != nullptr) {
        mix(player->pos.x);
        mix(player->pos.y);
        mix(player->state);
        mix(player->energy);
    }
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

std::string TGame::StateLine() const {
    char line[512];
    int used = std::snprintf(line, sizeof line, "mode %d state %d score %d lives %d time %.2f",
                             mode, levelState, score, lives, static_cast<double>(levelTime));
    if (player != nullptr && used > 0 && static_cast<size_t>(used) < sizeof line) {
        used += std::snprintf(
            line + used, sizeof line - static_cast<size_t>(used),
            " hero %.1f %.1f state %d energy %d weapon %d", static_cast<double>(player->pos.x),
            static_cast<double>(player->pos.y), player->state, player->energy, player->weapon);
    }
    if (level != nullptr && used > 0 && static_cast<size_t>(used) < sizeof line) {
        int32_t taken = 0;
        for (int32_t i = 0; i < itemsTotal && i < ITEM_SLOTS; ++i) {
            taken += itemTaken[static_cast<size_t>(i)] ? 1 : 0;
        }
        std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " items %d/%d map %s",
                      taken, itemsTotal, level->mapName.CStr());
    }
    return line;
}
