// Decode and Assemble speed over a 2 MB image: the demo game's code, words of
// every encoding slot and random words. When Capstone is available the same
// words are decoded to text by it in the same run, for comparison.
//
//   scripts/bench.sh disasm
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "disasm/assembler.h"
#include "disasm/disassembler.h"
#include "word_corpus.h"

#ifdef TAVIK_HAVE_CAPSTONE
#include <capstone/capstone.h>
#endif

namespace {

using namespace tavik;

// 0x200000 bytes of 4-byte words gives 524288 words; the image always holds exactly this many,
// whatever the corpus sizes.
constexpr std::size_t kImageWords = 0x200000 / 4;
// Address of the image's first word, passed to each decoder and advanced by 4 per word, so each
// word is decoded at its own position.
constexpr std::uint32_t kBase = 0x80010000;

// Built on the first call and shared by every benchmark, so Decode, Capstone and the listing
// behind Assemble all see the same words.
const std::vector<std::uint32_t>& Image() {
    static const std::vector<std::uint32_t> image = [] {
        std::vector<std::uint32_t> words = test::DemoGameCode();
        const auto slots = test::EncodingSlotWords(31, 800);
        words.insert(words.end(), slots.begin(), slots.end());
        // Truncating first keeps the subtraction below from wrapping around as an unsigned value
        // when the demo code and slot words alone exceed the image. The random fill is then zero
        // words.
        if (words.size() > kImageWords) words.resize(kImageWords);
        const auto random = test::RandomWords(32, kImageWords - words.size());
        words.insert(words.end(), random.begin(), random.end());
        return words;
    }();
    return image;
}

// "mnemonic operands" of every defined word of the image.
const std::vector<std::string>& Listing() {
    static const std::vector<std::string> listing = [] {
        std::vector<std::string> lines;
        CDisassembler disassembler;
        DisasmLine line;
        // The address still advances for words that are left out of the listing, so every kept
        // line carries its word's own address.
        std::uint32_t address = kBase;
        for (const std::uint32_t word : Image()) {
            disassembler.Decode(line, address, word);
            address += 4;
            if (!line.mnemonic.empty()) lines.push_back(line.mnemonic + " " + line.operands);
        }
        return lines;
    }();
    return listing;
}

// A kIsRate counter is divided by the elapsed time. For example, 524288 lines over 10 iterations
// in 0.5 s reports about 10.5 million lines/s.
void LinesPerSecond(benchmark::State& state, std::size_t lines) {
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// Every option is set to the same value, from 0 up to kDisasmOptionCount - 1. This relies on the
// options being numbered contiguously from 0.
void DecodeImage(benchmark::State& state, bool allOptions) {
    const auto& image = Image();
    CDisassembler disassembler;
    for (int option = 0; option < kDisasmOptionCount; ++option)
        disassembler.SetOption(static_cast<DisasmOption>(option), allOptions);
    DisasmLine line;
    for (auto _ : state) {
        // Reset on each pass so that each iteration decodes the same words at the same addresses.
        std::uint32_t address = kBase;
        for (const std::uint32_t word : image) {
            disassembler.Decode(line, address, word);
            // Keeps the decoded text observable, so the compiler cannot drop the Decode call.
            benchmark::DoNotOptimize(line.operands.data());
            address += 4;
        }
    }
    // Counts every word, undefined ones included, so this rate and Capstone's share the same
    // count.
    LinesPerSecond(state, image.size());
}

void BM_Decode(benchmark::State& state) {
    DecodeImage(state, false);
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

void BM_DecodeAllOptions(benchmark::State& state) {
    DecodeImage(state, true);
}
BENCHMARK(BM_DecodeAllOptions)->Unit(benchmark::kMillisecond);

#ifdef TAVIK_HAVE_CAPSTONE
// Capstone decodes each word to mnemonic and operand text, detail off; words
// it does not know are skipped as our Decode gives them an empty line.
void BM_Capstone(benchmark::State& state) {
    const auto& image = Image();
    csh handle;
    // On failure there is no handle to close, so the benchmark returns straight after skipping.
    if (cs_open(CS_ARCH_MIPS, static_cast<cs_mode>(CS_MODE_MIPS32 | CS_MODE_LITTLE_ENDIAN),
                &handle) != CS_ERR_OK) {
        state.SkipWithError("cs_open failed");
        return;
    }
    cs_option(handle, CS_OPT_DETAIL, CS_OPT_OFF);
    // A single instruction buffer is reused by every cs_disasm_iter call and freed once the loop
    // ends.
    cs_insn* insn = cs_malloc(handle);
    for (auto _ : state) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.data());
        std::uint64_t address = kBase;
        for (std::size_t i = 0; i < image.size(); ++i) {
            // cs_disasm_iter advances code, size and at. Fresh copies for each word mean a
            // rejected word leaves the next call unaffected.
            const std::uint8_t* code = bytes + i * 4;
            std::size_t size = 4;
            std::uint64_t at = address;
            benchmark::DoNotOptimize(cs_disasm_iter(handle, &code, &size, &at, insn));
            benchmark::DoNotOptimize(insn->op_str);
            address += 4;
        }
    }
    cs_free(insn, 1);
    cs_close(&handle);
    LinesPerSecond(state, image.size());
}
BENCHMARK(BM_Capstone)->Unit(benchmark::kMillisecond);
#endif

void BM_Assemble(benchmark::State& state) {
    const auto& listing = Listing();
    CAssembler assembler;
    for (auto _ : state) {
        // Only the lines that have a mnemonic are assembled, so the rate counts fewer lines than
        // the image has words.
        for (const std::string& text : listing) benchmark::DoNotOptimize(assembler.Assemble(text));
    }
    LinesPerSecond(state, listing.size());
}
BENCHMARK(BM_Assemble)->Unit(benchmark::kMillisecond);

// Prints the benchmarks as usual, then the Decode to Capstone ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // The framework calls this for each benchmark's runs. The last lines/s value seen under each
    // run name is kept, and printing is then passed on to the console reporter.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto it = run.counters.find("lines/s");
            if (it != run.counters.end()) rates_[run.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintSummary() const {
        const auto decode = rates_.find("BM_Decode");
        const auto capstone = rates_.find("BM_Capstone");
        // If BM_Decode did not run, for example because a filter left it out, no summary is
        // printed at all.
        if (decode == rates_.end()) return;
        std::printf("Decode: %.0f lines/s\n", decode->second);
        if (capstone == rates_.end()) {
            std::printf("Capstone: not built in (libcapstone-dev missing)\n");
        } else {
            // A ratio above 1 means Decode is faster; for example, 40e6 / 20e6 prints 2.00.
            std::printf("Capstone: %.0f lines/s\nDecode / Capstone: %.2f\n", capstone->second,
                        decode->second / capstone->second);
        }
        const auto assemble = rates_.find("BM_Assemble");
        if (assemble != rates_.end()) std::printf("Assemble: %.0f lines/s\n", assemble->second);
    }

  private:
    std::map<std::string, double> rates_;
};

}  // namespace

// A main of its own, so that the runs go through RatioReporter and its summary prints after all of
// them.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
