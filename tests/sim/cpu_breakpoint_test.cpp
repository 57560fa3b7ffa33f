// The debug breakpoint registers as COP0 holds them: a program that arms
// them with mtc0 stops the CPU just as the cartridge's SetBreakpoint does.
#include <gtest/gtest.h>

#include "cpu_test_support.h"

namespace tavik::sim::test {
namespace {

constexpr std::uint32_t Mtc0(std::uint32_t rt, int rd) {
    return 0x40800000 | rt << 16 | static_cast<std::uint32_t>(rd) << 11;
}

TEST(CpuBreakpointTest, AProgramArmsTheBreakpointWithMtc0) {
    CpuBench bench;
    const std::uint32_t target = kCodeAddress + 0x40;
    bench.Code({
        I(kLui, 0, kT0, target >> 16),
        I(kOri, kT0, kT0, target & 0xFFFF),
        Mtc0(kT0, cop0::kBpc),
        I(kAddiu, kZero, kT1, 0xFFFF),  // mask: all bits
        Mtc0(kT1, cop0::kBpcm),
        I(kLui, 0, kT2, (kBreakEnables | kBreakExecute) >> 16),
        Mtc0(kT2, cop0::kDcic),  // armed from here on, mid-run
        J(kJ, target),
        kNop,
    });
    const std::uint64_t ran = bench.cpu.Run(1000);
    EXPECT_EQ(ran, 9u);
    EXPECT_EQ(bench.cpu.LastBreak().reason, BreakReason::Execute);
    EXPECT_EQ(bench.cpu.LastBreak().breakAddress, target);
    EXPECT_EQ(bench.cpu.Pc(), target);
    // The hardware notes what hit in the control register's low bits.
    EXPECT_EQ(bench.cpu.Cop0(cop0::kDcic) & 0x3F, kBreakHitAny | kBreakHitExecute);
}

TEST(CpuBreakpointTest, ADataBreakOnALoadReportsAfterTheLoadWithItsValueStillOnTheWay) {
    CpuBench bench;
    bench.Code({I(kLw, kA0, kT0, 4), R(kAddu, kT0, kZero, kT1), kNop});
    bench.memory.Write32(kDataAddress + 4, 0x12345678);
    bench.cpu.SetGpr(kA0, kDataAddress);
    bench.cpu.SetBreakpoint(0, kDataAddress, 0xFFFFFFFF, 0xFFFFFFF0,
                            kBreakEnables | kBreakDataAccess | kBreakDataRead);
    EXPECT_EQ(bench.cpu.Run(10), 1u);
    EXPECT_EQ(bench.cpu.LastBreak().reason, BreakReason::DataRead);
    EXPECT_EQ(bench.cpu.LastBreak().dataAddress, kDataAddress + 4);
    // The load's delay slot has not run: resuming gives it the old value, as without a stop.
    bench.cpu.SetBreakpoint(0, 0, 0, 0, kBreakEnables);
    bench.cpu.Run(2);
    EXPECT_EQ(bench.cpu.Gpr(kT1), 0u);
    EXPECT_EQ(bench.cpu.Gpr(kT0), 0x12345678u);
}

}  // namespace
}  // namespace tavik::sim::test
