// The memory editor as a person uses it: the README's score walkthrough, and
// the debugging walkthrough at the lives cell with an observe window on the
// round timer.
#include "e2e/support/tavik_test.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::e2e {
namespace {

namespace game = sim::demo_game;

constexpr const char* kEditor = "Memory / Asm Editor";
constexpr const char* kJump = "Jump Absolute Window ";

struct MemoryEditor : TavikTest {
    XWindow OpenEditor() {
        ClickLauncher(LauncherButton::MemoryEditor);
        return Focus(kEditor);
    }
    // Ctrl+G, the address, OK.
    void GoTo(const std::string& address) {
        Focus(kEditor);
        desktop->Key("ctrl+g");
        Focus(kJump);
        desktop->Type(address);
        desktop->Key("Return");
        ASSERT_TRUE(desktop->WaitGone(kJump));
        Focus(kEditor);
    }
    // True when the cell keeps its value for `ms` (the game is held).
    bool Stays(const game::Symbol& cell, int ms) {
        const std::uint32_t first = Cell(cell);
        return !WaitUntil([&] { return Cell(cell) != first; }, ms);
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

    // Opened again: the same place, read afresh. The caret is on the
    // score's first byte, the word's last two digits: six to the left is
    // its first digit.
    OpenEditor();
    for (int i = 0; i < 6; ++i) desktop->Key("Left");
    desktop->Type("00002710");
    SaveScreen("score-typed");
    desktop->Key("Escape");
    ASSERT_TRUE(desktop->WaitGone(kEditor));
    std::uint32_t score = 0;
    EXPECT_TRUE(WaitUntil([&] {
        score = Cell(game::kScore);
        return score >= 10000 && score < 10100;
    })) << "score "
        << score;
    EXPECT_TRUE(WaitUntil([&] { return Cell(game::kScore) > score; })) << "the score counts on";
    ExitTavik();
}

// Registers window template: v0 is the third field of the left column.
constexpr int kRegistersW = 164, kRegistersH = 242;

TEST_F(MemoryEditor, ABreakAtTheLivesStoreThenStepsAndAnEditedRegister) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    OpenEditor();
    GoTo("80011050");
    const std::uint32_t lives = Cell(game::kLives);
    desktop->Key("F9");
    Wait("Break Point");  // the game runs while it waits
    ASSERT_TRUE(desktop->WaitGone("Break Point", 30000)) << "no break when a life went";
    Focus("PSX Registers");  // opens with the hit, over the editor
    EXPECT_EQ(Cell(game::kLives), lives - 1) << "held right after the store";
    SaveScreen("break");

    // Step Over: from the store's line to the next (the game already stands
    // there), then one instruction, then the store that refills health; the
    // game stays held between the steps.
    const std::uint32_t score = Cell(game::kScore);
    const XWindow editor = Focus(kEditor);
    for (int i = 0; i < 3; ++i) {
        // One step at a time, as a person watches the caret move: keys
        // pressed while a step runs are not taken.
        const QImage before = Picture(editor);
        desktop->Key("F11");
        EXPECT_TRUE(WaitRedrawn(editor, before)) << "step " << i + 1 << " moved nothing";
        WaitSettled(editor);
    }
    EXPECT_TRUE(WaitUntil([&] { return Cell(game::kHealth) == 100; })) << "health not refilled";
    EXPECT_EQ(Cell(game::kLives), lives - 1) << "a step ran on";
    EXPECT_EQ(Cell(game::kScore), score) << "a step ran on";

    // v0 holds the lives left; 0 there makes LoseLife start a new game.
    const XWindow registers = Focus("PSX Registers");
    desktop->ClickTemplate(registers, kRegistersW, kRegistersH, 27, 33, 50, 12);
    desktop->Key("ctrl+a");
    desktop->Type("0");
    desktop->Key("Return");  // "Edit"
    Focus(kEditor);
    desktop->Key("F12");  // Step Into: a plain instruction, one step
    EXPECT_EQ(Cell(game::kLives), lives - 1);
    desktop->Key("Escape");  // the editor closes and the game runs on
    ASSERT_TRUE(desktop->WaitGone(kEditor));
    EXPECT_TRUE(WaitMemory(game::kLives.address, 1, 3, 3000)) << "no new game: v0 not written";
    ExitTavik();
}

constexpr int kCreateWatchW = 250, kCreateWatchH = 158;

TEST_F(MemoryEditor, AnObserveWindowOnTheTimerRefreshesWhileTheGameRuns) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    OpenEditor();
    GoTo("80011048");
    desktop->Key("ctrl+v");
    const XWindow create = Focus("Create Observe Window");
    desktop->ClickTemplate(create, kCreateWatchW, kCreateWatchH, 92, 24, 150, 12);  // location
    desktop->Type("80011048");
    desktop->ClickTemplate(create, kCreateWatchW, kCreateWatchH, 92, 41, 150, 12);  // title
    desktop->Key("ctrl+a");
    desktop->Type("Timer");
    desktop->ClickTemplate(create, kCreateWatchW, kCreateWatchH, 95, 89, 62, 10);  // refresh
    desktop->Key("Return");
    ASSERT_TRUE(desktop->WaitGone("Create Observe Window"));
    // Out of the editor's way, as a person drags it, so both stay in sight.
    const XWindow observe = Wait("1 : Timer");
    const WindowRect frame = desktop->FrameRect(observe);
    const int titleY = frame.y + (desktop->ClientRect(observe).y - frame.y) / 2;
    desktop->Drag(frame.x + frame.width / 3, titleY, 760 + frame.width / 3, titleY);
    ASSERT_TRUE(WaitUntil([&] { return desktop->FrameRect(observe).x >= 700; }))
        << "the observe window did not move: " << Describe(desktop->FrameRect(observe));
    const auto picture = [&] { return desktop->Grab(desktop->ClientRect(observe)); };

    // Held by the editor: once drawn, nothing refreshes.
    QImage held = picture();
    ASSERT_TRUE(WaitUntil([&] {
        const QImage now = picture();
        const bool settled = now == held;
        held = now;
        return settled;
    }));
    EXPECT_FALSE(WaitUntil([&] { return picture() != held; }, 2500)) << "refreshed while held";

    // Run PSX: the timer counts down in the window once a second, until OK
    // in the run's window.
    Focus(kEditor);
    desktop->Key("F10");
    Wait(kMessageTitle);
    const std::uint32_t timer = Cell(game::kTimer);
    EXPECT_TRUE(WaitUntil([&] { return Cell(game::kTimer) != timer; })) << "the game stays held";
    const QImage running = picture();
    EXPECT_TRUE(WaitUntil([&] { return picture() != running; }, 5000)) << "no refresh in a run";
    SaveScreen("observe-running");
    AnswerMessage();  // OK in the run's window
    EXPECT_TRUE(Stays(game::kTimer, 1500)) << "the run goes on after OK";
    ExitTavik();
}

}  // namespace
}  // namespace tavik::e2e
