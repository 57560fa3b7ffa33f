// The interpreter's control side: reset, register access, COP0, exceptions
// and the debug breakpoint registers. The hot decode loop is in cpu.cpp.
#include "sim/cpu.h"

#include "sim/cpu_decode.h"

namespace tavik::sim {

using namespace decode;

Cpu::Cpu(MemoryMap& memory) : memory_(memory), ram_(memory.Ram()), bios_(memory.Bios()) {
    Reset();
}

void Cpu::Reset() {
    gpr_.fill(0);
    hi_ = lo_ = 0;
    SetPc(kResetVector);
    loadReg_ = loadValue_ = nextLoadReg_ = nextLoadValue_ = 0;
    cop0_.fill(0);
    cop0_[cop0::kSr] = cop0::kSrBev;
    cop0_[cop0::kPrid] = 0x00000002;
    UpdateArming();
    breakHit_ = false;
    lastBreak_ = {};
}

void Cpu::SetGpr(int n, std::uint32_t value) {
    if (n <= 0 || n > 31) return;
    gpr_[n] = value;
    if (loadReg_ == static_cast<std::uint32_t>(n)) loadReg_ = 0;
}

void Cpu::SetPc(std::uint32_t pc) {
    pc_ = pc;
    nextPc_ = pc + 4;
    inDelaySlot_ = false;
    skipExecBreak_ = false;
}

void Cpu::SetCop0(int n, std::uint32_t value) {
    switch (n) {
        case cop0::kBpc:
        case cop0::kBda:
        case cop0::kBdam:
        case cop0::kBpcm:
            cop0_[n] = value;
            break;
        case cop0::kDcic:
            cop0_[n] = value;
            UpdateArming();
            break;
        case cop0::kSr:
            cop0_[n] = value;
            break;
        case cop0::kCause:  // only the two software interrupt bits are writable
            cop0_[n] = (cop0_[n] & ~0x300u) | (value & 0x300u);
            break;
        default:
            break;
    }
}

void Cpu::SetBreakpoint(std::uint32_t execAddress, std::uint32_t dataAddress,
                        std::uint32_t execMask, std::uint32_t dataMask, std::uint32_t control) {
    cop0_[cop0::kBpc] = execAddress;
    cop0_[cop0::kBda] = dataAddress;
    cop0_[cop0::kBpcm] = execMask;
    cop0_[cop0::kBdam] = dataMask;
    cop0_[cop0::kDcic] = control;
    UpdateArming();
}

void Cpu::UpdateArming() {
    arming_ = BreakArming::From(cop0_[cop0::kDcic]);
    // The run loop is chosen by the arming; make it choose again.
    leaveLoop_ = true;
}

void Cpu::RaiseException(ExceptionCode code, std::uint32_t coprocessor) {
    std::uint32_t cause = cop0_[cop0::kCause] & 0x300u;
    cause |= static_cast<std::uint32_t>(code) << 2;
    cause |= (coprocessor & 3) << 28;
    std::uint32_t epc = currentPc_;
    if (currentInDelaySlot_) {
        cause |= cop0::kCauseBranchDelay;
        epc -= 4;
    }
    cop0_[cop0::kCause] = cause;
    cop0_[cop0::kEpc] = epc;
    const std::uint32_t sr = cop0_[cop0::kSr];
    // Push the kernel/user and interrupt-enable pairs; the new pair is kernel, disabled.
    cop0_[cop0::kSr] = (sr & ~0x3Fu) | ((sr << 2) & 0x3Fu);
    pc_ = (sr & cop0::kSrBev) != 0 ? kRomExceptionVector : kRamExceptionVector;
    nextPc_ = pc_ + 4;
    branchTaken_ = false;
}

void Cpu::AddressError(ExceptionCode code, std::uint32_t badAddress) {
    cop0_[cop0::kBadVaddr] = badAddress;
    RaiseException(code);
}

void Cpu::CheckDataBreak(std::uint32_t address, bool write) {
    if (!(write ? arming_.write : arming_.read)) return;
    if (!BreakMatches(address, cop0_[cop0::kBda], cop0_[cop0::kBdam])) return;
    breakHit_ = true;
    lastBreak_ = {write ? BreakReason::DataWrite : BreakReason::DataRead,
                  currentInDelaySlot_ ? currentPc_ - 4 : currentPc_, address};
    cop0_[cop0::kDcic] |= kBreakHitAny | kBreakHitData | (write ? kBreakHitWrite : kBreakHitRead);
}

void Cpu::ExecuteCop0(std::uint32_t instr) {
    switch (Rs(instr)) {
        case 0x00:  // mfc0 arrives with the delay of a load
            DelayedLoad(Rt(instr), cop0_[Rd(instr)]);
            break;
        case 0x04:  // mtc0
            SetCop0(static_cast<int>(Rd(instr)), gpr_[Rt(instr)]);
            break;
        case 0x10:
            if ((instr & 63) == 0x10) {  // rfe: pop the kernel/user and interrupt-enable pairs
                const std::uint32_t sr = cop0_[cop0::kSr];
                cop0_[cop0::kSr] = (sr & ~0xFu) | ((sr >> 2) & 0xFu);
                break;
            }
            RaiseException(ExceptionCode::Reserved);
            break;
        default:
            RaiseException(ExceptionCode::Reserved);
            break;
    }
}

}  // namespace tavik::sim
