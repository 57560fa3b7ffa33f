// From who writes lives to a code that stops it: the nop code on the store
// LoseLife makes, in the Result/Code editor's model on the demo game.
#include <gtest/gtest.h>

#include <algorithm>

#include "link/link.h"
#include "results/result_editor.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "writers/access_watch.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

struct PatchOnDemoGame : ::testing::Test {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    test::FakeShell shell;
    ResultEditor editor{link, shell};

    PatchOnDemoGame() { console.RunFor(500); }

    std::uint32_t ConsoleWord(PsxAddress address) {
        std::uint32_t value = 0;
        console.Memory().Read32(address, value);
        return value;
    }
    std::uint8_t Lives() {
        std::uint8_t value = 0;
        console.Memory().Read8(game::kLives.address, value);
        return value;
    }
    // The lives seen every 100 ms of `ms` of console time.
    std::vector<std::uint8_t> PlayAndWatchLives(std::uint32_t ms) {
        std::vector<std::uint8_t> seen;
        for (std::uint32_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            console.Advance();
            seen.push_back(Lives());
        }
        return seen;
    }
    // Who writes lives, until the first line is there: LoseLife's store.
    PsxAddress LoseLifesStore() {
        AccessWatch watch(link, game::kLives.address, 1, AccessKind::Writes);
        EXPECT_TRUE(watch.Start());
        for (int tick = 0; tick < 1000 && watch.list().lines().empty(); ++tick) {
            clock.advance(10);
            watch.Poll();
        }
        watch.Stop();
        return watch.list().lines().empty() ? 0 : watch.list().lines()[0].pc;
    }
};

TEST_F(PatchOnDemoGame, TheNopCodeKeepsLivesAndSwitchedOffPutsTheStoreBack) {
    const PsxAddress store = LoseLifesStore();
    ASSERT_GE(store, game::kLoseLife.address);
    const std::uint32_t original = ConsoleWord(store);

    const std::int32_t row = editor.codes().MakeNopLine(store);
    ASSERT_GE(row, 0);
    EXPECT_EQ(editor.codes().OriginalWord(store), original);
    ResultList& list = editor.list();
    list.cursorRow = row;
    list.cursorColumn = 0;
    ASSERT_EQ(editor.ToggleCode(), ToggleOutcome::Activated);

    const std::uint8_t lives = Lives();
    const auto kept = PlayAndWatchLives(20'000);
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [&](std::uint8_t l) { return l == lives; }))
        << "no life lost in 20 s";
    EXPECT_EQ(ConsoleWord(store), 0u);

    ASSERT_EQ(editor.ToggleCode(), ToggleOutcome::Deactivated);
    EXPECT_EQ(ConsoleWord(store), original);
    const auto after = PlayAndWatchLives(6'000);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](std::uint8_t l) { return l != lives; }))
        << "the game takes lives again";
    EXPECT_EQ(ConsoleWord(store), original) << "written back once, and left alone";
}

// Only a nop line's code gives anything back: any other code switched off
// leaves its last value, as it always has.
TEST_F(PatchOnDemoGame, OtherCodesSwitchedOffLeaveTheirValue) {
    constexpr PsxAddress kFree = 0x80100000;
    ResultList& list = editor.list();
    list.Assign(2, 1, {kFree & 0x1FFFFF, 0x12345678});
    list.cursorRow = 0;
    list.cursorColumn = 0;
    ASSERT_EQ(editor.ToggleCode(), ToggleOutcome::Activated);
    PlayAndWatchLives(100);
    ASSERT_EQ(editor.ToggleCode(), ToggleOutcome::Deactivated);
    EXPECT_EQ(ConsoleWord(kFree), 0x12345678u);
}

}  // namespace
}  // namespace tavik
