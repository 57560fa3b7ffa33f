// A whole code hunt on the simulated console: the user watches the game's
// screen, lets the game run (and plays it with the controller), and picks the
// comparison that matches what the screen showed, until one cell is left.
#include <gtest/gtest.h>

#include <string>

#include "link/link.h"
#include "search/code_search.h"
#include "sim/devices.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

struct CodeHunt : ::testing::Test {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    test::FakeShell shell;
    CodeSearch search{link, shell};

    CodeHunt() {
        search.confirmOption = false;
        console.RunFor(500);  // the game has started
    }

    // The number after `label` on the screen, as the player reads it.
    long OnScreen(const char* label) {
        const std::string screen = console.ScreenText();
        const std::size_t at = screen.find(label);
        EXPECT_NE(at, std::string::npos) << screen;
        return at == std::string::npos ? -1
                                       : std::stol(screen.substr(at + std::string(label).size()));
    }

    // The search let the game run on; it plays for `ms` of console time.
    void Play(std::uint32_t ms) {
        ASSERT_TRUE(console.GameRunning());
        console.RunFor(ms);
    }

    // Runs the hunt for the value shown after `label`, letting the game run
    // for `ms` between two looks, up to `maxSteps` comparisons or until the
    // comparisons stop narrowing a short list down.
    void Hunt(const char* label, std::uint32_t ms, int maxSteps) {
        ASSERT_TRUE(search.StartSearch(SearchMode::FirstDump));
        long before = OnScreen(label);
        int stalled = 0;
        for (int step = 0; step < maxSteps && search.Engine().ResultCount() > 1 && stalled < 3;
             ++step) {
            Play(ms);
            const long now = OnScreen(label);
            const SearchMode mode = now < before   ? SearchMode::LessThan
                                    : now > before ? SearchMode::GreaterThan
                                                   : SearchMode::EqualsTo;
            const std::uint32_t results = search.Engine().ResultCount();
            ASSERT_TRUE(search.ContinueSearch(mode))
                << "step " << step << ": " << before << " -> " << now;
            stalled = results < 100 && search.Engine().ResultCount() == results ? stalled + 1 : 0;
            before = now;
        }
    }

    // The last resort of a hunter: Restrict Search to the number on the screen.
    void RestrictToShown(const char* label) {
        search.Params().lo = search.Params().hi = static_cast<std::int32_t>(OnScreen(label));
        ASSERT_TRUE(search.ContinueSearch(SearchMode::Restrict));
    }
};

TEST_F(CodeHunt, FindsTheLivesByWatchingThemFall) {
    console.SetButtons(sim::kButtonRight);  // the player takes over from the attract mode
    search.Params().widthCode = 0;
    // About one life goes every four seconds; a second between looks also
    // gives the many steps in which the lives stay.
    Hunt("LIVES ", 1'000, 30);
    // The screen drawing keeps the digit of the lives on the stack ('0' +
    // lives), which rises and falls with them: the shown value tells them apart.
    if (search.Engine().ResultCount() > 1) RestrictToShown("LIVES ");
    ASSERT_EQ(search.Engine().ResultCount(), 1u);
    EXPECT_EQ(search.Engine().CandidateOffsets()[0], game::kLives.address & kRamOffsetMask);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_LT(search.Engine().SearchNumber(), 30);
}

TEST_F(CodeHunt, FindsTheScoreAsAFourByteValue) {
    console.SetButtons(sim::kButtonDown);
    search.Params().widthCode = 2;
    // 700 ms between looks: the score sometimes moves on and sometimes not.
    Hunt("SCORE ", 700, 30);
    ASSERT_EQ(search.Engine().ResultCount(), 1u);
    EXPECT_EQ(search.Engine().CandidateOffsets()[0], game::kScore.address & kRamOffsetMask);

    // Show Results would hand this over with the score at every snapshot.
    const ResultList list = CandidatesAsResultList(search.Engine());
    EXPECT_EQ(list.Address(0), game::kScore.address);
    EXPECT_EQ(static_cast<long>(list.Value(0, list.ValuesPerRow() - 1)), OnScreen("SCORE "));
}

}  // namespace
}  // namespace tavik
