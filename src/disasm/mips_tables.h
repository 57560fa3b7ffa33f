#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The R3000 instruction tables, one per decode level. The disassembler reads
// them to name and lay out a word; the assembler reads the same rows to find a
// mnemonic's encoding, so the two can never disagree on a name or a number.

namespace tavik {

// How the operand fields of an instruction are laid out in the word and in the text.
enum class OpForm : std::uint8_t {
    Undefined,
    Special,           // primary 00: decoded by the function field
    Regimm,            // primary 01: decoded by rt
    Coprocessor,       // primary 10-13: decoded by rs (coprocessor table)
    Jump,              // j, jal: 26-bit index
    BranchCompare,     // beq, bne: rs, rt, offset
    BranchZero,        // blez, bgtz, bltz, bgez: rs, offset
    BranchZeroLink,    // bltzal, bgezal: as BranchZero, and ra gets the return address
    AddImmediate,      // addi, addiu
    CompareImmediate,  // slti, sltiu
    LogicImmediate,    // andi, ori, xori
    LoadUpper,         // lui
    Load,              // rt, offset(base)
    Store,             // rt, offset(base)
    ShiftImmediate,    // sll, srl, sra: rd, rt, sa
    ShiftVariable,     // sllv, srlv, srav: rd, rt, rs
    JumpRegister,      // jr rs
    JumpLinkRegister,  // jalr [rd,] rs
    Syscall,           // syscall
    Break,             // 20-bit code in bits 25-6
    MoveFromHiLo,      // mfhi, mflo: rd
    MoveToHiLo,        // mthi, mtlo: rs
    MultiplyDivide,    // rs, rt
    ThreeRegister,     // rd, rs, rt
    CompareRegister,   // slt, sltu: rd, rs, rt
    CopMove,           // mfc, mtc, cfc, ctc: rt, rd
    CopBranch,         // bcNf, bcNt
    CopCommand,        // copN with a 25-bit command
    LoadImmediate,     // li: pseudo-instruction
    Move,              // mov: pseudo-instruction
    Negate,            // negu: pseudo-instruction
};

// Condition of a conditional branch.
enum class BranchCondition : std::uint8_t {
    None,
    Equal,
    NotEqual,
    LessEqualZero,
    GreaterZero,
    LessZero,
    GreaterEqualZero
};

// Pseudo-instruction a three-register row may show as.
enum class OpRewrite : std::uint8_t { None, Move, Negate };

struct OpEntry {
    std::string_view mnemonic;
    OpForm form = OpForm::Undefined;
    std::string_view op = {};  // operator or register name used in the comment
    std::int8_t storeWidth = -1;
    BranchCondition condition = BranchCondition::None;
    OpRewrite rewrite = OpRewrite::None;
};

namespace mips_rows {
constexpr OpEntry Row(std::string_view mnemonic, OpForm form, std::string_view op = {}) {
    return OpEntry{mnemonic, form, op};
}
constexpr OpEntry StoreRow(std::string_view mnemonic, std::int8_t width) {
    return OpEntry{mnemonic, OpForm::Store, {}, width};
}
constexpr OpEntry Branch(std::string_view mnemonic, OpForm form, BranchCondition condition) {
    return OpEntry{mnemonic, form, {}, -1, condition};
}
constexpr OpEntry Alu(std::string_view mnemonic, std::string_view op, OpRewrite rewrite) {
    return OpEntry{mnemonic, OpForm::ThreeRegister, op, -1, BranchCondition::None, rewrite};
}
inline constexpr OpEntry kHole{};
}  // namespace mips_rows

inline constexpr std::array<std::string_view, 32> kRegisterNames{
    "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
    "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
    "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

inline constexpr int kRegisterGp = 28;
inline constexpr int kRegisterRa = 31;

// MIPS number of a register name, exactly as the disassembler prints it.
constexpr std::optional<int> FindRegisterNumber(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (kRegisterNames[static_cast<std::size_t>(i)] == name) return i;
    return std::nullopt;
}

// Primary opcode, bits 31-26.
inline constexpr std::array<OpEntry, 64> kPrimaryTable = [] {
    using namespace mips_rows;
    using enum OpForm;
    return std::array<OpEntry, 64>{
        // clang-format off
        Row({}, Special),                                           // 0x00
        Row({}, Regimm),                                            // 0x01
        Row("j", Jump),                                             // 0x02
        Row("jal", Jump),                                           // 0x03
        Branch("beq", BranchCompare, BranchCondition::Equal),       // 0x04
        Branch("bne", BranchCompare, BranchCondition::NotEqual),    // 0x05
        Branch("blez", BranchZero, BranchCondition::LessEqualZero), // 0x06
        Branch("bgtz", BranchZero, BranchCondition::GreaterZero),   // 0x07
        Row("addi", AddImmediate),                                  // 0x08
        Row("addiu", AddImmediate),                                 // 0x09
        Row("slti", CompareImmediate),                              // 0x0A
        Row("sltiu", CompareImmediate),                             // 0x0B
        Row("andi", LogicImmediate, "&"),                           // 0x0C
        Row("ori", LogicImmediate, "|"),                            // 0x0D
        Row("xori", LogicImmediate, "^"),                           // 0x0E
        Row("lui", LoadUpper),                                      // 0x0F
        Row("cop0", Coprocessor),                                   // 0x10
        Row("cop1", Coprocessor),                                   // 0x11
        Row("cop2", Coprocessor),                                   // 0x12
        Row("cop3", Coprocessor),                                   // 0x13
        kHole,                                                      // 0x14
        kHole,                                                      // 0x15
        kHole,                                                      // 0x16
        kHole,                                                      // 0x17
        kHole,                                                      // 0x18
        kHole,                                                      // 0x19
        kHole,                                                      // 0x1A
        kHole,                                                      // 0x1B
        kHole,                                                      // 0x1C
        kHole,                                                      // 0x1D
        kHole,                                                      // 0x1E
        kHole,                                                      // 0x1F
        Row("lb", Load),                                            // 0x20
        Row("lh", Load),                                            // 0x21
        Row("lwl", Load),                                           // 0x22
        Row("lw", Load),                                            // 0x23
        Row("lbu", Load),                                           // 0x24
        Row("lhu", Load),                                           // 0x25
        Row("lwr", Load),                                           // 0x26
        kHole,                                                      // 0x27
        StoreRow("sb", 0),                                          // 0x28
        StoreRow("sh", 1),                                          // 0x29
        StoreRow("swl", 2),                                         // 0x2A
        StoreRow("sw", 2),                                          // 0x2B
        kHole,                                                      // 0x2C
        kHole,                                                      // 0x2D
        StoreRow("swr", 2),                                         // 0x2E
        kHole,                                                      // 0x2F
        Row("lwc0", Load),                                          // 0x30
        Row("lwc1", Load),                                          // 0x31
        Row("lwc2", Load),                                          // 0x32
        Row("lwc3", Load),                                          // 0x33
        kHole,                                                      // 0x34
        kHole,                                                      // 0x35
        kHole,                                                      // 0x36
        kHole,                                                      // 0x37
        StoreRow("swc0", -1),                                       // 0x38
        StoreRow("swc1", -1),                                       // 0x39
        StoreRow("swc2", -1),                                       // 0x3A
        StoreRow("swc3", -1),                                       // 0x3B
        kHole,                                                      // 0x3C
        kHole,                                                      // 0x3D
        kHole,                                                      // 0x3E
        kHole,                                                      // 0x3F
        // clang-format on
    };
}();

// SPECIAL function, bits 5-0 of primary opcode 00.
inline constexpr std::array<OpEntry, 64> kSpecialTable = [] {
    using namespace mips_rows;
    using enum OpForm;
    return std::array<OpEntry, 64>{
        // clang-format off
        Row("sll", ShiftImmediate, "<<"),     // 0x00
        kHole,                                // 0x01
        Row("srl", ShiftImmediate, ">>"),     // 0x02
        Row("sra", ShiftImmediate, "(sign)"), // 0x03
        Row("sllv", ShiftVariable, "<<"),     // 0x04
        kHole,                                // 0x05
        Row("srlv", ShiftVariable, ">>"),     // 0x06
        Row("srav", ShiftVariable, "(sign)"), // 0x07
        Row("jr", JumpRegister),              // 0x08
        Row("jalr", JumpLinkRegister),        // 0x09
        kHole,                                // 0x0A
        kHole,                                // 0x0B
        Row("syscall", Syscall),              // 0x0C
        Row("break", Break),                  // 0x0D
        kHole,                                // 0x0E
        kHole,                                // 0x0F
        Row("mfhi", MoveFromHiLo, "HI"),      // 0x10
        Row("mthi", MoveToHiLo, "HI"),        // 0x11
        Row("mflo", MoveFromHiLo, "LO"),      // 0x12
        Row("mtlo", MoveToHiLo, "LO"),        // 0x13
        kHole,                                // 0x14
        kHole,                                // 0x15
        kHole,                                // 0x16
        kHole,                                // 0x17
        Row("mult", MultiplyDivide, "*"),     // 0x18
        Row("multu", MultiplyDivide, "*"),    // 0x19
        Row("div", MultiplyDivide, "/"),      // 0x1A
        Row("divu", MultiplyDivide, "/"),     // 0x1B
        kHole,                                // 0x1C
        kHole,                                // 0x1D
        kHole,                                // 0x1E
        kHole,                                // 0x1F
        Alu("add", "+", OpRewrite::Move),     // 0x20
        Alu("addu", "+", OpRewrite::Move),    // 0x21
        Alu("sub", "-", OpRewrite::Negate),   // 0x22
        Alu("subu", "-", OpRewrite::Negate),  // 0x23
        Alu("and", "&", OpRewrite::None),     // 0x24
        Alu("or", "|", OpRewrite::Move),      // 0x25
        Alu("xor", "^", OpRewrite::None),     // 0x26
        Alu("nor", "nor", OpRewrite::None),   // 0x27
        kHole,                                // 0x28
        kHole,                                // 0x29
        Row("slt", CompareRegister),          // 0x2A
        Row("sltu", CompareRegister),         // 0x2B
        kHole,                                // 0x2C
        kHole,                                // 0x2D
        kHole,                                // 0x2E
        kHole,                                // 0x2F
        kHole,                                // 0x30
        kHole,                                // 0x31
        kHole,                                // 0x32
        kHole,                                // 0x33
        kHole,                                // 0x34
        kHole,                                // 0x35
        kHole,                                // 0x36
        kHole,                                // 0x37
        kHole,                                // 0x38
        kHole,                                // 0x39
        kHole,                                // 0x3A
        kHole,                                // 0x3B
        kHole,                                // 0x3C
        kHole,                                // 0x3D
        kHole,                                // 0x3E
        kHole,                                // 0x3F
        // clang-format on
    };
}();

// REGIMM, rt (bits 20-16) of primary opcode 01.
inline constexpr std::array<OpEntry, 32> kRegimmTable = [] {
    using namespace mips_rows;
    using enum OpForm;
    std::array<OpEntry, 32> table{};
    table[0x00] = Branch("bltz", BranchZero, BranchCondition::LessZero);
    table[0x01] = Branch("bgez", BranchZero, BranchCondition::GreaterEqualZero);
    table[0x10] = Branch("bltzal", BranchZeroLink, BranchCondition::LessZero);
    table[0x11] = Branch("bgezal", BranchZeroLink, BranchCondition::GreaterEqualZero);
    return table;
}();

// Coprocessor forms by rs (bits 25-21) of primary opcodes 10-13; the
// mnemonic is completed with the coprocessor number. rs 16-31 (bit 25 set)
// is a coprocessor command, and for COP0 one of the system functions.
inline constexpr std::array<OpEntry, 32> kCoprocessorTable = [] {
    using namespace mips_rows;
    using enum OpForm;
    std::array<OpEntry, 32> table{};
    table[0x00] = Row("mfc", CopMove);
    table[0x02] = Row("cfc", CopMove);
    table[0x04] = Row("mtc", CopMove);
    table[0x06] = Row("ctc", CopMove);
    table[0x08] = Row("bc", CopBranch);
    table[0x0C] = Row("bc", CopBranch);
    for (std::size_t rs = 16; rs < 32; ++rs) table[rs] = Row("cop", CopCommand);
    return table;
}();

// COP0 system functions, bits 4-0 when bit 25 is set.
inline constexpr std::array<std::string_view, 32> kCop0Functions = [] {
    std::array<std::string_view, 32> table{};
    table[0x01] = "tlbr";
    table[0x02] = "tlbwi";
    table[0x06] = "tlbwr";
    table[0x08] = "tlbp";
    table[0x10] = "rfe";
    return table;
}();

// Pseudo-instructions the disassembler shows and the assembler accepts.
inline constexpr std::array<OpEntry, 3> kPseudoTable{
    OpEntry{"li", OpForm::LoadImmediate},
    OpEntry{"mov", OpForm::Move},
    OpEntry{"negu", OpForm::Negate},
};

// Table position (opcode or function) of a mnemonic.
template <std::size_t N>
constexpr std::uint32_t IndexOf(const std::array<OpEntry, N>& table, std::string_view mnemonic) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].mnemonic == mnemonic) return static_cast<std::uint32_t>(i);
    return N;
}

// Encodings the pseudo-instructions stand for.
inline constexpr std::uint32_t kOpAddiu = IndexOf(kPrimaryTable, "addiu");
inline constexpr std::uint32_t kOpOri = IndexOf(kPrimaryTable, "ori");
inline constexpr std::uint32_t kFunctionAddu = IndexOf(kSpecialTable, "addu");
inline constexpr std::uint32_t kFunctionSubu = IndexOf(kSpecialTable, "subu");

}  // namespace tavik
