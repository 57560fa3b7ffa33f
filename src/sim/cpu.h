#pragma once

#include <array>
#include <cstdint>

#include "protocol/mips_instruction.h"
#include "sim/cpu_breakpoint.h"
#include "sim/memory_map.h"

namespace tavik::sim {

// COP0 registers the interpreter keeps, by number.
namespace cop0 {
inline constexpr int kBpc = 3;   // breakpoint execute address
inline constexpr int kBda = 5;   // breakpoint data address
inline constexpr int kDcic = 7;  // breakpoint control
inline constexpr int kBadVaddr = 8;
inline constexpr int kBdam = 9;   // breakpoint data address mask
inline constexpr int kBpcm = 11;  // breakpoint execute address mask
inline constexpr int kSr = 12;
inline constexpr int kCause = 13;
inline constexpr int kEpc = 14;
inline constexpr int kPrid = 15;

inline constexpr std::uint32_t kSrBev = 1u << 22;  // exceptions go to the ROM vector
inline constexpr std::uint32_t kCauseBranchDelay = 1u << 31;
}  // namespace cop0

// Exception codes as the Cause register reports them.
enum class ExceptionCode : std::uint32_t {
    Interrupt = 0,
    AddressLoad = 4,   // unaligned load or fetch
    AddressStore = 5,  // unaligned store
    BusFetch = 6,
    BusData = 7,
    Syscall = 8,
    Break = 9,
    Reserved = 10,
    CopUnusable = 11,
    Overflow = 12,
};

inline constexpr std::uint32_t kResetVector = 0xBFC00000;
inline constexpr std::uint32_t kRomExceptionVector = 0xBFC00180;
inline constexpr std::uint32_t kRamExceptionVector = 0x80000080;

// An interpreter of the R3000's integer instruction set with its load and
// branch delay slots, the COP0 registers for exceptions and the debug
// breakpoint hardware. Main RAM is reached directly; everything else goes
// through the MemoryMap.
class Cpu {
  public:
    explicit Cpu(MemoryMap& memory);

    // Registers cleared, pc at the reset vector, exceptions to the ROM vector, breakpoint off.
    void Reset();

    // Runs at most `count` instructions (an exception counts as one) and
    // returns how many ran. A debug breakpoint hit ends it early: LastBreak()
    // tells which. Delay-slot state carries over to the next Run.
    std::uint64_t Run(std::uint64_t count);
    const BreakHit& LastBreak() const { return lastBreak_; }

    std::uint32_t Gpr(int n) const { return gpr_[n & 31]; }
    // Also cancels a load still on its way to that register, so the value set wins.
    void SetGpr(int n, std::uint32_t value);
    std::uint32_t Hi() const { return hi_; }
    std::uint32_t Lo() const { return lo_; }
    void SetHi(std::uint32_t value) { hi_ = value; }
    void SetLo(std::uint32_t value) { lo_ = value; }

    // Address of the next instruction to run.
    std::uint32_t Pc() const { return pc_; }
    // Jumps: the next instruction runs at `pc`, outside any delay slot.
    void SetPc(std::uint32_t pc);
    // True when the instruction at Pc() sits in a branch delay slot.
    bool InDelaySlot() const { return inDelaySlot_; }

    std::uint32_t Cop0(int n) const { return cop0_[n & 31]; }
    // Writes as MTC0 does (read-only registers keep their value).
    void SetCop0(int n, std::uint32_t value);

    // Writes the five breakpoint registers; a control word without the
    // enables (kBreakEnables alone) disarms it.
    void SetBreakpoint(std::uint32_t execAddress, std::uint32_t dataAddress, std::uint32_t execMask,
                       std::uint32_t dataMask, std::uint32_t control);

    // The debugger's points (see DebuggerPoints). After a stop at one, the
    // instruction stopped at runs on the next Run without stopping at that
    // point again (after an execute stop, a watch may still stop it).
    void SetDebuggerPoints(DebuggerPoints points);

