// Loading a settings file with many keys in one section, as a file grown by
// hand or by another program may have: the load is linear in the keys (a
// key compared with every key before it made 100,000 keys take 26 s).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile.h"

namespace {

void BM_LoadKeysInOneSection(benchmark::State& state) {
    const auto keys = static_cast<int>(state.range(0));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("tavik-settings-bench-" + std::to_string(getpid()) + ".ini");
    {
        std::ofstream out(file, std::ios::binary);
        out << "[Many]\n";
        for (int k = 0; k < keys; ++k) out << "Key" << k << '=' << k << '\n';
    }
    for (auto _ : state) {
        tavik::Profile profile(file);
        if (profile.load().status != tavik::Profile::LoadStatus::Loaded)
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(profile);
    }
    state.SetComplexityN(keys);
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadKeysInOneSection)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
