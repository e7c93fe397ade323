// The campaign's road through the built pack: from the story's opening, the chain of slide
// shows, maps and normal exits reaches the stone forest's arena and the show after it; every
// map on the way loads with every picture and tune it names and has a recorded run; bonus and
// fall exits lead to maps that lead back onto the road.
#include "engine/core/error.h"
#include "engine/core/text_string.h"
#include "engine/res/script_reader.h"
#include "fake_world.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/map_items.h"
#include "pack_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* OPENING = "Presentaciones\\Intro.pre";
// Where the road of these chapters ends for now: the last arena, then the next chapter's show.
constexpr const char* LAST_ARENA = "Mapas\\ArenaAlienGlobo.txt";
constexpr const char* AFTER_LAST_ARENA = "Presentaciones\\Volcan.pre";
constexpr int32_t MAX_ROAD = 64; // a road longer than this goes round in a circle

struct TExit {
    int32_t kind = 0; // 0 and 1 normal, 2 bonus, 3 fall
    std::string destination;
};

struct TMapReading {
    std::string error; // empty when the map loaded
    std::string music;
    std::vector<TExit> exits;
};

bool IsShow(const std::string& name) {
    return name.find(".pre") != std::string::npos;
}

// "Mapas\X.txt" -> "X", the name of its recorded run in tests/e2e/campaign.
std::string BaseName(const std::string& map) {
    const size_t slash = map.rfind('\\');
    const std::string file = slash == std::string::npos ? map : map.substr(slash + 1);
    return file.substr(0, file.rfind('.'));
}

class CampaignRoad : public PackTest {
protected:
    // The map a show names with "Mapa" (the last one), or "" when it names none.
    std::string MapAfterShow(const std::string& show) {
        std::unique_ptr<TStream> stream = files.Open(show.c_str(), "r");
        if (stream == nullptr) {
            ADD_FAILURE() << show << " is not in the pack";
            return "";
        }
        TScriptReader reader(stream.get());
        std::string map;
        int32_t depth = 0;
        while (!reader.AtEnd()) {
            const std::string token = reader.GetToken();
            depth += token == "{" ? 1 : token == "}" ? -1 : 0;
            reader.Advance();
            if (depth == 0 && EqualsIgnoringCase(token.c_str(), "Mapa") && !reader.AtEnd()) {
                map = reader.GetToken();
            }
        }
        return map;
    }

    // The map loaded as the game loads it, with its music and its exits.
    TMapReading ReadMap(const std::string& map) {
        TMapReading reading;
        TFakeWorld fake(*display, files);
        TEntityTable entities; // loading reads placements only
        TLevel level(fake.world, entities);
        try {
            level.Load(map.c_str());
        } catch (const TError& error) {
            reading.error = "error " + std::to_string(error.GetCode()) + ": " + error.GetText();
            return reading;
        }
        if (!fake.music.empty()) {
            reading.music = fake.music[0].substr(0, fake.music[0].find(' '));
        }
        for (const TLayer& layer : level.layers) {
            for (TLayerObject* o = layer.staticList; o != nullptr; o = o->next) {
                auto* placement = dynamic_cast<TEntidadMapa*>(o);
                if (placement == nullptr ||
                    !EqualsIgnoringCase(placement->GetKeyword(), "FinDeNivel")) {
                    continue;
                }
                TExit exit;
                char destination[256] = {};
                if (std::sscanf(placement->GetArguments(), "%d %255s", &exit.kind, destination) ==
                    2) {
                    exit.destination = destination;
                    reading.exits.push_back(exit);
                }
            }
        }
        return reading;
    }

