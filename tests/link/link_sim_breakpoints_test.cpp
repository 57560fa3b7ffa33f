// Hardware breakpoints through the link on the running demo game, driven the
// way the memory editor's run control drives them: arm, Resume, poll the data
// port every 10 ms for 'd', acknowledge, read the registers.
#include <gtest/gtest.h>

#include <optional>

#include "link/link.h"
#include "sim/devices.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

// Indices into link.regs and the block argument of SetRegister, in the link's block order rather
// than MIPS register numbers.
constexpr int kA0 = 3;  // block indices of the registers the cases look at
constexpr int kRa = 28;
constexpr int kSp = 29;
// Each step of WaitForHit moves the shared clock this far before it peeks, so the default 10'000
// ms limit gives 1000 polls.
constexpr std::uint32_t kPollMs = 10;

// Half-open range: for a symbol at 0x1000 with size 0x40, addresses 0x1000 to 0x103F are inside
// and 0x1040 is not.
bool Within(std::uint32_t address, game::Symbol symbol) {
    return address >= symbol.address && address < symbol.address + symbol.size;
}

// The link talks straight to the simulated console, and both read one ManualClock, so each
// clock.advance is also time in which the game runs.
class BreakpointsOnDemoGame : public ::testing::Test {
  protected:
    void SetUp() override {
        link.isCaetla = 1;
        console.RunFor(500);  // past the boot, into the game's frame loop
    }

    // Each test sets these once before it arms, so every SetBreakpoint in that test uses the same
    // access kinds.
    void Flags(bool onRead, bool onWrite, bool onExecute) {
        link.breakOnRead = onRead;
        link.breakOnWrite = onWrite;
        link.breakOnExecute = onExecute;
    }

    // Arms, lets the game run and waits (in console time) for the hit.
    std::optional<std::uint32_t> RunToBreak(PsxAddress address, std::uint32_t limitMs = 10'000) {
        // A failed arm or Resume returns nullopt at once, without waiting.
        if (!link.SetBreakpoint(address) || !link.Resume()) return std::nullopt;
        return WaitForHit(limitMs);
    }

    // The first peek comes 10 ms after the call. A 'd' that cannot be acknowledged gives nullopt,
    // as does running out of time. With limitMs equal to kPollMs it peeks exactly once.
    std::optional<std::uint32_t> WaitForHit(std::uint32_t limitMs = 10'000) {
        for (std::uint32_t waited = 0; waited < limitMs; waited += kPollMs) {
            clock.advance(kPollMs);
            // Peeking leaves the signal in place; the test at the hit that survives other commands
            // peeks twice and relies on this.
            if (link.PeekByte() != kBreakSignal) continue;
            if (!link.AcknowledgeBreak()) return std::nullopt;
            return link.breakPc;
        }
        return std::nullopt;
    }

    // These read a little-endian word at the address, so its low 8 or 16 bits are the bytes stored
    // at that address.
    std::uint32_t FrameCount() { return link.ReadWord(game::kFrameCount.address); }
    std::uint8_t Byte(PsxAddress address) {
        return static_cast<std::uint8_t>(link.ReadWord(address));
    }
    std::uint16_t Half(PsxAddress address) {
        return static_cast<std::uint16_t>(link.ReadWord(address));
    }

    // Members are built in declaration order, so the clock exists before the console and link that
    // take it in their constructors.
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
};

TEST_F(BreakpointsOnDemoGame, ExecuteBreakStopsBeforeTheInstruction) {
    struct Case {
        const char* name;
        PsxAddress address;
    };
    const Case cases[] = {
        {"a function of the game", game::kUpdateGame.address},
        {"the BIOS call vector, run till 0x000000B0", 0x000000B0},
    };
    Flags(false, false, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = RunToBreak(c.address);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(*hit, c.address);
        EXPECT_EQ(console.GetMachine().Pc(), c.address) << "the instruction has not run";
        EXPECT_FALSE(console.GameRunning());
    }
}

TEST_F(BreakpointsOnDemoGame, RegistersAreTheGamesAtTheHit) {
    console.SetButtons(sim::kButtonRight);  // a player: MovePlayer gets the pad word in a0
    Flags(false, false, true);
    const auto hit = RunToBreak(game::kMovePlayer.address);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(link.regs[kA0], sim::kButtonRight);
    EXPECT_TRUE(Within(link.regs[kRa], game::kUpdateGame)) << std::hex << link.regs[kRa];
    EXPECT_GE(link.regs[kSp], 0x80100000u);
    EXPECT_LT(link.regs[kSp], 0x80200000u);
}

TEST_F(BreakpointsOnDemoGame, ChangedRegistersAreWhatTheGameResumesWith) {
    console.SetButtons(sim::kButtonRight);
    Flags(false, false, true);
    ASSERT_TRUE(RunToBreak(game::kMovePlayer.address).has_value());
    const std::int16_t before = static_cast<std::int16_t>(Half(game::kPosX.address));
    ASSERT_GT(before, 0);
    // Saved now, because the next hit overwrites link.regs.
    const std::uint32_t returnAddress = link.regs[kRa];

    ASSERT_TRUE(link.SetRegister(kA0, sim::kButtonLeft));
    // An execute break on the return address stops the game right after MovePlayer returns into
    // its caller.
    const auto back = RunToBreak(returnAddress);  // step out of MovePlayer
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, returnAddress);
    // One call with the pad word changed to Left moves the player one unit left.
    EXPECT_EQ(static_cast<std::int16_t>(Half(game::kPosX.address)), before - 1)
        << "the player went left although Right is held";
}

