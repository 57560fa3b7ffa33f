// The debug breakpoint hardware as the cartridge uses it: a program loaded
// as a PS-X EXE, booted by the BIOS stub, stopped by execute and data breaks.
#include <gtest/gtest.h>

#include "cpu_test_support.h"
#include "machine_test_support.h"

namespace tavik::sim::test {
namespace {

constexpr std::uint32_t kStart = 0x80010000;
constexpr std::uint32_t kLoopBranch = kStart + 0x10;  // bne with sb in its delay slot
constexpr std::uint32_t kLoopStore = kStart + 0x14;
constexpr std::uint32_t kReadBack = kStart + 0x18;    // lw of the first filled word
constexpr std::uint32_t kCallReturn = kStart + 0x24;  // after the jal and its slot
constexpr std::uint32_t kFunction = kStart + 0x30;    // addiu v0, v0, 1; jr ra
constexpr std::uint32_t kData = 0x80020000;
constexpr std::uint64_t kPlenty = 1'000'000;

// Fills 8 bytes at kData with 0x55, reads the first word back, calls the
// function, and starts over.
const std::vector<std::uint32_t> kProgram = {
    I(kLui, 0, kA0, 0x8002),        // 00
    I(kAddiu, kZero, kT0, 0x55),    // 04
    I(kAddiu, kA0, kT1, 8),         // 08
    I(kAddiu, kA0, kA0, 1),         // 0C loop:
    I(kBne, kA0, kT1, 0xFFFE),      // 10   bne a0, t1, loop
    I(kSb, kA0, kT0, 0xFFFF),       // 14   sb t0, -1(a0)
    I(kLw, kA0, kT2, 0xFFF8),       // 18
    J(kJal, kFunction),             // 1C
    kNop,                           // 20
    I(kBeq, kZero, kZero, 0xFFF6),  // 24 back to 00
    kNop,                           // 28
    kNop,                           // 2C
    I(kAddiu, kV0, kV0, 1),         // 30 function:
    R(kJr, kRa, 0, 0),              // 34
    kNop,                           // 38
};

class MachineBreakpointTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(machine.LoadExe(MakeExe(kProgram), error)) << error;
    }
    void Arm(std::uint32_t exec, std::uint32_t data, std::uint32_t execMask, std::uint32_t dataMask,
             std::uint32_t control) {
        machine.SetBreakpoint(exec, data, execMask, dataMask, control);
    }
    void Disarm() { Arm(0, 0, 0xFFFFFFFF, 0xFFFFFFFF, kDisarmed); }

    Machine machine;
};

