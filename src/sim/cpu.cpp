/*
 * Interprets the console's MIPS instructions one at a time. Run keeps calling RunLoop, taking the
 * debug variant of the loop only while a hardware or debugger breakpoint is armed, until the
 * requested count is retired or a break is recorded. Each step fetches at pc_, advances pc_ and
 * nextPc_ to model the branch delay slot, executes, then retires a two-stage load pair so a loaded
 * register becomes visible one instruction late. Fetches, loads and stores read main RAM in place
 * and fall back to the memory map or the I/O device, raising a bus exception when that fails.
 */
#include "sim/cpu.h"

#include "sim/cpu_decode.h"

#include <bit>
#include <cstring>

namespace tavik::sim {

using namespace decode;

static_assert(std::endian::native == std::endian::little,
              "main RAM is read in place: the host must be little-endian like the console");

// Returns the instructions retired, which falls short of count once a break is recorded. The
// variant is chosen again on every pass because arming can change between passes, for example
// after a leaveLoop_ exit.
std::uint64_t Cpu::Run(std::uint64_t count) {
    // Cleared first so a break left from the previous call does not end this one at once.
    lastBreak_ = {};
    std::uint64_t done = 0;
    while (done < count && lastBreak_.reason == BreakReason::None) {
        leaveLoop_ = false;
        if (arming_.Any() || debuggerArmed_) {
            const std::uint64_t ran = RunLoop<true>(count - done);
            done += ran;
            // The debuggerPass values are cleared once an instruction has run, but only when the
            // debugger is not armed.
            if (ran != 0 && !debuggerArmed_) debuggerPassExecute_ = debuggerPassWatch_ = 0;
        } else if (const std::uint64_t ran = RunLoop<false>(count - done); ran != 0) {
            done += ran;
            skipExecBreak_ = false;  // the instruction stopped at has run
            debuggerPassExecute_ = debuggerPassWatch_ = 0;
        }
    }
    return done;
}

// Flattened: the decode switch and the memory fast paths inline into the loop.
template <bool kDebug>
[[gnu::flatten]] std::uint64_t Cpu::RunLoop(std::uint64_t count) {
    // An execute breakpoint returns before the instruction at pc runs, so that instruction is not
    // counted in the result.
    std::uint64_t done = 0;
    while (done < count) {
        const std::uint32_t pc = pc_;
        if constexpr (kDebug) {
            if (arming_.execute && !skipExecBreak_ &&
                BreakMatches(pc, cop0_[cop0::kBpc], cop0_[cop0::kBpcm])) {
                // Inside a delay slot the reported address is the branch's, pc - 4, so the break
                // names the branch that owns the slot.
                lastBreak_ = {BreakReason::Execute, inDelaySlot_ ? pc - 4 : pc, 0};
                cop0_[cop0::kDcic] |= kBreakHitAny | kBreakHitExecute;
                // The skip lets the next pass start at this same address and run the instruction
                // instead of stopping on it again.
                skipExecBreak_ = true;
                return done;
            }
            // Before the hardware's skip is dropped, so the two never take turns at one address.
            if (debuggerArmed_ && DebuggerStops(pc)) return done;
            skipExecBreak_ = false;
        }
        // Copies of the instruction being executed, taken because pc_ moves on before Execute;
        // branch targets and link addresses are computed from currentPc_.
        currentPc_ = pc;
        currentInDelaySlot_ = inDelaySlot_;
        branchTaken_ = false;
        std::uint32_t instr;
        // A failed fetch has already raised its exception; Execute is skipped, but the retire
        // below still runs and the step is counted.
        if (Fetch(pc, instr)) {
            // pc_ takes nextPc_, which the previous instruction may have redirected. For a beq at
            // 0x100, this step sets pc_ to 0x104 and the beq writes the target into nextPc_; the
            // next step runs the slot at 0x104, and the step after that runs the target.
            pc_ = nextPc_;
            nextPc_ = pc_ + 4;
            Execute<kDebug>(MipsInstruction{instr});
        }
        // RelativeBranch sets branchTaken_ even for an untaken branch, so the next instruction is
        // flagged as a delay slot either way.
        inDelaySlot_ = branchTaken_;
        // Retire: the previous instruction's load lands now, this one's waits a turn.
        gpr_[loadReg_] = loadValue_;
        loadReg_ = nextLoadReg_;
        loadValue_ = nextLoadValue_;
        nextLoadReg_ = 0;
        // Forced back to zero after every step, so no write to r0, from an instruction or from the
        // retire, survives.
        gpr_[0] = 0;
        ++done;
        if constexpr (kDebug) {
            // A break flagged while the instruction ran ends the pass after it retires, so it is
            // counted in the result.
            if (breakHit_) {
                breakHit_ = false;
                return done;
            }
        }
        // Lets code that ran during the instruction end the pass early; Run resets the flag before
        // each pass.
        if (leaveLoop_) return done;
    }
    return done;
}

// Code runs from main RAM and the BIOS ROM (where the BIOS stub waits for
// frames), so both are read in place.
inline bool Cpu::Fetch(std::uint32_t address, std::uint32_t& instr) {
    // Word-aligned addresses below 0xC0000000 lie in kuseg, kseg0 or kseg1 and are masked to 29
    // bits to get the physical address.
    if ((address & 3) == 0 && address < 0xC0000000u) [[likely]] {
        const std::uint32_t phys = address & 0x1FFFFFFF;
        if (phys < MemoryMap::kRamSize) {
            std::memcpy(&instr, ram_ + phys, 4);
            return true;
        }
        // Unsigned subtraction wraps for addresses below the BIOS base, so this one compare checks
        // both ends of the range.
        if (phys - MemoryMap::kBiosBase < MemoryMap::kBiosSize) {
            std::memcpy(&instr, bios_ + (phys - MemoryMap::kBiosBase), 4);
            return true;
        }
    }
    return FetchSlow(address, instr);
}

// A misaligned fetch reports an address-load error. Otherwise the fetch needs four readable bytes
// from memory_.Span, and a null result raises a bus fetch exception.
[[gnu::noinline]] bool Cpu::FetchSlow(std::uint32_t address, std::uint32_t& instr) {
    if ((address & 3) != 0) {
        AddressError(ExceptionCode::AddressLoad, address);
        return false;
    }
    // The expansion ROM holds code too; the scratch pad and I/O never do.
    const std::uint32_t phys = MemoryMap::Physical(address);
    const bool scratch =
        phys >= MemoryMap::kScratchBase && phys < MemoryMap::kScratchBase + MemoryMap::kScratchSize;
    const std::uint8_t* p = scratch ? nullptr : memory_.Span(address, 4);
    if (p == nullptr) {
        RaiseException(ExceptionCode::BusFetch);
        return false;
    }
    std::memcpy(&instr, p, 4);
    return true;
}

template <typename T>
inline bool Cpu::Load(std::uint32_t address, T& value) {
    // The in-place copy uses host byte order, which the static_assert above guarantees is
    // little-endian.
    if (InRam(address, sizeof(T))) [[likely]] {
        std::memcpy(&value, ram_ + (address & 0x1FFFFFFF), sizeof(T));
        return true;
    }
    return LoadSlow(address, value);
}

// Devices first: a program waiting for a frame polls one in a tight loop.
template <typename T>
[[gnu::noinline]] bool Cpu::LoadSlow(std::uint32_t address, T& value) {
    // A read goes to the I/O device only when it sits below 0xC0000000 and the whole access fits
    // inside the I/O window; the device fills a 32-bit value that is cut down to T. Any failure
    // raises BusData and returns false, so callers skip their writeback.
    const std::uint32_t phys = MemoryMap::Physical(address);
    IoDevice* io = memory_.Io();
    bool ok = false;
    // The same unsigned wrap rejects addresses below kIoBase.
    if (io != nullptr && address < 0xC0000000u && phys - MemoryMap::kIoBase < MemoryMap::kIoSize &&
        phys + sizeof(T) <= MemoryMap::kIoBase + MemoryMap::kIoSize) {
        std::uint32_t wide = 0;
        ok = io->ioRead(phys - MemoryMap::kIoBase, sizeof(T), wide);
        value = static_cast<T>(wide);
    } else if constexpr (sizeof(T) == 1) {
        ok = memory_.Read8(address, value);
    } else if constexpr (sizeof(T) == 2) {
        ok = memory_.Read16(address, value);
    } else {
        ok = memory_.Read32(address, value);
    }
    if (!ok) RaiseException(ExceptionCode::BusData);
    return ok;
}

// Unlike LoadSlow there is no direct I/O path: every store outside RAM goes through memory_'s
// write of matching width.
template <typename T>
bool Cpu::Store(std::uint32_t address, T value) {
    if (InRam(address, sizeof(T))) [[likely]] {
        std::memcpy(ram_ + (address & 0x1FFFFFFF), &value, sizeof(T));
        return true;
    }
    bool ok = false;
    if constexpr (sizeof(T) == 1) {
        ok = memory_.Write8(address, value);
    } else if constexpr (sizeof(T) == 2) {
        ok = memory_.Write16(address, value);
    } else {
        ok = memory_.Write32(address, value);
    }
    if (!ok) RaiseException(ExceptionCode::BusData);
    return ok;
}

// The destination is relative to the delay-slot address, currentPc_ + 4.
void Cpu::RelativeBranch(bool taken, MipsInstruction instr) {
    branchTaken_ = true;  // the delay slot runs either way
    if (taken) nextPc_ = instr.BranchDestination(currentPc_ + 4);
}

template <bool kDebug>
[[gnu::always_inline]] inline void Cpu::Execute(MipsInstruction instr) {
    // Dispatch is on the primary opcode; opcodes not listed, such as 0x27, 0x2C, 0x2D, 0x2F and
    // 0x14 to 0x1F, fall to Reserved.
    const std::uint32_t op = instr.Opcode();
    switch (op) {
        case 0x00:
            ExecuteSpecial<kDebug>(instr);
            break;
        case 0x01:
            ExecuteRegImm(instr);
            break;
        case 0x02:  // j
            Branch(instr.JumpDestination(currentPc_ + 4));
            break;
        case 0x03:  // jal
            // The link address, currentPc_ + 8, skips the delay slot.
            SetReg(31, currentPc_ + 8);
            Branch(instr.JumpDestination(currentPc_ + 4));
            break;
        case 0x04:  // beq
            RelativeBranch(gpr_[instr.Rs()] == gpr_[instr.Rt()], instr);
            break;
        case 0x05:  // bne
            RelativeBranch(gpr_[instr.Rs()] != gpr_[instr.Rt()], instr);
            break;
        case 0x06:  // blez
            RelativeBranch(Signed(gpr_[instr.Rs()]) <= 0, instr);
            break;
        case 0x07:  // bgtz
            RelativeBranch(Signed(gpr_[instr.Rs()]) > 0, instr);
            break;
        case 0x08: {  // addi
            std::int32_t sum;
            // Overflow is judged on the signed 32-bit sum; SetOrTrapOverflow receives both the
            // flag and the wrapped sum.
            const bool overflow =
                __builtin_add_overflow(Signed(gpr_[instr.Rs()]), Signed(SImm(instr)), &sum);
            SetOrTrapOverflow(instr.Rt(), overflow, sum);
            break;
        }
        case 0x09:  // addiu
            SetReg(instr.Rt(), gpr_[instr.Rs()] + SImm(instr));
            break;
        case 0x0A:  // slti
            SetReg(instr.Rt(), Signed(gpr_[instr.Rs()]) < Signed(SImm(instr)) ? 1 : 0);
            break;
        case 0x0B:  // sltiu
            // The immediate is sign-extended and then compared unsigned: an immediate of 0xFFFF
            // compares against 0xFFFFFFFF, so nearly every value is less.
            SetReg(instr.Rt(), gpr_[instr.Rs()] < SImm(instr) ? 1 : 0);
            break;
        // andi, ori and xori use the zero-extended Immediate(), unlike the SImm of addiu and slti:
        // ori with 0x8000 yields 0x00008000 in the low half.
        case 0x0C:  // andi
            SetReg(instr.Rt(), gpr_[instr.Rs()] & instr.Immediate());
            break;
        case 0x0D:  // ori
            SetReg(instr.Rt(), gpr_[instr.Rs()] | instr.Immediate());
            break;
        case 0x0E:  // xori
            SetReg(instr.Rt(), gpr_[instr.Rs()] ^ instr.Immediate());
            break;
        case 0x0F:  // lui
            SetReg(instr.Rt(), std::uint32_t{instr.Immediate()} << 16);
            break;
        case 0x10:
            ExecuteCop0(instr);
            break;
        case 0x11:  // the console has no floating point unit
        case 0x12:  // nor a geometry coprocessor in this simulator
        case 0x13:
            // The coprocessor number taken from the instruction is passed along with the
            // exception.
            RaiseException(ExceptionCode::CopUnusable, instr.CoprocessorNumber());
            break;
        case 0x20:
        case 0x21:
        case 0x22:
        case 0x23:
        case 0x24:
        case 0x25:
        case 0x26:
            // 0x22 and 0x26 are lwl and lwr; 0x27 is not a load and is reserved.
            ExecuteLoad<kDebug>(op, instr);
            break;
        case 0x28:
        case 0x29:
        case 0x2A:
        case 0x2B:
        case 0x2E:
            ExecuteStore<kDebug>(op, instr);
            break;
        case 0x30:  // lwc0-lwc3
        case 0x31:
        case 0x32:
        case 0x33:
        case 0x38:  // swc0-swc3
        case 0x39:
        case 0x3A:
        case 0x3B:
            RaiseException(ExceptionCode::CopUnusable, instr.CoprocessorNumber());
            break;
        default:
            RaiseException(ExceptionCode::Reserved);
            break;
    }
}

template <bool kDebug>
[[gnu::always_inline]] inline void Cpu::ExecuteSpecial(MipsInstruction instr) {
    // rs and rt are register values read before any write, while rd is a register number; for jalr
    // with rd equal to rs, the jump still uses the old value.
    const std::uint32_t rs = gpr_[instr.Rs()];
    const std::uint32_t rt = gpr_[instr.Rt()];
    const std::uint32_t rd = instr.Rd();
    switch (instr.Funct()) {
        case 0x00:  // sll
            SetReg(rd, rt << instr.Shamt());
            break;
        case 0x02:  // srl
            SetReg(rd, rt >> instr.Shamt());
            break;
        case 0x03:  // sra
            // In C++20 a right shift of a negative signed value is arithmetic, so the sign bit is
            // copied in.
            SetReg(rd, static_cast<std::uint32_t>(Signed(rt) >> instr.Shamt()));
            break;
        case 0x04:  // sllv
            // Variable shifts use only the low five bits of rs, so a shift by 33 acts as a shift
            // by 1.
            SetReg(rd, rt << (rs & 31));
            break;
        case 0x06:  // srlv
            SetReg(rd, rt >> (rs & 31));
            break;
        case 0x07:  // srav
            SetReg(rd, static_cast<std::uint32_t>(Signed(rt) >> (rs & 31)));
            break;
        case 0x08:  // jr
            Branch(rs);
            break;
        case 0x09:  // jalr: the target is read before the link is written
            Branch(rs);
            SetReg(rd, currentPc_ + 8);
            break;
        case 0x0C:
            RaiseException(ExceptionCode::Syscall);
            break;
        case 0x0D:
            RaiseException(ExceptionCode::Break);
            break;
        case 0x10:  // mfhi
            SetReg(rd, hi_);
            break;
        case 0x11:  // mthi
            hi_ = rs;
            break;
        case 0x12:  // mflo
            SetReg(rd, lo_);
            break;
        case 0x13:  // mtlo
            lo_ = rs;
            break;
        case 0x18: {  // mult
            // The full 64-bit signed product is split, low word to lo_ and high word to hi_.
            const std::int64_t product = std::int64_t{Signed(rs)} * std::int64_t{Signed(rt)};
            lo_ = static_cast<std::uint32_t>(product);
            hi_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(product) >> 32);
            break;
        }
        case 0x19: {  // multu
            const std::uint64_t product = std::uint64_t{rs} * std::uint64_t{rt};
            lo_ = static_cast<std::uint32_t>(product);
            hi_ = static_cast<std::uint32_t>(product >> 32);
            break;
        }
        case 0x1A:  // div: the R3000 answers division by zero and overflow without trapping
            if (rt == 0) {
                // For rs = -5 and rt = 0: lo_ is 1 and hi_ is 0xFFFFFFFB (-5); a non-negative rs
                // gives lo_ = 0xFFFFFFFF.
                lo_ = Signed(rs) < 0 ? 1u : 0xFFFFFFFFu;
                hi_ = rs;
            } else if (rs == 0x80000000u && rt == 0xFFFFFFFFu) {
                lo_ = 0x80000000u;
                hi_ = 0;
            } else {
                // C++ truncates toward zero and the remainder takes the dividend's sign: -7 / 2
                // gives lo_ = -3 and hi_ = -1.
                lo_ = static_cast<std::uint32_t>(Signed(rs) / Signed(rt));
                hi_ = static_cast<std::uint32_t>(Signed(rs) % Signed(rt));
            }
            break;
        case 0x1B:  // divu
            if (rt == 0) {
                lo_ = 0xFFFFFFFFu;
                hi_ = rs;
            } else {
                lo_ = rs / rt;
                hi_ = rs % rt;
            }
            break;
        case 0x20: {  // add
            std::int32_t sum;
            const bool overflow = __builtin_add_overflow(Signed(rs), Signed(rt), &sum);
            SetOrTrapOverflow(rd, overflow, sum);
            break;
        }
        case 0x21:  // addu
            SetReg(rd, rs + rt);
            break;
        case 0x22: {  // sub
            std::int32_t difference;
            const bool overflow = __builtin_sub_overflow(Signed(rs), Signed(rt), &difference);
            SetOrTrapOverflow(rd, overflow, difference);
            break;
        }
        case 0x23:  // subu
            SetReg(rd, rs - rt);
            break;
        // 0x24 to 0x27 are and, or, xor and nor.
        case 0x24:
            SetReg(rd, rs & rt);
            break;
        case 0x25:
            SetReg(rd, rs | rt);
            break;
        case 0x26:
            SetReg(rd, rs ^ rt);
            break;
        case 0x27:
            SetReg(rd, ~(rs | rt));
            break;
        case 0x2A:  // slt
            SetReg(rd, Signed(rs) < Signed(rt) ? 1 : 0);
            break;
        case 0x2B:  // sltu
            SetReg(rd, rs < rt ? 1 : 0);
            break;
        default:
            RaiseException(ExceptionCode::Reserved);
            break;
    }
}

