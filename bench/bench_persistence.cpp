// Saving and loading the campaign record of a long campaign, and a settings slider's writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/DataFolder.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "game/persistence/GameData.h"
#include "game/persistence/JsonPlayerPrefs.h"
#include "game/persistence/SaveManager.h"

namespace {

using game::GameData;

float Coord() {
    return engine::Random::Range(-8.0f, 8.0f);
}
float Angle() {
    return engine::Random::Range(0.0f, 359.9f);
}

// 1,000 customers, 200 desk items, 50 notes, 40 tools.
GameData LongCampaign() {
    // The fixed seed makes each call build the same record, so the benchmarks that call this work
    // on equal data and their times can be compared.
    engine::Random::Seed(7);
    GameData d;
    d.Day = 60;
    d.Money = 48213.75f;
    // The lists run in parallel: entry i of each describes the same desk item, so a pass must push
    // exactly one value to each of them.
    for (int i = 0; i < 200; ++i) {
        d.ItemIds.push_back(engine::Random::Range(0, 180));
        d.ItemVariations.push_back(engine::Random::Range(-1, 4));
        d.MinigameSituations.push_back(engine::Random::Range(-1, 2));
        d.ItemPositionsX.push_back(Coord());
        d.ItemPositionsY.push_back(Coord());
        d.ItemRotationsZ.push_back(Angle());
    }
    for (int i = 0; i < 6; ++i) {
        d.ObjectPositionsX.push_back(Coord());
        d.ObjectPositionsY.push_back(Coord());
        d.ObjectRotationsZ.push_back(Angle());
    }
    for (int i = 0; i < 50; ++i) {
        // The quotes inside the text make the JSON writer escape and the parser unescape. The
        // numbers run from 5550100 to 5550149, so no two notes are alike.
        d.NoteTexts.push_back("Mrs Dalloway called about a \"blue\" umbrella, number " +
                              std::to_string(5550100 + i));
        d.NoteNames.push_back(engine::Random::Range(0, 400));
        d.NotePositionsX.push_back(Coord());
        d.NotePositionsY.push_back(Coord());
        d.NoteRotationsZ.push_back(Angle());
    }
    for (int i = 0; i < 1000; ++i) {
        // Only multiples of 3 get a number: customer 0 has "555-1000", customers 1 and 2 have "-",
        // customer 3 has "555-1003". That makes 334 real numbers in 1,000.
        d.PhoneNumbers.push_back(i % 3 ? "-" : "555-" + std::to_string(1000 + i));
        d.HumanOrders.push_back(engine::Random::Range(0, 5));
        d.HumanMessageIndex.push_back(engine::Random::Range(0, 60));
        d.HumanItemIndex.push_back(engine::Random::Range(0, 180));
        d.HumanSpriteIndex.push_back(engine::Random::Range(0, 30));
        d.HumanSoundIndex.push_back(engine::Random::Range(0, 8));
    }
    for (int i = 0; i < 40; ++i) {
        d.PurchasedTools.push_back(engine::Random::Range(0, 40));
        d.PurchasedToolDays.push_back(engine::Random::Range(1, 60));
        // Every fifth tool, 8 of the 40, lies at x = -2000, far outside the range Coord gives.
        d.ToolPositionsX.push_back(i % 5 ? Coord() : -2000.0f);
        d.ToolPositionsY.push_back(Coord());
        d.ToolRotationsZ.push_back(Angle());
    }
    d.HumanTurn = 1000;
    d.ItemTurn = 2400;
    return d;
}

void BM_RecordToJson(benchmark::State& state) {
    GameData d = LongCampaign();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = d.ToJson();
        // Kept from the last pass and reported as a counter, so a change in time can be set
        // against a change in the record's size.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecordToJson)->Unit(benchmark::kMicrosecond);

void BM_RecordFromJson(benchmark::State& state) {
    // Building the text stays outside the loop, so only parsing is timed.
    std::string text = LongCampaign().ToJson();
    for (auto _ : state) {
        auto d = GameData::FromJson(text);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_RecordFromJson)->Unit(benchmark::kMicrosecond);

// What the desk pays at the end of a day: the record into the engine store, written durably with
// its backup generation.
void BM_SaveGame(benchmark::State& state) {
    GameData d = LongCampaign();
    game::SaveManager manager;
    for (auto _ : state) {
        d.Money += 1;  // a real change, so every save writes
        manager.SaveGame(d);
    }
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

// What a scene pays at its start: the record out of the engine store, parsed and checked.
void BM_LoadGame(benchmark::State& state) {
    game::SaveManager manager;
    // Saved before timing starts, so the load finds a record without relying on BM_SaveGame having
    // run first.
    manager.SaveGame(LongCampaign());
    for (auto _ : state) {
        auto d = manager.LoadGame();
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

// A settings slider writes the preference file on every change.
void BM_PreferenceSliderWrite(benchmark::State& state) {
    game::JsonPlayerPrefs prefs(engine::DataFolder::FilePath("Preferences.json"));
    // Twenty other keys go in first, so the slider's value is not the only entry in the
    // preferences.
    for (int i = 0; i < 20; ++i) prefs.SetInt("key" + std::to_string(i), i);
    float v = 0;
    for (auto _ : state) {
        // The value climbs by 0.01 and drops to 0 once it has reached 1, so each write differs
        // from the one before.
        v = v >= 1 ? 0 : v + 0.01f;
        prefs.SetFloat("MasterVolume", v);
    }
}
BENCHMARK(BM_PreferenceSliderWrite)->Unit(benchmark::kMicrosecond);

// Opening a preference file grown to 100,000 entries, half of them repeated keys: start-up time
// must grow with the file, not with its square.
void BM_OpenLongPreferenceFile(benchmark::State& state) {
    const std::string path = engine::DataFolder::FilePath("Long.json");
    {
        game::JsonPlayerPrefs prefs;
        for (int i = 0; i < 100000; ++i)
            prefs.playerPrefs.push_back({"key" + std::to_string(i % 50000), "1"});
        engine::WriteFileAtomic(path, prefs.ToJson());
    }
    for (auto _ : state) {
        game::JsonPlayerPrefs prefs(path);
        benchmark::DoNotOptimize(prefs.playerPrefs.size());
    }
}
BENCHMARK(BM_OpenLongPreferenceFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("claimdesk-bench-" + std::to_string(getpid()));
    // Must come before the benchmarks run, because they save and load through the data folder.
    engine::DataFolder::Override(dir.string());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With an error code remove_all reports failure instead of throwing, so a folder that cannot
    // be removed does not end the program with an exception.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
