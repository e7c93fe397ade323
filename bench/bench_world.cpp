// The world step over 300 and 2,000 physical creatures spread over a 20,000-pixel profile. Each
// figure is the time of one step as a fraction of the 10 ms step budget.
#include "engine/res/file_system.h"
#include "fake_world.h"
#include "game/world/creature.h"
#include "game/world/entity_table.h"
#include "game/world/level.h"
#include "game/world/player.h"
#include "recording_display.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

constexpr double STEP_BUDGET = 0.01;

void WorldStep(benchmark::State& state) {
    TempDir dir; // the hero's animation set
    WriteHeroAnimations(dir);
    TFileSystem files;
    files.AddSearchPath((dir.Path() + "/").c_str());
    TRecordingDisplay display(files);
    TFakeWorld fake(display, files);
    TEntityTable table;
    TLevel level(fake.world, table);
    fake.level = &level;
    std::mt19937 random(7);
    auto uniform = [&random](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    for (int32_t x = 0; x <= 20000; x += static_cast<int32_t>(uniform(40, 200))) {
        level.floor.AddPoint(x, static_cast<int32_t>(uniform(380, 460)));
    }
    level.AddToLayer(new TPlayer(fake.world, {10000, 300}, false), 10); // the fake's player
    const auto count = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < count; ++i) {
        // Walking creatures: gravity, the floor, and the hero.
        level.AddToLayer(new TCreature({uniform(6, 20), uniform(6, 20)},
                                       {uniform(100, 19900), uniform(100, 300)},
                                       {uniform(-100, 100), 0}, 1, 0, 0.5f,
                                       PHYS_GRAVITY | PHYS_FLOOR | PHYS_PLAYER, 2),
                         i % 16);
    }
    for (int i = 0; i < 100; ++i) { // let them land
        level.Update(0.01f);
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.Update(0.01f);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["budget_fraction"] =
        seconds / static_cast<double>(state.iterations()) / STEP_BUDGET;
}

BENCHMARK(WorldStep)->Arg(300)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
