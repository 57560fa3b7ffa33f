// What the "who writes here" window shows: the column texts, the lines of
// the demo game's lives as the timer fills them, the buttons, and why a watch
// does not start.
#include <gtest/gtest.h>

#include <string>

#include "link/check_in_game.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "numbers/hex_digits.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "writers/access_panel.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

TEST(AccessLineTexts, TheCellsValuesHaveTheCellsDigits) {
    // Fields in order: pc, count, the values before and after the access, and the instruction
    // text.
    const AccessLine line{0x80012345, 12, 0x0A, 0x09, "sb v0,$0000(v1)"};
    const struct {
        int size;
        const char* before;
        const char* after;
    } cases[] = {{1, "0A", "09"}, {2, "000A", "0009"}, {4, "0000000A", "00000009"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The address shows eight hex digits and the count is decimal. The before and after values
        // are padded to two hex digits per byte of the given size.
        const auto texts = AccessLineTexts(line, c.size);
        EXPECT_EQ(texts[0], "80012345");
        EXPECT_EQ(texts[1], "12");
        EXPECT_EQ(texts[2], c.before);
        EXPECT_EQ(texts[3], c.after);
        EXPECT_EQ(texts[4], "sb v0,$0000(v1)");
    }
}

struct PanelOnConsole : ::testing::Test {
    // Console and link share one manual clock, so console time moves only when a test advances it.
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    AccessPanel panel{link};

    // The timer's ticks for `ms` of console time.
    void Ticks(std::uint32_t ms) {
        // Ticks come in whole steps of kTickMs, so an ms that is not a multiple of it gets one
        // more tick.
        for (std::uint32_t t = 0; t < ms; t += AccessPanel::kTickMs) {
            clock.advance(AccessPanel::kTickMs);
            panel.Tick();
        }
    }
};

TEST_F(PanelOnConsole, TheLivesListFillsWhileTheGamePlaysAndStaysAfterStop) {
    // Lets the game start before the watch is set.
    console.RunFor(500);
    EXPECT_EQ(panel.title(), "Who Writes Here");
    EXPECT_FALSE(panel.stopEnabled());
    ASSERT_TRUE(panel.Watch(game::kLives.address, 1, AccessKind::Writes));
    // A watch adds the watched address, as eight hex digits, to the title.
    EXPECT_EQ(panel.title(), "Who Writes Here " + Hex8Digits(game::kLives.address));
    EXPECT_EQ(panel.message(), "Watching: 0 writes");
    EXPECT_TRUE(panel.stopEnabled());
    EXPECT_FALSE(panel.nopEnabled(0)) << "no line yet";

    Ticks(6'000);  // a life goes about every four seconds
    ASSERT_FALSE(panel.lines().empty());
    const auto texts = panel.LineTexts(0);
    const AccessLine& first = panel.lines()[0];
    EXPECT_GE(first.pc, game::kLoseLife.address);
    EXPECT_LT(first.pc, game::kLoseLife.address + game::kLoseLife.size);
    EXPECT_EQ(texts[4].substr(0, 3), "sb ");
    // Both values are parsed as hex. The value before the store is one more than the value after.
    EXPECT_EQ(std::stoul(texts[2], nullptr, 16), std::stoul(texts[3], nullptr, 16) + 1)
        << "one life taken";
    EXPECT_TRUE(panel.nopEnabled(0));
    // Line indexes past the end and below zero both disable the nop button.
    EXPECT_FALSE(panel.nopEnabled(static_cast<int>(panel.lines().size())));
    EXPECT_FALSE(panel.nopEnabled(-1));
    EXPECT_EQ(panel.LineAddress(0), first.pc);

    panel.Stop();
    EXPECT_FALSE(panel.stopEnabled());
    EXPECT_EQ(panel.message().rfind("Stopped: ", 0), 0u) << panel.message();
    EXPECT_FALSE(panel.lines().empty()) << "the list stays";
    EXPECT_TRUE(console.GameRunning()) << "the game plays on";
}

TEST_F(PanelOnConsole, ReadersAreNamedSoAndANewWatchStartsANewList) {
    ASSERT_TRUE(panel.Watch(game::kLives.address, 1, AccessKind::Writes));
    Ticks(6'000);
    ASSERT_FALSE(panel.lines().empty());
    ASSERT_TRUE(panel.Watch(game::kLives.address, 1, AccessKind::Reads));
    // A new watch, even on the same address, clears the old list, and its kind decides the title
    // and the message word.
    EXPECT_TRUE(panel.lines().empty());
    EXPECT_EQ(panel.title().substr(0, 14), "Who Reads Here");
    EXPECT_EQ(panel.message(), "Watching: 0 reads");
}

TEST_F(PanelOnConsole, NoBreakpointOutlivesThePanel) {
    {
        // The panel is destroyed while still watching. If a breakpoint were left armed, the game
        // would halt at its next store to lives.
        AccessPanel closing{link};
        ASSERT_TRUE(closing.Watch(game::kLives.address, 1, AccessKind::Writes));
    }
    // Lives are a single byte, so only the low byte of the word counts.
    const std::uint32_t lives = link.ReadWord(game::kLives.address) & 0xFF;
    link.Resume();
    console.RunFor(6'000);
    EXPECT_TRUE(console.GameRunning()) << "stopped at a store of lives";
    EXPECT_NE(link.ReadWord(game::kLives.address) & 0xFF, lives) << "a life went meanwhile";
}

TEST_F(PanelOnConsole, WithoutAGameTheWatchDoesNotStartAndSaysWhy) {
    console.SetGamePresent(false);
    EXPECT_FALSE(panel.Watch(game::kLives.address, 1, AccessKind::Writes));
    EXPECT_EQ(panel.message(), kNotInGame);
    EXPECT_FALSE(panel.stopEnabled());
    // Without a started watch, a tick collects nothing.
    EXPECT_EQ(panel.Tick(), 0);
}

TEST(AccessPanel, AConsoleThatDoesNotAnswerIsCommunicationProblems) {
    AbsentPortIo noCard;
    ManualClock clock{0, 10};  // the link's waits run out by themselves
    CLink link{noCard, clock};
    AccessPanel panel{link};
    // With no console answering, the watch fails and its list stays empty.
    EXPECT_FALSE(panel.Watch(0x80001000, 4, AccessKind::Writes));
    EXPECT_EQ(panel.message(), kCommunicationProblems);
    EXPECT_TRUE(panel.lines().empty());
}

}  // namespace
}  // namespace tavik
