// Every map of the campaign played from its start to its normal exit: the game program replays
// the recorded run of each map (tests/e2e/campaign/NAME.rep, made from NAME.plan by
// scripts/record-map.sh), which must reach the map's tally, save the position that one of the
// map's normal exits names, and reach the state it reached when it was recorded.
#include "replay_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string CAMPAIGN_DIR = std::string(E2E_DIR) + "/campaign";

// The sanitizer build replays a chosen few, the shortest runs of two chapters: the rest adds
// time, not code that runs.
#ifdef VORN_REPLAY_FEW
const std::set<std::string> FEW = {"Valle1", "Cueva1"};
#endif

// The maps that have a recorded run, by name.
std::vector<std::string> RecordedMaps() {
    std::vector<std::string> names;
    std::error_code error; // a missing folder holds no runs
    for (const fs::directory_entry& entry : fs::directory_iterator(CAMPAIGN_DIR, error)) {
        if (entry.path().extension() == ".rep") {
            names.push_back(entry.path().stem().string());
        }
    }
#ifdef VORN_REPLAY_FEW
    std::erase_if(names, [](const std::string& name) { return FEW.count(name) == 0; });
#endif
    std::sort(names.begin(), names.end());
    return names;
}

// Where the map's normal exits (kinds 0 and 1 of "FinDeNivel") lead.
std::set<std::string> NormalExits(const std::string& map) {
    static const std::regex exit(R"re("FinDeNivel"\s+"([01])\s+([^"\s]+)")re", std::regex::icase);
    const std::string text = ReadText(std::string(DATA_DIR) + "/Mapas/" + map + ".txt");
    std::set<std::string> destinations;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), exit);
         it != std::sregex_iterator(); ++it) {
        destinations.insert((*it)[2].str());
    }
    return destinations;
}

class CampaignRun : public testing::TestWithParam<std::string> {};

TEST_P(CampaignRun, TheRecordedRunReachesTheMapsExitAsRecorded) {
    const std::string name = GetParam();
    const std::string map = "Mapas\\" + name + ".txt";
    TReplayFolder folder;
    if (!folder.PackFound()) {
        VORN_SKIP_OR_FAIL("the content pack is not built: " << PACK_PATH);
    }
    const std::set<std::string> exits = NormalExits(name);
    ASSERT_FALSE(exits.empty()) << "data/Mapas/" << name << ".txt has no normal exit";
    const std::string recorded = RecordedDigest(CAMPAIGN_DIR + "/" + name + ".digest");
    ASSERT_FALSE(recorded.empty())
        << name << ".digest holds no digest (scripts/record-map.sh " << name << " writes it)";

    const TToolRun run =
        folder.Play(CAMPAIGN_DIR + "/" + name + ".rep", {"--trace", "100", "--digest"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<TTraceLine> trace = ReadTrace(run.out);
    const bool played = std::any_of(trace.begin(), trace.end(),
                                    [&](const TTraceLine& line) { return line.map == map; });
    ASSERT_TRUE(played) << "the run never played " << map << ":\n" << run.out;
    const bool tallied = std::any_of(trace.begin(), trace.end(), [&](const TTraceLine& line) {
        return line.map == map && line.mode == 3 && line.state == 5;
    });
    ASSERT_TRUE(tallied) << "the run never reached the tally of " << map;
    const std::string saved = folder.SavedPosition();
    EXPECT_TRUE(exits.count(saved) == 1)
        << "the saved position \"" << saved << "\" is not where an exit of the map leads";
    EXPECT_EQ(DigestOf(run.out), recorded)
        << "the run reached another state than when recorded (scripts/record-map.sh " << name
        << " re-records it after a deliberate change)";
}

INSTANTIATE_TEST_SUITE_P(Maps, CampaignRun, testing::ValuesIn(RecordedMaps()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

} // namespace
