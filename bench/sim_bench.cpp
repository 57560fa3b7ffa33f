// Interpreter speed: instructions per second while the demo game runs. One
// instruction takes one console cycle, so the real console manages about
// 34 million a second; the goal is three times that.
#include <benchmark/benchmark.h>

#include "sim/machine.h"

namespace {

using tavik::sim::Machine;

void RunFrames(benchmark::State& state, Machine& machine) {
    std::uint64_t instructions = 0;
    for (auto _ : state) instructions += machine.Run(Machine::kCyclesPerFrame).cycles;
    state.counters["instructions/s"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
    // Console seconds run per second: how many times faster than the real console.
    state.counters["console seconds"] = benchmark::Counter(
        static_cast<double>(instructions) / Machine::kCyclesPerSecond, benchmark::Counter::kIsRate);
}

void BM_DemoGameAttractMode(benchmark::State& state) {
    Machine machine;
    RunFrames(state, machine);
}
BENCHMARK(BM_DemoGameAttractMode)->Unit(benchmark::kMillisecond);

// With the debug breakpoint armed every instruction and access is compared:
// the slower loop a user meets while waiting for a hit.
void BM_DemoGameBreakpointArmed(benchmark::State& state) {
    Machine machine;
    // Execute and data write at an address the game never reaches.
    machine.SetBreakpoint(0x801FF000, 0x801FF000, 0xFFFFFFFF, 0xFFFFFFFF,
                          tavik::sim::kBreakEnables | tavik::sim::kBreakExecute |
                              tavik::sim::kBreakDataAccess | tavik::sim::kBreakDataWrite);
    RunFrames(state, machine);
}
BENCHMARK(BM_DemoGameBreakpointArmed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
