// The text, colour class, target and store width of single decoded words.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "disasm/disassembler.h"
#include "disasm_test_support.h"

namespace tavik {
namespace {

using test::kNone;
using test::Opts;

// Address every case decodes at unless it sets its own. Relative branches and jumps take their
// upper bits from here.
constexpr std::uint32_t kAt = 0x80010000;

// One word to decode and everything the line should hold afterwards. Empty strings mean the field
// stays empty, as for words with no defined instruction.
struct FormatCase {
    const char* name;
    std::uint32_t word;
    std::string_view mnemonic;
    std::string_view operands;
    std::string_view comment;
    // Compared with the line's InstructionCategory as an int. 1 covers loads, stores, lui, li and
    // mov; 2 arithmetic, logic and shifts; 3 forward branches and 4 branches whose target is at or
    // before themselves. 5 covers jumps, 6 nop, syscall and break, 7 coprocessor words, defined or
    // not, and 8 (Other) other undefined words.
    int category;
    // The branch or jump target, li value, or gp-relative or lui-paired address; kNone when the
    // instruction has none.
    std::uint32_t target = kNone;
    // 0 for sb, 1 for sh, 2 for sw, swl and swr, and -1 for anything else, swc2 included.
    int storeWidth = -1;
    unsigned options = 0;  // Opts(...) bits; test::kCommentOff turns the comment off
    // Jumps keep the top four bits of the address after them. j 0x0BF00100 at 0xBFC00000 gives
    // 0xB0000000 | (0x03F00100 << 2) = 0xBFC00400, and jal 0x0C004000 at 0xA0020000 gives
    // 0xA0010000.
    std::uint32_t address = kAt;
};

// clang-format off
constexpr FormatCase kFormatCases[] = {
    {"nop is word 0", 0x00000000, "nop", "", "", 6},
    {"load keeps offset(base)", 0x8FA80010, "lw", "t0,$0010(sp)", "", 1},
    {"sb stores a byte", 0xA0A40003, "sb", "a0,$0003(a1)", "", 1, kNone, 0},
    {"sh stores a half word", 0xA4A4FFFE, "sh", "a0,$fffe(a1)", "", 1, kNone, 1},
    {"swl stores a word", 0xA8A40001, "swl", "a0,$0001(a1)", "", 1, kNone, 2},
    {"sw stores a word", 0xACA40004, "sw", "a0,$0004(a1)", "", 1, kNone, 2},
    {"swr stores a word", 0xB8880003, "swr", "t0,$0003(a0)", "", 1, kNone, 2},
    {"lwc2 is a load", 0xC8880003, "lwc2", "t0,$0003(a0)", "", 1},
    {"swc2 has no store width", 0xE8880003, "swc2", "t0,$0003(a0)", "", 1},
    {"beq forward", 0x10400007, "beq", "v0,zero,$80010020", "// if(v0==zero) goto $80010020", 3, 0x80010020},
    {"beq on one register always goes", 0x10000003, "beq", "zero,zero,$80010010", "// goto 0x80010010", 3, 0x80010010},
    {"bne offset ffff targets itself", 0x1485FFFF, "bne", "a0,a1,$80010000", "// if(a0!=a1) goto 0x80010000", 4, 0x80010000},
    {"bne on one register never goes", 0x14420002, "bne", "v0,v0,$8001000c", "// nop", 3, 0x8001000C},
    {"blez zero always goes", 0x18000002, "blez", "zero,$8001000c", "// goto $8001000c", 3, 0x8001000C},
    {"blez", 0x18800002, "blez", "a0,$8001000c", "// if(a0<=0) goto 0x8001000c", 3, 0x8001000C},
    {"bgtz zero never goes", 0x1C000002, "bgtz", "zero,$8001000c", "// nop", 3, 0x8001000C},
    {"bgtz", 0x1C80FFFE, "bgtz", "a0,$8000fffc", "// if(a0>0) goto 0x8000fffc", 4, 0x8000FFFC},
    {"bltz", 0x04800002, "bltz", "a0,$8001000c", "// if(a0<0) goto 0x8001000c", 3, 0x8001000C},
    {"bgez", 0x04818000, "bgez", "a0,$7fff0004", "// if(a0>=0) goto 0x7fff0004", 4, 0x7FFF0004},
    {"bltzal shows as bltz", 0x04900002, "bltzal", "a0,$8001000c", "// if(a0<0) goto 0x8001000c", 3, 0x8001000C},
    {"bgezal shows as bgez", 0x04917FFF, "bgezal", "a0,$80030000", "// if(a0>=0) goto 0x80030000", 3, 0x80030000},
    {"j", 0x08004008, "j", "$80010020", "// goto 0x80010020", 5, 0x80010020},
    {"jal", 0x0C004000, "jal", "$80010000", "// 0x80010000()", 5, 0x80010000},
    {"j in the BIOS stays in the BIOS", 0x0BF00100, "j", "$bfc00400", "// goto 0xbfc00400", 5, 0xBFC00400, -1, 0, 0xBFC00000},
    {"jal in uncached RAM stays there", 0x0C004000, "jal", "$a0010000", "// 0xa0010000()", 5, 0xA0010000, -1, 0, 0xA0020000},
    {"addiu negative", 0x2442FFF0, "addiu", "v0,v0,#$fff0", "// v0 = v0 - 0x0010", 2},
    {"addi positive", 0x20A40010, "addi", "a0,a1,#$0010", "// a0 = a1 + 0x0010", 2},
    {"addiu 8000", 0x24A48000, "addiu", "a0,a1,#$8000", "// a0 = a1 - 0x8000", 2},
    {"slti prints the raw immediate", 0x2882FFFF, "slti", "v0,a0,#$ffff", "// v0 = (a0 < 0xffff)? 1: 0", 2},
    {"sltiu", 0x2C820010, "sltiu", "v0,a0,#$0010", "// v0 = (a0 < 0x0010)? 1: 0", 2},
    {"andi", 0x308200FF, "andi", "v0,a0,#$00ff", "// v0 = a0 & 0x00ff", 2},
    {"ori", 0x348200FF, "ori", "v0,a0,#$00ff", "// v0 = a0 | 0x00ff", 2},
    {"xori", 0x388200FF, "xori", "v0,a0,#$00ff", "// v0 = a0 ^ 0x00ff", 2},
    {"lui", 0x3C028001, "lui", "v0,#$8001", "// v0 = 0x80010000", 1},
    {"sll prints the shift in decimal", 0x000940C0, "sll", "t0,t1,#03", "// t0 = t1 << 3", 2},
    {"srl", 0x00094102, "srl", "t0,t1,#04", "// t0 = t1 >> 4", 2},
    {"sra", 0x000947C3, "sra", "t0,t1,#31", "// t0 = (sign)t1 >> 31", 2},
    {"sllv", 0x01494004, "sllv", "t0,t1,t2", "// t0 = t1 << t2", 2},
    {"srlv", 0x01494006, "srlv", "t0,t1,t2", "// t0 = t1 >> t2", 2},
    {"srav", 0x01494007, "srav", "t0,t1,t2", "// t0 = (sign)t1 >> t2", 2},
    {"jr ra returns", 0x03E00008, "jr", "ra", "// return", 5},
    {"jr", 0x01000008, "jr", "t0", "// goto t0", 5},
    {"jalr linking ra", 0x0100F809, "jalr", "t0", "// t0()", 5},
    {"jalr linking another register", 0x01002009, "jalr", "a0,t0", "// t0()", 5},
    {"syscall", 0x0000000C, "syscall", "", "", 6},
    {"break prints its 20-bit code", 0x0001004D, "break", "$00000401", "", 6},
    {"mfhi", 0x00004010, "mfhi", "t0", "// t0 = HI", 2},
    {"mflo", 0x00004012, "mflo", "t0", "// t0 = LO", 2},
    {"mthi", 0x01000011, "mthi", "t0", "// HI = t0", 2},
    {"mtlo", 0x01000013, "mtlo", "t0", "// LO = t0", 2},
    {"mult", 0x00850018, "mult", "a0,a1", "// HILO = a0 * a1", 2},
    {"divu", 0x0085001B, "divu", "a0,a1", "// LO = a0 / a1 ; HI = a0 % a1", 2},
    {"add", 0x00851020, "add", "v0,a0,a1", "// v0 = a0 + a1", 2},
    {"subu", 0x00851023, "subu", "v0,a0,a1", "// v0 = a0 - a1", 2},
    {"and", 0x00851024, "and", "v0,a0,a1", "// v0 = a0 & a1", 2},
    {"or", 0x00851025, "or", "v0,a0,a1", "// v0 = a0 | a1", 2},
    {"xor", 0x00851026, "xor", "v0,a0,a1", "// v0 = a0 ^ a1", 2},
    {"nor", 0x00851027, "nor", "v0,a0,a1", "// v0 = a0 nor a1", 2},
    {"sltu", 0x0085102B, "sltu", "v0,a0,a1", "// v0 = (a0 < a1)? 1: 0", 2},
    {"undefined primary opcode 3f", 0xFC000000, "", "", "", 8},
    {"undefined primary opcode 14", 0x50000000, "", "", "", 8},
    {"undefined SPECIAL function 01", 0x00000001, "", "", "", 8},
    {"undefined REGIMM code 02", 0x04020000, "", "", "", 8},
    {"undefined COP0 function 00", 0x42000000, "", "", "", 7},
    {"undefined coprocessor rs 01", 0x40200000, "", "", "", 7},
    {"mfc0 names coprocessor registers like CPU ones", 0x401A7000, "mfc0", "k0,t6", "", 7},
    {"cfc0", 0x40447000, "cfc0", "a0,t6", "", 7},
    {"mtc2", 0x4882A000, "mtc2", "v0,s4", "", 7},
    {"ctc2", 0x48C2A000, "ctc2", "v0,s4", "", 7},
    {"bc0f", 0x41000005, "bc0f", "$80010018", "", 7, 0x80010018},
    {"bc0t", 0x41010005, "bc0t", "$80010018", "", 7, 0x80010018},
    {"bc2t through rs 12", 0x4981FFFF, "bc2t", "$80010000", "", 7, 0x80010000},
    {"cop2 command", 0x4A123456, "cop2", "$00123456", "", 7},
    {"rfe", 0x42000010, "rfe", "", "", 7},
    {"tlbp", 0x42000008, "tlbp", "", "", 7},
    // Options.
    {"addiu from zero stays without option 2", 0x2404FFFF, "addiu", "a0,zero,#$ffff", "// a0 = zero - 0x0001", 2},
    {"option 2: addiu from zero is li, sign-extended", 0x2404FFFF, "li", "a0,#$ffffffff", "// a0 = 0xffffffff", 1, 0xFFFFFFFF, -1, Opts(2)},
    {"option 2: ori from zero is li, zero-extended", 0x34048000, "li", "a0,#$00008000", "// a0 = 0x00008000", 1, 0x00008000, -1, Opts(2)},
    {"option 2: addi from zero", 0x20040010, "li", "a0,#$00000010", "// a0 = 0x00000010", 1, 0x00000010, -1, Opts(2)},
    {"option 2 leaves andi alone", 0x30040010, "andi", "a0,zero,#$0010", "// a0 = zero & 0x0010", 2, kNone, -1, Opts(2)},
    {"option 3: addu zero,zero is mov", 0x00001021, "mov", "v0,zero", "// v0 = zero", 1, kNone, -1, Opts(3)},
    {"option 3: or with zero second", 0x00801025, "mov", "v0,a0", "// v0 = a0", 1, kNone, -1, Opts(3)},
    {"option 3: add with zero first", 0x00041020, "mov", "v0,a0", "// v0 = a0", 1, kNone, -1, Opts(3)},
    {"option 3 leaves and alone", 0x00041024, "and", "v0,zero,a0", "// v0 = zero & a0", 2, kNone, -1, Opts(3)},
    {"addu with zero stays without option 3", 0x00041021, "addu", "v0,zero,a0", "// v0 = zero + a0", 2},
    {"subu from zero stays without option 4", 0x00041023, "subu", "v0,zero,a0", "// v0 = zero - a0", 2},
    {"option 4: subu from zero is negu", 0x00041023, "negu", "v0,a0", "// v0 = -a0", 2, kNone, -1, Opts(4)},
    {"option 4: sub from zero", 0x00041022, "negu", "v0,a0", "// v0 = -a0", 2, kNone, -1, Opts(4)},
    {"option 4 needs zero first", 0x00801022, "sub", "v0,a0,zero", "// v0 = a0 - zero", 2, kNone, -1, Opts(4)},
    {"option 5: gp-relative load", 0x8F828010, "lw", "v0,$800f8010", "", 1, 0x800F8010, -1, Opts(5)},
    {"option 5: gp-relative store keeps its width", 0xAF820010, "sw", "v0,$80100010", "", 1, 0x80100010, 2, Opts(5)},
    {"option 5 only for gp", 0x8FA28010, "lw", "v0,$8010(sp)", "", 1, kNone, -1, Opts(5)},
    {"gp-relative needs option 5", 0x8F828010, "lw", "v0,$8010(gp)", "", 1},
    // The comment option touches nothing but the comment.
    {"comment off: branch", 0x10400007, "beq", "v0,zero,$80010020", "", 3, 0x80010020, -1, test::kCommentOff},
    {"comment off: li", 0x2404FFFF, "li", "a0,#$ffffffff", "", 1, 0xFFFFFFFF, -1, Opts(2) | test::kCommentOff},
    {"comment off: shift", 0x000940C0, "sll", "t0,t1,#03", "", 2, kNone, -1, test::kCommentOff},
};
// clang-format on

TEST(DisassemblerFormat, WordsDecodeToTheirTextClassAndTarget) {
    // Each case gets its own disassembler, so options and lui pairing never carry over.
    for (const auto& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        CDisassembler disassembler;
        // Sets all six options and the comment from the case's bits. A case with options 0 runs
        // with every option off and the comment on.
        test::ApplyOptions(disassembler, c.options);
        std::array<std::uint32_t, 32> block{};
        // gp = 0x80100000 for the option 5 cases. lw v0,$8010(gp) sign-extends the offset to
        // 0x80100000 - 0x7FF0 = 0x800F8010, and sw v0,$0010(gp) gives 0x80100010.
        test::SetBlockRegister(block, "gp", 0x80100000);
        disassembler.LoadRegisters(block);
        DisasmLine line;
        // Decode fills the given line in place from the address and word.
        disassembler.Decode(line, c.address, c.word);
        EXPECT_EQ(line.mnemonic, c.mnemonic);
        EXPECT_EQ(line.operands, c.operands);
        // Comments show a sign-extended immediate as a subtraction: FFF0 becomes - 0x0010 and 8000
        // becomes - 0x8000. slti, sltiu and the logical immediates print the raw 16 bits.
        EXPECT_EQ(line.comment, c.comment);
        EXPECT_EQ(static_cast<int>(line.category), c.category);
        // Compared exactly, so kNone here also checks that no target was set.
        EXPECT_EQ(line.target, c.target);
        EXPECT_EQ(line.storeWidth, c.storeWidth);
    }
}

TEST(DisassemblerFormat, AddressAndWordTextsAreLowerCaseHex) {
    CDisassembler disassembler;
    DisasmLine line;
    // An undefined word still gets its address and word texts, each as eight lower-case hex
    // digits.
    disassembler.Decode(line, 0xBFC0ABC0, 0xFC00BEEF);
    EXPECT_EQ(line.addressText, "bfc0abc0");
    EXPECT_EQ(line.wordText, "fc00beef");
    EXPECT_EQ(line.mnemonic, "");
}

// A reused line must not keep anything from the instruction before.
TEST(DisassemblerFormat, ReusedLineStartsFromItsDefaults) {
    CDisassembler disassembler;
    std::array<std::uint32_t, 32> block{};
    test::SetBlockRegister(block, "ra", 0x80020000);
    // ra is loaded, so the jr ra decoded first sets a real step address and isReturn before the
    // later words.
    disassembler.LoadRegisters(block);
    DisasmLine line;
    // The jr ra, jal and sw decoded first each set fields (return flag, return address, target,
    // store width) that the last, undefined word must clear.
    disassembler.Decode(line, kAt, 0x03E00008);  // jr ra
    disassembler.Decode(line, kAt, 0x0C004000);  // jal
    disassembler.Decode(line, kAt, 0xACA40004);  // sw
    disassembler.Decode(line, 0x80010100, 0xFC000000);
    EXPECT_EQ(line.mnemonic, "");
    EXPECT_EQ(line.operands, "");
    EXPECT_EQ(line.comment, "");
    EXPECT_EQ(line.category, InstructionCategory::Other);
    EXPECT_EQ(line.storeWidth, -1);
    EXPECT_EQ(line.target, kNone);
    // With nothing to follow, both step addresses are just the next word, 0x80010100 + 4.
    EXPECT_EQ(line.stepInto, 0x80010104u);
    EXPECT_EQ(line.stepOver, 0x80010104u);
    EXPECT_EQ(line.returnAddress, kNone);
    EXPECT_FALSE(line.isReturn);
}

}  // namespace
}  // namespace tavik
