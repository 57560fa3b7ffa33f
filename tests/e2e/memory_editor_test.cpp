// The memory editor as a person uses it: the README's score walkthrough, and
// the debugging walkthrough at the lives cell with an observe window on the
// round timer.
#include "e2e/support/tavik_test.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::e2e {
namespace {

namespace game = sim::demo_game;

constexpr const char* kEditor = "Memory / Asm Editor";

struct MemoryEditor : TavikTest {
    XWindow OpenEditor() {
        ClickLauncher(LauncherButton::MemoryEditor);
        return Focus(kEditor);
    }
    // Ctrl+G, the address, OK.
    void GoTo(const std::string& address) {
        Focus(kEditor);
        desktop->Key("ctrl+g");
        Focus("Memory Location");
        desktop->Type(address);
        desktop->Key("Return");
        ASSERT_TRUE(desktop->WaitGone("Memory Location"));
        Focus(kEditor);
    }
    std::uint32_t Read(const game::Symbol& cell) {
        const auto value = Memory(cell.address, static_cast<int>(cell.size));
        EXPECT_TRUE(value.has_value()) << console.error();
        return value.value_or(0);
    }
    // True when the cell keeps its value for `ms` (the game is held).
    bool Stays(const game::Symbol& cell, int ms) {
        const std::uint32_t first = Read(cell);
        return !WaitUntil([&] { return Read(cell) != first; }, ms);
    }
};

TEST_F(MemoryEditor, TheScoreTypedAsAWordReachesTheGame) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    OpenEditor();
    EXPECT_TRUE(Stays(game::kScore, 1500)) << "the game runs on while the editor is open";
    GoTo("8001104C");
    desktop->Key("ctrl+w");
    desktop->Key("Escape");
    ASSERT_TRUE(desktop->WaitGone(kEditor));
    EXPECT_FALSE(Stays(game::kScore, 3000)) << "the game stays frozen after Escape";

    // Opened again: the same place, read afresh. Typing goes to the word
    // the caret was left on, from its first digit.
    OpenEditor();
    for (int i = 0; i < 8; ++i) desktop->Key("Left");
    desktop->Type("00002710");
    SaveScreen("score-typed");
    desktop->Key("Escape");
    ASSERT_TRUE(desktop->WaitGone(kEditor));
    std::uint32_t score = 0;
    EXPECT_TRUE(WaitUntil([&] {
        score = Read(game::kScore);
        return score >= 10000 && score < 10100;
    })) << "score " << score;
    EXPECT_TRUE(WaitUntil([&] { return Read(game::kScore) > score; })) << "the score counts on";
    ExitTavik();
}

}  // namespace
}  // namespace tavik::e2e
