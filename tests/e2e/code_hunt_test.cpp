// The README's first code hunt, as a person does it in the windows: the lives
// of the demo game (1 byte), then the round timer (2 bytes), shown in the
// Result/Code editor, given a value and switched on and off.
#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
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
constexpr int kSearchW = 204, kSearchH = 237;

struct CodeHunt : TavikTest {
    // A step that leaves no cell ends in "Data not Found" once its dump is
    // done, and the keys pressed meanwhile are lost under the box. The hunt
    // helpers below answer such a box and say false, so the hunt can start over.
    bool NoMessage() {
        if (!desktop->FindWindow(kMessageTitle)) return true;
        AnswerMessage();
        return false;
    }
    // Presses a Code Search button by its underlined letter.
    bool Step(const std::string& altKey) {
        if (!NoMessage()) return false;
        if (!desktop->Activate(Wait(kCodeSearch))) {
            if (!NoMessage()) return false;
            ADD_FAILURE() << "\"" << kCodeSearch << "\" takes no focus";
            return false;
        }
        desktop->Key("alt+" + altKey);
        return true;
    }
    void Press(const std::string& altKey) { EXPECT_TRUE(Step(altKey)) << "a message box came"; }
    // Waits for the window, or for a message box, which is answered (nullopt).
    std::optional<XWindow> WaitOrMessage(const std::string& title) {
        std::optional<XWindow> window;
        bool message = false;
        WaitUntil([&] {
            window = desktop->FindWindow(title);
            message = desktop->FindWindow(kMessageTitle).has_value();
            return window || message;
        });
        if (message) {
            AnswerMessage();
            return std::nullopt;
        }
        if (!window) ADD_FAILURE() << "no window \"" << title << "\" came";
        return window;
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
    // From the launcher to a 1-byte search under way, "Confirm" unticked.
    void StartOneByteSearch() {
        ASSERT_NO_FATAL_FAILURE(StartTavik());
        ClickLauncher(LauncherButton::CodeSearch);
        Wait(kCodeSearch);
        ChooseWidth(0);
        StartSearch(true);
        UntickConfirm();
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
    bool FollowChanges(const game::Symbol& cell, int changes) {
        std::uint32_t value = Cell(cell);
        for (int i = 0; i < changes; ++i) {
            const std::uint32_t next = WaitChange(cell, value);
            if (!Step(next < value ? "l" : "g") || !Step("e")) return false;
            value = next;
        }
        return true;
    }
    bool Restrict(const std::string& min, const std::optional<std::string>& max) {
        if (!Step("s")) return false;
        const auto dialog = WaitOrMessage("Restrict");
        if (!dialog || !desktop->Activate(*dialog)) return false;
        desktop->Type(min);
        if (max) {
            desktop->ClickTemplate(*dialog, 172, 81, 7, 41, 60, 10);  // "Upper Limit"
            desktop->ClickTemplate(*dialog, 172, 81, 7, 24, 70, 12);  // Max
            desktop->Key("ctrl+a");
            desktop->Type(*max);
        }
        desktop->Key("Return");
        return desktop->WaitGone("Restrict");
    }
    // Follows the cell's changes, restricts, and shows the results; true when
    // the result file names the cell alone. A step taken just as the game
    // changed the cell once more (a second counted down, a life lost) compares
    // the wrong way and loses the cell: as a person would, the hunt then starts
    // over, up to three times.
    bool Hunt(const game::Symbol& cell, int width, int changes,
              const std::function<bool()>& restrict) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0) {
                if (!Step("i")) continue;  // Reinitialize Search
                AnswerMessage();           // "Restart Search"
                ChooseWidth(width);
                StartSearch(false);
            }
            if (!FollowChanges(cell, changes) || !restrict()) continue;
            const auto before = ResultFileTime();
            if (!Step("z")) continue;  // Show Results
            bool message = false;
            WaitUntil([&] {
                message = desktop->FindWindow(kMessageTitle).has_value();
                return message || ResultFileTime() != before;
            });
            if (!NoMessage()) continue;
            const auto lines = ResultLines();
            if (lines.size() == 1 && lines[0].substr(0, 8) == Hex(cell.address)) return true;
        }
        ADD_FAILURE() << "three hunts for " << std::hex << cell.address
                      << " ended elsewhere; Tavik.rst: " << ::testing::PrintToString(ResultLines());
        return false;
    }
    std::optional<std::filesystem::file_time_type> ResultFileTime() {
        std::error_code error;
        const auto time = std::filesystem::last_write_time(work / "Tavik.rst", error);
        return error ? std::nullopt : std::optional(time);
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
    // The "Results" count of a hunt file, as tavik-tool reads it from a copy
    // (it saves the hunt back); nothing while the file is not there.
    std::optional<long> HuntResults(const std::filesystem::path& hunt) {
        const auto copy = scratch / "probe.hnt";
        std::error_code error;
        if (!std::filesystem::copy_file(hunt, copy,
                                        std::filesystem::copy_options::overwrite_existing, error))
            return std::nullopt;
        const std::string said = Tool("search --hunt " + copy.string());
        if (said.rfind("Results ", 0) != 0) return std::nullopt;
        return std::stol(said.substr(8));
    }
};

