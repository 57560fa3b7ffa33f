// The "who writes here" window through QTest on the simulated console: the
// lives' writers appear as the timer ticks, a double click and "make a nop
// code" go to the launcher, "Stop" keeps the list, and a watch that cannot
// start says why in the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/gui/launcher_dlg.h"
#include "gui/console_program.h"
#include "gui_common/widget_ids.h"
#include "link/check_in_game.h"
#include "memedit/gui/memory_window.h"
#include "memview/memory_view.h"
#include "numbers/hex_digits.h"
#include "results/gui/result_window.h"
#include "sim/game/demo_game_symbols.h"
#include "writers/gui/writers_window.h"

namespace tavik::gui {
namespace {

namespace game = sim::demo_game;

struct WritersWindowTest : ::testing::Test, test::ConsoleProgram {
    test::FakeLauncher launcher;
    CWriters window{context, launcher};

    WritersWindowTest() { console.RunFor(500); }

    template <class Widget>
    Widget& Control(int id) {
        auto* widget = window.findChild<Widget*>(IdName(id));
        EXPECT_NE(widget, nullptr) << id;
        return *widget;
    }
    // The timer's ticks until the list has a line, for at most `ms` of console time.
    bool TickUntilALine(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms && window.list().topLevelItemCount() == 0;
             t += AccessPanel::kTickMs) {
            clock.advance(AccessPanel::kTickMs);
            window.Tick();
        }
        return window.list().topLevelItemCount() > 0;
    }
    QString Message() { return Control<QLabel>(IDC_WRITERS_MESSAGE).text(); }
};

TEST_F(WritersWindowTest, LoseLifesStoreAppearsAndLeadsToTheEditorAndItsNopCode) {
    window.Watch(game::kLives.address, 1, AccessKind::Writes);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Who Writes Here " + Hex8Digits(game::kLives.address));
    auto& stop = Control<QPushButton>(IDC_WRITERS_STOP);
    auto& nop = Control<QPushButton>(IDC_WRITERS_NOP);
    EXPECT_EQ(stop.text(), QStringLiteral("Stop"));
    EXPECT_EQ(nop.text(), QStringLiteral("make a nop code"));
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_FALSE(nop.isEnabled()) << "no line yet";
    EXPECT_EQ(Message(), QStringLiteral("Watching: 0 writes"));

    ASSERT_TRUE(TickUntilALine(6'000)) << "a life goes about every four seconds";
    QTreeWidgetItem* line = window.list().topLevelItem(0);
    const PsxAddress pc = window.panel().lines()[0].pc;
    EXPECT_EQ(line->text(0).toStdString(), Hex8Digits(pc));
    EXPECT_EQ(line->text(1), QStringLiteral("1"));
    EXPECT_EQ(line->text(4).left(3), QStringLiteral("sb "));
    EXPECT_EQ(window.list().headerItem()->text(4), QStringLiteral("Instruction"));
    EXPECT_TRUE(nop.isEnabled()) << "the first line is chosen";

    const QRect place = window.list().visualItemRect(line);
    // A person's double click: the first click presses the line, the second doubles it.
    QTest::mouseClick(window.list().viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(window.list().viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(launcher.shownInstructions, std::vector<std::uint32_t>{pc});
    QTest::mouseClick(&nop, Qt::LeftButton);
    EXPECT_EQ(launcher.nopCodes, std::vector<std::uint32_t>{pc});

    QTest::mouseClick(&stop, Qt::LeftButton);
    EXPECT_FALSE(stop.isEnabled());
    EXPECT_TRUE(Message().startsWith(QStringLiteral("Stopped: "))) << Message().toStdString();
    EXPECT_EQ(window.list().topLevelItemCount(), 1) << "the list stays";
    EXPECT_TRUE(nop.isEnabled());
    EXPECT_TRUE(console.GameRunning());
}

TEST_F(WritersWindowTest, ClosingTheWindowEndsTheWatch) {
    window.Watch(game::kLives.address, 1, AccessKind::Reads);
    EXPECT_EQ(window.windowTitle().left(14), QStringLiteral("Who Reads Here"));
    ASSERT_TRUE(window.panel().watching());
    window.close();
    EXPECT_FALSE(window.panel().watching());
    EXPECT_TRUE(console.GameRunning());
}

TEST_F(WritersWindowTest, AWatchThatCannotStartSaysWhyInTheWindow) {
    console.SetGamePresent(false);
    window.Watch(game::kLives.address, 1, AccessKind::Writes);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Message().toStdString(), kNotInGame);
    EXPECT_FALSE(Control<QPushButton>(IDC_WRITERS_STOP).isEnabled());
    EXPECT_FALSE(Control<QPushButton>(IDC_WRITERS_NOP).isEnabled());
    EXPECT_TRUE(shell.boxes.empty()) << "no message box: the window says it";
}

// The launcher's side: the watch lets the game go although the memory editor
// is open, the editor shows a line's instruction in Disassembly, and the nop
// code lands in the Result/Code editor.
struct LauncherWithWatch : ::testing::Test, test::ConsoleProgram {
    LauncherWithWatch() { console.RunFor(500); }
};

TEST_F(LauncherWithWatch, TheWatchRunsPastTheEditorsHoldAndLeadsToTheOtherWindows) {
    CLauncherDlg launcher(context);
    launcher.OnMemoryEditor();
    ASSERT_TRUE(launcher.MemEditorHoldsPsx());
    launcher.OnWatchAccesses(game::kLives.address, 1, false);
    EXPECT_FALSE(launcher.MemEditorHoldsPsx()) << "the watch lets the game play";
    CWriters& writers = launcher.writers();
    for (int tick = 0; tick < 600 && writers.panel().lines().empty(); ++tick) {
        clock.advance(AccessPanel::kTickMs);
        writers.Tick();
    }
    ASSERT_FALSE(writers.panel().lines().empty()) << "no life went";
    const PsxAddress pc = writers.panel().lines()[0].pc;

    launcher.OnMemEditShowInstruction(pc);
    const MemoryView& view = launcher.memEditor().view();
    EXPECT_EQ(view.mode(), ViewMode::Disassembly);
    EXPECT_EQ(view.base() | view.cursor(), pc);
    EXPECT_TRUE(console.GameRunning());

    writers.MakeNopCode();
    const ResultList& list = launcher.resultEditor().editor().list();
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.Address(0), pc);
    EXPECT_EQ(list.Value(0, list.ValuesPerRow() - 1), 0u);
    EXPECT_TRUE(console.GameRunning());
}

// The window comes back where it was left, with its size; one never shown
// keeps nothing.
TEST_F(WritersWindowTest, ComesBackWhereItWasLeftWithItsSize) {
    { CWriters never(context, launcher); }
    EXPECT_FALSE(profile.contains(kWritersSection, "WindowX"));
    {
        CWriters first(context, launcher);
        first.Watch(game::kLives.address, 1, AccessKind::Writes);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
        first.move(60, 70);
        first.resize(400, 200);
    }
    CWriters again(context, launcher);
    EXPECT_EQ(again.pos(), QPoint(60, 70));
    EXPECT_EQ(again.size(), QSize(400, 200));
}

}  // namespace
}  // namespace tavik::gui
