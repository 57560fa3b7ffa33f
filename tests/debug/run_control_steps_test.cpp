// Stepping from a hit: where Step Into, Step Over and run to return stop on
// the demo game's code, how branches are decided (with the registers of the
// hit), and a step whose read fails.
#include <algorithm>
#include <optional>

#include "link/check_in_game.h"
#include "run_control_fixture.h"
#include "support/link_script.h"
#include "support/scripted_port.h"

namespace tavik::test {
namespace {

// Primary opcode of jal; Jal puts it in the top six bits of the word.
constexpr std::uint32_t kJalOpcode = 3;

std::uint32_t Jal(PsxAddress target) {
    // Keeps only the low 26 bits of the target's word index, so the top four address bits come
    // from the call site. For example, Jal(0x80010000) is 0x0C000000 | 0x00004000 = 0x0C004000.
    return kJalOpcode << 26 | ((target >> 2) & 0x03FFFFFF);
}

// Adds a call-site search and a frame-counter read to the demo-game fixture.
class StepsOnDemoGame : public RunControlOnDemoGame {
  protected:
    // The first "jal target" inside `caller`.
    std::optional<PsxAddress> CallSite(game::Symbol caller, game::Symbol target) {
        // Reads one word at a time over the link, from the symbol's start up to its end. A size of
        // zero gives nullopt, and a call is found only at a word-aligned offset.
        for (PsxAddress at = caller.address; at < caller.address + caller.size; at += 4)
            if (link.ReadWord(at) == Jal(target.address)) return at;
        return std::nullopt;
    }
    // The game's frame counter, read from target memory. Running UpdateGame once raises it by one.
    std::uint32_t Frames() { return link.ReadWord(game::kFrameCount.address); }
};

TEST_F(StepsOnDemoGame, StepOverAJalStopsAfterItsDelaySlot) {
    const auto call = CallSite(game::kMain, game::kUpdateGame);
    ASSERT_TRUE(call.has_value());
    ASSERT_EQ(run.RunToAddress(*call), *call);
    const std::uint32_t frames = Frames();
    // Step Over of a jal stops past both the call and its delay slot, at call + 8, and pushes
    // nothing on the return stack.
    EXPECT_EQ(run.StepOver(), *call + 8);
    EXPECT_EQ(Frames(), frames + 1) << "UpdateGame ran on the way";
    EXPECT_TRUE(run.returnStack().Empty());
    EXPECT_EQ(BreakFlags::Of(link), (BreakFlags{0, 1, 1})) << "steps keep the user's flags";
}

TEST_F(StepsOnDemoGame, StepIntoAJalAndRunToReturnComeBack) {
    const auto call = CallSite(game::kMain, game::kUpdateGame);
    ASSERT_TRUE(call.has_value());
    ASSERT_EQ(run.RunToAddress(*call), *call);
    // Step Into stops at the callee's first instruction and pushes the address after the delay
    // slot, so the depth becomes one.
    EXPECT_EQ(run.StepInto(), game::kUpdateGame.address);
    EXPECT_EQ(run.returnStack().Depth(), 1);
    EXPECT_EQ(LinkRegisters(), MachineRegisters());
    // Runs until the pushed address is hit and pops it, so the return lands on the same call + 8
    // that Step Over reaches.
    EXPECT_EQ(run.RunToReturn(), *call + 8);
    EXPECT_TRUE(run.returnStack().Empty());
    EXPECT_EQ(run.RunToReturn(), kNoAddress) << "an empty stack runs nothing";
}

// A walk through FillBytes as a user presses F12 and F11:
//   +0 blez a2  +4 addu (slot)  +8 addiu a0  +12 bne a0,a2,+8  +16 sb (slot)  +20 jr ra
TEST_F(StepsOnDemoGame, SteppingWalksALoopAndReturnsToTheCaller) {
    const auto call = CallSite(game::kDrawScreen, game::kFillBytes);
    ASSERT_TRUE(call.has_value());
    ASSERT_EQ(run.RunToAddress(*call), *call);
    const PsxAddress fill = game::kFillBytes.address;
    struct Step {
        const char* name;
        // Pointer to the RunControl member to call, so one table can mix Step Into and Step Over.
        PsxAddress (RunControl::*step)();
        PsxAddress expected;
        int depth;
    };
    // Each step starts where the one before stopped, so the order of rows matters. Stepping into a
    // taken backward branch stops at its target. Stepping over it runs the rest of the loop and
    // stops after its delay slot.
    const Step walk[] = {
        {"into the call", &RunControl::StepInto, fill, 1},
        {"over a forward branch not taken", &RunControl::StepOver, fill + 8, 1},
        {"to the backward branch", &RunControl::StepOver, fill + 12, 1},
        {"into the taken backward branch", &RunControl::StepInto, fill + 8, 1},
        {"to the backward branch again", &RunControl::StepInto, fill + 12, 1},
        {"over the loop", &RunControl::StepOver, fill + 20, 1},
        {"into jr ra: back in the caller", &RunControl::StepInto, *call + 8, 0},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.name);
        // Calls the chosen step through the member pointer on the shared RunControl.
        EXPECT_EQ((run.*step.step)(), step.expected);
        EXPECT_EQ(run.returnStack().Depth(), step.depth);
    }
}

// Records where the step armed its breakpoint and gives up at once.
class ArmedAt final : public BreakWaiter {
  public:
    explicit ArmedAt(CLink& link) : link_(link) {}
    bool WaitForHit(BreakWait& wait) override {
        address = wait.breakAddress();
        flags = BreakFlags::Of(link_);
        wait.Cancel();
        // Returning false after Cancel makes the step return kNoAddress without running the
        // target.
        return false;
    }
    void WaitFreeRun(BreakWait&) override {}

