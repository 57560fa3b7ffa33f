// Raw files for "UpLoad mem to PSX", sent to the simulated console through
// the link. The input picks the start address (in or near one of the memory
// regions) and the rest is the file. A file that fits the writable region of
// its start arrives byte for byte; anything else is refused before a single
// link byte, with a message.
#include <algorithm>
#include <cstdint>

#include "fuzz_support.h"
#include "link/link.h"
#include "sim/simulated_console.h"
#include "support/counting_port.h"
#include "support/counting_shell.h"
#include "transfer/memory_transfer.h"

namespace {

using namespace tavik;

constexpr std::size_t kHead = 5;  // region choice, then a 32-bit position

PsxAddress StartAddress(const std::uint8_t* head) {
    const std::uint32_t word = std::uint32_t{head[1]} | std::uint32_t{head[2]} << 8 |
                               std::uint32_t{head[3]} << 16 | std::uint32_t{head[4]} << 24;
    const std::size_t choice = head[0] % (kMemoryRegions.size() + 1);
    if (choice == kMemoryRegions.size()) return word;  // anywhere at all
    const MemoryRegion& region = kMemoryRegions[choice];
    // Anywhere in the region or just past its end, where the space runs out.
    return region.first + word % (region.last - region.first + 1 + 0x100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile file("fuzz.bin");
    static ManualClock clock;
    static sim::SimulatedConsole console(clock);
    if (size < kHead) return 0;

    const PsxAddress start = StartAddress(data);
    const auto bytes = fuzz::Bytes(data + kHead, size - kHead);
    const std::string& path = file.Write(bytes);

    test::CountingPort port(console);  // a refusal sends nothing
    CLink link(port, clock);
    test::CountingShell shell;
    const TransferResult result = UploadFileToMemory(link, shell, path, start);

    const std::uint32_t space = UploadSpace(start);
    if (space == 0 || bytes.size() > space) {
        TAVIK_FUZZ_CHECK(result == TransferResult::NothingSent);
        TAVIK_FUZZ_CHECK(port.accesses == 0);
        TAVIK_FUZZ_CHECK(shell.boxes == 1);
        return 0;
    }
    TAVIK_FUZZ_CHECK(result == TransferResult::Done);
    TAVIK_FUZZ_CHECK(shell.boxes == 0);
    if (bytes.empty()) return 0;
    const std::uint8_t* memory =
        console.Memory().Span(start, static_cast<std::uint32_t>(bytes.size()));
    TAVIK_FUZZ_CHECK(memory != nullptr);
    TAVIK_FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), memory));
    return 0;
}
