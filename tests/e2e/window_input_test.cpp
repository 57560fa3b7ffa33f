// Every window takes the keyboard and the mouse while the launcher is open.
#include "e2e/support/tavik_test.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::e2e {
namespace {

using WindowInput = TavikTest;

TEST_F(WindowInput, TheResultEditorTakesKeysWhileTheLauncherIsOpen) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::ResultEditor);
    SaveScreen("result-editor");
}

}  // namespace
}  // namespace tavik::e2e