    // Checks what a map of the campaign needs, and answers where its normal exit leads.
    std::string CheckMap(const std::string& map) {
        SCOPED_TRACE(map);
        const TMapReading reading = ReadMap(map);
        if (!reading.error.empty()) {
            ADD_FAILURE() << map << " does not load: " << reading.error;
            return "";
        }
        EXPECT_FALSE(reading.music.empty()) << "no music";
        EXPECT_NE(files.Open(reading.music.c_str(), "rb"), nullptr) << reading.music;
        const std::string run = "/" + BaseName(map) + ".rep";
        EXPECT_TRUE(std::filesystem::exists(std::string(E2E_RUNS) + "/campaign" + run) ||
                    std::filesystem::exists(std::string(E2E_RUNS) + "/arenas" + run))
            << "no recorded run in tests/e2e/campaign or tests/e2e/arenas";
        std::set<std::string> normal;
        for (const TExit& exit : reading.exits) {
            EXPECT_TRUE(exit.kind >= 0 && exit.kind <= 3) << exit.kind;
            EXPECT_NE(files.Open(exit.destination.c_str(), "rb"), nullptr)
                << exit.destination << " is not in the pack";
            if (exit.kind <= 1) {
                normal.insert(exit.destination);
            } else {
                sideExits.push_back(exit);
            }
        }
        EXPECT_EQ(normal.size(), 1u) << "a map of the road has one way on";
        return normal.empty() ? "" : *normal.begin();
    }

    std::vector<TExit> sideExits; // the bonus and fall exits met on the way
};

TEST_F(CampaignRoad, LeadsFromTheOpeningToTheLastArenaAndTheShowAfterIt) {
    std::vector<std::string> road;
    std::set<std::string> maps;
    std::string at = OPENING;
    while (!at.empty() && road.size() < MAX_ROAD) {
        road.push_back(at);
        if (IsShow(at)) {
            at = MapAfterShow(at);
        } else {
            maps.insert(at);
            at = CheckMap(at);
        }
    }
    std::string walked;
    for (const std::string& step : road) {
        walked += "\n  " + step;
    }
    ASSERT_LT(road.size(), static_cast<size_t>(MAX_ROAD)) << "the road goes round:" << walked;
    ASSERT_GE(road.size(), 2u) << walked;
    EXPECT_EQ(road.back(), AFTER_LAST_ARENA) << walked;
    EXPECT_EQ(road[road.size() - 2], LAST_ARENA) << walked;
    // The tutorial is practice, not a step of the story.
    EXPECT_EQ(maps.count("Mapas\\Tutorial.txt"), 0u) << walked;

    // Bonus and fall exits: a map of their own that leads back onto the road.
    EXPECT_FALSE(sideExits.empty()) << "no bonus or fall exit on the road";
    bool bonus = false;
    bool fall = false;
    const std::vector<TExit> sides = sideExits;
    for (const TExit& side : sides) {
        SCOPED_TRACE(side.destination);
        bonus = bonus || side.kind == 2;
        fall = fall || side.kind == 3;
        ASSERT_FALSE(IsShow(side.destination)) << "a side exit leads to a map";
        EXPECT_EQ(maps.count(side.destination), 0u) << "a side exit leads off the road";
        const std::string back = CheckMap(side.destination);
        EXPECT_EQ(maps.count(back), 1u) << "the side map leads back to " << back;
    }
    EXPECT_TRUE(bonus) << "a bonus exit";
    EXPECT_TRUE(fall) << "a fall exit";
}

// The tutorial ends in a show of its own that returns to the menu, not in the story.
TEST_F(CampaignRoad, TheTutorialEndsOffTheRoad) {
    const TMapReading tutorial = ReadMap("Mapas\\Tutorial.txt");
    ASSERT_TRUE(tutorial.error.empty()) << tutorial.error;
    ASSERT_FALSE(tutorial.exits.empty());
    for (const TExit& exit : tutorial.exits) {
        ASSERT_TRUE(IsShow(exit.destination)) << exit.destination;
        EXPECT_NE(exit.destination, OPENING);
        EXPECT_EQ(MapAfterShow(exit.destination), "") << exit.destination;
    }
}

} // namespace
