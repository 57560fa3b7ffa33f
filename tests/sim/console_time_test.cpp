// Console time: the simulated console runs only when its ports are touched,
// catching up with the clock in capped steps, and never while it is frozen.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/firmware_test_pc.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"

namespace tavik::sim {
namespace {

// This converts milliseconds to machine cycles at Machine::kCyclesPerSecond, so CyclesOf(50.0) is
// a twentieth of a second's cycles.
double CyclesOf(double ms) {
    return ms * static_cast<double>(Machine::kCyclesPerSecond) / 1000.0;
}
// One instruction may run past the end of a step.
constexpr double kSlack = 4.0;

// Each test gets a manual clock, a console reading that clock, and a RawPc driving the console's
// ports. Outside RunFor, the console advances only when a port is touched, so the tests steer time
// through the clock alone.
class ConsoleTime : public ::testing::Test {
  protected:
    ManualClock clock{1000};
    SimulatedConsole console{clock};
    test::RawPc pc{console};

    std::uint64_t Cycles() { return console.GetMachine().Cycles(); }
};

// In this setup ports 0x310 and 0x312 belong to the console and 0x300 does not. The 20 ms that
// pass before the 0x300 read are not lost; they run at the next 0x312 read, bringing the total to
// 70 ms.
TEST_F(ConsoleTime, TheConsoleCatchesUpOnlyWhenItsPortsAreTouched) {
    const std::uint64_t start = Cycles();
    clock.advance(50);
    EXPECT_EQ(Cycles(), start) << "nothing runs in the background";
    console.in(0x310);
    EXPECT_NEAR(static_cast<double>(Cycles() - start), CyclesOf(50.0), kSlack);

    clock.advance(20);
    console.in(0x300);  // a port of another base is not the console's
    EXPECT_NEAR(static_cast<double>(Cycles() - start), CyclesOf(50.0), kSlack);
    console.in(0x312);
    EXPECT_NEAR(static_cast<double>(Cycles() - start), CyclesOf(70.0), kSlack);
}

// A 10-second pause yields only 100 ms of console time. The second read at the same clock time
// runs nothing, because the remaining 9.9 s are not carried over.
TEST_F(ConsoleTime, OneTouchRunsAtMostATenthOfASecond) {
    const std::uint64_t start = Cycles();
    clock.advance(10'000);
    console.in(0x310);
    EXPECT_NEAR(static_cast<double>(Cycles() - start), CyclesOf(100.0), kSlack);
    console.in(0x310);
    EXPECT_NEAR(static_cast<double>(Cycles() - start), CyclesOf(100.0), kSlack)
        << "the rest of the pause is dropped, not owed";
}

// QueryStatus holds the game in its command loop, where neither port reads nor RunFor advance the
// cycles. After the command below lets it go, only the 30 ms that follow count, not the 5 s spent
// held.
TEST_F(ConsoleTime, FrozenTimeIsNotOwedAfterResume) {
    pc.QueryStatus();
    const std::uint64_t frozenAt = Cycles();
    clock.advance(5'000);
    console.in(0x310);
    console.RunFor(1'000);
    EXPECT_EQ(Cycles(), frozenAt) << "the game is held in the command loop";

    pc.Command(0x0D);
    clock.advance(30);
    console.in(0x310);
    EXPECT_NEAR(static_cast<double>(Cycles() - frozenAt), CyclesOf(30.0), kSlack);
}

// The check compares the absolute cycle count with one second's worth, so it relies on the fresh
// console starting at zero cycles. One second of console time is 60 frames.
TEST_F(ConsoleTime, RunForRunsExactlyThatMuchConsoleTime) {
    const std::uint32_t frames = console.GetMachine().Frames();
    console.RunFor(1'000);
    EXPECT_EQ(console.GetMachine().Frames() - frames, 60u);
    EXPECT_NEAR(static_cast<double>(Cycles()), static_cast<double>(Machine::kCyclesPerSecond),
                kSlack);
}

// Two consoles on two clocks, given the same pauses and commands, must end with identical cycles,
// RAM and screen text.
TEST_F(ConsoleTime, TheSameClockGivesTheSameConsole) {
    ManualClock otherClock{1000};
    SimulatedConsole other{otherClock};
    test::RawPc otherPc{other};
    // A session of polls, commands and pauses, replayed on both consoles.
    for (int step = 0; step < 100; ++step) {
        // Pauses run from 7 to 47 ms: step 0 gives 7, step 1 gives 20 and step 2 gives 33. At
        // steps 29, 59 and 89 both consoles are held and released.
        const std::uint32_t pause = 7 + static_cast<std::uint32_t>(step * 13 % 41);
        clock.advance(pause);
        otherClock.advance(pause);
        console.in(0x310);
        other.in(0x310);
        if (step % 30 == 29) {
            pc.QueryStatus();
            otherPc.QueryStatus();
            pc.Command(0x0D);
            otherPc.Command(0x0D);
        }
    }
    EXPECT_GT(console.GetMachine().Frames(), 150u);
    EXPECT_EQ(console.GetMachine().Cycles(), other.GetMachine().Cycles());
    EXPECT_EQ(std::memcmp(console.Memory().Ram(), other.Memory().Ram(), MemoryMap::kRamSize), 0);
    EXPECT_EQ(console.ScreenText(), other.ScreenText());
}

// Right after the game is switched out under the PC's hold, GameRunning is still true. The status
// then reads 1 with no game and 2 once the game is back. The game restarts from its beginning, as
// it also does after Reset.
TEST_F(ConsoleTime, ResetAndGameSwitchesStartTheGameAgain) {
    console.RunFor(1'000);
    const std::string running = console.ScreenText();
    EXPECT_NE(running.find("LIVES"), std::string::npos) << running;

    pc.QueryStatus();  // held by the PC when the switch is thrown
    console.SetGamePresent(false);
    EXPECT_TRUE(console.GameRunning()) << "the cartridge boots with the console";
    EXPECT_EQ(pc.QueryStatus(), 1u);
    pc.Command(0x0D);
    console.RunFor(500);
    EXPECT_EQ(console.ScreenText().find("LIVES"), std::string::npos) << "no game, no screen";

    console.SetGamePresent(true);
    EXPECT_EQ(pc.QueryStatus(), 2u);
    pc.Command(0x0D);
    console.RunFor(1'000);
    EXPECT_EQ(console.ScreenText(), running) << "the game starts from the beginning";

    console.Reset();
    console.RunFor(1'000);
    EXPECT_EQ(console.ScreenText(), running);
}

}  // namespace
}  // namespace tavik::sim
