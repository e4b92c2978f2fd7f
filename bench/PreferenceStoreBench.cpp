// Cost of one committed write of a 2 KB string (about the size of a saved profile record) to a
// preference store file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace {

void BM_PreferenceStoreSetString2KB(benchmark::State& state) {
    char pattern[] = "/tmp/prefs-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::PreferenceStore store(std::string(folder) + "/prefs.sqlite");
        std::string value(2048, 'a');
        size_t round = 0;
        for (auto _ : state) {
            value[round++ % value.size()] ^= 1;  // a different value each time
            store.SetString("playerProfile", value);
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(value.size()));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_PreferenceStoreSetString2KB)->Repetitions(5)->ReportAggregatesOnly(true);
