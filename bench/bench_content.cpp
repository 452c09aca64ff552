// Loading every shipped content list at start, through the sheet pipeline (budget: under 20 ms).
#include <benchmark/benchmark.h>

#include "engine/DataFolder.h"
#include "game/content/ReadGoogleSheets.h"
#include "game/content/ShippedContent.h"

static void BM_LoadShippedContent(benchmark::State& state) {
    for (auto _ : state) {
        bool ok = game::LoadShippedContent(CLAIMDESK_ASSET_DIR);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["items"] = static_cast<double>(game::ShippedContent().Items.Items.size());
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

// The largest list alone, from text already in memory: the pipeline without file reads.
static void BM_ParseInterfaceTexts(benchmark::State& state) {
    auto text = engine::ReadFile(std::string(CLAIMDESK_ASSET_DIR) + "/content/TranslateConfigList.csv");
    for (auto _ : state) {
        auto r = game::ReadGoogleSheets::RecordsFromText<game::TranslateConfig>(*text);
        benchmark::DoNotOptimize(r.records.data());
    }
}
BENCHMARK(BM_ParseInterfaceTexts)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