TEST_F(BreakpointsOnDemoGame, WriteBreakOnLivesWithAnAddressMask) {
    // One more enemy hit costs a life: low health, no shield.
    const std::uint8_t lowHealth[2] = {25, 0};
    const std::uint8_t noPowerUps = 0;
    ASSERT_TRUE(link.WriteMemory(game::kHealth.address, 2, lowHealth));
    ASSERT_TRUE(link.WriteMemory(game::kPowerups.address, 1, &noPowerUps));
    // The mask leaves out the two low bits: any write to the word holding lives.
    Flags(false, true, false);
    link.dataMask = 0xFFFFFFFC;
    // With the mask, the low two bits are ignored, so any address in the aligned word matches. For
    // lives at 0x800A0101, the armed address is 0x800A0102, and both mask to 0x800A0100.
    const PsxAddress word = (game::kLives.address & ~3u) | 2u;
    const auto hit = RunToBreak(word, 3'000);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(Within(*hit, game::kLoseLife)) << std::hex << *hit;
    EXPECT_EQ(Byte(game::kLives.address), 2) << "a data break fires after the store";
    EXPECT_EQ(Half(game::kHealth.address), 0) << "stopped before LoseLife refills health";
}

TEST_F(BreakpointsOnDemoGame, ReadBreakOnTheTimer) {
    Flags(true, false, false);
    const auto hit = RunToBreak(game::kTimer.address);
    ASSERT_TRUE(hit.has_value());
    EXPECT_TRUE(Within(*hit, game::kUpdateGame) || Within(*hit, game::kDrawScreen))
        << std::hex << *hit;
    // Shifting right by 26 leaves the 6-bit primary opcode field of the instruction at the hit.
    const std::uint32_t opcode = link.ReadWord(*hit) >> 26;
    EXPECT_EQ(opcode, 0x25u) << "lhu of the timer";
}

TEST_F(BreakpointsOnDemoGame, StoreInADelaySlotReportsTheBranch) {
    // FillBytes stores each byte in the delay slot of its backward bne.
    Flags(false, true, false);
    const auto hit = RunToBreak(game::kLineBuffer.address + 5);
    ASSERT_TRUE(hit.has_value());
    // Offset 12 is the fourth instruction. The hit reports the branch, not the store, because the
    // store sits in the branch's delay slot.
    EXPECT_EQ(*hit, game::kFillBytes.address + 12);
    EXPECT_EQ(link.ReadWord(*hit) >> 26, 0x05u) << "bne";
    EXPECT_EQ(link.ReadWord(*hit + 4) >> 26, 0x28u) << "sb in its delay slot";
}

TEST_F(BreakpointsOnDemoGame, ResumeAfterAHitRunsOn) {
    Flags(false, false, true);
    ASSERT_TRUE(RunToBreak(game::kUpdateGame.address).has_value());
    const std::uint32_t framesAtHit = FrameCount();
    ASSERT_TRUE(link.Resume());
    // No new arming happens after the hit, so a second hit within the second would mean the
    // breakpoint fired again.
    EXPECT_FALSE(WaitForHit(1'000).has_value()) << "one hit per arming";
    // The second of waiting must let at least 55 frames pass.
    EXPECT_GE(FrameCount(), framesAtHit + 55);
}

TEST_F(BreakpointsOnDemoGame, AHitSurvivesOtherCommandsUntilAcknowledged) {
    Flags(false, false, true);
    ASSERT_TRUE(link.SetBreakpoint(game::kEnemyAttack.address));
    ASSERT_TRUE(link.Resume());
    std::uint32_t waited = 0;
    while (link.PeekByte() != kBreakSignal && waited < 10'000) {
        clock.advance(kPollMs);
        waited += kPollMs;
    }
    // Peeking again after the loop shows the signal was not consumed.
    ASSERT_EQ(link.PeekByte(), kBreakSignal);

    // An observe window refreshes before the wait dialog polls again.
    std::uint8_t lives = 0;
    // A read and a Resume are sent while the hit is still unacknowledged.
    ASSERT_TRUE(link.ReadMemory(game::kLives.address, 1, &lives));
    ASSERT_TRUE(link.Resume());
    clock.advance(kPollMs);
    EXPECT_EQ(link.PeekByte(), kBreakSignal) << "signalled again after Resume";
    // One poll is enough, since the signal was already seen above.
    const auto hit = WaitForHit(kPollMs);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(*hit, game::kEnemyAttack.address);
}

TEST_F(BreakpointsOnDemoGame, ClearingTheBreakpointDropsAnUnacknowledgedHit) {
    // The wait dialog's Cancel: status query, ClearBreakpoint, later a Resume.
    Flags(false, false, true);
    ASSERT_TRUE(link.SetBreakpoint(game::kUpdateGame.address));
    ASSERT_TRUE(link.Resume());
    // 100 ms is enough for the frame loop to reach UpdateGame once.
    clock.advance(100);
    ASSERT_EQ(link.PeekByte(), kBreakSignal);
    ASSERT_GE(link.QueryStatus(false), 2);
    link.ClearBreakpoint();
    const std::uint32_t frames = FrameCount();
    ASSERT_TRUE(link.Resume());
    // 50 polls cover 500 ms of running with no break signal.
    for (int poll = 0; poll < 50; ++poll) {
        clock.advance(kPollMs);
        ASSERT_NE(link.PeekByte(), kBreakSignal);
    }
    EXPECT_GT(FrameCount(), frames) << "the game runs on";
}

}  // namespace
}  // namespace tavik
