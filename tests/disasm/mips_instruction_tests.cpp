// The fields of words our assembler writes, read back through MipsInstruction,
// and where its branches and jumps land.
#include <gtest/gtest.h>

#include "disasm/assembler.h"
#include "protocol/mips_instruction.h"

namespace tavik {
namespace {

// The assembler's word for `text` standing at `address`.
MipsInstruction Assembled(const char* text, std::uint32_t address = 0x80010000) {
    CAssembler assembler;
    assembler.address = address;
    const std::uint32_t word = assembler.Assemble(text);
    EXPECT_NE(word, CAssembler::kFailed) << text;
    return MipsInstruction{word};
}

struct RegisterCase {
    const char* text;
    std::uint32_t rs, rt, rd, shamt, funct;
};

// Opcode 0, told apart by the function field.
constexpr RegisterCase kRegisterForms[] = {
    {"sll t0,t1,#31", 0, 9, 8, 31, 0x00},   {"srav t0,t1,t2", 10, 9, 8, 0, 0x07},
    {"jalr a0,t0", 8, 0, 4, 0, 0x09},       {"mult a0,a1", 4, 5, 0, 0, 0x18},
    {"addu fp,gp,ra", 28, 31, 30, 0, 0x21}, {"sltu v0,a0,a1", 4, 5, 2, 0, 0x2B},
};

TEST(MipsInstruction, RegisterFormsGiveTheirFields) {
    for (const auto& c : kRegisterForms) {
        SCOPED_TRACE(c.text);
        const MipsInstruction instruction = Assembled(c.text);
        EXPECT_EQ(instruction.Opcode(), 0u);
        EXPECT_EQ(instruction.Rs(), c.rs);
        EXPECT_EQ(instruction.Rt(), c.rt);
        EXPECT_EQ(instruction.Rd(), c.rd);
        EXPECT_EQ(instruction.Shamt(), c.shamt);
        EXPECT_EQ(instruction.Funct(), c.funct);
    }
}

struct ImmediateCase {
    const char* text;
    std::uint32_t opcode, rs, rt;
    std::uint16_t immediate;
    std::int16_t signedImmediate;
};

constexpr ImmediateCase kImmediateForms[] = {
    {"lw t0,$0010(sp)", 0x23, 29, 8, 0x0010, 16},
    {"addiu v0,v0,#$fff0", 0x09, 2, 2, 0xFFF0, -16},
    {"li v0,#$7fff", 0x09, 0, 2, 0x7FFF, 32767},  // the largest that stays positive
    {"li a0,#$ffff8000", 0x09, 0, 4, 0x8000, -32768},
    {"lui v0,#$8001", 0x0F, 0, 2, 0x8001, -32767},
    {"swc3 t0,$ffff(a0)", 0x3B, 4, 8, 0xFFFF, -1},
    {"bgezal zero,$8001000c", 0x01, 0, 0x11, 0x0002, 2},  // REGIMM: rt picks the branch
};

TEST(MipsInstruction, ImmediateFormsGiveTheirFieldsBothWays) {
    for (const auto& c : kImmediateForms) {
        SCOPED_TRACE(c.text);
        const MipsInstruction instruction = Assembled(c.text);
        EXPECT_EQ(instruction.Opcode(), c.opcode);
        EXPECT_EQ(instruction.Rs(), c.rs);
        EXPECT_EQ(instruction.Rt(), c.rt);
        EXPECT_EQ(instruction.Immediate(), c.immediate);
        EXPECT_EQ(instruction.SignedImmediate(), c.signedImmediate);
    }
}

struct DestinationCase {
    const char* text;
    std::uint32_t address;
    std::uint32_t destination;
};

// Both count from the delay slot: a branch wraps around the address space, a
// jump stays in the delay slot's 256 MB region, not its own.
constexpr DestinationCase kBranches[] = {
    {"beq v0,zero,$80010020", 0x80010000, 0x80010020},
    {"beq zero,zero,$80030000", 0x80010000, 0x80030000},  // farthest forward
    {"beq zero,zero,$7fff0004", 0x80010000, 0x7FFF0004},  // farthest backward
    {"bne a0,a1,$fffffffc", 0x00000000, 0xFFFFFFFC},
};
constexpr DestinationCase kJumps[] = {
    {"jal $80010000", 0x80010000, 0x80010000},
    {"j $bfc00400", 0xBFC00000, 0xBFC00400},
    {"j $90000040", 0x8FFFFFFC, 0x90000040},
};

TEST(MipsInstruction, BranchesAndJumpsLandWhereTheAssemblerAimed) {
    for (const auto& c : kBranches) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Assembled(c.text, c.address).BranchDestination(c.address + 4), c.destination);
    }
    for (const auto& c : kJumps) {
        SCOPED_TRACE(c.text);
        const MipsInstruction instruction = Assembled(c.text, c.address);
        EXPECT_EQ(instruction.Target(), (c.destination >> 2) & 0x03FFFFFF);
        EXPECT_EQ(instruction.JumpDestination(c.address + 4), c.destination);
    }
}

TEST(MipsInstruction, BreakCodeTakesTheTwentyBitsAboveTheFunction) {
    EXPECT_EQ(Assembled("break $00000401").Code(), 0x401u);
    EXPECT_EQ(Assembled("break $fffff").Code(), 0xFFFFFu);
    EXPECT_EQ(Assembled("break $fffff").Funct(), 0x0Du);
}

struct CoprocessorCase {
    std::uint32_t word;
    std::uint32_t number;
    bool command;
    std::uint32_t commandBits;  // commands only
};

// Words as objdump shows them: our assembler writes no coprocessor moves or
// commands; lwc2 and swc3 are the words it writes for them.
constexpr CoprocessorCase kCoprocessorWords[] = {
    {0x401A7000, 0, false, 0},          // mfc0 k0,$14: a move, registers in rt and rd
    {0x42000010, 0, true, 0x00000010},  // rfe
    {0x4A123456, 2, true, 0x00123456},  // cop2 $123456
    {0xC8880003, 2, false, 0},          // lwc2 t0,$0003(a0)
    {0xEC88FFFF, 3, false, 0},          // swc3 t0,$ffff(a0)
};

TEST(MipsInstruction, CoprocessorWordsNameTheUnitAndTellCommandsFromMoves) {
    for (const auto& c : kCoprocessorWords) {
        SCOPED_TRACE(c.word);
        const MipsInstruction instruction{c.word};
        EXPECT_EQ(instruction.CoprocessorNumber(), c.number);
        EXPECT_EQ(instruction.IsCoprocessorCommand(), c.command);
        if (c.command) {
            EXPECT_EQ(instruction.CoprocessorCommand(), c.commandBits);
        }
    }
    const MipsInstruction move{0x401A7000};
    EXPECT_EQ(move.Rt(), 26u);
    EXPECT_EQ(move.Rd(), 14u);
}

}  // namespace
}  // namespace tavik