TEST_F(CodeHunt, FromTheLauncherToAnActivatedCode) {
    // Lives: one byte, a life goes about every four seconds.
    ASSERT_NO_FATAL_FAILURE(StartOneByteSearch());
    ASSERT_TRUE(Hunt(game::kLives, 0, 2,
                     [&] { return Restrict(std::to_string(Cell(game::kLives)), std::nullopt); }));

    // The timer: two bytes, once a second down, back to 90 when a life goes.
    const XWindow editor = Wait(kResultEditor);
    const QImage livesList = Picture(editor);
    Press("i");       // Reinitialize Search
    AnswerMessage();  // "Restart Search"
    ChooseWidth(1);
    StartSearch(false);
    ASSERT_TRUE(Hunt(game::kTimer, 1, 3, [&] { return Restrict("80", std::string("90")); }));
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

// A wrong step costs one undo; the hunt, saved to a file and kept by the
// program after every step, is offered again after a crash and goes on.
TEST_F(CodeHunt, AWrongStepUndoneAndTheHuntBackAfterACrash) {
    ASSERT_NO_FATAL_FAILURE(StartOneByteSearch());
    const std::filesystem::path kept = config / "Tavik" / "Tavik.hnt";
    constexpr long kWholeRam = 2097152;
    ASSERT_TRUE(WaitUntil([&] { return HuntResults(kept) == kWholeRam; }));

    // A life goes and "Greater Than" is pressed: the lives are dropped.
    WaitChange(game::kLives, Cell(game::kLives));
    Press("g");
    ASSERT_TRUE(WaitUntil([&] { return HuntResults(kept).value_or(kWholeRam) < kWholeRam; }));
    Press("u");  // Undo Step
    ASSERT_TRUE(WaitUntil([&] { return HuntResults(kept) == kWholeRam; }));
    Press("l");  // what it should have been
    ASSERT_TRUE(WaitUntil([&] { return HuntResults(kept).value_or(kWholeRam) < kWholeRam; }));
    const std::optional<long> afterLess = HuntResults(kept);

    Press("v");  // Save Hunt
    Focus("Save As");
    desktop->Type((work / "lives.hnt").string());
    desktop->Key("Return");
    ASSERT_TRUE(desktop->WaitGone("Save As"));
    ASSERT_TRUE(WaitUntil([&] { return HuntResults(work / "lives.hnt") == afterLess; }));

    // The program dies; the next start offers the hunt it was running.
    ASSERT_EQ(::kill(tavik->pid(), SIGKILL), 0);
    ASSERT_TRUE(tavik->WaitExit(10000).has_value());
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::CodeSearch);
    AnswerMessage("Return");  // Yes to "Go on with the hunt of the last run ?"
    Wait(kCodeSearch);
    UntickConfirm();  // the crash took the settings of the last run with it
    // The hunt goes on from where it was: restricted to the lives' value it
    // comes down to the lives and a byte or two that moved the same way by
    // chance (the enemy's row keeps close to the lives' count).
    Restrict(std::to_string(Cell(game::kLives)), std::nullopt);
    Press("z");  // Show Results
    Wait(kResultEditor);
    ASSERT_TRUE(WaitUntil([&] {
        const auto lines = ResultLines();
        return !lines.empty() && lines.size() <= 3;
    })) << "Tavik.rst: "
        << ::testing::PrintToString(ResultLines());
    const auto lines = ResultLines();
    EXPECT_TRUE(std::any_of(
        lines.begin(), lines.end(),
        [](const std::string& line) { return line.substr(0, 8) == Hex(game::kLives.address); }))
        << "Tavik.rst: " << ::testing::PrintToString(lines);
    ExitTavik();
}

}  // namespace
}  // namespace tavik::e2e
