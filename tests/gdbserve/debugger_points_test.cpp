// The interpreter's side of the debugger's points: they stop the CPU before
// the instruction (and its access) runs, a store in a delay slot stops at
// its branch, and they live beside the cartridge's hardware breakpoint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/cpu_test_support.h"
#include "sim/machine_test_support.h"

namespace tavik::sim::test {
namespace {

constexpr std::uint32_t kStart = 0x80010000;
constexpr std::uint32_t kLoopBranch = kStart + 0x10;  // bne with sb in its delay slot
constexpr std::uint32_t kReadWord = kStart + 0x18;    // lw: bytes 0-3
constexpr std::uint32_t kStoreHalf = kStart + 0x1C;   // sh: bytes 2-3
constexpr std::uint32_t kStoreRight = kStart + 0x20;  // swr at byte 5: bytes 5-7
constexpr std::uint32_t kLoadLeft = kStart + 0x24;    // lwl at byte 1: bytes 0-1
constexpr std::uint32_t kData = 0x80020000;
constexpr std::uint64_t kPlenty = 1'000'000;

// Fills 8 bytes at kData with 0x55 one by one, then touches them with each
// width, and starts over.
const std::vector<std::uint32_t> kProgram = {
    I(kLui, 0, kA0, 0x8002),        // 00
    I(kAddiu, kZero, kT0, 0x55),    // 04
    I(kAddiu, kA0, kT1, 8),         // 08
    I(kAddiu, kA0, kA0, 1),         // 0C loop:
    I(kBne, kA0, kT1, 0xFFFE),      // 10   bne a0, t1, loop
    I(kSb, kA0, kT0, 0xFFFF),       // 14   sb t0, -1(a0)
    I(kLw, kA0, kT2, 0xFFF8),       // 18   lw t2, -8(a0)
    I(kSh, kA0, kT0, 0xFFFA),       // 1C   sh t0, -6(a0)
    I(kSwr, kA0, kT0, 0xFFFD),      // 20   swr t0, -3(a0)
    I(kLwl, kA0, kT3, 0xFFF9),      // 24   lwl t3, -7(a0)
    I(kBeq, kZero, kZero, 0xFFF5),  // 28 back to 00
    kNop,                           // 2C
};

class DebuggerPointsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(machine.LoadExe(MakeExe(kProgram), error)) << error;
    }
    // Runs to `address` with an execute point, which is then dropped.
    void RunTo(std::uint32_t address) {
        machine.SetDebuggerPoints({{address}, {}});
        ASSERT_TRUE(machine.Run(kPlenty).breakHit);
        ASSERT_EQ(machine.Pc(), address);
        machine.SetDebuggerPoints({});
    }

    Machine machine;
};

TEST_F(DebuggerPointsTest, ExecutePointStopsBeforeTheInstructionAndResumesPastIt) {
    machine.SetDebuggerPoints({{kReadWord}, {}});
    const RunResult result = machine.Run(kPlenty);
    ASSERT_TRUE(result.breakHit);
    EXPECT_TRUE(result.debugger);
    EXPECT_EQ(result.reason, BreakReason::Execute);
    EXPECT_EQ(result.breakAddress, kReadWord);
    EXPECT_EQ(machine.Pc(), kReadWord);
    EXPECT_NE(machine.Register(kT2), 0x55555555u) << "the load has not run";

    const RunResult again = machine.Run(kPlenty);
    ASSERT_TRUE(again.breakHit);
    EXPECT_EQ(again.breakAddress, kReadWord);
    EXPECT_GT(again.cycles, 20u) << "a whole pass, not the same spot twice";
    EXPECT_EQ(machine.Register(kT2), 0x55555555u);
}

