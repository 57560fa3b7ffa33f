/*
 * Helpers for CPU tests that build instruction words by field and run them on a bare Cpu wired to
 * its own MemoryMap. A test makes a CpuBench, writes code with Code (at kCodeAddress unless told
 * otherwise), seeds registers through the public cpu member and calls Run. It then checks
 * registers, memory words read back with Word, and the Cause exception code. Each bench starts
 * with SR at zero, so BEV is off and exceptions go to the RAM vector.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "sim/cpu.h"
#include "sim/memory_map.h"

namespace tavik::sim::test {

// Register numbers the cases use.
enum Reg : std::uint32_t {
    kZero = 0,
    kAt = 1,
    kV0 = 2,
    kA0 = 4,
    kT0 = 8,
    kT1 = 9,
    kT2 = 10,
    kT3 = 11,
    kRa = 31
};

// Instruction words, built by field so a case reads like its assembly.
constexpr std::uint32_t R(std::uint32_t funct, std::uint32_t rs, std::uint32_t rt, std::uint32_t rd,
                          std::uint32_t shamt = 0) {
    // The primary opcode bits are left zero, which makes this a SPECIAL instruction whose low six
    // bits are the function; the arguments come funct first, then rs, rt and rd.
    return rs << 21 | rt << 16 | rd << 11 | shamt << 6 | funct;
}
constexpr std::uint32_t I(std::uint32_t op, std::uint32_t rs, std::uint32_t rt, std::uint32_t imm) {
    // The immediate is masked to 16 bits, so a negative offset can be written as 0xFFFF (or as -1
    // converted to unsigned) without spilling into rt.
    return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF);
}
constexpr std::uint32_t J(std::uint32_t op, std::uint32_t target) {
    // Only address bits 2-27 are stored; the top four come from the PC at run time, so a target
    // must share the jump's 256 MiB region.
    return op << 26 | ((target >> 2) & 0x03FFFFFF);
}

// SPECIAL functions
inline constexpr std::uint32_t kSll = 0x00, kSrl = 0x02, kSra = 0x03, kSllv = 0x04, kSrlv = 0x06,
                               kSrav = 0x07, kJr = 0x08, kJalr = 0x09, kSyscall = 0x0C,
                               kBreak = 0x0D, kMfhi = 0x10, kMthi = 0x11, kMflo = 0x12,
                               kMtlo = 0x13, kMult = 0x18, kMultu = 0x19, kDiv = 0x1A, kDivu = 0x1B,
                               kAdd = 0x20, kAddu = 0x21, kSub = 0x22, kSubu = 0x23, kAnd = 0x24,
                               kOr = 0x25, kXor = 0x26, kNor = 0x27, kSlt = 0x2A, kSltu = 0x2B;
// Primary opcodes
inline constexpr std::uint32_t kRegImm = 0x01, kJ = 0x02, kJal = 0x03, kBeq = 0x04, kBne = 0x05,
                               kBlez = 0x06, kBgtz = 0x07, kAddi = 0x08, kAddiu = 0x09,
                               kSlti = 0x0A, kSltiu = 0x0B, kAndi = 0x0C, kOri = 0x0D, kXori = 0x0E,
                               kLui = 0x0F, kCop0 = 0x10, kCop2 = 0x12, kLb = 0x20, kLh = 0x21,
                               kLwl = 0x22, kLw = 0x23, kLbu = 0x24, kLhu = 0x25, kLwr = 0x26,
                               kSb = 0x28, kSh = 0x29, kSwl = 0x2A, kSw = 0x2B, kSwr = 0x2E;
// REGIMM rt
inline constexpr std::uint32_t kBltz = 0x00, kBgez = 0x01, kBltzal = 0x10, kBgezal = 0x11;
// The all-zero word decodes as sll zero, zero, 0, which changes nothing.
inline constexpr std::uint32_t kNop = 0;

inline constexpr std::uint32_t kCodeAddress = 0x80010000;
inline constexpr std::uint32_t kDataAddress = 0x80020000;

// A bare CPU on a memory map, exceptions to the RAM vector, code at kCodeAddress.
class CpuBench {
  public:
    CpuBench() {
        // SR is set to zero so BEV is clear and exceptions take the RAM vector, whatever the Cpu
        // starts with.
        cpu.SetCop0(cop0::kSr, 0);
        cpu.SetPc(kCodeAddress);
    }
    // Words go through the memory map one by one, 4 bytes apart, so code may be placed anywhere
    // Write32 reaches, such as the exception vector.
    void Code(std::span<const std::uint32_t> words, std::uint32_t at = kCodeAddress) {
        for (std::uint32_t word : words) {
            memory.Write32(at, word);
            at += 4;
        }
    }
    // This overload lets a braced list of words be passed straight in.
    void Code(std::initializer_list<std::uint32_t> words, std::uint32_t at = kCodeAddress) {
        Code(std::span(words.begin(), words.size()), at);
    }
    // Reads go through the memory map, not the CPU, so checking a word raises no exception and
    // runs no cycle.
    std::uint32_t Word(std::uint32_t address) {
        std::uint32_t value = 0;
        memory.Read32(address, value);
        return value;
    }
    // The exception code sits in Cause bits 2-6.
    std::uint32_t ExceptionCode() const { return (cpu.Cop0(cop0::kCause) >> 2) & 31; }

    // memory must stay declared before cpu: members are built in declaration order, and cpu is
    // handed memory when it is constructed.
    MemoryMap memory;
    Cpu cpu{memory};
};

}  // namespace tavik::sim::test
