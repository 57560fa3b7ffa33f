// Breakpoint runs on the demo game through the link, as the memory editor's
// F9, Run Till HBP and conditional break run them: where they stop, what the
// registers are there, what the windows are told, and what they leave behind.
#include <functional>
#include <utility>

#include "run_control_fixture.h"

namespace tavik::test {
namespace {

using Events = std::vector<std::string>;

// The wait dialog's loop still runs the timers that fell due with its last
// poll (an observe window's, say) before it returns.
class TimersAfterTheWait final : public BreakWaiter {
  public:
    // Wraps another waiter and runs the timer callback after it returns, however the wait ended.
    // The wrapped waiter is held by reference and must outlive this one.
    TimersAfterTheWait(BreakWaiter& inner, std::function<void()> timers)
        : inner_(inner), timers_(std::move(timers)) {}
    // Passes on the inner waiter's hit-or-not result unchanged, after the timers have run.
    bool WaitForHit(BreakWait& wait) override {
        const bool hit = inner_.WaitForHit(wait);
        timers_();
        return hit;
    }
    void WaitFreeRun(BreakWait& wait) override {
        inner_.WaitFreeRun(wait);
        timers_();
    }

  private:
    BreakWaiter& inner_;
    std::function<void()> timers_;
};

TEST_F(RunControlOnDemoGame, ExecuteBreakStopsAtTheFunctionWithTheGamesRegisters) {
    // The flags are the link's own from the fixture; this run arms an execute break at the
    // function.
    const PsxAddress hit = run.RunToBreakpoint(game::kUpdateGame.address, false);
    ASSERT_EQ(hit, game::kUpdateGame.address);
    EXPECT_EQ(link.breakPc, hit);
    EXPECT_EQ(console.GetMachine().Pc(), hit) << "stopped before the instruction ran";
    EXPECT_FALSE(console.GameRunning());
    // Both sides are in block order: the machine's registers are mapped through kMipsToBlockIndex,
    // dropping those with no transferred slot.
    EXPECT_EQ(LinkRegisters(), MachineRegisters());
    // The order the hooks fire in is: the cache is flushed and the observe window told before the
    // console is released; the hold returns as soon as the wait ends; then registers are fetched,
    // observe ends, the cache is reloaded, and the hit is shown last.
    EXPECT_EQ(events, (Events{"flush", "observe starting", "release", "hold", "registers",
                              "observe ended", "reload", "show"}));
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(BreakFlags::Of(link), (BreakFlags{0, 1, 1})) << "the user's flags are kept";
}

TEST_F(RunControlOnDemoGame, RunTillHbpStartsAtTheBiosCallVector) {
    Flags(0, 0, 1);
    // lastRunTarget starts at 0xB0 before any run.
    EXPECT_EQ(run.lastRunTarget, 0x000000B0u);
    EXPECT_EQ(run.RunToBreakpoint(run.lastRunTarget, false), 0x000000B0u)
        << "the game calls 0xB0 every frame";
}

TEST_F(RunControlOnDemoGame, WriteBreakOnLivesStopsAtTheStore) {
    struct Case {
        const char* name;
        PsxAddress address;
        std::uint32_t mask;
    };
    // The second address keeps the word of lives but takes the low two bits of the byte two
    // further on, so low bits 01 become 11. The mask 0xFFFFFFFC drops those bits from the compare,
    // so a store to lives still stops.
    const Case cases[] = {
        {"the byte itself", game::kLives.address, 0xFFFFFFFF},
        {"any byte of its word", (game::kLives.address & ~3u) | ((game::kLives.address + 2) & 3u),
         0xFFFFFFFC},
    };
    Flags(0, 1, 0);
    // dataMask stays as the previous case set it, so the full-mask case runs first. Each case
    // resets health and shield so the next enemy hit costs a life.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneHitFromALostLife();
        const std::uint8_t before = Byte(game::kLives.address);
        link.dataMask = c.mask;
        const PsxAddress hit = run.RunToBreakpoint(c.address, false);
        ASSERT_NE(hit, kNoAddress);
        EXPECT_TRUE(Within(hit, game::kLoseLife)) << std::hex << hit;
        EXPECT_EQ(link.ReadWord(hit) >> 26, 0x28u) << "sb, the store of lives";
        // The store has already run when the break is taken: lives is one lower, while the
        // reported address is the sb itself.
        EXPECT_EQ(Byte(game::kLives.address), static_cast<std::uint8_t>(before - 1));
        EXPECT_EQ(LinkRegisters(), MachineRegisters());
    }
}

TEST_F(RunControlOnDemoGame, ReadBreakOnTheTimerStopsAtTheLoad) {
    Flags(1, 0, 0);
    const PsxAddress hit = run.RunToBreakpoint(game::kTimer.address, false);
    ASSERT_NE(hit, kNoAddress);
    // The load may be in either function, depending on which reads the timer first.
    EXPECT_TRUE(Within(hit, game::kUpdateGame) || Within(hit, game::kDrawScreen))
        << std::hex << hit;
    EXPECT_EQ(link.ReadWord(hit) >> 26, 0x25u) << "lhu of the timer";
}

TEST_F(RunControlOnDemoGame, AStoreInADelaySlotReportsItsBranch) {
    Flags(0, 1, 0);
    // The write lands in a delay slot, and the reported address is the branch before it, not the
    // store.
    const PsxAddress hit = run.RunToBreakpoint(game::kLineBuffer.address + 5, false);
    EXPECT_EQ(hit, game::kFillBytes.address + 12) << "the backward bne of FillBytes";
}

TEST_F(RunControlOnDemoGame, ConditionalBreakStopsOnlyForAValueInRange) {
    // The range 0..0 lets a store of 1 pass. Lives is set to 2, so the first lost life writes 1
    // and only the second, writing 0, stops.
    link.conditional = 1;
    link.condLow = 0;
    link.condHigh = 0;
    PokeByte(game::kLives.address, 2);
    OneHitFromALostLife();
    const std::uint32_t framesBefore = link.ReadWord(game::kFrameCount.address);

    const PsxAddress hit = run.RunToBreakpoint(game::kLives.address, true);
    ASSERT_NE(hit, kNoAddress);
    EXPECT_TRUE(Within(hit, game::kLoseLife)) << std::hex << hit;
    EXPECT_EQ(Byte(game::kLives.address), 0) << "the store of 1 went by, the store of 0 stopped";
    EXPECT_GT(link.ReadWord(game::kFrameCount.address), framesBefore + 120)
        << "a whole life (4 s) went by in between";
    EXPECT_EQ(BreakFlags::Of(link), (BreakFlags{0, 1, 1})) << "the phases leave no trace";
}

TEST_F(RunControlOnDemoGame, ConditionalBreakSeesTheStoreInTheDelaySlotOfABackwardBranch) {
    link.conditional = 1;
    // '.' is the byte found in the cell after the hit, so the range matches the FillBytes store
    // there.
    link.condLow = '.';
    link.condHigh = '.';
    const PsxAddress cell = game::kLineBuffer.address + 5;
    const PsxAddress hit = run.RunToBreakpoint(cell, true);
    EXPECT_EQ(hit, game::kFillBytes.address + 12) << "bne; sb in its slot";
    EXPECT_EQ(Byte(cell), '.');
}

TEST_F(RunControlOnDemoGame, ConditionalRequestedWithTheSettingOffIsAPlainBreak) {
    link.conditional = 0;
    // With the setting off, this range is ignored: the run still stops at the FillBytes store.
    link.condLow = link.condHigh = 0x7F;  // no byte the game writes there
    Flags(0, 1, 0);
    EXPECT_EQ(run.RunToBreakpoint(game::kLineBuffer.address + 5, true),
              game::kFillBytes.address + 12);
}

TEST_F(RunControlOnDemoGame, ACancelledRunRestoresTheFlagsAndLeavesTheGameFree) {
    int polls = 0;
    // The cancel check turns true on the 50th poll, well inside the 20 s limit, so the wait ends
    // Cancelled.
    HeadlessWaiter giveUp{WaitPolicy{clock, kWaitLimitMs,
                                     [this](std::uint32_t ms) { clock.advance(ms); },
                                     [&polls] { return ++polls == 50; }}};
    // A second RunControl on the same link and shell. It copies the fixture's hooks so its events
    // are recorded too.
    RunControl cancelling(link, shell, giveUp);
    cancelling.hooks = run.hooks;
    Flags(1, 1, 1);
    const PsxAddress nowhere = 0x80190000;  // free RAM above the game
    EXPECT_EQ(cancelling.RunToBreakpoint(nowhere, false), kNoAddress);
    EXPECT_EQ(giveUp.lastEnd(), WaitEnd::Cancelled);
    // A cancelled run fetches no registers and shows no hit. The window is repainted instead, and
    // no beep sounds.
    EXPECT_EQ(events, (Events{"flush", "observe starting", "release", "hold", "observe ended",
                              "reload", "repaint"}));
    EXPECT_EQ(shell.beeps, 0);
    EXPECT_EQ(BreakFlags::Of(link), (BreakFlags{1, 1, 1}));
    EXPECT_EQ(link.breakPc, kNoAddress);
    EXPECT_FALSE(console.GameRunning()) << "frozen by the status query";

    // Nothing armed is left: the game writes there now and runs on.
    PokeByte(nowhere, 0);
    const std::uint32_t frames = link.ReadWord(game::kFrameCount.address);
    ASSERT_TRUE(link.Resume());
    console.RunFor(1000);
    EXPECT_TRUE(console.GameRunning());
    // The frame count must climb by at least 55 once resumed, so no breakpoint is left to stop the
    // game.
    EXPECT_GE(link.ReadWord(game::kFrameCount.address), frames + 55);
}

// The timers the wait's loop runs after its end find the console held
// already, however the wait ended: none of them takes the run for still going
// and lets the game on.
TEST_F(RunControlOnDemoGame, TheHoldComesBackBeforeTheWaitsLastTimers) {
    struct Case {
        const char* name;
        PsxAddress address;
        int cancelAtPoll;  // 0: wait for the hit
    };
    const Case cases[] = {
        {"a hit", game::kUpdateGame.address, 0},
        {"a wait given up", 0x80190000, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int polls = 0;
        // With cancelAtPoll 0, the check ++polls == 0 is never true, so that case waits for the
        // hit.
        HeadlessWaiter inner{WaitPolicy{clock, kWaitLimitMs,
                                        [this](std::uint32_t ms) { clock.advance(ms); },
                                        [&] { return ++polls == c.cancelAtPoll; }}};
        TimersAfterTheWait waiter(inner, [this] { events.push_back("timers"); });
        RunControl timed(link, shell, waiter);
        timed.hooks = run.hooks;
        events.clear();
        timed.RunToBreakpoint(c.address, false);
        const Events start{"flush", "observe starting", "release", "hold", "timers"};
        // Only the first five events are compared, since what follows differs between a hit and a
        // cancel. ASSERT_GT makes sure something does follow.
        ASSERT_GT(events.size(), start.size());
        events.resize(start.size());
        EXPECT_EQ(events, start);
    }
}

TEST_F(RunControlOnDemoGame, AFreeRunAfterAHitRunsFreely) {
    ASSERT_NE(run.RunToBreakpoint(game::kUpdateGame.address, false), kNoAddress);
    const std::uint32_t frames = link.ReadWord(game::kFrameCount.address);
    events.clear();
    // A two-second limit with no cancel check, so the free run ends by time-out.
    HeadlessWaiter twoSeconds{
        WaitPolicy{clock, 2000, [this](std::uint32_t ms) { clock.advance(ms); }, {}}};
    RunControl freeRun(link, shell, twoSeconds);
    freeRun.hooks = run.hooks;
    freeRun.RunPsx();
    // A free run fetches no registers and shows no hit. At least 115 frames pass in the two
    // seconds, although the previous run stopped at kUpdateGame.
    EXPECT_EQ(events, (Events{"flush", "observe starting", "release", "hold", "observe ended",
                              "reload", "repaint"}));
    EXPECT_FALSE(console.GameRunning()) << "halted when the run ends";
    EXPECT_GE(link.ReadWord(game::kFrameCount.address), frames + 115)
        << "no breakpoint stopped the game on its way";
}

TEST_F(RunControlOnDemoGame, NothingRunsWithoutAnAddressOrAGame) {
    // No address means no events and no box. The two boxes checked below come from the two calls
    // made without a game.
    EXPECT_EQ(run.RunToBreakpoint(kNoAddress, false), kNoAddress);
    EXPECT_TRUE(events.empty());

    console.SetGamePresent(false);
    EXPECT_EQ(run.RunToBreakpoint(game::kUpdateGame.address, false), kNoAddress);
    run.RunPsx();
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[0].text, "Error: PSX must be in a game to start this operation !!");
}

}  // namespace
}  // namespace tavik::test
