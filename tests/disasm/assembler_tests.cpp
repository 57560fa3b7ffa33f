// Lines of text to instruction words, and the lines that must not assemble.
#include <gtest/gtest.h>

#include "disasm/assembler.h"

namespace tavik {
namespace {

// Sentinel that Assemble returns for any line it refuses.
constexpr std::uint32_t kFail = CAssembler::kFailed;

// One source line, the word it must assemble to, and the address it is assembled at.
struct AsmCase {
    const char* text;
    std::uint32_t word;
    // Branches count from the delay slot after this address. At 0x00000000, a branch to 0x00000000
    // has offset (0 - 4) / 4 = -1, stored as FFFF.
    std::uint32_t address = 0x80010000;
};

// clang-format off
constexpr AsmCase kAssembles[] = {
    {"nop", 0x00000000},
    {"NOP", 0x00000000},
    {"lw t0,$0010(sp)", 0x8FA80010},
    {"LW T0, $10 ( SP )", 0x8FA80010},
    {"lw\tt0,#$0010(sp)", 0x8FA80010},
    {"sb a0,$0003(a1)", 0xA0A40003},
    {"swr t0,$0003(a0)", 0xB8880003},
    {"lwc2 t0,$0003(a0)", 0xC8880003},
    {"swc3 t0,$ffff(a0)", 0xEC88FFFF},
    {"addiu v0,v0,#$fff0", 0x2442FFF0},
    {"addiu v0,v0,65535", 0x2442FFFF},
    {"addi a0,a1,#16", 0x20A40010},
    {"slti v0,a0,#$ffff", 0x2882FFFF},
    {"andi v0,a0,#$00ff", 0x308200FF},
    {"xori v0,a0,#$0", 0x38820000},
    {"lui v0,#$8001", 0x3C028001},
    {"beq v0,zero,$80010020", 0x10400007},
    {"bne a0,a1,$80010000", 0x1485FFFF},
    {"beq zero,zero,$80030000", 0x10007FFF},  // farthest forward
    {"beq zero,zero,$7fff0004", 0x10008000},  // farthest backward
    {"blez a0,$8001000c", 0x18800002},
    {"bgtz a0,$8000fffc", 0x1C80FFFE},
    {"bltz a0,$8001000c", 0x04800002},
    {"bgez a0,$8001000c", 0x04810002},
    {"bltzal a0,$8001000c", 0x04900002},
    {"bgezal zero,$8001000c", 0x04110002},
    {"beq a0,a1,$00000000", 0x1085FFFF, 0x00000000},  // counts from the delay slot, wrapping
    {"j $80010020", 0x08004008},
    {"jal $80010000", 0x0C004000},
    {"j $bfc00400", 0x0BF00100, 0xBFC00000},
    {"li v0,#$1234", 0x24021234},
    {"li v0,#$7fff", 0x24027FFF},
    {"li v0,#$ffff", 0x3402FFFF},      // addiu would load ffffffff
    {"li v0,#$8000", 0x34028000},
    {"li a0,#$ffffffff", 0x2404FFFF},  // as the disassembler shows addiu a0,zero,#$ffff
    {"li a0,#$ffff8000", 0x24048000},
    {"mov v0,a0", 0x00801021},
    {"negu v0,a0", 0x00041023},
    {"sll t0,t1,#03", 0x000940C0},
    {"sll t0,t1,#31", 0x000947C0},
    {"sra t0,t1,#$1f", 0x000947C3},
    {"sllv t0,t1,t2", 0x01494004},
    {"srav t0,t1,t2", 0x01494007},
    {"jr ra", 0x03E00008},
    {"jalr t0", 0x0100F809},
    {"jalr a0,t0", 0x01002009},
    {"syscall", 0x0000000C},
    {"syscall v0 v1", 0x0000000C},  // syscall ignores what follows
    {"break $00000401", 0x0001004D},
    {"break $fffff", 0x03FFFFCD},
    {"mthi t0", 0x01000011},
    {"mfhi t0", 0x00004010},
    {"mflo t0", 0x00004012},
    {"mtlo t0", 0x01000013},
    {"mult a0,a1", 0x00850018},
    {"divu a0,a1", 0x0085001B},
    {"add v0,a0,a1", 0x00851020},
    {"nor v0,a0,a1", 0x00851027},
    {"sltu v0,a0,a1", 0x0085102B},
    {"addu fp,gp,ra", 0x039FF021},
};

// These lines are refused: decimal immediates over 16 bits, immediates without $ or in 0x form,
// and numbered registers. So are branch targets that are not word-aligned or lie outside -0x8000
// to 0x7FFF words from the delay slot, and jumps leaving its top four bits. mfc0, cop0, cop2, rfe,
// bc0f, move and b are also refused.
constexpr AsmCase kFails[] = {
    {"", kFail},
    {"   ,  ", kFail},
    {"nop v0", kFail},
    {"addiu v0,v0,-16", kFail},
    {"addiu v0,v0,0x10", kFail},
    {"addiu v0,v0,#$10000", kFail},
    {"addiu v0,v0,#", kFail},
    {"addiu v0,v0,#$", kFail},
    {"addiu v0,v0,#$1g", kFail},
    {"addiu v0,v0,4294967312", kFail},  // would wrap to 16
    {"addiu v0,v0", kFail},
    {"addiu v0,v0,#$10,v0", kFail},
    {"addiu v0,v9,#$10", kFail},
    {"addiu $2,$2,#$10", kFail},
    {"addu v0 v0 v0 v0 v0 v0 v0 v0 v0 v0 v0", kFail},
    {"lw t0,$8000fff0", kFail},  // absolute form of option 1
    {"lw t0,$10000(sp)", kFail},
    {"beq v0,zero,$80030004", kFail},
    {"beq v0,zero,$7fff0000", kFail},
    {"beq v0,zero,$80010022", kFail},
    {"beq v0,zero,loop", kFail},
    {"beq v0,$80010020", kFail},
    {"j $80010022", kFail},
    {"j $00010020", kFail},  // outside the jump's 256 MB region
    {"j $180010020", kFail},  // more than 32 bits
    {"jal", kFail},
    {"li v0,#$12345", kFail},
    {"li v0,#$ffff7fff", kFail},
    {"li v0,#$8000fff0", kFail},
    {"mov v0", kFail},
    {"negu v0,a0,a1", kFail},
    {"sll t0,t1,#32", kFail},
    {"jalr", kFail},
    {"jalr a0,t0,t1", kFail},
    {"break", kFail},
    {"break $100000", kFail},
    {"mfc0 k0,t6", kFail},
    {"cop2 $00123456", kFail},
    {"cop0", kFail},
    {"rfe", kFail},
    {"bc0f $80010018", kFail},
    {"move v0,a0", kFail},
    {"b $80010020", kFail},
};
// clang-format on

TEST(Assembler, LinesAssembleToTheirWords) {
    // A fresh assembler per line, set to the case's address, so no line depends on the one before.
    for (const auto& c : kAssembles) {
        SCOPED_TRACE(c.text);
        CAssembler assembler;
        assembler.address = c.address;
        // For example, j $80010020 keeps (0x80010020 >> 2) & 0x03FFFFFF = 0x4008 under opcode 2,
        // giving 0x08004008.
        EXPECT_EQ(assembler.Assemble(c.text), c.word);
    }
}

TEST(Assembler, InvalidLinesFail) {
    for (const auto& c : kFails) {
        SCOPED_TRACE(c.text);
        CAssembler assembler;
        // Left at its default address 0x80010000, from which the failing branch and jump targets
        // are judged.
        EXPECT_EQ(assembler.Assemble(c.text), kFail);
    }
}

TEST(Assembler, StartsAt80010000AndBranchesCountFromTheSetAddress) {
    CAssembler assembler;
    EXPECT_EQ(assembler.address, 0x80010000u);
    assembler.address = 0x80020000;
    // Offset (0x80020020 - 0x80020004) / 4 = 7, the same word as the table's beq from 0x80010000
    // to 0x80010020.
    EXPECT_EQ(assembler.Assemble("beq v0,zero,$80020020"), 0x10400007u);
}

// A failed line leaves nothing behind for the next one.
TEST(Assembler, FailureDoesNotAffectTheNextLine) {
    CAssembler assembler;
    // Twelve operands are refused, and the jr ra assembled next on the same object still gives its
    // word.
    EXPECT_EQ(assembler.Assemble("addu v0 v0 v0 v0 v0 v0 v0 v0 v0 v0 v0 v0"), kFail);
    EXPECT_EQ(assembler.Assemble("jr ra"), 0x03E00008u);
}

}  // namespace
}  // namespace tavik
