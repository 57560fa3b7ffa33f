// The analysis reports over the game's code area, 0x1F0000 bytes read in one
// piece through the link from the simulated console, then scanned.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "link/link.h"
#include "memview/link_memory_source.h"
#include "memview/report_command.h"
#include "sim/simulated_console.h"
#include "support/counting_shell.h"

namespace {

struct ReportSetup {
    tavik::SteadyClock clock;
    tavik::sim::SimulatedConsole console{clock};
    tavik::CLink link{console, clock};
    tavik::test::CountingShell shell;  // nobody to tell: a failed read skips the run
    tavik::LinkMemorySource source{link, shell};
    tavik::CDisassembler disassembler;
    std::vector<std::uint8_t> image;
};

// What the editor's command does between its question and the file: the
// read through the link and the whole report text.
void RunReport(benchmark::State& state, tavik::ReportKind kind) {
    ReportSetup setup;
    for (auto _ : state) {
        if (!tavik::ReadReportImage(setup.source, setup.image, false)) {
            state.SkipWithError("ReadMemory failed");
            break;
        }
        std::string text = tavik::BuildReport(kind, setup.image, setup.disassembler, {});
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * tavik::kReportBytes);
}

void BM_AbsoluteReportWithRead(benchmark::State& state) {
    RunReport(state, tavik::ReportKind::Absolute);
}
BENCHMARK(BM_AbsoluteReportWithRead)->Unit(benchmark::kMillisecond);

void BM_JalReportWithRead(benchmark::State& state) {
    RunReport(state, tavik::ReportKind::Jal);
}
BENCHMARK(BM_JalReportWithRead)->Unit(benchmark::kMillisecond);

void BM_SltiReportWithRead(benchmark::State& state) {
    RunReport(state, tavik::ReportKind::Slti);
}
BENCHMARK(BM_SltiReportWithRead)->Unit(benchmark::kMillisecond);

// The scan alone, to see what the read costs.
void BM_AbsoluteScanOnly(benchmark::State& state) {
    ReportSetup setup;
    if (!tavik::ReadReportImage(setup.source, setup.image, false)) {
        state.SkipWithError("ReadMemory failed");
        return;
    }
    for (auto _ : state) {
        std::string text = tavik::AbsoluteReport(setup.image, setup.disassembler, {});
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_AbsoluteScanOnly)->Unit(benchmark::kMillisecond);

// A code area full to the last word, as a big game has it: every word an
// instruction (a fixed pseudo-random mix), none of them the quick nop.
void BM_AbsoluteScanDense(benchmark::State& state) {
    std::vector<std::uint8_t> image(tavik::kReportBytes);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < image.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        image[i] = static_cast<std::uint8_t>(seed >> 16);
    }
    const tavik::CDisassembler disassembler;
    for (auto _ : state) {
        std::string text = tavik::AbsoluteReport(image, disassembler, {});
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_AbsoluteScanDense)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
