// The simulated console's window through QTest: the screen follows the game,
// the pad and keys reach the controller, and the switches do what they say.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

#include "caption_fit.h"
#include "sim/console_test_exe.h"
#include "sim/devices.h"
#include "sim/firmware_test_pc.h"
#include "sim/gui/sim_console_window.h"
#include "sim/simulated_console.h"

namespace tavik::sim {
namespace {

// The clock, console and window are declared in that order, so each is built before the member
// that takes it.
class SimConsoleWindowTest : public ::testing::Test {
  protected:
    QString Screen() { return window.findChild<QLabel*>("screen")->text(); }
    QString Message() { return window.findChild<QLabel*>("message")->text(); }
    QPushButton* Button(const char* name) { return window.findChild<QPushButton*>(name); }

    // Console time passes and the refresh timer fires.
    void Play(std::uint32_t ms) {
        // Time goes in 50 ms steps with a refresh after each, so an `ms` that is not a multiple of
        // 50 rounds up: Play(120) runs steps at 0, 50 and 100, advancing 150 ms.
        for (std::uint32_t t = 0; t < ms; t += 50) {
            clock.advance(50);
            window.Refresh();
        }
    }

    ManualClock clock;
    SimulatedConsole console{clock};
    SimConsoleWindow window{console, clock};
};

TEST_F(SimConsoleWindowTest, TheScreenFollowsTheGameOnTheRefreshTimer) {
    window.show();
    // The clock moves but Refresh is not called here, so only the window's own timer can bring the
    // screen up while qWaitFor spins the event loop.
    clock.advance(100);
    // The refresh timer alone brings the screen up (waiting longer on a busy machine).
    EXPECT_TRUE(QTest::qWaitFor([&] { return Screen().contains("TAVIK DEMO QUEST"); }, 5000))
        << Screen().toStdString();
    // Eleven line breaks means the screen shows twelve lines.
    EXPECT_EQ(Screen().count('\n'), 11);

    const QString before = Screen();
    Play(2'000);
    EXPECT_NE(Screen(), before) << "the game went on";
    // After a refresh the label holds exactly the console's screen text.
    EXPECT_EQ(Screen().toStdString(), console.ScreenText());
}

TEST_F(SimConsoleWindowTest, TheStateLineSaysWhoHoldsTheGame) {
    window.show();
    const auto state = [this] { return window.findChild<QLabel*>("state")->text().toStdString(); };
    Play(100);
    // rfind at position 0 returning 0 is a starts-with test; the rest of the running line may
    // vary.
    EXPECT_EQ(state().rfind("Running", 0), 0u) << state();
    console.SetDebuggerHold(true);
    Play(100);
    EXPECT_EQ(state(), "Held by the debugger (a GDB session has it stopped)");
    console.SetDebuggerHold(false);
    Play(100);
    EXPECT_EQ(state().rfind("Running", 0), 0u) << state();
}

TEST_F(SimConsoleWindowTest, ShowsEveryCaptionWhole) {
    // The pad buttons are only as wide as their captions.
    window.show();
    Play(1'000);
    // CutCaptions lists each caption that does not fit, so the test wants an empty list.
    EXPECT_EQ(test::CutCaptions(window), std::vector<std::string>());
}

TEST_F(SimConsoleWindowTest, PadButtonsAndKeysPressTheControllerButtons) {
    // The window is never shown here; mouse and key events still reach the controller, and the
    // buttons add up as bits, so releasing one leaves the other held.
    QTest::mousePress(Button("pad_right"), Qt::LeftButton);
    EXPECT_EQ(console.Buttons(), kButtonRight);
    QTest::keyPress(&window, Qt::Key_X);
    EXPECT_EQ(console.Buttons(), kButtonRight | kButtonCross);
    QTest::mouseRelease(Button("pad_right"), Qt::LeftButton);
    EXPECT_EQ(console.Buttons(), kButtonCross);
    QTest::keyRelease(&window, Qt::Key_X);
    EXPECT_EQ(console.Buttons(), 0);

    struct Case {
        Qt::Key key;
        std::uint16_t bit;
    };
    // Return and Enter both press Start; each case is released before the next, so the buttons
    // read exactly that one bit.
    for (const Case& c : {Case{Qt::Key_Up, kButtonUp}, Case{Qt::Key_Return, kButtonStart},
                          Case{Qt::Key_Enter, kButtonStart}, Case{Qt::Key_Backspace, kButtonSelect},
                          Case{Qt::Key_S, kButtonTriangle}}) {
        SCOPED_TRACE(c.key);
        QTest::keyPress(&window, c.key);
        EXPECT_EQ(console.Buttons(), c.bit);
        QTest::keyRelease(&window, c.key);
        EXPECT_EQ(console.Buttons(), 0);
    }
}

TEST_F(SimConsoleWindowTest, HoldingAButtonPlaysTheGame) {
    Play(500);
    // The key stays pressed across the second Play, so the game sees it held for the whole 500 ms.
    QTest::keyPress(&window, Qt::Key_Right);
    Play(500);
    EXPECT_TRUE(Screen().contains("PLAYER")) << Screen().toStdString();
    QTest::keyRelease(&window, Qt::Key_Right);
}

TEST_F(SimConsoleWindowTest, RemoveGameAndInsertGameAgain) {
    test::RawPc pc(console);
    // One button toggles the game: its caption flips between "Remove game" and "Insert game", and
    // the PC side sees status 1 while the game is out and 2 once it is back.
    Button("removeGame")->click();
    EXPECT_FALSE(console.GamePresent());
    EXPECT_EQ(Button("removeGame")->text(), "Insert game");
    EXPECT_EQ(pc.QueryStatus(), 1u);
    pc.Command(0x0D);

    Button("removeGame")->click();
    EXPECT_TRUE(console.GamePresent());
    EXPECT_EQ(Button("removeGame")->text(), "Remove game");
    EXPECT_EQ(pc.QueryStatus(), 2u);
}

TEST_F(SimConsoleWindowTest, ResetStartsTheGameFromTheBeginning) {
    Play(1'000);
    // A marker byte in RAM shows that reset went through a power on rather than only restarting
    // the game.
    console.Memory().Ram()[0x100000] = 0x5A;
    Button("reset")->click();
    EXPECT_EQ(console.Memory().Ram()[0x100000], 0) << "RAM is cleared at power on";
    EXPECT_TRUE(console.GameRunning());
}

TEST_F(SimConsoleWindowTest, LoadProgramStartsAGoodFileAndExplainsABadOne) {
    QTemporaryFile bad;
    ASSERT_TRUE(bad.open());
    bad.write("not a program at all");
    bad.close();
    // A bad file is refused with a reason on the message line, and the game already running keeps
    // running.
    EXPECT_FALSE(window.LoadProgram(bad.fileName()));
    EXPECT_TRUE(Message().contains("not a PS-X EXE")) << Message().toStdString();
    Play(500);
    EXPECT_TRUE(Screen().contains("TAVIK DEMO QUEST")) << "the demo game runs on";

    EXPECT_FALSE(window.LoadProgram("/nonexistent/program.exe"));
    EXPECT_TRUE(Message().contains("program.exe")) << Message().toStdString();

    QTemporaryFile good;
    ASSERT_TRUE(good.open());
    const auto exe = test::HelloExe();
    // The test program's bytes go to the file as raw binary.
    good.write(reinterpret_cast<const char*>(exe.data()), static_cast<qint64>(exe.size()));
    good.close();
    EXPECT_TRUE(window.LoadProgram(good.fileName()));
    Play(200);
    EXPECT_TRUE(Screen().startsWith("HI")) << Screen().toStdString();

    // The demo button brings back the built-in game after a loaded program.
    Button("demoGame")->click();
    Play(500);
    EXPECT_TRUE(Screen().contains("TAVIK DEMO QUEST"));
}

}  // namespace
}  // namespace tavik::sim