TEST_F(DebuggerPointsTest, CartridgeBreakpointAndDebuggerPointAtOneAddressEachHitOnce) {
    machine.SetBreakpoint(kReadWord, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    machine.SetDebuggerPoints({{kReadWord}, {}});
    const RunResult cartridge = machine.Run(kPlenty);
    ASSERT_TRUE(cartridge.breakHit);
    EXPECT_FALSE(cartridge.debugger);
    const RunResult debugger = machine.Run(kPlenty);
    ASSERT_TRUE(debugger.breakHit);
    EXPECT_TRUE(debugger.debugger);
    EXPECT_EQ(debugger.cycles, 0u);
    EXPECT_EQ(machine.Pc(), kReadWord);
    const RunResult next = machine.Run(kPlenty);
    ASSERT_TRUE(next.breakHit);
    EXPECT_FALSE(next.debugger);
    EXPECT_GT(next.cycles, 20u) << "both passed, around once more";
}

TEST_F(DebuggerPointsTest, StoreInADelaySlotStopsAtItsBranchAndRunsBothOnResume) {
    machine.SetDebuggerPoints({{}, {{kData + 2, 1, false, true}}});
    const RunResult result = machine.Run(kPlenty);
    ASSERT_TRUE(result.breakHit);
    EXPECT_EQ(result.reason, BreakReason::DataWrite);
    EXPECT_EQ(result.breakAddress, kLoopBranch);
    EXPECT_EQ(result.dataAddress, kData + 2);
    EXPECT_EQ(machine.Pc(), kLoopBranch);
    EXPECT_FALSE(machine.InDelaySlot());
    EXPECT_EQ(ReadByte(machine, kData + 1), 0x55u);
    EXPECT_EQ(ReadByte(machine, kData + 2), 0u) << "the store is still to come";

    // The branch runs again (to the loop), its store lands, and the next
    // write of the byte is the halfword store after the loop.
    const RunResult next = machine.Run(kPlenty);
    ASSERT_TRUE(next.breakHit);
    EXPECT_EQ(ReadByte(machine, kData + 2), 0x55u);
    EXPECT_EQ(ReadByte(machine, kData + 7), 0x55u) << "the loop went on to its end";
    EXPECT_EQ(next.breakAddress, kStoreHalf);
}

struct WatchCase {
    const char* name;
    std::uint32_t from;  // where the watch is set; 0: from the start
    WatchRange watch;
    std::uint32_t breakAddress;
    std::uint32_t dataAddress;
    BreakReason reason;
};

const WatchCase kWatchCases[] = {
    {"word load", 0, {kData + 3, 1, true, false}, kReadWord, kData + 3, BreakReason::DataRead},
    {"halfword store",
     kReadWord,
     {kData + 3, 1, false, true},
     kStoreHalf,
     kData + 3,
     BreakReason::DataWrite},
    {"swr from byte 5 leaves byte 4",
     kReadWord,
     {kData + 4, 1, false, true},
     kLoopBranch,
     kData + 4,
     BreakReason::DataWrite},
    {"swr from byte 5",
     kReadWord,
     {kData + 5, 1, false, true},
     kStoreRight,
     kData + 5,
     BreakReason::DataWrite},
    {"lwl at byte 1",
     kStoreHalf,
     {kData + 1, 1, true, false},
     kLoadLeft,
     kData + 1,
     BreakReason::DataRead},
    {"lwl at byte 1 leaves byte 2",
     kStoreHalf,
     {kData + 2, 1, true, false},
     kReadWord,
     kData + 2,
     BreakReason::DataRead},
    {"access watch takes the read",
     kReadWord,
     {kData, 4, true, true},
     kReadWord,
     kData,
     BreakReason::DataRead},
    {"through another mirror",
     0,
     {(kData & 0x1FFFFFFF) + 0xA0000002, 1, false, true},
     kLoopBranch,
     (kData & 0x1FFFFFFF) + 0xA0000002,
     BreakReason::DataWrite},
    {"range from below names its first byte touched",
     0,
     {kData - 4, 8, false, true},
     kLoopBranch,
     kData,
     BreakReason::DataWrite},
};

class DebuggerWatchTest : public DebuggerPointsTest,
                          public ::testing::WithParamInterface<WatchCase> {};

TEST_P(DebuggerWatchTest, StopsAtTheFirstAccessToTheRange) {
    const WatchCase& c = GetParam();
    if (c.from != 0) RunTo(c.from);
    machine.SetDebuggerPoints({{}, {c.watch}});
    const RunResult result = machine.Run(kPlenty);
    ASSERT_TRUE(result.breakHit);
    EXPECT_TRUE(result.debugger);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.breakAddress, c.breakAddress);
    EXPECT_EQ(result.dataAddress, c.dataAddress);
    EXPECT_EQ(machine.Pc(), c.breakAddress);
}

INSTANTIATE_TEST_SUITE_P(Cases, DebuggerWatchTest, ::testing::ValuesIn(kWatchCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace tavik::sim::test
