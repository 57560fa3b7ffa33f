// The interpreter's control side: reset, register access, COP0, exceptions
// and the debug breakpoint registers. The hot decode loop is in cpu.cpp.
#include "sim/cpu.h"

#include "sim/cpu_decode.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
    debuggerPassExecute_ = debuggerPassWatch_ = 0;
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

void Cpu::SetDebuggerPoints(DebuggerPoints points) {
    debugger_ = std::move(points);
    debuggerArmed_ = !debugger_.Empty();
    leaveLoop_ = true;
}

namespace {

// The bytes the load or store `instr` at `address` is about to touch; false
// for any other instruction and for one that faults before touching memory.
bool PendingAccess(MipsInstruction instr, std::uint32_t address, std::uint32_t& begin,
                   std::uint32_t& size, bool& write) {
    const std::uint32_t op = instr.Opcode();
    const std::uint32_t byte = address & 3;
    write = op >= 0x28;
    begin = address;
    switch (op) {
        case 0x20:  // lb, lbu, sb
        case 0x24:
        case 0x28:
            size = 1;
            return true;
        case 0x21:  // lh, lhu, sh
        case 0x25:
        case 0x29:
            size = 2;
            return (address & 1) == 0;
        case 0x23:  // lw, sw
        case 0x2B:
            size = 4;
            return byte == 0;
        case 0x22:  // lwl, swl: from the word's start up to the address
        case 0x2A:
            begin = address & ~3u;
            size = byte + 1;
            return true;
        case 0x26:  // lwr, swr: from the address to the word's end
        case 0x2E:
            size = 4 - byte;
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Cpu::DebuggerStops(std::uint32_t pc) {
    const bool passExecute = debuggerPassExecute_ > 0;
    const bool passWatch = debuggerPassWatch_ > 0;
    if (passExecute) --debuggerPassExecute_;
    if (passWatch) --debuggerPassWatch_;
    if (!passExecute)
        for (const std::uint32_t address : debugger_.execute)
            if (address == pc) return StopForDebugger(BreakReason::Execute, 0);
    if (passWatch || debugger_.watches.empty() || (pc & 3) != 0) return false;
    const std::uint8_t* code = memory_.Span(pc, 4);
    if (code == nullptr) return false;
    MipsInstruction instr;
    std::memcpy(&instr.word, code, 4);
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
    bool write = false;
    if (!PendingAccess(instr, gpr_[instr.Rs()] + SImm(instr), begin, size, write)) return false;
    const std::uint64_t accessBegin = MemoryMap::Physical(begin);
    for (const WatchRange& watch : debugger_.watches) {
        if (!(write ? watch.write : watch.read)) continue;
        const std::uint64_t watchBegin = MemoryMap::Physical(watch.address);
        if (accessBegin < watchBegin + watch.length && watchBegin < accessBegin + size) {
            // The first watched byte touched, in the watch's own segment.
            const auto offset =
                static_cast<std::uint32_t>(std::max(accessBegin, watchBegin) - watchBegin);
            return StopForDebugger(write ? BreakReason::DataWrite : BreakReason::DataRead,
                                   watch.address + offset);
        }
    }
    return false;
}

bool Cpu::StopForDebugger(BreakReason reason, std::uint32_t dataAddress) {
    // The execute points were looked at before the watches: a watch stop passes both.
    const bool watch = reason != BreakReason::Execute;
    debuggerPassExecute_ = 1;
    debuggerPassWatch_ = watch ? 1 : 0;
    if (watch && inDelaySlot_) {
        // As the CPU takes an exception in a delay slot: back to the branch,
        // which runs again on resume (the two instructions pass). Only a load
        // landing between the two runs of the branch could tell, and code
        // never reads a register in the load's delay slot.
        nextPc_ = pc_;
        pc_ -= 4;
        inDelaySlot_ = false;
        debuggerPassExecute_ = debuggerPassWatch_ = 2;
    }
    lastBreak_ = {reason, pc_, dataAddress, true};
    return true;
}

void Cpu::ExecuteCop0(MipsInstruction instr) {
    switch (instr.Rs()) {
        case 0x00:  // mfc0 arrives with the delay of a load
            DelayedLoad(instr.Rt(), cop0_[instr.Rd()]);
            break;
        case 0x04:  // mtc0
            SetCop0(static_cast<int>(instr.Rd()), gpr_[instr.Rt()]);
            break;
        case 0x10:
            if (instr.Funct() == 0x10) {  // rfe: pop the kernel/user and interrupt-enable pairs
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
