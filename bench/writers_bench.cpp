// Who writes a cell, as fast as the list takes hits: on the simulated console
// through its cartridge, and through its GDB server on loopback. The game
// stores to the watched word K times a video frame; the list's timer polls
// every 10 ms, as the window's does. "hits/s" is what the list recorded per
// second of host time, "frames/s" the frames the game itself got through
// (60 at its full rate).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "debug/break_wait.h"
#include "link/link.h"
#include "served_on_loopback.h"
#include "sim/simulated_console.h"
#include "support/psx_exe_image.h"
#include "writers/access_watch.h"

namespace {

constexpr tavik::PsxAddress kCell = 0x80020000;
constexpr tavik::PsxAddress kFrames = 0x80020004;  // the game's own frame count

// Each video frame: K stores to the cell (the loop's store in its branch's
// delay slot), then the frame count one up.
std::vector<std::uint8_t> StoresPerFrameExe(std::uint16_t stores) {
    const std::uint32_t program[] = {
        0x3C088002,            // lui   t0, 0x8002        the cell
        0x3C091F80,            // lui   t1, 0x1F80
        0x35292004,            // ori   t1, t1, 0x2004    the video frame counter
        0x8D2A0000,            // wait: lw t2, 0(t1)
        0x00000000,            // nop
        0x114BFFFD,            // beq   t2, t3, wait
        0x00000000,            // nop
        0x01405821,            // addu  t3, t2, zero
        0x240C0000u | stores,  // addiu t4, zero, K
        0x258CFFFF,            // store: addiu t4, t4, -1
        0x1580FFFE,            // bne   t4, zero, store
        0xAD0C0000,            // sw    t4, 0(t0)
        0x8D0D0004,            // lw    t5, 4(t0)
        0x00000000,            // nop
        0x25AD0001,            // addiu t5, t5, 1
        0x1000FFF3,            // b     wait
        0xAD0D0004,            // sw    t5, 4(t0)
    };
    return tavik::test::PsxExeImage(program);
}

std::uint32_t ReadWord(tavik::CLink& link, tavik::PsxAddress address) {
    const std::uint32_t word = link.ReadWord(address);
    link.Resume();
    return word;
}

// The list's timer for as long as the benchmark runs.
void Watch(benchmark::State& state, tavik::CLink& link) {
    const std::uint32_t framesBefore = ReadWord(link, kFrames);
    tavik::AccessWatch watch(link, kCell, 4, tavik::AccessKind::Writes);
    if (!watch.Start()) {
        state.SkipWithError("the watch was refused");
        return;
    }
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(tavik::kBreakPollMs));
        watch.Poll();
    }
    watch.Stop();
    const std::uint32_t frames = ReadWord(link, kFrames) - framesBefore;
    state.counters["hits/s"] =
        benchmark::Counter(static_cast<double>(watch.list().hits()), benchmark::Counter::kIsRate);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (watch.list().lines().size() != 1) state.SkipWithError("not the one store");
}

bool Load(benchmark::State& state, tavik::sim::SimulatedConsole& console) {
    std::string error;
    if (console.LoadExe(StoresPerFrameExe(static_cast<std::uint16_t>(state.range(0))), error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_WritersOnSimulatedConsole(benchmark::State& state) {
    tavik::SteadyClock clock;
    tavik::sim::SimulatedConsole console{clock};
    if (!Load(state, console)) return;
    tavik::CLink link{console, clock};
    Watch(state, link);
}
BENCHMARK(BM_WritersOnSimulatedConsole)
    ->Arg(1)
    ->Arg(20)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_WritersOverGdbLoopback(benchmark::State& state) {
    tavik::SteadyClock clock;
    tavik::sim::SimulatedConsole console{clock};
    if (!Load(state, console)) return;
    tavik::bench::OverGdbLoopback(state, clock, console,
                                  [&](tavik::CLink& link) { Watch(state, link); });
}
BENCHMARK(BM_WritersOverGdbLoopback)
    ->Arg(1)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
