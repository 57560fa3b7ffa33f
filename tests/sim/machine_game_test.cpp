// The demo game on the machine: what a cheat hunter and the debugger meet.
// Variables are found through the symbols exported by the game's build.
#include <gtest/gtest.h>

#include <algorithm>

#include "cpu_test_support.h"
#include "machine_test_support.h"
#include "sim/devices.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::sim::test {
namespace {

namespace game = demo_game;

// Console cycles in one second; the tests run in fractions and multiples of it.
constexpr std::uint64_t kSecond = Machine::kCyclesPerSecond;
// The tests expect the word here to stay zero, both after attract mode and under a write break
// that covers 256 bytes from it.
constexpr std::uint32_t kCodeTable = 0x80000A00;

// Builds the value little-endian from at most the first four bytes of the symbol, so a size-2
// symbol holding 0x34, 0x12 reads as 0x1234 and a size-0 symbol reads as 0.
std::uint32_t Value(Machine& machine, const game::Symbol& symbol) {
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < symbol.size && i < 4; ++i)
        value |= std::uint32_t{ReadByte(machine, symbol.address + i)} << (8 * i);
    return value;
}

// Half-open range: for a function at 0x80011000 of size 0x40, 0x8001103C is inside and 0x80011040
// is not.
bool Inside(std::uint32_t address, const game::Symbol& function) {
    return address >= function.address && address < function.address + function.size;
}

// Each row of ScreenText takes kScreenColumns characters plus one separator, so row r starts at r
// * (kScreenColumns + 1), and the separator is left out.
std::string ScreenLine(const Machine& machine, int row) {
    return machine.ScreenText().substr(row * (kScreenColumns + 1), kScreenColumns);
}

