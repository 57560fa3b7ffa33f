// The code search's comparison pass over the whole 2 MB range with every cell
// a candidate, next to a plain memcpy of 2 MB (the memory-bandwidth floor).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "search/compare_kernels.h"
#include "search/hunt_file.h"
#include "search/search_engine.h"
#include "sim/simulated_console.h"

namespace {

using tavik::SearchEngine;
using tavik::SearchMode;

constexpr std::size_t kRam = SearchEngine::kImageSize;

std::vector<std::uint8_t> RandomBytes(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(kRam);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

void BM_Memcpy2MB(benchmark::State& state) {
    const std::vector<std::uint8_t> from = RandomBytes(1);
    std::vector<std::uint8_t> to(kRam);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kRam);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRam));
}
BENCHMARK(BM_Memcpy2MB);

// The same copy from and to buffers that rotate through 64 MB, so the data
// comes from main memory rather than a warm cache, as a search's 6 MB do.
void BM_Memcpy2MBFromMemory(benchmark::State& state) {
    constexpr std::size_t kBuffers = 16;
    std::vector<std::vector<std::uint8_t>> from(kBuffers, RandomBytes(1));
    std::vector<std::vector<std::uint8_t>> to(kBuffers, std::vector<std::uint8_t>(kRam));
    std::size_t k = 0;
    for (auto _ : state) {
        std::memcpy(to[k].data(), from[k].data(), kRam);
        benchmark::DoNotOptimize(to[k].data());
        benchmark::ClobberMemory();
        k = (k + 1) % kBuffers;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRam));
}
BENCHMARK(BM_Memcpy2MBFromMemory);

// The second image: `changedPercent` of the bytes of the first get new values
// (100: two unrelated images, about half the cells survive "Less Than").
std::vector<std::uint8_t> Changed(const std::vector<std::uint8_t>& first, unsigned changedPercent) {
    std::mt19937 random(11);
    std::vector<std::uint8_t> second = first;
    for (auto& b : second)
        if (random() % 100 < changedPercent) b = static_cast<std::uint8_t>(random());
    return second;
}

// The comparison loop alone; state.range(1) is the share of bytes changed.
void BM_LessThanPass(benchmark::State& state) {
    const int widthCode = static_cast<int>(state.range(0));
    const std::uint32_t cells = static_cast<std::uint32_t>(kRam >> widthCode);
    const std::vector<std::uint8_t> reference = RandomBytes(3);
    const std::vector<std::uint8_t> image =
        Changed(reference, static_cast<unsigned>(state.range(1)));
    std::vector<std::uint8_t> states(kRam, tavik::kCandidate);
    std::vector<std::uint8_t> survivors(kRam);
    const tavik::ComparePass pass{
        image.data(), states.data(), reference.data(), survivors.data(), 0, cells - 1, {}};
    const tavik::CompareKernel kernel = tavik::PickCompareKernel(widthCode, SearchMode::LessThan);
    std::uint32_t kept = 0;
    for (auto _ : state) {
        kept = kernel(pass);  // states stay non-zero: every cell remains a candidate
        benchmark::DoNotOptimize(kept);
        benchmark::ClobberMemory();
    }
    state.counters["survivors"] = kept;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRam));
}
BENCHMARK(BM_LessThanPass)
    ->ArgsProduct({{0, 1, 2}, {100, 1}})
    ->ArgNames({"widthCode", "changedPercent"});

// A whole step of the engine: the pass, the new snapshot and the compaction
// of the first one, from a first snapshot of the full range.
void BM_LessThanStepWithCompaction(benchmark::State& state) {
    SearchEngine engine;
    engine.params.widthCode = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t> first = RandomBytes(4);
    const std::vector<std::uint8_t> second = Changed(first, static_cast<unsigned>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(engine.Image().data(), first.data(), kRam);
        engine.BuildFirstSnapshot(SearchMode::FirstDump);
        std::memcpy(engine.Image().data(), second.data(), kRam);
        state.ResumeTiming();
        const auto outcome = engine.Compare(SearchMode::LessThan);
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["survivors"] = engine.ResultCount();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kRam));
}
BENCHMARK(BM_LessThanStepWithCompaction)
    ->ArgsProduct({{0, 1, 2}, {100, 1}})
    ->ArgNames({"widthCode", "changedPercent"});

// Memory of a search at its largest: one-byte cells over the whole range, a
// first snapshot and two steps. Reports the engine's areas, the most the
// snapshot arrays held, and the process's peak resident size.
void BM_SearchPeakMemory(benchmark::State& state) {
    std::size_t peakSnapshots = 0;
    for (auto _ : state) {
        SearchEngine engine;
        engine.params.widthCode = 0;
        const std::vector<std::uint8_t> images[] = {RandomBytes(6), RandomBytes(7), RandomBytes(8)};
        std::memcpy(engine.Image().data(), images[0].data(), kRam);
        engine.BuildFirstSnapshot(SearchMode::FirstDump);
        peakSnapshots = std::max(peakSnapshots, engine.SnapshotBytes());
        for (int k = 1; k < 3; ++k) {
            std::memcpy(engine.Image().data(), images[k].data(), kRam);
            engine.Compare(SearchMode::DifferentThan);
            peakSnapshots = std::max(peakSnapshots, engine.SnapshotBytes());
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["areas_MB"] = 3.0 * kRam / (1 << 20);
    state.counters["snapshots_peak_MB"] = static_cast<double>(peakSnapshots) / (1 << 20);
    state.counters["process_peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SearchPeakMemory)->Iterations(1);

// What undo and a saved hunt cost on a 2 MB 1-byte hunt of the demo game: a
// dump every quarter second, 16 steps (Equals To while most of RAM stays,
// Different Than now and then). Reports the undo records after the first step
// and after all 16, next to what copying the whole state per step would take
// (the candidate map and the snapshots), and the hunt file's size.
void BM_HuntUndoMemory(benchmark::State& state) {
    tavik::ManualClock clock;
    tavik::sim::SimulatedConsole console{clock};
    SearchEngine engine;
    engine.params.widthCode = 0;
    const auto dump = [&](std::uint32_t ms) {
        console.RunFor(ms);
        std::memcpy(engine.Image().data(), console.Memory().Ram(), kRam);
    };
    std::size_t firstStepUndo = 0;
    std::size_t wholeStateCopies = 0;
    std::size_t firstDumpFile = 0;
    for (auto _ : state) {
        dump(1000);
        engine.BuildFirstSnapshot(SearchMode::FirstDump);
        firstDumpFile = tavik::EncodeHunt(engine.SaveHunt()).size();
        for (int step = 0; step < 16; ++step) {
            wholeStateCopies += kRam + engine.SnapshotBytes();
            dump(250);
            engine.Compare(step % 4 == 3 ? SearchMode::DifferentThan : SearchMode::EqualsTo);
            if (step == 0) firstStepUndo = engine.UndoBytes();
        }
    }
    constexpr double kKB = 1024.0;
    state.counters["results"] = engine.ResultCount();
    state.counters["undo_first_step_KB"] = static_cast<double>(firstStepUndo) / kKB;
    state.counters["undo_16_steps_KB"] = static_cast<double>(engine.UndoBytes()) / kKB;
    state.counters["whole_state_copies_KB"] = static_cast<double>(wholeStateCopies) / kKB;
    state.counters["hunt_file_first_dump_KB"] = static_cast<double>(firstDumpFile) / kKB;
    state.counters["hunt_file_16_steps_KB"] =
        static_cast<double>(tavik::EncodeHunt(engine.SaveHunt()).size()) / kKB;
}
BENCHMARK(BM_HuntUndoMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
