// The README's "who writes here" walkthrough as a person does it: the list of
// the instructions that write lives, opened from the memory editor, shows
// LoseLife's store when a life goes; a double click shows it in the editor,
// its nop code goes to the Result/Code editor and Space switches it on, and
// lives no longer drop until Space switches it off again.
#include <cstdio>
#include <string>

#include "e2e/support/tavik_test.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::e2e {
namespace {

namespace game = sim::demo_game;

constexpr const char* kAsmEditorTitle = "Memory / Asm Editor";
constexpr const char* kCodeEditorTitle = "Result/Code Editor ";

std::string HexText(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

struct WhoWritesHere : TavikTest {
    // The first line of the list: below the column headers, at the left.
    void AtFirstLine(XWindow list, int button, bool twice = false) {
        const WindowRect client = desktop->ClientRect(list);
        const int x = client.x + 40, y = client.y + 39;
        if (twice)
            desktop->DoubleClick(x, y);
        else
            desktop->Click(x, y, button);
    }
    // LoseLife's one store byte (sb), as the game holds it now.
    std::uint32_t LoseLifesStore() {
        for (std::uint32_t at = game::kLoseLife.address;
             at < game::kLoseLife.address + game::kLoseLife.size; at += 4) {
            const auto word = Memory(at, 4);
            if (word && *word >> 26 == 0x28) return at;
        }
        ADD_FAILURE() << "LoseLife stores no byte";
        return 0;
    }
    // True when the cell keeps its value for `ms`.
    bool Stays(const game::Symbol& cell, int ms) {
        const std::uint32_t first = Cell(cell);
        return !WaitUntil([&] { return Cell(cell) != first; }, ms);
    }
};

TEST_F(WhoWritesHere, TheInstructionThatTakesALifeBecomesANopCode) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    const std::uint32_t at = LoseLifesStore();
    const auto store = Memory(at, 4);
    ASSERT_TRUE(store.has_value());

    // The caret on lives in the memory editor, then Ctrl+F9.
    ClickLauncher(LauncherButton::MemoryEditor);
    Focus(kAsmEditorTitle);
    desktop->Key("ctrl+g");
    Focus("Jump Absolute Window ");
    desktop->Type(HexText(game::kLives.address));
    desktop->Key("Return");
    ASSERT_TRUE(desktop->WaitGone("Jump Absolute Window "));
    Focus(kAsmEditorTitle);
    desktop->Key("ctrl+F9");
    const std::string title = "Who Writes Here " + HexText(game::kLives.address);
    const XWindow list = Focus(title);
    ASSERT_TRUE(WaitSettled(list));
    const QImage empty = Picture(list);

    // The game plays on, and the list shows the store when a life goes.
    const std::uint32_t lives = Cell(game::kLives);
    ASSERT_TRUE(WaitUntil([&] { return Cell(game::kLives) != lives; }, 30000)) << "no life went";
    ASSERT_TRUE(WaitRedrawn(list, empty)) << "no line appeared";
    SaveScreen("writers-of-lives");

    // A double click: the editor shows the instruction.
    const XWindow editor = Wait(kAsmEditorTitle);
    const QImage before = Picture(editor);
    Focus(title);
    AtFirstLine(list, 1, true);
    EXPECT_TRUE(WaitRedrawn(editor, before)) << "the editor did not move to the store";

    // "make a nop code" from the line's menu: the Result/Code editor takes it.
    Focus(title);
    AtFirstLine(list, 3);
    desktop->Key("Down");
    desktop->Key("Return");
    Focus(kCodeEditorTitle);
    ASSERT_TRUE(WaitSettled(Wait(kCodeEditorTitle)));

    // Space: the nop goes over LoseLife's store and lives stay.
    desktop->Key("space");
    ASSERT_TRUE(WaitMemory(at, 4, 0)) << "no nop over the store";
    EXPECT_EQ(Memory(0x80000A00, 4), at) << "the code table's first entry";
    EXPECT_TRUE(Stays(game::kLives, 10000)) << "lives still drop";
    SaveScreen("nop-code-on");

    // Space again: the store comes back, and lives drop again.
    Focus(kCodeEditorTitle);
    desktop->Key("space");
    EXPECT_TRUE(WaitMemory(at, 4, *store)) << "the store stays a nop";
    EXPECT_FALSE(Stays(game::kLives, 10000)) << "lives no longer drop";
    const WindowRect listPlace = desktop->ClientRect(list);
    ExitTavik();
    // The list's size is kept for the next start.
    EXPECT_EQ(Setting("Writers", "WindowCX"), std::to_string(listPlace.width));
    EXPECT_EQ(Setting("Writers", "WindowCY"), std::to_string(listPlace.height));
}

}  // namespace
}  // namespace tavik::e2e