TEST_F(MachineBreakpointTest, ExecuteBreakStopsBeforeTheInstruction) {
    Arm(kFunction, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    const RunResult result = machine.Run(kPlenty);
    ASSERT_TRUE(result.breakHit);
    EXPECT_EQ(result.reason, BreakReason::Execute);
    EXPECT_EQ(result.breakAddress, kFunction);
    EXPECT_LT(result.cycles, kPlenty);
    EXPECT_EQ(machine.Pc(), kFunction);
    EXPECT_EQ(machine.Register(kV0), 0u);  // not run yet
    EXPECT_EQ(machine.Register(kRa), kCallReturn);
    EXPECT_EQ(machine.Register(kT2), 0x55555555u);

    Disarm();
    EXPECT_FALSE(machine.Run(1).breakHit);
    EXPECT_EQ(machine.Register(kV0), 1u);
}

TEST_F(MachineBreakpointTest, RegistersSetAtTheHitAreWhatTheGameResumesWith) {
    Arm(kFunction, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    ASSERT_TRUE(machine.Run(kPlenty).breakHit);
    machine.SetRegister(kV0, 100);
    machine.SetRegister(kRa, kStart);  // return to the start instead
    machine.SetRegister(kZero, 5);     // r0 stays 0
    machine.SetRegister(-1, 5);        // no such register: nothing changes
    machine.SetRegister(32, 5);
    Disarm();
    machine.Run(3);  // addiu, jr, delay slot
    EXPECT_EQ(machine.Register(kV0), 101u);
    EXPECT_EQ(machine.Pc(), kStart);
    EXPECT_EQ(machine.Register(kZero), 0u);
    EXPECT_EQ(machine.Register(-1), 0u);
    EXPECT_EQ(machine.Register(32), 0u);
    EXPECT_NE(machine.Register(kRa), 5u);
}

TEST_F(MachineBreakpointTest, ResumingAnArmedExecuteBreakRunsOnToTheNextPass) {
    Arm(kFunction, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    ASSERT_TRUE(machine.Run(kPlenty).breakHit);
    const RunResult again = machine.Run(kPlenty);
    ASSERT_TRUE(again.breakHit);
    EXPECT_EQ(again.breakAddress, kFunction);
    EXPECT_GT(again.cycles, 20u);  // a whole pass, not the same spot twice
    EXPECT_EQ(machine.Register(kV0), 1u);
}

TEST_F(MachineBreakpointTest, ExecuteBreakInADelaySlotReportsTheBranch) {
    Arm(kLoopStore, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    const RunResult result = machine.Run(kPlenty);
    ASSERT_TRUE(result.breakHit);
    EXPECT_EQ(result.breakAddress, kLoopBranch);
    EXPECT_EQ(machine.Pc(), kLoopStore);
    EXPECT_EQ(ReadByte(machine, kData), 0u);  // the store has not run

    Disarm();
    machine.Run(1);  // the store in the slot, then on to the branch target
    EXPECT_EQ(ReadByte(machine, kData), 0x55u);
    EXPECT_EQ(machine.Pc(), kLoopBranch - 4);
}

struct BreakCase {
    const char* name;
    std::uint32_t exec;
    std::uint32_t data;
    std::uint32_t execMask;
    std::uint32_t dataMask;
    std::uint32_t control;
    BreakReason reason;
    std::uint32_t breakAddress;
    std::uint32_t dataAddress;
};

const BreakCase kBreakCases[] = {
    {"write break on one byte, store in a delay slot", 0, kData + 2, 0xFFFFFFFF, 0xFFFFFFFF,
     kWriteOnly, BreakReason::DataWrite, kLoopBranch, kData + 2},
    {"write break with a mask over eight bytes", 0, kData + 5, 0xFFFFFFFF, 0xFFFFFFF8, kWriteOnly,
     BreakReason::DataWrite, kLoopBranch, kData},
    {"mask that ignores the segment", 0, kData & 0x1FFFFFFF, 0xFFFFFFFF, 0x1FFFFFFF, kWriteOnly,
     BreakReason::DataWrite, kLoopBranch, kData},
    {"read break skips the writes", 0, kData, 0xFFFFFFFF, 0xFFFFFFFF, kReadOnly,
     BreakReason::DataRead, kReadBack, kData},
    {"execute break with a mask over sixteen bytes", kStart + 0x1F, 0, 0xFFFFFFF0, 0xFFFFFFFF,
     kExecuteOnly, BreakReason::Execute, kLoopBranch, 0},
    {"execute and write armed together, write first", kFunction, kData + 1, 0xFFFFFFFF, 0xFFFFFFFF,
     kWriteOnly | kExecuteOnly, BreakReason::DataWrite, kLoopBranch, kData + 1},
};

TEST_F(MachineBreakpointTest, BreaksReportReasonAndAddresses) {
    for (const BreakCase& c : kBreakCases) {
        SCOPED_TRACE(c.name);
        machine.Reset();
        Arm(c.exec, c.data, c.execMask, c.dataMask, c.control);
        const RunResult result = machine.Run(kPlenty);
        ASSERT_TRUE(result.breakHit);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.breakAddress, c.breakAddress);
        if (c.reason != BreakReason::Execute) {
            EXPECT_EQ(result.dataAddress, c.dataAddress);
        }
    }
}

TEST_F(MachineBreakpointTest, DataWriteBreakFiresAfterTheStore) {
    Arm(0, kData + 2, 0xFFFFFFFF, 0xFFFFFFFF, kWriteOnly);
    ASSERT_TRUE(machine.Run(kPlenty).breakHit);
    EXPECT_EQ(ReadByte(machine, kData + 2), 0x55u);
    EXPECT_EQ(ReadByte(machine, kData + 3), 0u);
    // Resuming finishes the loop exactly as if nothing had stopped it.
    Disarm();
    machine.Run(30);
    EXPECT_EQ(ReadWord(machine, kData), 0x55555555u);
    EXPECT_EQ(ReadWord(machine, kData + 4), 0x55555555u);
    EXPECT_EQ(machine.Register(kV0), 1u);
}

TEST_F(MachineBreakpointTest, DisarmedOrIncompleteControlWordsNeverFire) {
    const std::uint32_t controls[] = {
        kDisarmed,
        kBreakExecute | kBreakDataAccess | kBreakDataWrite | kBreakDataRead,  // no enables
        kBreakEnables | kBreakDataWrite,  // data write without data access
    };
    for (std::uint32_t control : controls) {
        SCOPED_TRACE(control);
        machine.Reset();
        Arm(kFunction, kData, 0xFFFFFFFF, 0xFFFFFFFF, control);
        const RunResult result = machine.Run(kPlenty);
        EXPECT_FALSE(result.breakHit);
        EXPECT_EQ(result.cycles, kPlenty);
    }
}

TEST_F(MachineBreakpointTest, ResetDisarmsTheBreakpoint) {
    Arm(kFunction, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    machine.Reset();
    EXPECT_FALSE(machine.Run(kPlenty).breakHit);
}

}  // namespace
}  // namespace tavik::sim::test
