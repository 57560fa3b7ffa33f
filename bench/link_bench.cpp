// Memory reads through the link against the simulated console: the code
// search's snapshot is 32 reads of 64 KiB.
#include <benchmark/benchmark.h>

#include <vector>

#include "link/link.h"
#include "sim/simulated_console.h"

namespace {

// Each read is 64 KiB; 32 of them make 0x200000 bytes, or 2 MiB.
constexpr std::uint32_t kBlock = 0x10000;
constexpr int kBlocksPerSnapshot = 32;

// Members are initialised in declaration order, and the console and the link take references to
// the members declared before them, so that order must stay. The buffer holds a whole snapshot.
struct LinkOnConsole {
    tavik::SteadyClock clock;
    tavik::sim::SimulatedConsole console{clock};
    tavik::CLink link{console, clock};
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kBlock * kBlocksPerSnapshot);
};

// Each iteration reads the same first 64 KiB at 0x80000000 into the start of the buffer.
void BM_ReadMemory64K(benchmark::State& state) {
    LinkOnConsole setup;
    for (auto _ : state) {
        if (!setup.link.ReadMemory(0x80000000, kBlock, setup.buffer.data()))
            state.SkipWithError("ReadMemory failed");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBlock);
}
BENCHMARK(BM_ReadMemory64K)->Unit(benchmark::kMillisecond);

void BM_Snapshot2MB(benchmark::State& state) {
    LinkOnConsole setup;
    for (auto _ : state) {
        for (int block = 0; block < kBlocksPerSnapshot; ++block) {
            // Offsets run from 0 to 0x1F0000, covering 0x80000000 to 0x801FFFFF, and each block
            // lands at the same offset in the buffer.
            const std::uint32_t offset = kBlock * static_cast<std::uint32_t>(block);
            if (!setup.link.ReadMemory(0x80000000 + offset, kBlock, setup.buffer.data() + offset))
                state.SkipWithError("ReadMemory failed");
        }
        // Makes the buffer writes count as observed, so the reads cannot be optimised away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBlock *
                            kBlocksPerSnapshot);
}
BENCHMARK(BM_Snapshot2MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
