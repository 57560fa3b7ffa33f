#pragma once

#include <cstdint>

namespace tavik {

// One R3000 instruction word and its fields. The interpreter, the disassembler
// and the code reports all read words through it, so a field is cut out of the
// word in one place only.
struct MipsInstruction {
    std::uint32_t word = 0;

    constexpr std::uint32_t Opcode() const { return word >> 26; }  // bits 31-26
    constexpr std::uint32_t Rs() const { return (word >> 21) & 31; }
    constexpr std::uint32_t Rt() const { return (word >> 16) & 31; }
    constexpr std::uint32_t Rd() const { return (word >> 11) & 31; }
    constexpr std::uint32_t Shamt() const { return (word >> 6) & 31; }
    constexpr std::uint32_t Funct() const { return word & 63; }
    constexpr std::uint16_t Immediate() const { return static_cast<std::uint16_t>(word); }
    constexpr std::int16_t SignedImmediate() const { return static_cast<std::int16_t>(word); }
    // j and jal: the destination in words, within the delay slot's 256 MB region.
    constexpr std::uint32_t Target() const { return word & 0x03FFFFFF; }
    // syscall and break: the 20 bits between the registers and the function.
    constexpr std::uint32_t Code() const { return (word >> 6) & 0xFFFFF; }

    // The coprocessor an opcode 0x10-0x13, lwcN or swcN names.
    constexpr std::uint32_t CoprocessorNumber() const { return Opcode() & 3; }
    // Bit 25 set: the rest is a command to the coprocessor, not a move or a branch.
    constexpr bool IsCoprocessorCommand() const { return (word & 0x02000000) != 0; }
    constexpr std::uint32_t CoprocessorCommand() const { return word & 0x01FFFFFF; }

    // The opcodes that reach memory: lb to lwr and lwcN, sb to swr and swcN.
    constexpr bool IsLoad() const {
        return (Opcode() >= 0x20 && Opcode() <= 0x26) || (Opcode() >= 0x30 && Opcode() <= 0x33);
    }
    constexpr bool IsStore() const {
        return (Opcode() >= 0x28 && Opcode() <= 0x2B) || Opcode() == 0x2E ||
               (Opcode() >= 0x38 && Opcode() <= 0x3B);
    }

    // Where a taken branch or a jump goes; both count from the delay slot.
    constexpr std::uint32_t BranchDestination(std::uint32_t delaySlot) const {
        return delaySlot + (static_cast<std::uint32_t>(SignedImmediate()) << 2);
    }
    constexpr std::uint32_t JumpDestination(std::uint32_t delaySlot) const {
        return (delaySlot & 0xF0000000) | (Target() << 2);
    }
};

}  // namespace tavik
