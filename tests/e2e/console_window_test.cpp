// The simulated console's window: its buttons and keys reach the game.
#include "e2e/support/tavik_test.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::e2e {
namespace {

namespace game = sim::demo_game;

// Button centres from the window's top-left inside corner, as laid out on
// the fonts the test setup installs.
struct Spot {
    int x;
    int y;
};
constexpr Spot kRight{131, 299};
constexpr Spot kReset{96, 404};
constexpr Spot kRemoveGame{274, 404};

struct ConsoleWindow : TavikTest {
    XWindow window = 0;
    void Press(Spot spot) {
        const WindowRect client = desktop->ClientRect(window);
        desktop->Click(client.x + spot.x, client.y + spot.y);
    }
};

TEST_F(ConsoleWindow, ButtonsAndKeysReachTheGame) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    window = Focus(kConsoleTitle);
    ASSERT_EQ(Cell(game::kAttractMode), 1u) << "the game plays itself at start";

    // A click on "Right" is a press the game sees: it leaves attract mode
    // and the player steps right.
    const std::uint32_t x = Cell(game::kPosX);
    Press(kRight);
    EXPECT_TRUE(WaitMemory(game::kAttractMode.address, 1, 0)) << "the click never reached it";
    EXPECT_TRUE(WaitUntil([&] { return Cell(game::kPosX) != x; })) << "the player stays";

    // The arrow keys while the window has the focus: Left steps back.
    const std::uint32_t before = Cell(game::kPosX);
    desktop->Key("Left");
    EXPECT_TRUE(WaitUntil([&] { return Cell(game::kPosX) != before; })) << "Left never reached it";

    // "Reset" starts the game again from its first frame.
    const std::uint32_t frames = Cell(game::kFrameCount);
    Press(kReset);
    EXPECT_TRUE(WaitUntil([&] { return Cell(game::kFrameCount) < frames; })) << "no reset";
    EXPECT_TRUE(WaitMemory(game::kAttractMode.address, 1, 1));

    // "Remove game": the console runs its BIOS alone; the game's cells stand still.
    Press(kRemoveGame);
    const std::uint32_t score = Cell(game::kScore);
    EXPECT_FALSE(WaitUntil([&] { return Cell(game::kScore) != score; }, 2500))
        << "the game runs on without its disc";
    SaveScreen("no-game");
    ExitTavik();
}

}  // namespace
}  // namespace tavik::e2e