[[gnu::always_inline]] inline void Cpu::ExecuteRegImm(MipsInstruction instr) {
    const std::uint32_t rt = instr.Rt();
    const bool lessThanZero = Signed(gpr_[instr.Rs()]) < 0;
    // The R3000 looks at bit 0 (bgez vs bltz) and at rt = 0x10/0x11 for the linking forms.
    const bool taken = (rt & 1) != 0 ? !lessThanZero : lessThanZero;
    // Links for rt 0x10 and 0x11 whether or not the branch is taken. Example: rt = 0x11 has bit 0
    // set (taken when rs >= 0) and 0x11 & 0x1E = 0x10, so it links; rt = 0x13 gives 0x12, so it
    // branches like bgez without linking.
    if ((rt & 0x1E) == 0x10) SetReg(31, currentPc_ + 8);
    RelativeBranch(taken, instr);
}

template <bool kDebug>
[[gnu::always_inline]] inline void Cpu::ExecuteLoad(std::uint32_t op, MipsInstruction instr) {
    const std::uint32_t rt = instr.Rt();
    // Base plus sign-extended offset, wrapping modulo 2^32.
    const std::uint32_t address = gpr_[instr.Rs()] + SImm(instr);
    std::uint32_t value = 0;
    switch (op) {
        case 0x20:    // lb
        case 0x24: {  // lbu
            std::uint8_t byte;
            // A failed load returns before DelayedLoad, so rt keeps its value and no data break is
            // checked.
            if (!Load(address, byte)) return;
            value = op == 0x20 ? static_cast<std::uint32_t>(static_cast<std::int8_t>(byte)) : byte;
            break;
        }
        case 0x21:    // lh
        case 0x25: {  // lhu
            // A misaligned address raises an address error before any memory access.
            if ((address & 1) != 0) return AddressError(ExceptionCode::AddressLoad, address);
            std::uint16_t half;
            if (!Load(address, half)) return;
            value = op == 0x21 ? static_cast<std::uint32_t>(static_cast<std::int16_t>(half)) : half;
            break;
        }
        case 0x23:  // lw
            if ((address & 3) != 0) return AddressError(ExceptionCode::AddressLoad, address);
            if (!Load(address, value)) return;
            break;
        // For address & 3 = 1: shift is 16 and keep is 0xFFFF, so the aligned word's bytes 0 and 1
        // become the register's high half; the old contents come from MergeSource.
        case 0x22: {  // lwl: the word's high bytes from memory up to the address
            std::uint32_t word;
            if (!Load(address & ~3u, word)) return;
            const std::uint32_t shift = (3 - (address & 3)) * 8;
            // shift 0 is handled apart because shifting a 32-bit value by 32 is undefined in C++.
            const std::uint32_t keep = shift == 0 ? 0 : 0xFFFFFFFFu >> (32 - shift);
            value = (MergeSource(rt) & keep) | (word << shift);
            break;
        }
        // For address & 3 = 1: shift is 8 and keep is 0xFF000000, so the register's top byte stays
        // and the word's bytes 1 to 3 fill the rest.
        case 0x26: {  // lwr: the word's low bytes from the address up
            std::uint32_t word;
            if (!Load(address & ~3u, word)) return;
            const std::uint32_t shift = (address & 3) * 8;
            const std::uint32_t keep = shift == 0 ? 0 : 0xFFFFFFFFu << (32 - shift);
            value = (MergeSource(rt) & keep) | (word >> shift);
            break;
        }
        default:
            return;
    }
    // The value is queued as a delayed load and becomes visible after the next instruction. The
    // data breakpoint is checked against the unaligned effective address.
    DelayedLoad(rt, value);
    if constexpr (kDebug) CheckDataBreak(address, false);
}

