// What a decode takes from outside the word: the lui before it, the loaded
// registers and the labels.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "disasm/disassembler.h"
#include "disasm/mips_tables.h"
#include "disasm_test_support.h"

namespace tavik {
namespace {

using test::kNone;
using test::Opts;

// Address the first word of each run decodes at.
constexpr std::uint32_t kPc = 0x80010000;

// Decodes the words in address order and returns the last line.
DisasmLine DecodeRun(CDisassembler& disassembler, const std::vector<std::uint32_t>& words) {
    DisasmLine line;
    std::uint32_t address = kPc;
    for (const std::uint32_t word : words) {
        disassembler.Decode(line, address, word);
        address += 4;
    }
    return line;
}

struct PairingCase {
    const char* name;
    unsigned options;
    std::vector<std::uint32_t> words;
    std::string_view mnemonic;
    std::string_view operands;
    // The paired address, or kNone when the last word decoded unpaired.
    std::uint32_t target;
};

TEST(DisassemblerLuiPairing, PairsOnlyTheNextInstructionOnTheSameRegister) {
    // Option 0 folds a lui with the next addiu, addi or ori reading its register into li. Option 1
    // folds it with the next load or store using it as base. addiu and addi add the sign-extended
    // immediate (0x80010000 + FFFFFFF0 = 0x8000FFF0); ori adds it zero-extended (0x80010000 |
    // 0x8000 = 0x80018000).
    const PairingCase cases[] = {
        {"option 0: lui + addiu is li",
         Opts(0),
         {0x3C028001, 0x2442FFF0},
         "li",
         "v0,#$8000fff0",
         0x8000FFF0},
        {"option 0: lui + addi",
         Opts(0),
         {0x3C028001, 0x20420010},
         "li",
         "v0,#$80010010",
         0x80010010},
        {"option 0: ori adds zero-extended",
         Opts(0),
         {0x3C048001, 0x34848000},
         "li",
         "a0,#$80018000",
         0x80018000},
        {"option 0: another destination",
         Opts(0),
         {0x3C028001, 0x24430010},
         "li",
         "v1,#$80010010",
         0x80010010},
        {"option 0: another source register",
         Opts(0),
         {0x3C028001, 0x24630010},
         "addiu",
         "v1,v1,#$0010",
         kNone},
        {"option 0: one instruction between",
         Opts(0),
         {0x3C028001, 0x00000000, 0x2442FFF0},
         "addiu",
         "v0,v0,#$fff0",
         kNone},
        {"option 0 off", 0, {0x3C028001, 0x2442FFF0}, "addiu", "v0,v0,#$fff0", kNone},
        {"option 0 does not pair loads",
         Opts(0),
         {0x3C028001, 0x8C44FFF0},
         "lw",
         "a0,$fff0(v0)",
         kNone},
        {"option 1: lui + lw shows the address",
         Opts(1),
         {0x3C028001, 0x8C44FFF0},
         "lw",
         "a0,$8000fff0",
         0x8000FFF0},
        {"option 1: lui + sb", Opts(1), {0x3C028001, 0xA0440004}, "sb", "a0,$80010004", 0x80010004},
        {"option 1: one instruction between",
         Opts(1),
         {0x3C028001, 0x00000000, 0x8C44FFF0},
         "lw",
         "a0,$fff0(v0)",
         kNone},
        {"option 1 does not pair addiu",
         Opts(1),
         {0x3C028001, 0x2442FFF0},
         "addiu",
         "v0,v0,#$fff0",
         kNone},
        {"option 1 before option 5 for gp",
         Opts({1, 5}),
         {0x3C1C8001, 0x8F820010},
         "lw",
         "v0,$80010010",
         0x80010010},
        {"the lui line stays lui", Opts({0, 1}), {0x3C028001}, "lui", "v0,#$8001", kNone},
        // A lui to zero leaves zero at 0: nothing to pair with.
        {"lui to zero does not pair",
         Opts(0),
         {0x3C008001, 0x24020010},
         "addiu",
         "v0,zero,#$0010",
         kNone},
        {"lui to zero: option 2 still applies",
         Opts({0, 2}),
         {0x3C008001, 0x24020010},
         "li",
         "v0,#$00000010",
         0x10},
        {"lui to zero: no absolute address",
         Opts(1),
         {0x3C008001, 0x8C040010},
         "lw",
         "a0,$0010(zero)",
         kNone},
    };
    // Each case gets a fresh disassembler, so only its own words can arm a pairing. When the lui
    // sets gp, option 1 pairing wins over option 5's gp value, giving 0x80010000 + 0x10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDisassembler disassembler;
        test::ApplyOptions(disassembler, c.options);
        const DisasmLine line = DecodeRun(disassembler, c.words);
        EXPECT_EQ(line.mnemonic, c.mnemonic);
        EXPECT_EQ(line.operands, c.operands);
        EXPECT_EQ(line.target, c.target);
    }
}

TEST(DisassemblerLuiPairing, PrimingWithThePreviousWordArmsOrClearsThePairing) {
    CDisassembler disassembler;
    disassembler.SetOption(DisasmOption::LuiToLi, true);
    DisasmLine line;

    // A lui as the previous word arms pairing for the next decode, and PrimeWithPrevious reports
    // this by returning true.
    EXPECT_TRUE(disassembler.PrimeWithPrevious(0x3C028001));
    disassembler.Decode(line, kPc, 0x2442FFF0);
    EXPECT_EQ(line.operands, "v0,#$8000fff0");
    disassembler.Decode(line, kPc + 4, 0x2442FFF0);  // the priming covers one line only
    EXPECT_EQ(line.mnemonic, "addiu");

    // Decoding a lui arms the pairing. Priming with a word that is not a lui then clears it and
    // returns false.
    disassembler.Decode(line, kPc, 0x3C028001);
    EXPECT_FALSE(disassembler.PrimeWithPrevious(0x00000000));
    disassembler.Decode(line, kPc, 0x2442FFF0);
    EXPECT_EQ(line.mnemonic, "addiu");
}

TEST(DisassemblerLuiPairing, LoadingRegistersClearsThePendingLui) {
    CDisassembler disassembler;
    disassembler.SetOption(DisasmOption::LuiToLi, true);
    DisasmLine line;
    disassembler.Decode(line, kPc, 0x3C028001);
    // Loading registers drops the lui pending from the word before, so the next addiu stays
    // unpaired.
    disassembler.LoadRegisters({});
    disassembler.Decode(line, kPc + 4, 0x2442FFF0);
    EXPECT_EQ(line.mnemonic, "addiu");
}

TEST(DisassemblerRegisters, BlockOrderIsReadIntoMipsOrder) {
    std::array<std::uint32_t, 32> block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = 0x1000 + static_cast<std::uint32_t>(i);
    CDisassembler disassembler;
    disassembler.LoadRegisters(block);
    EXPECT_EQ(disassembler.RegisterValue(0), 0) << "zero reads 0 whatever the PC-side slot holds";
    for (int mips = 1; mips < 32; ++mips) {
        const std::string_view name = kRegisterNames[static_cast<std::size_t>(mips)];
        SCOPED_TRACE(name);
        // A block with 1 only in this register's slot shows which slot SetBlockRegister maps the
        // name to.
        std::array<std::uint32_t, 32> one{};
        test::SetBlockRegister(one, name, 1);
        std::size_t blockIndex = 0;
        while (one[blockIndex] != 1) ++blockIndex;
        // RegisterValue returns a signed value, so the expected value is cast to int32_t.
        EXPECT_EQ(disassembler.RegisterValue(mips), static_cast<std::int32_t>(0x1000 + blockIndex));
    }
}

struct StepCase {
    const char* name;
    std::uint32_t word;
    std::vector<std::pair<const char*, std::uint32_t>> registers;
    std::uint32_t stepInto;
    std::uint32_t stepOver;
    // The return address that Step Into pushes for a call made; kNone when no call is made.
    std::uint32_t returnAddress = kNone;
    // Set only for jr ra; jr through another register is not a return.
    bool isReturn = false;
};

// Branches at 80010000: forward ones target 80010010, backward ones 80010000.
TEST(DisassemblerSteps, StepAddressesFollowTheLoadedRegisters) {
    // Branches at kPc count from the delay slot at 0x80010004. Offset 3 reaches 0x80010004 + 12 =
    // 0x80010010 and FFFF reaches 0x80010000; kNext is past the delay slot.
    constexpr std::uint32_t kForward = 0x80010010, kBackward = 0x80010000, kNext = 0x80010008;
    // Conditions read the loaded registers as signed, so 0x80000000 counts as negative, and
    // register zero reads 0 whatever its slot holds. Step Into follows a taken backward branch,
    // while Step Over goes to kNext. A linking branch not taken sets no return address, even when
    // its target is kNext.
    const StepCase cases[] = {
        {"nop", 0x00000000, {}, 0x80010004, 0x80010004},
        {"beq taken", 0x10850003, {{"a0", 5}, {"a1", 5}}, kForward, kForward},
        {"beq not taken", 0x10850003, {{"a0", 5}, {"a1", 6}}, kNext, kNext},
        {"beq backward taken leaves the loop on step over",
         0x1085FFFF,
         {{"a0", 5}, {"a1", 5}},
         kBackward,
         kNext},
        {"beq backward not taken", 0x1085FFFF, {{"a0", 5}}, kNext, kNext},
        {"beq against zero whatever its slot holds", 0x10800003, {{"zero", 7}}, kForward, kForward},
        {"bne taken", 0x14850003, {{"a0", 5}}, kForward, kForward},
        {"bne not taken", 0x14850003, {}, kNext, kNext},
        {"blez zero taken", 0x18800003, {}, kForward, kForward},
        {"blez negative taken", 0x18800003, {{"a0", 0x80000000}}, kForward, kForward},
        {"blez positive not taken", 0x18800003, {{"a0", 1}}, kNext, kNext},
        {"bgtz positive taken", 0x1C800003, {{"a0", 1}}, kForward, kForward},
        {"bgtz zero not taken", 0x1C800003, {}, kNext, kNext},
        {"bgtz negative not taken", 0x1C800003, {{"a0", 0xFFFFFFFF}}, kNext, kNext},
        {"bltz negative taken", 0x04800003, {{"a0", 0xFFFFFFFF}}, kForward, kForward},
        {"bltz zero not taken", 0x04800003, {}, kNext, kNext},
        {"bgez zero taken", 0x04810003, {}, kForward, kForward},
        {"bgez negative not taken", 0x04810003, {{"a0", 0x80000000}}, kNext, kNext},
        {"bgez backward taken", 0x0481FFFF, {}, kBackward, kNext},
        {"bgezal taken is a call", 0x04910003, {}, kForward, kNext, kNext},
        // Step Into pushes the return address: a call not made must not push one.
        {"bltzal not taken is no call", 0x04900003, {}, kNext, kNext},
        {"bltzal taken backward steps over to after the delay slot",
         0x0490FFFF,
         {{"a0", 0xFFFFFFFF}},
         kBackward,
         kNext,
         kNext},
        {"bgezal not taken to the next line is no call",
         0x04910001,
         {{"a0", 0x80000000}},
         kNext,
         kNext},
        {"j", 0x08004008, {}, 0x80010020, 0x80010020},
        {"jal goes in, steps over to after the delay slot",
         0x0C004000,
         {},
         0x80010000,
         kNext,
         kNext},
        {"jr ra returns", 0x03E00008, {{"ra", 0x80020000}}, 0x80020000, 0x80020000, kNone, true},
        {"jr t9", 0x03200008, {{"t9", 0x80030000}}, 0x80030000, 0x80030000},
        {"jalr t8", 0x0300F809, {{"t8", 0x80040000}}, 0x80040000, kNext, kNext},
        {"bc0f keeps the defaults", 0x41000003, {}, 0x80010004, 0x80010004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint32_t, 32> block{};
        // Registers the case leaves out stay 0.
        for (const auto& [name, value] : c.registers) test::SetBlockRegister(block, name, value);
        CDisassembler disassembler;
        disassembler.LoadRegisters(block);
        DisasmLine line;
        // One decode at kPc fills the step fields from the registers loaded just before.
        disassembler.Decode(line, kPc, c.word);
        EXPECT_EQ(line.stepInto, c.stepInto);
        EXPECT_EQ(line.stepOver, c.stepOver);
        EXPECT_EQ(line.returnAddress, c.returnAddress);
        EXPECT_EQ(line.isReturn, c.isReturn);
    }
}

struct LabelCase {
    const char* name;
    unsigned options;
    std::uint32_t word;
    std::string_view operands;
    std::string_view comment;
    std::uint32_t previous = 0;  // decoded just before, at the address before
};

TEST(DisassemblerLabels, TargetsAndAddressesShowTheirLabels) {
    // The labels include one longer than 15 characters, a Japanese one longer than 15 characters,
    // and one at 0x1234 that li must not use.
    const test::FakeLabels labels{{0x80010020, "loop"},
                                  {0x80010000, "start"},
                                  {0x800F8010, "table"},
                                  {0x80010018, "cop_wait"},
                                  {0x8000FFF0, "a_label_longer_than_15"},
                                  {0x00001234, "value"},
                                  {0x80010030, "ゲームのメインループ開始地点その一"}};
    // j 0x0800400C at kPc reaches 0x80000000 | (0x400C << 2) = 0x80010030, the Japanese label.
    // bc0f 0x41000005 reaches 0x80010004 + 20 = 0x80010018. "a_label_longer_" is the first 15
    // characters of its label.
    const LabelCase cases[] = {
        {"beq", 0, 0x10400007, "v0,zero,loop", "// if(v0==zero) goto loop"},
        {"beq to itself", 0, 0x10000007, "zero,zero,loop", "// goto loop"},
        {"bne", 0, 0x14400007, "v0,zero,loop", "// if(v0!=zero) goto loop"},
        {"blez zero", 0, 0x18000007, "zero,loop", "// goto loop"},
        {"bgtz", 0, 0x1C400007, "v0,loop", "// if(v0>0) goto loop"},
        {"bltz", 0, 0x04400007, "v0,loop", "// if(v0<0) goto loop"},
        {"bgez keeps its blank", 0, 0x04410007, "v0,loop", "// if(v0>=0 ) goto loop"},
        {"j", 0, 0x08004008, "loop", "// goto loop"},
        {"jal", 0, 0x0C004000, "start", "// start()"},
        {"gp-relative load", Opts(5), 0x8F828010, "v0,table", ""},
        {"bc0f", 0, 0x41000005, "cop_wait", ""},
        {"labels are cut to 15 characters", Opts(1), 0x8C44FFF0, "a0,a_label_longer_", "",
         0x3C028001},
        {"a Japanese label is cut after 15 characters, not bytes", 0, 0x0800400C,
         "ゲームのメインループ開始地点そ", "// goto ゲームのメインループ開始地点そ"},
        {"li values never show labels", Opts(2), 0x24021234, "v0,#$00001234", "// v0 = 0x00001234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDisassembler disassembler;
        // The labels are passed by pointer and outlive every disassembler in this loop.
        disassembler.SetLabels(&labels);
        test::ApplyOptions(disassembler, c.options);
        std::array<std::uint32_t, 32> block{};
        // gp = 0x80100000, so the gp-relative load reaches 0x800F8010, which is labelled table.
        test::SetBlockRegister(block, "gp", 0x80100000);
        disassembler.LoadRegisters(block);
        DisasmLine line;
        // A previous word of 0 means none. The lui case decodes 0x3C028001 at kPc - 4 so that the
        // lw pairs to 0x8000FFF0.
        if (c.previous != 0) disassembler.Decode(line, kPc - 4, c.previous);
        disassembler.Decode(line, kPc, c.word);
        EXPECT_EQ(line.operands, c.operands);
        EXPECT_EQ(line.comment, c.comment);
    }
}

}  // namespace
}  // namespace tavik
