// The command set through the simulated console's own GDB server, as an
// emulator's stub: the debugging windows' runs meet the same hits as on the
// cartridge.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "debug/headless_wait.h"
#include "debug/run_control.h"
#include "gdbremote/gdb_backend.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "protocol/cartridge_protocol.h"
#include "sim/game/demo_game_symbols.h"
#include "support/fake_shell.h"
#include "support/served_console.h"
#include "writers/access_watch.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

class ServedConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        backend_ = ConnectGdb(served_.Address(), 0x80000000, error);
        ASSERT_NE(backend_, nullptr) << error;
        link.SetRemote(backend_.get());
    }
    void TearDown() override { link.SetRemote(nullptr); }

    // One more enemy hit costs a life: the next store to lives within a second.
    void LastHealthPoint() {
        const std::uint8_t one = 1;
        ASSERT_TRUE(link.WriteMemory(game::kHealth.address, 1, &one)) << backend_->LastError();
    }
    bool WaitForHit() {
        for (int poll = 0; poll < 5000; ++poll) {
            if (link.PeekByte() == kBreakSignal) return link.AcknowledgeBreak();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::uint8_t Lives() { return static_cast<std::uint8_t>(link.ReadWord(game::kLives.address)); }

    test::ServedConsole served_;
    std::unique_ptr<GdbBackend> backend_;
    AbsentPortIo noCard;
    SteadyClock clock;
    CLink link{noCard, clock};
};

TEST_F(ServedConsoleTest, AWriteWatchStopsAfterTheStoreAsTheCartridgeDoes) {
    LastHealthPoint();
    const std::uint8_t before = Lives();
    link.breakOnExecute = 0;
    link.breakOnWrite = 1;
    ASSERT_TRUE(link.SetBreakpoint(game::kLives.address)) << backend_->LastError();
    ASSERT_TRUE(link.Resume());
    ASSERT_TRUE(WaitForHit()) << backend_->LastError();
    // The storing instruction, with the store done: lives is one less.
    EXPECT_EQ(link.breakPc, 0x80010130u);
    EXPECT_EQ(Lives(), static_cast<std::uint8_t>(before - 1));
    link.ClearBreakpoint();
    EXPECT_TRUE(link.Resume());
}

TEST_F(ServedConsoleTest, AConditionalBreakSeesTheValueStored) {
    // The run control's conditional break: the store of 1 into lives. Were the
    // old value read at the hit, the 2 would pass by and the hit come at the
    // store after, with lives 0.
    const std::uint8_t two = 2;
    ASSERT_TRUE(link.WriteMemory(game::kLives.address, 1, &two));
    LastHealthPoint();
    link.conditional = 1;
    link.condLow = 1;
    link.condHigh = 1;
    test::FakeShell shell;
    HeadlessWaiter waiter(WaitPolicy{
        clock,
        20000,
        [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
        {}});
    RunControl run(link, shell, waiter);
    const PsxAddress hit = run.RunToBreakpoint(game::kLives.address, true);
    EXPECT_EQ(hit, 0x80010130u) << backend_->LastError();
    EXPECT_EQ(Lives(), 1);
}

// Who writes lives, over the server's write watch: LoseLife's store within
// the life the last health point costs.
TEST_F(ServedConsoleTest, WhoWritesLivesListsLoseLifesStore) {
    LastHealthPoint();
    const std::uint8_t before = Lives();
    AccessWatch watch(link, game::kLives.address, 1, AccessKind::Writes);
    ASSERT_TRUE(watch.Start()) << backend_->LastError();
    for (int tick = 0; tick < 500 && watch.list().lines().empty(); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kBreakPollMs));
        watch.Poll();
    }
    watch.Stop();

    ASSERT_EQ(watch.list().lines().size(), 1u) << backend_->LastError();
    const AccessLine& line = watch.list().lines()[0];
    EXPECT_GE(line.pc, game::kLoseLife.address);
    EXPECT_LT(line.pc, game::kLoseLife.address + game::kLoseLife.size);
    EXPECT_EQ(line.instruction.rfind("sb ", 0), 0u) << line.instruction;
    EXPECT_EQ(line.count, 1u);
    EXPECT_EQ(line.before, before);
    EXPECT_EQ(line.after + 1, before);
}

}  // namespace
}  // namespace tavik
