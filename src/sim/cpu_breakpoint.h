#pragma once

#include <cstdint>
#include <vector>

namespace tavik::sim {

// Why the CPU stopped at its debug breakpoint.
enum class BreakReason : std::uint8_t {
    None,
    Execute,    // the execute address matched; the instruction has not run yet
    DataRead,   // a load matched the data address; the load has completed
    DataWrite,  // a store matched the data address; the store has completed
};

// Debug breakpoint control word, laid out like the console CPU's breakpoint
// control register (COP0 register 7): the four bits of kBreakEnables must all
// be set for anything to fire; data breaks also need kBreakDataAccess.
inline constexpr std::uint32_t kBreakEnables = 0xE0800000;  // also the disarmed value
inline constexpr std::uint32_t kBreakExecute = 1u << 24;
inline constexpr std::uint32_t kBreakDataAccess = 1u << 25;
inline constexpr std::uint32_t kBreakDataRead = 1u << 26;
inline constexpr std::uint32_t kBreakDataWrite = 1u << 27;
// Status bits the hardware sets in the control register on a hit.
inline constexpr std::uint32_t kBreakHitAny = 1u << 0;
inline constexpr std::uint32_t kBreakHitExecute = 1u << 1;
inline constexpr std::uint32_t kBreakHitData = 1u << 2;
inline constexpr std::uint32_t kBreakHitRead = 1u << 3;
inline constexpr std::uint32_t kBreakHitWrite = 1u << 4;

struct BreakHit {
    BreakReason reason = BreakReason::None;
    // The breaking instruction, or the branch in front of it when it sits in a delay slot.
    std::uint32_t breakAddress = 0;
    std::uint32_t dataAddress = 0;  // the accessed address of a data break
    // One of the DebuggerPoints, not the breakpoint hardware: breakAddress is
    // then where the CPU stands, the branch of a store in its delay slot.
    bool debugger = false;
};

// A debugger on the remote protocol brings its own points, apart from the
// cartridge's one hardware breakpoint: any number of execute addresses and
// watched ranges. They are checked before each instruction, so a hit leaves
// the instruction (and its access) still to run, as the debugger expects.
// A watch catches its bytes through any mirror of the memory.
struct WatchRange {
    std::uint32_t address;
    std::uint32_t length;  // bytes; 0 watches nothing
    bool read;
    bool write;
};

struct DebuggerPoints {
    std::vector<std::uint32_t> execute;
    std::vector<WatchRange> watches;
    bool Empty() const { return execute.empty() && watches.empty(); }
};

// The enables of one control word, worked out once when it is written.
struct BreakArming {
    bool execute = false;
    bool read = false;
    bool write = false;

    static constexpr BreakArming From(std::uint32_t control) {
        BreakArming arming;
        if ((control & kBreakEnables) != kBreakEnables) return arming;
        const bool data = (control & kBreakDataAccess) != 0;
        arming.execute = (control & kBreakExecute) != 0;
        arming.read = data && (control & kBreakDataRead) != 0;
        arming.write = data && (control & kBreakDataWrite) != 0;
        return arming;
    }
    constexpr bool Any() const { return execute || read || write; }
};

constexpr bool BreakMatches(std::uint32_t access, std::uint32_t address, std::uint32_t mask) {
    return ((access ^ address) & mask) == 0;
}

}  // namespace tavik::sim