  private:
    template <bool kDebug>
    std::uint64_t RunLoop(std::uint64_t count);
    template <bool kDebug>
    void Execute(MipsInstruction instr);
    template <bool kDebug>
    void ExecuteSpecial(MipsInstruction instr);
    template <bool kDebug>
    void ExecuteLoad(std::uint32_t op, MipsInstruction instr);
    template <bool kDebug>
    void ExecuteStore(std::uint32_t op, MipsInstruction instr);
    void ExecuteCop0(MipsInstruction instr);
    void ExecuteRegImm(MipsInstruction instr);

    bool Fetch(std::uint32_t address, std::uint32_t& instr);
    bool FetchSlow(std::uint32_t address, std::uint32_t& instr);
    template <typename T>
    bool LoadSlow(std::uint32_t address, T& value);
    template <typename T>
    bool Load(std::uint32_t address, T& value);
    template <typename T>
    bool Store(std::uint32_t address, T value);

    void SetReg(std::uint32_t n, std::uint32_t value) {
        gpr_[n] = value;
        if (loadReg_ == n) loadReg_ = 0;
    }
    // add, addi and sub: a signed overflow traps and leaves the register alone.
    void SetOrTrapOverflow(std::uint32_t n, bool overflow, std::int32_t value) {
        if (overflow)
            RaiseException(ExceptionCode::Overflow);
        else
            SetReg(n, static_cast<std::uint32_t>(value));
    }
    // A load's value reaches its register after the next instruction.
    void DelayedLoad(std::uint32_t n, std::uint32_t value) {
        nextLoadReg_ = n;
        nextLoadValue_ = value;
    }
    // The register as an lwl/lwr merge sees it: a load still on its way is forwarded.
    std::uint32_t MergeSource(std::uint32_t n) const {
        return loadReg_ == n ? loadValue_ : gpr_[n];
    }
    void Branch(std::uint32_t target) {
        nextPc_ = target;
        branchTaken_ = true;
    }
    void RelativeBranch(bool taken, MipsInstruction instr);
    void RaiseException(ExceptionCode code, std::uint32_t coprocessor = 0);
    void AddressError(ExceptionCode code, std::uint32_t badAddress);
    void CheckDataBreak(std::uint32_t address, bool write);
    void UpdateArming();
    // True (LastBreak set) when a debugger point stops the instruction at `pc`.
    bool DebuggerStops(std::uint32_t pc);
    bool StopForDebugger(BreakReason reason, std::uint32_t dataAddress);

    MemoryMap& memory_;
    std::uint8_t* ram_;
    const std::uint8_t* bios_;

    std::array<std::uint32_t, 32> gpr_{};
    std::uint32_t hi_ = 0;
    std::uint32_t lo_ = 0;
    std::uint32_t pc_ = kResetVector;
    std::uint32_t nextPc_ = kResetVector + 4;
    bool inDelaySlot_ = false;

    // The instruction being executed and whether it sits in a delay slot.
    std::uint32_t currentPc_ = 0;
    bool currentInDelaySlot_ = false;
    // Set by branches and jumps, taken or not: the next instruction is a delay slot.
    bool branchTaken_ = false;

    std::uint32_t loadReg_ = 0;  // 0: no load pending
    std::uint32_t loadValue_ = 0;
    std::uint32_t nextLoadReg_ = 0;
    std::uint32_t nextLoadValue_ = 0;

    std::array<std::uint32_t, 32> cop0_{};
    BreakArming arming_;
    bool leaveLoop_ = false;      // the breakpoint registers changed mid-run
    bool skipExecBreak_ = false;  // resume over an execute hit
    bool breakHit_ = false;
    BreakHit lastBreak_;

    DebuggerPoints debugger_;
    bool debuggerArmed_ = false;
    // Instructions let through after a debugger stop: by the execute points, by the watches.
    std::uint8_t debuggerPassExecute_ = 0;
    std::uint8_t debuggerPassWatch_ = 0;
};

}  // namespace tavik::sim
