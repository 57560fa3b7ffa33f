// PS-X EXE files as "Load program..." and --exe take them: the header read
// and checked, then the program loaded into the simulated console and run
// for a moment. What the header accepts must lie in main RAM above 64 KiB.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "sim/exe_loader.h"
#include "sim/machine.h"
#include "sim/memory_map.h"

namespace {

using namespace tavik::sim;

bool InProgramRam(std::uint32_t address, std::uint64_t size) {
    const std::uint32_t segment = address >> 29;
    const std::uint64_t physical = MemoryMap::Physical(address);
    return (segment == 0 || segment == 4 || segment == 5) && physical >= kFirstProgramAddress &&
           physical + size <= MemoryMap::kRamSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Machine machine;
    const auto file = tavik::fuzz::Bytes(data, size);

    ExeImage image;
    image.pc = 0x12345678;
    std::string error;
    if (!ParseExe(file, image, error)) {
        TAVIK_FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        TAVIK_FUZZ_CHECK(image.pc == 0x12345678 && image.program.empty());
        std::string again;
        TAVIK_FUZZ_CHECK(!machine.LoadExe(file, again) && again == error);
        return 0;
    }
    TAVIK_FUZZ_CHECK(!image.program.empty());
    TAVIK_FUZZ_CHECK(kExeHeaderSize + image.program.size() <= size);
    TAVIK_FUZZ_CHECK(InProgramRam(image.loadAddress, image.program.size()));
    TAVIK_FUZZ_CHECK(image.bssSize == 0 || InProgramRam(image.bssStart, image.bssSize));
    TAVIK_FUZZ_CHECK((image.pc & 3) == 0 && InProgramRam(image.pc, 4));
    TAVIK_FUZZ_CHECK(InProgramRam(image.stackPointer - 4, 4));

    TAVIK_FUZZ_CHECK(machine.LoadExe(file, error));
    // The program is in RAM where the header says, but for the bss cleared over it.
    const std::uint8_t* ram = machine.Memory().Ram();
    const std::uint64_t load = MemoryMap::Physical(image.loadAddress);
    const std::uint64_t bss = MemoryMap::Physical(image.bssStart);
    for (std::size_t i = 0; i < image.program.size(); ++i) {
        const bool cleared = load + i >= bss && load + i < bss + image.bssSize;
        TAVIK_FUZZ_CHECK(ram[load + i] == (cleared ? 0 : image.program[i]));
    }
    machine.Run(20000);  // the BIOS stub starts it; whatever it does stays inside the console
    return 0;
}
