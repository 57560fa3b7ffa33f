// Codes of the Result/Code editor on the simulated console running the demo
// game: an active line holds its value against the game's own writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/link.h"
#include "results/result_editor.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

constexpr std::uint32_t kRamOffsetMask = 0x1FFFFF;

struct CodesOnDemoGame : ::testing::Test {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    test::FakeShell shell;
    ResultEditor editor{link, shell};
    ResultList& list = editor.list();

    CodesOnDemoGame() { console.RunFor(500); }

    void At(std::int32_t row, std::int32_t column) {
        list.cursorRow = row;
        list.cursorColumn = column;
    }
    // Lets the game run for `ms` and reads the half word every 100 ms, as an
    // observe window would: each read freezes the game, Resume lets it go on.
    std::vector<std::uint16_t> Watch(PsxAddress address, std::uint32_t ms) {
        std::vector<std::uint16_t> seen;
        for (std::uint32_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            std::uint8_t bytes[2] = {};
            EXPECT_TRUE(link.ReadMemory(address, 2, bytes));
            seen.push_back(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
            link.Resume();
        }
        return seen;
    }
    long TimeOnScreen() {
        clock.advance(20);
        console.Advance();
        const std::string screen = console.ScreenText();
        const std::size_t at = screen.find("TIME");
        return at == std::string::npos ? -1 : std::stol(screen.substr(at + 4));
    }
};

TEST_F(CodesOnDemoGame, AnActiveCodeHoldsTheTimerUntilItIsSwitchedOff) {
    // A 2-byte list as a search hands it over, two snapshots a line. Health
    // is held full too, so no lost life sets the timer back to 90.
    list.Assign(1, 2,
                {game::kTimer.address & kRamOffsetMask, 90, 89,
                 game::kHealth.address & kRamOffsetMask, 100, 75});
    At(1, 0);
    EXPECT_EQ(editor.ToggleCode(), ToggleOutcome::Activated);
    At(0, 1);
    editor.SetCursorValue(77);
    EXPECT_EQ(editor.ToggleCode(), ToggleOutcome::Activated);
    EXPECT_TRUE(console.GameRunning()) << "the game runs on after the table is written";

    std::uint8_t table[20] = {};
    ASSERT_TRUE(link.ReadMemory(0x80000A00, sizeof table, table));
    link.Resume();
    const std::uint8_t expected[20] = {static_cast<std::uint8_t>(game::kTimer.address),
                                       static_cast<std::uint8_t>(game::kTimer.address >> 8),
                                       static_cast<std::uint8_t>(game::kTimer.address >> 16),
                                       0x80,
                                       77,
                                       0,
                                       0,
                                       0,
                                       static_cast<std::uint8_t>(game::kHealth.address),
                                       static_cast<std::uint8_t>(game::kHealth.address >> 8),
                                       static_cast<std::uint8_t>(game::kHealth.address >> 16),
                                       0x80,
                                       100,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0};
    EXPECT_TRUE(std::equal(std::begin(table), std::end(table), std::begin(expected)));

    // Five seconds: the game counts the timer down every second and the code
    // puts it back at the next video frame, so at most one frame shows 76.
    const auto held = Watch(game::kTimer.address, 5'000);
    const auto kept = std::count(held.begin(), held.end(), 77);
    EXPECT_TRUE(
        std::all_of(held.begin(), held.end(), [](std::uint16_t v) { return v == 76 || v == 77; }));
    EXPECT_GE(kept, static_cast<long>(held.size()) - 2);
    EXPECT_EQ(TimeOnScreen(), 77);

    // Off again: the game counts down from there.
    At(0, 1);
    EXPECT_EQ(editor.ToggleCode(), ToggleOutcome::Deactivated);
    const auto free = Watch(game::kTimer.address, 3'000);
    EXPECT_LE(free.back(), 75);
    EXPECT_GE(free.back(), 72);
    EXPECT_LT(TimeOnScreen(), 76);
    EXPECT_TRUE(shell.boxes.empty());

    editor.codes().DeactivateAll();
    std::uint8_t end[4] = {1, 1, 1, 1};
    ASSERT_TRUE(link.ReadMemory(0x80000A00, 4, end));
    EXPECT_EQ(end[0] | end[1] | end[2] | end[3], 0);
}

}  // namespace
}  // namespace tavik
