// ALU, shift, multiply and divide instructions, one instruction per case:
// t0 and t1 in, t2 (or HI/LO) out, or the exception the instruction raises.
#include <gtest/gtest.h>

#include <optional>

#include "cpu_test_support.h"

namespace tavik::sim::test {
namespace {

// This value is put in t2 before each run, so a trapping instruction or a write to r0 shows as t2
// keeping it.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

struct AluCase {
    const char* name;
    std::uint32_t instr;
    std::uint32_t t0;
    std::uint32_t t1;
    std::uint32_t t2;  // expected; kUntouched when the instruction traps
    std::optional<ExceptionCode> exception = std::nullopt;
};

// Neg gives the two's-complement bit pattern of a signed value, so Neg(-3) is 0xFFFFFFFD.
constexpr std::uint32_t Neg(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}

// Worked values: addi's 0xFFFF sign-extends to -1, so 10 gives 9. andi's 0x8000 stays 0x00008000.
// sltiu compares 5 with 0xFFFFFFFF and sets 1. slti's 0xFFFC is -4, and -5 is below it. sllv
// shifts by 33 & 31 = 1, and srlv and srav shift by 35 & 31 = 3.
const AluCase kAluCases[] = {
    {"addu wraps", R(kAddu, kT0, kT1, kT2), 0xFFFFFFFF, 2, 1},
    {"add", R(kAdd, kT0, kT1, kT2), 5, Neg(-3), 2},
    {"add overflow traps", R(kAdd, kT0, kT1, kT2), 0x7FFFFFFF, 1, kUntouched,
     ExceptionCode::Overflow},
    {"add negative overflow traps", R(kAdd, kT0, kT1, kT2), 0x80000000, Neg(-1), kUntouched,
     ExceptionCode::Overflow},
    {"sub", R(kSub, kT0, kT1, kT2), 3, 5, Neg(-2)},
    {"sub overflow traps", R(kSub, kT0, kT1, kT2), 0x80000000, 1, kUntouched,
     ExceptionCode::Overflow},
    {"subu wraps", R(kSubu, kT0, kT1, kT2), 0x80000000, 1, 0x7FFFFFFF},
    {"addi sign-extends", I(kAddi, kT0, kT2, 0xFFFF), 10, 0, 9},
    {"addi overflow traps", I(kAddi, kT0, kT2, 0x0010), 0x7FFFFFF0, 0, kUntouched,
     ExceptionCode::Overflow},
    {"addiu never traps", I(kAddiu, kT0, kT2, 0x0010), 0x7FFFFFF0, 0, 0x80000000},
    {"andi zero-extends", I(kAndi, kT0, kT2, 0x8000), 0xFFFFFFFF, 0, 0x8000},
    {"ori zero-extends", I(kOri, kT0, kT2, 0xFFFF), 0x12340000, 0, 0x1234FFFF},
    {"xori", I(kXori, kT0, kT2, 0x0F0F), 0x00FF00FF, 0, 0x00FF0FF0},
    {"lui", I(kLui, 0, kT2, 0x8001), 0, 0, 0x80010000},
    {"and", R(kAnd, kT0, kT1, kT2), 0xF0F0F0F0, 0xFF00FF00, 0xF000F000},
    {"or", R(kOr, kT0, kT1, kT2), 0xF0F0F0F0, 0x0F000000, 0xFFF0F0F0},
    {"xor", R(kXor, kT0, kT1, kT2), 0xFFFF0000, 0xFF00FF00, 0x00FFFF00},
    {"nor", R(kNor, kT0, kT1, kT2), 0xF0F0F0F0, 0x0F0F0F00, 0x0000000F},
    {"slt is signed", R(kSlt, kT0, kT1, kT2), Neg(-1), 1, 1},
    {"sltu is unsigned", R(kSltu, kT0, kT1, kT2), 0xFFFFFFFF, 1, 0},
    {"slti compares signed", I(kSlti, kT0, kT2, 0xFFFC), Neg(-5), 0, 1},
    {"sltiu sign-extends then compares unsigned", I(kSltiu, kT0, kT2, 0xFFFF), 5, 0, 1},
    {"sll", R(kSll, 0, kT1, kT2, 4), 0, 0x0000000F, 0x000000F0},
    {"sll by 31", R(kSll, 0, kT1, kT2, 31), 0, 3, 0x80000000},
    {"srl fills with zeros", R(kSrl, 0, kT1, kT2, 4), 0, 0x80000000, 0x08000000},
    {"sra fills with the sign", R(kSra, 0, kT1, kT2, 4), 0, 0x80000000, 0xF8000000},
    {"sllv uses the low five bits", R(kSllv, kT0, kT1, kT2), 33, 1, 2},
    {"srlv uses the low five bits", R(kSrlv, kT0, kT1, kT2), 35, 0x80000000, 0x10000000},
    {"srav uses the low five bits", R(kSrav, kT0, kT1, kT2), 35, 0x80000000, 0xF0000000},
    {"writes to r0 are lost", R(kAddu, kT0, kT1, kZero), 1, 2, kUntouched},
};

// Each case runs one instruction on a fresh bench, and Run reports one instruction even when it
// traps. A trap must leave EPC at the faulting instruction and PC at the exception vector; any
// other case moves PC on by 4.
TEST(CpuArithmeticTest, EachInstructionGivesItsResultOrTraps) {
    for (const AluCase& c : kAluCases) {
        SCOPED_TRACE(c.name);
        CpuBench bench;
        bench.Code({c.instr});
        bench.cpu.SetGpr(kT0, c.t0);
        bench.cpu.SetGpr(kT1, c.t1);
        bench.cpu.SetGpr(kT2, kUntouched);
        EXPECT_EQ(bench.cpu.Run(1), 1u);
        EXPECT_EQ(bench.cpu.Gpr(kT2), c.t2);
        // r0 must read 0 after every case, including the one that targets it.
        EXPECT_EQ(bench.cpu.Gpr(kZero), 0u);
        if (c.exception) {
            EXPECT_EQ(bench.ExceptionCode(), static_cast<std::uint32_t>(*c.exception));
            EXPECT_EQ(bench.cpu.Cop0(cop0::kEpc), kCodeAddress);
            EXPECT_EQ(bench.cpu.Pc(), kRamExceptionVector);
        } else {
            EXPECT_EQ(bench.cpu.Pc(), kCodeAddress + 4);
        }
    }
}

// These are the HI and LO expected after funct runs on t0 and t1.
struct MulDivCase {
    const char* name;
    std::uint32_t funct;
    std::uint32_t t0;
    std::uint32_t t1;
    std::uint32_t hi;
    std::uint32_t lo;
};

// Worked values: 0x80000000 * 2 is -2^32, so HI is all ones and LO is zero. 0xFFFFFFFF squared is
// 0xFFFFFFFE00000001. 0x80000000 / -1 gives LO 0x80000000 and HI 0. Dividing by zero puts the
// dividend in HI, with -1 in LO, or 1 when the dividend is negative.
const MulDivCase kMulDivCases[] = {
    {"mult of two negatives", kMult, Neg(-1), Neg(-1), 0, 1},
    {"mult keeps the sign in HI", kMult, 0x80000000, 2, 0xFFFFFFFF, 0},
    {"multu of the largest values", kMultu, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE, 1},
    {"div truncates towards zero", kDiv, 7, Neg(-2), 1, Neg(-3)},
    {"div remainder takes the dividend's sign", kDiv, Neg(-7), 2, Neg(-1), Neg(-3)},
    {"div 0x80000000 / -1", kDiv, 0x80000000, Neg(-1), 0, 0x80000000},
    {"div of a positive by zero", kDiv, 5, 0, 5, 0xFFFFFFFF},
    {"div of a negative by zero", kDiv, Neg(-5), 0, Neg(-5), 1},
    {"divu by zero", kDivu, 5, 0, 5, 0xFFFFFFFF},
    {"divu is unsigned", kDivu, 0xFFFFFFFF, 16, 15, 0x0FFFFFFF},
};

TEST(CpuArithmeticTest, MultiplyAndDivideFillHiAndLo) {
    for (const MulDivCase& c : kMulDivCases) {
        SCOPED_TRACE(c.name);
        CpuBench bench;
        // mfhi and mflo copy HI into t2 and LO into t3, so both the registers and the values the
        // moves read back are checked.
        bench.Code({R(c.funct, kT0, kT1, 0), R(kMfhi, 0, 0, kT2), R(kMflo, 0, 0, kT3)});
        bench.cpu.SetGpr(kT0, c.t0);
        bench.cpu.SetGpr(kT1, c.t1);
        bench.cpu.Run(3);
        EXPECT_EQ(bench.cpu.Hi(), c.hi);
        EXPECT_EQ(bench.cpu.Lo(), c.lo);
        EXPECT_EQ(bench.cpu.Gpr(kT2), c.hi);
        EXPECT_EQ(bench.cpu.Gpr(kT3), c.lo);
        EXPECT_EQ(bench.cpu.Pc(), kCodeAddress + 12);  // no trap, even dividing by zero
    }
}

// mthi and mtlo load HI and LO from t0 and t1, and the moves that follow read them back into t2
// and t3.
TEST(CpuArithmeticTest, MthiAndMtloSetTheRegistersMfhiAndMfloRead) {
    CpuBench bench;
    bench.Code(
        {R(kMthi, kT0, 0, 0), R(kMtlo, kT1, 0, 0), R(kMfhi, 0, 0, kT2), R(kMflo, 0, 0, kT3)});
    bench.cpu.SetGpr(kT0, 0x12345678);
    bench.cpu.SetGpr(kT1, 0x9ABCDEF0);
    bench.cpu.Run(4);
    EXPECT_EQ(bench.cpu.Gpr(kT2), 0x12345678u);
    EXPECT_EQ(bench.cpu.Gpr(kT3), 0x9ABCDEF0u);
}

}  // namespace
}  // namespace tavik::sim::test
