// The whole command set against a stub written by others: qemu-user's, with
// a small Linux program of ours under it. Main RAM is mapped to where the
// program keeps its code and its 2 MB block.
#include <gtest/gtest.h>

#include <string>

#include "counter_linux_symbols.h"
#include "gdbremote/qemu_stub_fixture.h"

namespace tavik {
namespace {

constexpr std::uint32_t kUserRamBase = 0x00400000;

// qemu-mipsel -g PORT with the program, waiting for us.
class QemuStubTest : public test::QemuStubFixture {
  protected:
    void SetUp() override {
        StartOrSkip("qemu-mipsel", "qemu-user", {"-g", "{port}", TAVIK_COUNTER_PROGRAM},
                    kUserRamBase);
    }

    std::uint32_t Counter() { return link.ReadWord(Console(counter_linux::kCounter)); }
};

TEST_F(QemuStubTest, ReadsAndWritesMemoryAndRegisters) {
    // The code as the file holds it: tick's first instruction is no zero word.
    EXPECT_NE(link.ReadWord(Console(counter_linux::kTick)), 0u);
    ExpectWritesReadBack(counter_linux::kScratch);

    ASSERT_TRUE(link.GetRegisters()) << backend_->LastError();
    // qemu starts the program with its stack pointer near the top of user space.
    EXPECT_GT(link.regs[kMipsToBlockIndex[29]], 0x10000000u);
    ASSERT_TRUE(link.SetRegister(kMipsToBlockIndex[16], 0x12345678));  // s0
    ASSERT_TRUE(link.GetRegisters());
    EXPECT_EQ(link.regs[kMipsToBlockIndex[16]], 0x12345678u);
}

TEST_F(QemuStubTest, StopsAtASoftwareBreakpoint) {
    link.breakOnExecute = 1;
    link.breakOnWrite = 0;
    ASSERT_TRUE(link.SetBreakpoint(Console(counter_linux::kTick))) << backend_->LastError();
    ASSERT_TRUE(link.Resume());
    ASSERT_TRUE(WaitForHit()) << backend_->LastError();
    EXPECT_EQ(link.breakPc, Console(counter_linux::kTick));
    // tick's argument is the counter, at the program's own address.
    EXPECT_EQ(link.regs[kMipsToBlockIndex[4]], counter_linux::kCounter.address);
}

TEST_F(QemuStubTest, StopsAtTheStoreOfAWriteWatchpoint) {
    link.breakOnExecute = 0;
    link.breakOnWrite = 1;
    ASSERT_TRUE(link.SetBreakpoint(Console(counter_linux::kCounter))) << backend_->LastError();
    ASSERT_TRUE(link.Resume());
    ASSERT_TRUE(WaitForHit()) << backend_->LastError();
    // The store is tick's; qemu reports it or the instruction after it.
    EXPECT_GE(link.breakPc, Console(counter_linux::kTick));
    EXPECT_LT(link.breakPc, Console(counter_linux::kTick) + counter_linux::kTick.size);
    // Cleared, the program runs on: tick is called again, and once more with the
    // counter one up.
    const std::uint32_t before = Counter();
    link.breakOnExecute = 1;
    link.breakOnWrite = 0;
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(link.SetBreakpoint(Console(counter_linux::kTick)));
        ASSERT_TRUE(link.Resume());
        ASSERT_TRUE(WaitForHit()) << backend_->LastError();
    }
    EXPECT_EQ(Counter(), before + 1);
}

TEST_F(QemuStubTest, WhoWritesTheCounterIsTickThroughTheSteppedWatch) {
    // Without write watchpoints the target goes on one instruction at a time;
    // the list still has the one store, once per call of tick.
    const std::string out =
        RunTool({"writers", "--size", "4", "--for", "500", Hex8(Console(counter_linux::kCounter))})
            .out;
    EXPECT_GE(OnlyLineIn(out, counter_linux::kTick, "sw"), 1u);
}

TEST_F(QemuStubTest, ACodeSearchFindsTheCounter) {
    // qemu-user's stub stops a running program only at a breakpoint: each
    // snapshot is taken at a call of tick, one tick apart.
    const std::string tick = Hex8(Console(counter_linux::kTick));
    const std::string rows = WordsThatGrew([&] { RunTool({"break", "--exec", tick}); });
    EXPECT_NE(rows.find(Hex8(Console(counter_linux::kCounter))), std::string::npos) << rows;
}

}  // namespace
}  // namespace tavik
