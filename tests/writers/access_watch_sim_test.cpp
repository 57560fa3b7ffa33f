// Who writes (and reads) a cell on the simulated console: the demo game's
// lives, and a program of ours whose one word two instructions write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/link.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "writers/access_watch.h"
#include "writers/two_writers_exe.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

bool Within(PsxAddress pc, const game::Symbol& function) {
    // Half-open: an address equal to address + size is outside the function.
    return pc >= function.address && pc < function.address + function.size;
}

std::string Mnemonic(const AccessLine& line) {
    // The text up to the first space. With no space, find gives npos and the whole text is kept.
    return line.instruction.substr(0, line.instruction.find(' '));
}

struct WatchOnConsole : ::testing::Test {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};

    // The watch started, its timer ticking for `ms` of console time, stopped.
    void Gather(AccessWatch& watch, std::uint32_t ms) {
        ASSERT_TRUE(watch.Start());
        // Polls once every 10 ms of clock time until ms have passed, then stops the watch.
        for (std::uint32_t t = 0; t < ms; t += 10) {
            clock.advance(10);
            watch.Poll();
        }
        watch.Stop();
    }
    std::uint32_t ConsoleWord(PsxAddress address) {
        // Reads the console's memory directly rather than through the link. The value starts at 0.
        std::uint32_t value = 0;
        console.Memory().Read32(address, value);
        return value;
    }
};

TEST_F(WatchOnConsole, WritersOfLivesAreLoseLifesStoreAndNewGamesOnly) {
    console.RunFor(500);
    AccessWatch watch(link, game::kLives.address, 1, AccessKind::Writes);
    Gather(watch, 10'000);  // two lives or more go

    const auto& lines = watch.list().lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(Within(lines[0].pc, game::kLoseLife)) << "a life goes first";
    EXPECT_EQ(Mnemonic(lines[0]), "sb");
    EXPECT_GE(lines[0].count, 2u);
    EXPECT_EQ(lines[0].after + 1, lines[0].before) << "the last store took one life";
    for (const AccessLine& line : lines) {
        SCOPED_TRACE(line.instruction);
        EXPECT_TRUE(Within(line.pc, game::kLoseLife) || Within(line.pc, game::kNewGame));
        EXPECT_EQ(Mnemonic(line), "sb");
        // Bits 31 to 26 of a MIPS instruction are its opcode, and 0x28 is sb, so the listed pc is
        // the store itself and not the instruction after it.
        EXPECT_EQ(ConsoleWord(line.pc) >> 26, 0x28u) << "the line is the store itself";
    }
    // The game kept its frame rate: a frame a 1/60 s of the time it was given.
    EXPECT_GE(ConsoleWord(game::kFrameCount.address), 600u);
}

TEST_F(WatchOnConsole, ReadersOfLivesIncludeLoseLifesLoad) {
    console.RunFor(500);
    AccessWatch watch(link, game::kLives.address, 1, AccessKind::Reads);
    Gather(watch, 6'000);

    bool loseLifeLoads = false;
    for (const AccessLine& line : watch.list().lines()) {
        SCOPED_TRACE(line.instruction);
        const std::string mnemonic = Mnemonic(line);
        EXPECT_TRUE(mnemonic == "lbu" || mnemonic == "lb");
        // A read must leave the cell's value unchanged.
        EXPECT_EQ(line.before, line.after) << "a read leaves the cell as it was";
        loseLifeLoads = loseLifeLoads || Within(line.pc, game::kLoseLife);
    }
    EXPECT_TRUE(loseLifeLoads);
}

TEST_F(WatchOnConsole, AWordWrittenByTwoInstructionsListsBothWithTheirCounts) {
    std::string error;
    ASSERT_TRUE(console.LoadExe(test::TwoWritersExe(), error)) << error;
    AccessWatch watch(link, test::kTwoWritersCell, 4, AccessKind::Writes);
    // The program is loaded and the watch armed before the console runs any of it, so every store
    // is seen.
    Gather(watch, 100);  // armed before the program's first instruction

    struct Expected {
        PsxAddress pc;
        std::uint32_t count;
        std::uint32_t before;
        std::uint32_t after;
        const char* mnemonic;
    };
    // sw at 0x80010008 stored three times, the last changing 2 to 1. sh at 0x80010028 stored
    // twice, clearing the upper half word of the little-endian word. Their counts add up to the
    // five hits.
    const Expected expected[] = {
        {0x80010008, 3, 2, 1, "sw"},
        {0x80010028, 2, 0x00010001, 0x00000001, "sh"},
    };
    const auto& lines = watch.list().lines();
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].instruction);
        EXPECT_EQ(lines[i].pc, expected[i].pc);
        EXPECT_EQ(lines[i].count, expected[i].count);
        EXPECT_EQ(lines[i].before, expected[i].before);
        EXPECT_EQ(lines[i].after, expected[i].after);
        EXPECT_EQ(Mnemonic(lines[i]), expected[i].mnemonic);
    }
    EXPECT_EQ(watch.list().hits(), 5u);
}

TEST_F(WatchOnConsole, StopKeepsTheListAndLeavesTheGamePlayingUnwatched) {
    console.RunFor(500);
    AccessWatch watch(link, game::kLives.address, 1, AccessKind::Writes);
    Gather(watch, 6'000);
    // A copy, so later polls cannot change what is compared.
    const std::vector<AccessLine> kept = watch.list().lines();
    ASSERT_FALSE(kept.empty());

    // The game plays on: a breakpoint left armed would freeze it at the next lost life.
    const std::uint32_t frames = ConsoleWord(game::kFrameCount.address);
    // Six seconds of console time with no polling. Only the console advances.
    for (int tick = 0; tick < 600; ++tick) {
        clock.advance(10);
        console.Advance();
    }
    EXPECT_TRUE(console.GameRunning());
    // At least 350 more frames show the game was not held at a breakpoint.
    EXPECT_GE(ConsoleWord(game::kFrameCount.address), frames + 350);
    // A poll after Stop adds no lines and no counts.
    watch.Poll();
    EXPECT_EQ(watch.list().lines().size(), kept.size());
    EXPECT_EQ(watch.list().lines()[0].count, kept[0].count);
    // Stopping the watch leaves the link's own break-on-write and data-mask fields as they were.
    EXPECT_EQ(link.breakOnWrite, 1) << "the link's own break settings stay";
    EXPECT_EQ(link.dataMask, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tavik
