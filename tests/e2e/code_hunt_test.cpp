// The README's first code hunt, as a person does it in the windows: the lives
// of the demo game (1 byte), then the round timer (2 bytes), shown in the
// Result/Code editor, given a value and switched on and off.
#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "e2e/support/tavik_test.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::e2e {
namespace {

namespace game = sim::demo_game;

constexpr const char* kCodeSearch = "Code Search";
constexpr const char* kResultEditor = "Result/Code Editor ";

// Template sizes and places (dialog units) of the controls a person clicks.
constexpr int kOptionsW = 142, kOptionsH = 109;
constexpr std::array<int, 3> kWidthRadioX{14, 54, 94};  // 1 Byte, 2 Bytes, 4 Bytes at y 67
constexpr int kSetValueW = 164, kSetValueH = 44;
constexpr int kSearchW = 204, kSearchH = 203;

struct CodeHunt : TavikTest {
    // Code Search's buttons by their underlined letters.
    void Press(const std::string& altKey) {
        Focus(kCodeSearch);
        desktop->Key("alt+" + altKey);
    }
    void ChooseWidth(int index) {
        Press("o");
        const XWindow options = Focus("Search Options");
        desktop->ClickTemplate(options, kOptionsW, kOptionsH, kWidthRadioX[index], 67, 38, 10);
        desktop->Key("Return");
        ASSERT_TRUE(desktop->WaitGone("Search Options"));
    }
    // "Start Search"; with "Confirm" ticked it asks "Ready to dump Memory ?" first.
    void StartSearch(bool confirm) {
        Press("r");
        if (confirm) AnswerMessage();
    }
    // Unticks "Confirm": the steps ask no more questions.
    void UntickConfirm() {
        const XWindow search = Focus(kCodeSearch);
        desktop->ClickTemplate(search, kSearchW, kSearchH, 121, 139, 48, 10);
    }
    // Waits for the cell to change, as a person watches the console's screen.
    std::uint32_t WaitChange(const game::Symbol& cell, std::uint32_t from) {
        std::uint32_t now = from;
        EXPECT_TRUE(WaitUntil([&] { return (now = Cell(cell)) != from; }))
            << "the cell at " << std::hex << cell.address << " stays " << from;
        return now;
    }
    // One step per change of the cell, taken just after it: "Less Than" or
    // "Greater Than" for the change, then "Equals To" while it stays.
    void FollowChanges(const game::Symbol& cell, int changes) {
        std::uint32_t value = Cell(cell);
        for (int i = 0; i < changes; ++i) {
            const std::uint32_t next = WaitChange(cell, value);
            Press(next < value ? "l" : "g");
            Press("e");
            value = next;
        }
    }
    void Restrict(const std::string& min, const std::optional<std::string>& max) {
        Press("s");
        const XWindow dialog = Focus("Restrict");
        desktop->Type(min);
        if (max) {
            desktop->ClickTemplate(dialog, 172, 81, 7, 41, 60, 10);  // "Upper Limit"
            desktop->ClickTemplate(dialog, 172, 81, 7, 24, 70, 12);  // Max
            desktop->Key("ctrl+a");
            desktop->Type(*max);
        }
        desktop->Key("Return");
        ASSERT_TRUE(desktop->WaitGone("Restrict"));
    }
    // The lines of the result file "Show Results" wrote, as tavik-tool prints them.
    std::vector<std::string> ResultLines() {
        std::vector<std::string> lines;
        std::istringstream text(Tool("rst Tavik.rst"));
        for (std::string line; std::getline(text, line);)
            if (line.rfind("Results ", 0) != 0 && line.rfind("tavik-tool", 0) != 0)
                lines.push_back(line);
        return lines;
    }
    static std::string Hex(std::uint32_t address) {
        char text[9];
        std::snprintf(text, sizeof text, "%08X", address);
        return text;
    }
    void ExpectOneLineAt(const game::Symbol& cell) {
        const auto lines = ResultLines();
        ASSERT_EQ(lines.size(), 1u) << "Tavik.rst: " << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0].substr(0, 8), Hex(cell.address));
    }
};

TEST_F(CodeHunt, FromTheLauncherToAnActivatedCode) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::CodeSearch);
    Wait(kCodeSearch);

    // Lives: one byte, a life goes about every four seconds.
    ChooseWidth(0);
    StartSearch(true);
    UntickConfirm();
    FollowChanges(game::kLives, 2);
    Restrict(std::to_string(Cell(game::kLives)), std::nullopt);
    Press("z");  // Show Results
    Wait(kResultEditor);
    ASSERT_TRUE(WaitUntil([&] { return ResultLines().size() == 1; }));
    ExpectOneLineAt(game::kLives);

    // The timer: two bytes, once a second down, back to 90 when a life goes.
    Press("i");       // Reinitialize Search
    AnswerMessage();  // "Restart Search"
    ChooseWidth(1);
    StartSearch(false);
    FollowChanges(game::kTimer, 3);
    Restrict("80", std::string("90"));
    const XWindow editor = Wait(kResultEditor);
    const QImage livesList = Picture(editor);
    Press("z");
    ASSERT_TRUE(WaitUntil([&] {
        const auto lines = ResultLines();
        return lines.size() == 1 && lines[0].substr(0, 8) == Hex(game::kTimer.address);
    })) << "Tavik.rst: "
        << ::testing::PrintToString(ResultLines());
    ASSERT_TRUE(WaitRedrawn(editor, livesList)) << "the editor still shows the lives";

    // Enter: Set Value on the value under the cursor; 50 into "Dec.".
    Focus(kResultEditor);
    desktop->Key("Return");
    const XWindow setValue = Focus("Set Value");
    desktop->ClickTemplate(setValue, kSetValueW, kSetValueH, 28, 23, 70, 12);
    desktop->Key("ctrl+a");
    desktop->Type("50");
    desktop->Key("Return");
    ASSERT_TRUE(desktop->WaitGone("Set Value"));

    // Space: the code goes on and the cartridge holds the timer at 50 while
    // the game counts it down every second.
    desktop->Key("space");
    ASSERT_TRUE(WaitMemory(game::kTimer.address, 2, 50)) << "the code never wrote 50";
    SaveScreen("timer-held");
    // Most reads see 50: one may fall between the game's own change (a
    // second counted down, 90 for a new round) and the next frame, where the
    // cartridge writes 50 back. Free, the timer leaves 50 within a second.
    const auto mostlyHeld = [&] {
        int reads = 0, fifty = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            ++reads;
            fifty += Cell(game::kTimer) == 50 ? 1 : 0;
        }
        return fifty * 10 >= reads * 8;
    };
    EXPECT_TRUE(mostlyHeld()) << "the timer ran on";

    // Space again: the code goes off and the timer runs on.
    Focus(kResultEditor);
    desktop->Key("space");
    EXPECT_FALSE(mostlyHeld()) << "the timer stays held";
    ExitTavik();
}

}  // namespace
}  // namespace tavik::e2e
