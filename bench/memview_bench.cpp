// The memory editor's two costs: painting a screen from its cache, and moving
// through a region over the link.
//
//   scripts/bench.sh memview
//
// Render: 64 rows in each mode from a cache filled with the demo game's code,
// next to the disassembler's own Decode over the same 64 words, so the cost of
// a Disassembly row can be read off in Decodes (rows/s against decodes/s).
// PageDown: Home, then Page Down until the view reaches the end of the 2 MB k0
// region, through CLink on the simulated console, as holding the key does.
#include <benchmark/benchmark.h>

#include <array>

#include "disasm/disassembler.h"
#include "link/link.h"
#include "memview/link_memory_source.h"
#include "memview/memory_view.h"
#include "memview/row_renderer.h"
#include "sim/simulated_console.h"
#include "support/counting_shell.h"

namespace {

using namespace tavik;

constexpr PsxAddress kCode = 0x80010000;  // where the demo game's code starts
constexpr int kScreenRows = 64;

// An open memory editor on the simulated console: it holds the console, so
// the game does not run between the reads.
struct EditorOnConsole {
    SteadyClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    test::CountingShell shell;  // any box means the run went wrong
    LinkMemorySource source{link, shell};
    MemoryView view{source};

    explicit EditorOnConsole(int lines) {
        view.LayoutLines((lines + 1) * view.charHeight());
        view.ReloadCache(true);  // the window is shown
    }
};

ViewMode ModeOf(benchmark::State& state) {
    return static_cast<ViewMode>(state.range(0));
}

void RowsPerSecond(benchmark::State& state, const char* name, int rows) {
    state.counters[name] =
        benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// One repaint of 64 rows, as the window asks for them, from the cache alone.
void BM_RenderScreen(benchmark::State& state) {
    EditorOnConsole editor(kScreenRows);
    editor.view.SetViewMode(ModeOf(state));
    editor.view.JumpTo(kCode);
    if (editor.shell.boxes != 0 || !editor.view.cache().Byte(editor.view.viewStart()))
        state.SkipWithError("the cache could not be filled");
    RowRenderer renderer;
    CDisassembler disassembler;
    const RowStyle style;
    int rows = 0;
    for (auto _ : state) {
        RenderScreen(renderer, editor.view, disassembler, editor.link.regs, style,
                     [&](int, const RenderedRow& row) {
                         benchmark::DoNotOptimize(row.pieces[0].text.data());
                         ++rows;
                     });
    }
    if (rows != kScreenRows * static_cast<int>(state.iterations()))
        state.SkipWithError("not a full screen");
    RowsPerSecond(state, "rows/s", kScreenRows);
}
BENCHMARK(BM_RenderScreen)
    ->ArgName("mode")
    ->Arg(static_cast<int>(ViewMode::Byte))
    ->Arg(static_cast<int>(ViewMode::HalfWord))
    ->Arg(static_cast<int>(ViewMode::Word))
    ->Arg(static_cast<int>(ViewMode::Disassembly));

// The disassembler alone over the words of the Disassembly screen above.
void BM_DecodeScreenWords(benchmark::State& state) {
    EditorOnConsole editor(kScreenRows);
    editor.view.SetViewMode(ViewMode::Disassembly);
    editor.view.JumpTo(kCode);
    std::array<std::uint32_t, kScreenRows> words{};
    const std::uint32_t first = editor.view.viewStart();
    for (std::uint32_t i = 0; i < words.size(); ++i) {
        const auto word = editor.view.cache().Word(first + 4 * i);
        if (!word) state.SkipWithError("the cache could not be filled");
        words[i] = word.value_or(0);
    }
    CDisassembler disassembler;
    DisasmLine line;
    for (auto _ : state) {
        PsxAddress address = kCode;
        for (const std::uint32_t word : words) {
            disassembler.Decode(line, address, word);
            benchmark::DoNotOptimize(line.operands.data());
            address += 4;
        }
    }
    RowsPerSecond(state, "decodes/s", kScreenRows);
}
BENCHMARK(BM_DecodeScreenWords);

// Holding Page Down from the top of k0 to its end in Byte mode: each step
// moves the cursor by the visible bytes and keeps the cache over the view,
// reading 2 KB whenever the view leaves it.
void BM_PageDownThroughK0(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    EditorOnConsole editor(lines);
    MemoryView& view = editor.view;
    const std::uint64_t regionBytes = std::uint64_t{view.limit()} + 1;
    std::int64_t steps = 0;
    for (auto _ : state) {
        view.PressKey(NavKey::Home);
        while (std::uint64_t{view.viewStart()} + view.visibleBytes() < regionBytes) {
            const std::uint32_t before = view.viewStart();
            view.PressKey(NavKey::PageDown);
            ++steps;
            if (view.viewStart() == before) {
                state.SkipWithError("Page Down did not move the view");
                break;
            }
        }
    }
    if (editor.shell.boxes != 0 || !view.cache().Byte(view.limit()))
        state.SkipWithError("a read failed on the way");
    state.SetBytesProcessed(static_cast<std::int64_t>(regionBytes) * state.iterations());
    state.counters["PageDown"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
    state.counters["s/PageDown"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageDownThroughK0)
    ->ArgName("lines")
    ->Arg(MemoryView::kMaxDumpLines)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
