// The code search's 2 MB snapshot through the GDB remote protocol on
// loopback: from the simulated console's own server (on a thread of its own)
// and from qemu-system-mipsel's stub (a Malta board with the tests' bare-metal
// program; skipped without that qemu), against the same snapshot through the
// simulated link.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gdbremote/gdb_backend.h"
#include "gdbremote/qemu_under_stub.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "served_on_loopback.h"
#include "sim/simulated_console.h"

namespace {

constexpr std::uint32_t kBlock = 0x10000;
constexpr int kBlocksPerSnapshot = 32;
constexpr std::uint32_t kSnapshot = kBlock * kBlocksPerSnapshot;

// The snapshot as the code search takes it: 32 reads of 64 KiB.
void TakeSnapshots(benchmark::State& state, tavik::CLink& link) {
    std::vector<std::uint8_t> buffer(kSnapshot);
    for (auto _ : state) {
        for (std::uint32_t offset = 0; offset < kSnapshot; offset += kBlock) {
            if (!link.ReadMemory(0x80000000 + offset, kBlock, buffer.data() + offset)) {
                state.SkipWithError("ReadMemory failed");
                return;
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSnapshot);
}

void BM_SnapshotOverGdbLoopback(benchmark::State& state) {
    tavik::SteadyClock clock;
    tavik::sim::SimulatedConsole console{clock};
    tavik::bench::OverGdbLoopback(state, clock, console,
                                  [&](tavik::CLink& link) { TakeSnapshots(state, link); });
}
BENCHMARK(BM_SnapshotOverGdbLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnapshotOverQemuSystemStub(benchmark::State& state) {
    const auto qemu = tavik::test::FindOnPath("qemu-system-mipsel");
    if (qemu.empty()) {
        state.SkipWithError("qemu-system-mipsel not found (Debian's qemu-system-mips)");
        return;
    }
    tavik::test::QemuUnderStub machine;
    std::string error;
    // Held before its first instruction: the snapshot reads a machine at rest.
    if (!machine.Start(qemu,
                       {"-M", "malta", "-nodefaults", "-display", "none", "-kernel",
                        TAVIK_MALTA_PROGRAM, "-S", "-gdb", "tcp:127.0.0.1:{port}"},
                       error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The program's code and 2 MB block start at 80100000.
    const auto backend = machine.Connect(0x80100000, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    tavik::SteadyClock clock;
    tavik::AbsentPortIo noCard;
    tavik::CLink link{noCard, clock};
    link.SetRemote(backend.get());
    TakeSnapshots(state, link);
}
BENCHMARK(BM_SnapshotOverQemuSystemStub)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SnapshotOverSimulatedLink(benchmark::State& state) {
    tavik::SteadyClock clock;
    tavik::sim::SimulatedConsole console{clock};
    tavik::CLink link{console, clock};
    TakeSnapshots(state, link);
}
BENCHMARK(BM_SnapshotOverSimulatedLink)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