template <bool kDebug>
[[gnu::always_inline]] inline void Cpu::ExecuteStore(std::uint32_t op, MipsInstruction instr) {
    // Here rt is the register's value, not its number.
    const std::uint32_t rt = gpr_[instr.Rt()];
    const std::uint32_t address = gpr_[instr.Rs()] + SImm(instr);
    switch (op) {
        case 0x28:  // sb
            if (!Store(address, static_cast<std::uint8_t>(rt))) return;
            break;
        case 0x29:  // sh
            if ((address & 1) != 0) return AddressError(ExceptionCode::AddressStore, address);
            if (!Store(address, static_cast<std::uint16_t>(rt))) return;
            break;
        case 0x2B:  // sw
            if ((address & 3) != 0) return AddressError(ExceptionCode::AddressStore, address);
            if (!Store(address, rt)) return;
            break;
        case 0x2A:    // swl: the register's high bytes to memory up to the address
        case 0x2E: {  // swr: the register's low bytes from the address up
            std::uint32_t word;
            // Read, modify, write: a failed read has raised BusData and nothing is stored.
            if (!Load(address & ~3u, word)) return;
            const std::uint32_t byte = address & 3;
            if (op == 0x2A) {
                const std::uint32_t shift = (3 - byte) * 8;
                // For byte 1: shift 16 and keep 0xFFFF0000, so memory bytes 0 and 1 receive the
                // register's high half. Byte 3 keeps nothing and stores the whole register, which
                // avoids a shift by 32.
                const std::uint32_t keep = byte == 3 ? 0 : 0xFFFFFFFFu << ((byte + 1) * 8);
                word = (word & keep) | (rt >> shift);
            } else {
                const std::uint32_t shift = byte * 8;
                // For byte 1: shift 8 and keep 0xFF, so memory byte 0 stays and bytes 1 to 3
                // receive the register's low three bytes.
                const std::uint32_t keep = shift == 0 ? 0 : 0xFFFFFFFFu >> (32 - shift);
                word = (word & keep) | (rt << shift);
            }
            if (!Store(address & ~3u, word)) return;
            break;
        }
        default:
            return;
    }
    // Checked only after a successful store.
    if constexpr (kDebug) CheckDataBreak(address, true);
}

}  // namespace tavik::sim