    // Stays kNoAddress until a step gets as far as arming a breakpoint.
    PsxAddress address = kNoAddress;
    BreakFlags flags;

  private:
    CLink& link_;
};

TEST_F(StepsOnDemoGame, BranchesAreDecidedWithTheRegistersOfTheHit) {
    constexpr PsxAddress at = 0x80190000;  // free RAM: the words are put there
    // Positions of a0, a1 and ra in the link's register block, which the stepper reads to decide a
    // branch. They are not the MIPS register numbers.
    constexpr int kA0 = 3, kA1 = 4, kRa = 28;
    struct Case {
        const char* name;
        std::uint32_t word;
        bool into;
        std::uint32_t a0, a1;
        PsxAddress armed;
        int depthAfter;  // with one entry on the stack before
    };
    // Branch targets count from the delay slot. beq with offset 4 at `at` targets at + 4 + 16 = at
    // + 20, and bne with offset FFFE targets at + 4 - 8 = at - 4. A branch not taken, or a
    // backward branch stepped over, arms at + 8.
    const Case cases[] = {
        {"beq taken, into", 0x10850004, true, 7, 7, at + 20, 1},
        {"beq not taken, into", 0x10850004, true, 7, 8, at + 8, 1},
        {"beq taken, over", 0x10850004, false, 7, 7, at + 20, 1},
        {"bne backward, over leaves the loop", 0x1485FFFE, false, 7, 8, at + 8, 1},
        {"bne backward taken, into", 0x1485FFFE, true, 7, 8, at - 4, 1},
        {"jal, into pushes the return", Jal(0x80190100), true, 0, 0, 0x80190100, 2},
        {"jal, over", Jal(0x80190100), false, 0, 0, at + 8, 1},
        {"jr ra, into pops", 0x03E00008, true, 0, 0, 0x80012345, 0},
    };
    ArmedAt armed(link);
    RunControl stepper(link, shell, armed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Little-endian byte order, so the word reads back whole from `at`.
        const std::uint8_t bytes[4] = {
            static_cast<std::uint8_t>(c.word), static_cast<std::uint8_t>(c.word >> 8),
            static_cast<std::uint8_t>(c.word >> 16), static_cast<std::uint8_t>(c.word >> 24)};
        ASSERT_TRUE(link.WriteMemory(at, 4, bytes));
        // Each case starts with exactly one entry, equal to ra, so depthAfter shows a push (2), a
        // pop (0) or neither (1).
        stepper.returnStack().Clear();
        stepper.returnStack().Push(0x80012345);
        // Makes the stepper take `at` as the address of the hit, so it decodes the word just
        // written.
        link.breakPc = at;
        link.regs[kA0] = c.a0;
        link.regs[kA1] = c.a1;
        link.regs[kRa] = 0x80012345;
        EXPECT_EQ(c.into ? stepper.StepInto() : stepper.StepOver(), kNoAddress) << "given up";
        EXPECT_EQ(armed.address, c.armed);
        // Whatever flags the user set, a step arms an execute-only breakpoint.
        EXPECT_EQ(armed.flags, kExecuteOnly);
        EXPECT_EQ(stepper.returnStack().Depth(), c.depthAfter);
    }
}

// Uses a bare link on a scripted port instead of the fixture, so every byte sent can be checked.
TEST(StepWithAFailedRead, IsAbandonedWithAMessage) {
    ScriptedPort port;
    ManualClock clock{0, 1};
    CLink link{port, clock};
    link.isCaetla = 1;
    link.breakPc = 0x80010012;  // rounded down to its word
    FakeShell shell;
    ArmedAt armed(link);
    RunControl run(link, shell, armed);

    // Replies are queued in the order the link asks for them: the opening, the state word, the
    // handshake, then the memory read.
    port.replyOpening();
    port.replyWord(2);  // in a game
    port.replyHandshake();
    const std::vector<std::uint8_t> word{0x08, 0x00, 0xE0, 0x03};
    // The checksum byte is one more than the sum of the data, so the read of the word at the hit
    // fails.
    port.reply(ReadMemoryReplies(word, static_cast<std::uint8_t>(Sum8(word) + 1)));
    EXPECT_EQ(run.StepInto(), kNoAddress);
    // The failed read shows exactly one message box.
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kCommunicationProblems);
    EXPECT_EQ(armed.address, kNoAddress) << "nothing was armed";
    const auto& written = port.written();
    // The byte sequence held in breakCommand must not appear anywhere in what was written, since
    // nothing is armed after the failed read.
    const std::vector<std::uint8_t> breakCommand{0x69, 0x6E, 0x0C};
    EXPECT_EQ(std::search(written.begin(), written.end(), breakCommand.begin(), breakCommand.end()),
              written.end());
    // After the first seven written bytes, the next twelve must be the read command for
    // 0x80010010. That is the hit address 0x80010012 rounded down to a multiple of four.
    EXPECT_EQ(Concat({CommandOpening(0x01), std::vector<std::uint8_t>(5, 0), Word(0x80010010)}),
              std::vector<std::uint8_t>(written.begin() + 7, written.begin() + 7 + 12))
        << "the word read is the one the hit is in";
}

}  // namespace
}  // namespace tavik::test
