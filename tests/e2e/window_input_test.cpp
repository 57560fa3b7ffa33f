// Escape goes to the window that has the focus: it closes a work window
// while the launcher is open, and in the launcher it asks before the end.
#include "e2e/support/tavik_test.h"

namespace tavik::e2e {
namespace {

using WindowInput = TavikTest;

TEST_F(WindowInput, EscapeClosesTheFocusedEditorAndAsksInTheLauncher) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::MemoryEditor);
    Focus("Memory / Asm Editor");
    desktop->Key("Escape");
    EXPECT_TRUE(desktop->WaitGone("Memory / Asm Editor")) << "the editor took no key";
    EXPECT_TRUE(tavik->Running()) << "Escape meant for the editor ended the program";

    // In the launcher: "Sure to Exit ?", and Cancel (Escape) keeps it open.
    Focus(kLauncherTitle);
    desktop->Key("Escape");
    AnswerMessage("Escape");
    EXPECT_TRUE(desktop->FindWindow(kLauncherTitle).has_value());
    EXPECT_FALSE(tavik->WaitExit(500).has_value()) << "Cancel ended the program";

    Focus(kLauncherTitle);
    desktop->Key("Escape");
    AnswerMessage("Return");
    const auto status = tavik->WaitExit(20000);
    ASSERT_TRUE(status.has_value()) << "OK to \"Sure to Exit ?\" did not end the program";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(Setting("Main", "WindowX").has_value()) << "the settings were not written";
}

}  // namespace
}  // namespace tavik::e2e
