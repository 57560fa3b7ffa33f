#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/child_process.h"
#include "e2e/support/console_probe.h"
#include "e2e/support/desktop.h"
#include "e2e/support/x_server.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::e2e {

inline constexpr const char* kLauncherTitle = "Tavik Ver.1.32";
inline constexpr const char* kConsoleTitle = "Simulated console";
inline constexpr const char* kMessageTitle = "Tavik";

// The launcher's five buttons, top to bottom.
enum class LauncherButton { CodeSearch, ResultEditor, MemoryEditor, CommSettings, Exit };

// One run of the real program on a private X display with a window manager,
// its own settings folder (XDG_CONFIG_HOME) and working folder, and its GDB
// server on a free port for looking at console memory. Every process it
// starts ends with the test. A failed test leaves a picture of the screen and
// the program's output in e2e-artifacts/ of the build folder.
class TavikTest : public ::testing::Test {
  protected:
    TavikTest();
    ~TavikTest() override;
    void SetUp() override;
    void TearDown() override;

    // Starts tavik and waits for the launcher and the console's window.
    void StartTavik();
    // "5 Exit Program", OK to "Sure to Exit ?", and the program ends with 0.
    void ExitTavik();

    // Waits for a window of this title and makes it the active one.
    XWindow Focus(const std::string& title);
    // Waits for the window, fails the test when it does not come.
    XWindow Wait(const std::string& title);
    void ClickLauncher(LauncherButton button);
    // What the window's inside shows now.
    QImage Picture(XWindow window);
    // Waits until the window shows something other than `before`, as a
    // person waits for a list to appear before using it: keys typed while
    // the program is busy (the wait cursor) are not taken.
    bool WaitRedrawn(XWindow window, const QImage& before);
    // Waits until the window has shown the same picture for `quietMs`.
    bool WaitSettled(XWindow window, int quietMs = 300);
    // Answers the "Tavik" message box with this key once it shows `text`'s box.
    void AnswerMessage(const std::string& key = "Return");

    std::optional<std::uint32_t> Memory(std::uint32_t address, int width);
    // A cell of the demo game as console memory holds it now; a failed read
    // fails the test.
    std::uint32_t Cell(const sim::demo_game::Symbol& cell);
    // Waits until console memory at `address` holds `value`.
    bool WaitMemory(std::uint32_t address, int width, std::uint32_t value, int timeoutMs = 20000);

    // What tavik-tool prints (standard output and error) for these
    // arguments, run in the program's working folder.
    std::string Tool(const std::string& arguments);

    // The value of a key of the settings file the program wrote, if any.
    std::optional<std::string> Setting(const std::string& section, const std::string& key) const;
    // A picture of the whole screen in the test's artifacts, for a person to look at.
    std::filesystem::path SaveScreen(const std::string& name);

    std::filesystem::path scratch;  // removed at the end
    std::filesystem::path work;     // the program's working folder
    std::filesystem::path config;   // XDG_CONFIG_HOME
    std::filesystem::path settingsFile;
    std::unique_ptr<XServer> x;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<ChildProcess> tavik;
    ConsoleProbe console;

  private:
    class FirstFailure;
    std::filesystem::path ArtifactDir() const;
    std::filesystem::path artifacts_;       // named when the test starts
    FirstFailure* firstFailure_ = nullptr;  // owned by GoogleTest's listener list
    std::uint16_t WaitGdbPort();
    std::filesystem::path output_;
    int starts_ = 0;
};

}  // namespace tavik::e2e
