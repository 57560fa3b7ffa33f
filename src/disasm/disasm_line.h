#pragma once

#include <cstdint>
#include <string>

namespace tavik {

// Colour class of a disassembly line; the numbers index the colours of the
// disassembly colour group.
enum class InstructionCategory : int {
    LoadStore = 1,       // loads, stores, lui, li, mov
    Arithmetic = 2,      // arithmetic, logic, shifts, HI/LO moves, negu
    BranchForward = 3,   // conditional branch, offset bit 15 clear
    BranchBackward = 4,  // conditional branch, offset bit 15 set
    Jump = 5,            // j, jal, jr, jalr
    Special = 6,         // nop, syscall, break
    Coprocessor = 7,
    Other = 8,  // undefined encodings
};

inline constexpr std::uint32_t kNoTargetAddress = 0xFFFFFFFF;

// Whether the instruction after it runs in its delay slot. A data break there
// reports the branch, so the access is the slot's. Backward branches too: the
// common loop "bne ...; sw ..." stores in the delay slot of a branch that goes back.
constexpr bool HasDelaySlot(InstructionCategory category) {
    return category == InstructionCategory::BranchForward ||
           category == InstructionCategory::BranchBackward || category == InstructionCategory::Jump;
}

// One decoded instruction. The caller owns it and reuses it line after line,
// so the strings keep their capacity and decoding does not allocate.
struct DisasmLine {
    std::string addressText;  // "%08x"
    std::string wordText;     // "%08x"
    std::string mnemonic;     // empty for an undefined encoding
    std::string operands;
    std::string comment;  // starts "// " when filled
    InstructionCategory category = InstructionCategory::Other;
    int storeWidth = -1;                      // 0 byte, 1 half word, 2 word; stores only
    std::uint32_t target = kNoTargetAddress;  // branch/jump target, load/store address, li value
    std::uint32_t stepInto = 0;               // where execution goes next
    std::uint32_t stepOver = 0;               // where stepping over stops
    std::uint32_t returnAddress = kNoTargetAddress;  // where a call returns
    bool isReturn = false;                           // jr ra
};

}  // namespace tavik