// Min and max of a variable over a run.
struct Range {
    // Starts inverted so the first Add sets both bounds.
    std::uint32_t low = 0xFFFFFFFF;
    std::uint32_t high = 0;
    void Add(std::uint32_t v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

TEST(MachineGameTest, BootsIntoTheDemoGameAndDrawsItsScreen) {
    Machine machine;
    EXPECT_TRUE(machine.HasGame());
    machine.Run(2 * Machine::kCyclesPerFrame);
    EXPECT_EQ(ScreenLine(machine, 0).substr(0, 16), "TAVIK DEMO QUEST");
    EXPECT_EQ(ScreenLine(machine, 1).substr(0, 7), "LIVES 3");
    EXPECT_EQ(Value(machine, game::kLives), 3u);
    EXPECT_EQ(Value(machine, game::kHealth), 100u);
    EXPECT_EQ(Value(machine, game::kAttractMode), 1u);
}

// The trailing spaces check that a shorter number clears the digits a longer one left behind.
TEST(MachineGameTest, ValuesWrittenFromOutsideShowInFull) {
    Machine machine;
    machine.Run(Machine::kCyclesPerFrame);
    machine.Memory().Write8(game::kLives.address, 120);
    machine.Run(Machine::kCyclesPerFrame);
    EXPECT_EQ(ScreenLine(machine, 1).substr(0, 10), "LIVES 120 ");
    machine.Memory().Write8(game::kLives.address, 7);
    machine.Run(Machine::kCyclesPerFrame);
    EXPECT_EQ(ScreenLine(machine, 1).substr(0, 10), "LIVES 7   ");
}

// Samples each variable at the start of every second and a quarter second later, sixteen samples
// in all, and each must take at least two values; ranges[0] is kLives from the order of watched.
TEST(MachineGameTest, AttractModeChangesEveryValueWithinSeconds) {
    Machine machine;
    machine.Run(Machine::kCyclesPerFrame);
    const game::Symbol watched[] = {game::kLives, game::kScore,    game::kTimer, game::kHealth,
                                    game::kCoins, game::kPowerups, game::kPosX,  game::kPosY};
    Range ranges[std::size(watched)];
    for (int second = 0; second < 8; ++second) {
        for (std::size_t i = 0; i < std::size(watched); ++i)
            ranges[i].Add(Value(machine, watched[i]));
        machine.Run(kSecond / 4);
        for (std::size_t i = 0; i < std::size(watched); ++i)
            ranges[i].Add(Value(machine, watched[i]));
        machine.Run(kSecond * 3 / 4);
    }
    for (std::size_t i = 0; i < std::size(watched); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(ranges[i].low, ranges[i].high);
    }
    EXPECT_LT(ranges[0].low, 3u);  // a life was lost
    EXPECT_EQ(ReadWord(machine, kCodeTable), 0u);
}

// Pressing left ends attract mode; position is compared as a signed 16-bit value, so it must rise
// by at least 5 over a second of right even from a negative start.
TEST(MachineGameTest, TheControllerMovesThePlayer) {
    Machine machine;
    machine.Run(kSecond);
    machine.SetButtons(kButtonLeft);
    machine.Run(kSecond / 2);
    EXPECT_EQ(Value(machine, game::kAttractMode), 0u);
    machine.SetButtons(kButtonRight);
    const std::uint32_t before = Value(machine, game::kPosX);
    machine.Run(kSecond);
    EXPECT_GE(static_cast<std::int16_t>(Value(machine, game::kPosX)),
              static_cast<std::int16_t>(before) + 5);
    EXPECT_EQ(ScreenLine(machine, 0).substr(31), "   PLAYER");

    machine.SetButtons(0);
    machine.Run(6 * kSecond);  // idle long enough: the game plays itself again
    EXPECT_EQ(Value(machine, game::kAttractMode), 1u);
}

// Down and up before any frame runs, yet the game still leaves attract mode, and afterwards no
// button reads as held.
TEST(MachineGameTest, APressLetGoBeforeTheNextFrameStillReachesTheGame) {
    Machine machine;
    machine.Run(kSecond);
    ASSERT_EQ(Value(machine, game::kAttractMode), 1u);
    machine.SetButtons(kButtonRight);  // a quick click: down and up between two frames
    machine.SetButtons(0);
    machine.Run(Machine::kCyclesPerFrame * 2);
    EXPECT_EQ(Value(machine, game::kAttractMode), 0u);
    EXPECT_EQ(machine.Buttons(), 0u) << "nothing stays held";
}

// t1 carries the function number at the call through 0xB0, expected to be 0 or 1, and ra must
// point back into the game's main function.
TEST(MachineGameTest, EveryFrameCallsThroughTheB0Vector) {
    Machine machine;
    machine.Run(Machine::kCyclesPerFrame);
    machine.SetBreakpoint(0x000000B0, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    const RunResult result = machine.Run(Machine::kCyclesPerFrame);
    ASSERT_TRUE(result.breakHit);
    EXPECT_EQ(result.breakAddress, 0x000000B0u);
    EXPECT_LE(machine.Register(9), 1u);  // t1: the function number
    EXPECT_TRUE(Inside(machine.Register(kRa), game::kMain));
}

TEST(MachineGameTest, NeverWritesTheCodeTable) {
    Machine machine;
    EXPECT_EQ(ReadWord(machine, kCodeTable), 0u);
    // Any segment, the whole 256 bytes from 0xA00.
    machine.SetBreakpoint(0, kCodeTable, 0xFFFFFFFF, 0x1FFFFF00, kWriteOnly);
    EXPECT_FALSE(machine.Run(3 * kSecond).breakHit);
}

TEST(MachineGameTest, ExecuteBreakAtAGameFunction) {
    Machine machine;
    machine.SetBreakpoint(game::kEnemyAttack.address, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    const RunResult result = machine.Run(3 * kSecond);
    ASSERT_TRUE(result.breakHit);
    EXPECT_EQ(result.breakAddress, game::kEnemyAttack.address);
    EXPECT_EQ(machine.Pc(), game::kEnemyAttack.address);
    EXPECT_TRUE(Inside(machine.Register(kRa), game::kUpdateGame));
}

// The break fires after the store, which is why lives already reads 2 and the break address lies
// in the code that stores it.
TEST(MachineGameTest, WriteBreakOnLivesStopsInTheCodeThatLosesALife) {
    Machine machine;
    machine.Run(Machine::kCyclesPerFrame);
    machine.SetBreakpoint(0, game::kLives.address, 0xFFFFFFFF, 0xFFFFFFFF, kWriteOnly);
    const RunResult result = machine.Run(8 * kSecond);
    ASSERT_TRUE(result.breakHit);
    EXPECT_EQ(result.reason, BreakReason::DataWrite);
    EXPECT_EQ(result.dataAddress, game::kLives.address);
    EXPECT_TRUE(Inside(result.breakAddress, game::kLoseLife));
    EXPECT_EQ(Value(machine, game::kLives), 2u);
}

// The store sits in the delay slot, so the reported address is the branch; an offset of -2 words
// from the slot sends the branch to the instruction before it.
TEST(MachineGameTest, StoreInTheDelaySlotOfTheFillLoopReportsItsBranch) {
    Machine machine;
    machine.Run(Machine::kCyclesPerFrame);
    machine.SetBreakpoint(0, game::kLineBuffer.address + 5, 0xFFFFFFFF, 0xFFFFFFFF, kWriteOnly);
    const RunResult result = machine.Run(Machine::kCyclesPerFrame);
    ASSERT_TRUE(result.breakHit);
    EXPECT_TRUE(Inside(result.breakAddress, game::kFillBytes));
    const std::uint32_t branch = ReadWord(machine, result.breakAddress);
    const std::uint32_t store = ReadWord(machine, result.breakAddress + 4);
    EXPECT_EQ(branch >> 26, kBne);
    EXPECT_EQ(static_cast<std::int16_t>(branch & 0xFFFF), -2);  // backwards
    EXPECT_EQ(store >> 26, kSb);
}

// With no game the CPU stays in the ROM region at 0xBFC00000 and never calls 0xB0; inserting the
// game brings its screen back within one frame.
TEST(MachineGameTest, WithoutTheGameTheBiosIdles) {
    Machine machine;
    machine.RemoveGame();
    EXPECT_FALSE(machine.HasGame());
    machine.SetBreakpoint(0x000000B0, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    EXPECT_FALSE(machine.Run(kSecond).breakHit);
    EXPECT_EQ(machine.Pc() & 0xFFF00000, 0xBFC00000u);
    EXPECT_NE(machine.ScreenText().find("NO GAME INSERTED"), std::string::npos);

    machine.InsertGame();
    machine.Run(Machine::kCyclesPerFrame);
    EXPECT_EQ(ScreenLine(machine, 0).substr(0, 16), "TAVIK DEMO QUEST");
}

// Reset starts the frame count over but keeps the cycle count, and the game's timer and lives
// return to their first values.
TEST(MachineGameTest, ResetRestartsTheGameWhileConsoleTimeGoesOn) {
    Machine machine;
    machine.Run(3 * kSecond);
    EXPECT_LT(Value(machine, game::kTimer), 90u);
    machine.Reset();
    EXPECT_EQ(machine.Frames(), 0u);
    EXPECT_EQ(machine.Cycles(), 3 * kSecond);
    machine.Run(Machine::kCyclesPerFrame);
    EXPECT_EQ(Value(machine, game::kTimer), 90u);
    EXPECT_EQ(Value(machine, game::kLives), 3u);
}

// Sixty frames fit in one second of cycles, and the frame counter also reads 60 because the first
// update runs before any frame is raised.
TEST(MachineGameTest, SixtyFramesASecondOfConsoleTime) {
    Machine machine;
    const RunResult result = machine.Run(kSecond);
    EXPECT_EQ(result.cycles, kSecond);
    EXPECT_EQ(machine.Cycles(), kSecond);
    EXPECT_EQ(machine.Frames(), 60u);
    // One update a frame, the first before any frame was raised.
    EXPECT_EQ(Value(machine, game::kFrameCount), 60u);
}

TEST(MachineGameTest, ACrashingProgramStopsTheConsoleNotTheHost) {
    Machine machine;
    std::string error;
    // A word load from address 1 is misaligned, and the machine shows the exception text on row 11
    // instead of failing the host.
    ASSERT_TRUE(machine.LoadExe(MakeExe({I(kLw, kZero, kT0, 1), kNop}), error)) << error;
    machine.Run(Machine::kCyclesPerFrame);
    EXPECT_EQ(ScreenLine(machine, 11).substr(0, 13), "CPU EXCEPTION");
}

// Runs the same calls twice: once as they are, and once after setting the BEV bit in the status
// register, so exceptions go through the ROM vectors; either way syscall and break must return to
// the addiu that sets v0 to 7, and the beq with offset -1 then loops on itself.
TEST(MachineGameTest, SystemCallsAndBreaksReturnPastTheInstruction) {
    const std::vector<std::uint32_t> calls = {R(kSyscall, 0, 0, 0), R(kBreak, 0, 0, 0),
                                              I(kAddiu, kZero, kV0, 7), I(kBeq, 0, 0, 0xFFFF),
                                              kNop};
    // lui puts the upper half of kSrBev into t0, which the mtc0 then writes to the status
    // register.
    std::vector<std::uint32_t> romVector = {I(kLui, 0, kT0, cop0::kSrBev >> 16),
                                            0x40886000 /* mtc0 t0, sr */};
    romVector.insert(romVector.end(), calls.begin(), calls.end());
    for (const auto& program : {calls, romVector}) {
        // The two programs differ in size, 5 and 7 words, which tells them apart in a failure.
        SCOPED_TRACE(program.size());
        Machine machine;
        std::string error;
        ASSERT_TRUE(machine.LoadExe(MakeExe(program), error)) << error;
        machine.Run(Machine::kCyclesPerFrame);
        EXPECT_EQ(machine.Register(kV0), 7u);
    }
}

}  // namespace
}  // namespace tavik::sim::test
