// The Result/Code editor through QTest on the simulated console: the grid it
// paints, keys and accelerators that follow the update rules, the mouse, the
// dialogs and files, the graph, and codes that hold a value of the game.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "app/gui/launcher_dlg.h"
#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "display/gui/color_convert.h"
#include "display/gui/display_font.h"
#include "entry/gui/entry_dialog_ids.h"
#include "gui/console_program.h"
#include "gui/controls.h"
#include "gui_common/widget_ids.h"
#include "results/gui/result_canvas.h"
#include "results/gui/result_graph_window.h"
#include "results/gui/result_window.h"
#include "results/result_file.h"
#include "search/code_search.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik::gui {
namespace {

namespace game = sim::demo_game;
using namespace rescmd;

// The file stores offsets in main RAM; the list shows them with 0x80000000 added, so kFreeRam
// appears as 80190000.
constexpr std::uint32_t kFreeRam = 0x190000;  // above the demo game, never written by it

using test::WhenModal;

// The fake launcher stands in for the program's main window and records what the editor asks of
// it.
struct ResultWindowTest : ::testing::Test, test::ConsoleProgram {
    test::FakeLauncher launcher;
    std::unique_ptr<CResult> window;

    ResultWindowTest() {
        console.RunFor(500);  // the game has started
        // The launcher's side: closing hides the editor; the memory editor
        // may hold the console (`launcher.held`).
        launcher.onResultEditClosed = [this] {
            window->hide();
            window->shown = 0;
        };
        Make();
    }
    // Ends the editor first, so its teardown, which switches codes off and writes the profile,
    // still finds the console and launcher in place.
    ~ResultWindowTest() override { window.reset(); }

    // The old window is destroyed before the new one is built, so the profile it writes on the way
    // out is what the new one reads.
    void Make() {
        window.reset();
        window = std::make_unique<CResult>(context, launcher);
    }
    // Tavik.rst in the current directory: `rows` lines from `offset`, 2
    // bytes apart, with values row * 16 + column.
    void WriteRst(int widthCode, int rows, int values, std::uint32_t offset = kFreeRam) {
        // For each line the list takes the address followed by its values, one flat run of words.
        std::vector<std::uint32_t> words;
        for (int k = 0; k < rows; ++k) {
            // Each line's offset is 4 more than the last: row 2 from kFreeRam is 0x190008, shown
            // as 80190008.
            words.push_back(offset + 4 * static_cast<std::uint32_t>(k));
            for (int column = 0; column < values; ++column)
                words.push_back(static_cast<std::uint32_t>(16 * k + column));
        }
        ResultList list;
        // Width code 0 is a 1-byte list, 1 a 2-byte list and 2 a 4-byte list, as the messages and
        // the .cht text below show.
        list.Assign(widthCode, values, words);
        ASSERT_EQ(SaveResultFile(dir.File("Tavik.rst"), list), ResultFileError::None);
    }
    // As the launcher's second button does.
    void Show() {
        // The window reads Tavik.rst on being shown; processEvents lets that and the first paint
        // happen before the checks.
        window->showNormal();
        window->shown = 1;
        QApplication::processEvents();
    }
    ResultList& list() { return window->editor().list(); }
    ResultGrid& grid() { return window->editor().grid(); }
    // Keys go to the canvas, which handles the editor's keys and accelerators.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window->canvas(), key, modifiers);
    }
    // Each action carries the object name "cmd" followed by its command ID.
    QAction* Action(int id) { return window->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)); }
    void OpenMenus() {
        // The window sets the enabled and checked states when a menu is about to show; emitting
        // the signal by hand refreshes them without opening any menu.
        for (QMenu* menu : window->menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
    }
    // The middle of a value cell or of a line's address, in canvas pixels.
    QPoint CellPoint(std::int32_t row, std::int32_t column) const {
        // Character 11 is the first digit of column 0 in a line such as " 80190000  0000 *0001
        // "; each further column lies one cell stride on.
        const int b = CellStride(window->editor().list().WidthCode());
        return Point(row, 11 + column * b);
    }
    // Character 4 falls inside the eight address digits.
    QPoint AddressPoint(std::int32_t row) const { return Point(row, 4); }
    QPoint Point(std::int32_t row, std::int32_t character) const {
        const ResultEditor& editor = window->editor();
        const int cw = editor.grid().charWidth();
        const int lh = editor.grid().lineHeight();
        // Character and row are made relative to the scrolled-off columns and lines, then moved to
        // the middle of their cell, so a click lands inside the cell.
        return {(character - editor.list().leftColumn) * cw + cw / 2,
                (row - editor.list().topRow) * lh + lh / 2};
    }
    // The words at the code table, read as the game sees them.
    std::vector<std::uint32_t> ConsoleTable(int words) {
        std::vector<std::uint32_t> table;
        // The table holds each code's address and value in turn and ends with a 0 word, e.g.
        // {0x80190000, 0x0001, 0} for one code.
        for (int k = 0; k < words; ++k) table.push_back(context.link.ReadWord(0x80000A00 + 4 * k));
        // Resumed after the reads, so a later GameRunning check sees the game running.
        context.link.Resume();
        return table;
    }
    std::string FileText(const std::string& path) {
        // Read in binary so the "\r\n" line ends of the text files compare as written.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs `act` on the popup menu the next right click opens.
    void WhenPopup(std::function<void(QMenu*)> act) {
        // A zero timer fires once the event loop turns again, which is inside the popup's own loop
        // after the right click opens it; the menu is closed if `act` left it open.
        QTimer::singleShot(0, [act] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            act(menu);
            if (menu->isVisible()) menu->close();
        });
    }
    // TIME on the game's screen, as the player reads it; `later` lets the
    // game run a frame first.
    long TimeOnScreen(bool later = true) {
        if (later) {
            clock.advance(20);
            console.Advance();
        }
        const std::string screen = console.ScreenText();
        const std::size_t at = screen.find("TIME");
        // std::stol skips the blanks after "TIME"; a screen without "TIME" gives -1 so a
        // comparison with 50 fails.
        return at == std::string::npos ? -1 : std::stol(screen.substr(at + 4));
    }
};

TEST_F(ResultWindowTest, ShowingReadsTavikRstAndPaintsTheGridInTheResultColours) {
    WriteRst(1, 3, 2);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Result/Code Editor "));
    // The size the window takes before any place is stored in the profile.
    EXPECT_EQ(window->size(), QSize(480, 320));
    Show();
    ASSERT_EQ(list().RowCount(), 3);
    // Row 2's offset 0x190008 and values 0x20 and 0x21, printed with four digits for a 2-byte
    // list.
    EXPECT_EQ(list().TextLine(2), "80190008 0020 0021");
    EXPECT_TRUE(window->canvas().hasFocus());
    EXPECT_GT(grid().visibleRows(), 3);
    EXPECT_FALSE(window->graph().isVisible());

    // The cursor line's address and the cursor cell take the selected
    // background; the rest the background.
    const QImage image = window->canvas().grab().toImage();
    const ColorTable& colors = context.colors;
    auto at = [&](QPoint p) { return image.pixelColor(p.x(), p.y()); };
    // The top-left pixel of a character cell lies outside the glyph, so it shows only the
    // background colour.
    auto topLeft = [&](QPoint middle) {
        return QPoint(middle.x() - grid().charWidth() / 2, middle.y() - grid().lineHeight() / 2);
    };
    const QColor background = ToQColor(colors.Color(ColorGroupId::Result, kBackgroundItem));
    const QColor selected = ToQColor(colors.Color(ColorGroupId::Result, kSelectedBackgroundItem));
    EXPECT_EQ(background, QColor(0, 0, 168));
    EXPECT_EQ(selected, QColor(0, 168, 168));
    EXPECT_EQ(at(topLeft(AddressPoint(0))), selected);
    EXPECT_EQ(at(topLeft(CellPoint(0, 0))), selected);
    EXPECT_EQ(at(topLeft(CellPoint(0, 1))), background);
    EXPECT_EQ(at(topLeft(AddressPoint(1))), background);
    // The bottom-right corner is past the last line, so it has plain background.
    EXPECT_EQ(at(QPoint(image.width() - 1, image.height() - 1)), background);
}

TEST_F(ResultWindowTest, KeysMoveTheCursorAndTheScrollBarsFollow) {
    WriteRst(1, 100, 3);
    Show();
    const std::int32_t visible = grid().visibleRows();
    ASSERT_GT(visible, 2);
    // The bar's maximum is the last top row that still fills the window: 100 lines less the
    // visible ones.
    EXPECT_EQ(window->verticalBar().maximum(), 100 - visible);

    Key(Qt::Key_PageDown);
    EXPECT_EQ(list().cursorRow, visible);
    EXPECT_EQ(list().topRow, visible);
    EXPECT_EQ(window->verticalBar().value(), visible);

    Key(Qt::Key_Home);
    // Down from the last visible line, row visible - 1, moves the cursor to row `visible` and
    // scrolls the top to 1.
    for (int k = 0; k < visible; ++k) Key(Qt::Key_Down);
    EXPECT_EQ(list().cursorRow, visible);
    EXPECT_EQ(list().topRow, 1) << "Down from the last visible line scrolls by one";
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(list().cursorColumn, 2);
    // End jumps to the last line, 99, and puts the bar at its maximum.
    Key(Qt::Key_End);
    EXPECT_EQ(list().cursorRow, 99);
    EXPECT_EQ(window->verticalBar().value(), 100 - visible);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(list().cursorRow, 99 - visible);

    // The scroll bar moves the lines, not the cursor; requests it does not
    // know change nothing.
    QScrollBar& bar = window->verticalBar();
    // The thumb moves the lines; the cursor stays at 99 - visible throughout.
    bar.setSliderPosition(0);  // the thumb dragged to the top
    EXPECT_EQ(list().topRow, 0);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(list().topRow, 1);
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(list().topRow, 1);
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(list().cursorRow, 99 - visible);
}

TEST_F(ResultWindowTest, SpaceActivatesTheCursorCellOnTheConsole) {
    WriteRst(1, 2, 2);
    Show();
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    // Right put the cursor on column 1, so the code writes row 0's second value, 0x0001, at
    // 80190000.
    EXPECT_EQ(ConsoleTable(3), (std::vector<std::uint32_t>{0x80190000, 0x0001, 0}));
    // The '*' in front of a value marks it as the line's active code.
    EXPECT_EQ(LineText(list(), 0), " 80190000  0000 *0001    ");
    EXPECT_TRUE(console.GameRunning());

    Key(Qt::Key_Down);
    Key(Qt::Key_Space, Qt::ShiftModifier);  // marks, does not activate
    EXPECT_TRUE(list().Marked(1));
    EXPECT_EQ(ConsoleTable(3), (std::vector<std::uint32_t>{0x80190000, 0x0001, 0}));

    // Deactivate All asks first.
    Action(ID_CODE_DEACTIVATE_ALL)->trigger();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "Deactivate All codes?");
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0});
    EXPECT_EQ(LineText(list(), 0), " 80190000  0000  0001    ");
}

TEST_F(ResultWindowTest, WhileTheMemoryEditorHoldsTheConsoleTheGameStaysFrozen) {
    WriteRst(1, 1, 1);
    Show();
    // With the memory editor holding the console, switching a code must not set the game running.
    launcher.held = true;
    ASSERT_TRUE(context.link.Halt());
    Key(Qt::Key_Space);
    EXPECT_FALSE(console.GameRunning());
    launcher.held = false;
    // Once the hold is released, a Space lets the game run again.
    Key(Qt::Key_Space);
    EXPECT_TRUE(console.GameRunning());
}

TEST_F(ResultWindowTest, OneByteListsRefuseCodesAndDisabledAcceleratorsDoNothing) {
    WriteRst(0, 2, 2);
    Show();
    OpenMenus();
    // On a 1-byte list the code and mark commands are disabled, so their keys below do nothing and
    // report nothing.
    EXPECT_FALSE(Action(ID_CODE_TOGGLE)->isEnabled());
    EXPECT_FALSE(Action(ID_MARK_NEXT)->isEnabled());
    EXPECT_FALSE(Action(ID_MARK_TWO_VALUED)->isEnabled()) << "two values a line";
    Key(Qt::Key_Space);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(list().CountActive(), 0);
    EXPECT_EQ(list().cursorRow, 0);

    // A double click on a value says why.
    QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, CellPoint(1, 1));
    EXPECT_EQ(list().cursorRow, 1);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "１ﾊﾞｲﾄﾃﾞｰﾀはﾃｽﾄで出来ません");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0});
}

TEST_F(ResultWindowTest, TheTwentyFirstFourByteCodeIsRefused) {
    // A 4-byte list of 22 lines, one value each, so the 21st code can be tried.
    WriteRst(2, 22, 1);
    Show();
    for (int row = 0; row < 20; ++row) {
        Key(Qt::Key_Space);
        Key(Qt::Key_Down);
    }
    EXPECT_EQ(list().CountActive(), 20);
    // 81 words cover the 20 codes and the word after them, which is still the 0 end mark.
    const auto full = ConsoleTable(81);
    EXPECT_EQ(full.back(), 0u);
    Key(Qt::Key_Space);  // the accelerator follows the rule: nothing at all
    EXPECT_TRUE(shell.boxes.empty());
    // The double click on row 20, unlike Space, tells why the code is refused.
    QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, CellPoint(20, 0));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "これ以上はﾃｽﾄ出来ません");
    EXPECT_EQ(ConsoleTable(81), full);
}

// Space and a double click leave a line no code can write
// alone, and a tooltip at the cell says why; on a line that can be a code the
// toggle shows none.
TEST_F(ResultWindowTest, CodeToggleSaysWhyALineCanBeNoCode) {
    // An odd offset: each line, at 0x11049 and then 0x1104D, starts on an odd byte.
    WriteRst(1, 2, 1, 0x11049);  // lines at 80011049 and 8001104D
    Show();
    const QString why =
        QStringLiteral("The line of 80011049 is not on a 2-byte boundary: no code writes it");
    Key(Qt::Key_Space);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), why);
    QToolTip::hideText();

    QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, CellPoint(1, 0));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString(why).replace("80011049", "8001104D"));
    QToolTip::hideText();
    // The tooltip must be gone before the next checks, or it would be seen by them.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "it fades out";
    EXPECT_EQ(list().CountActive(), 0);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0});

    // A line at the default offset is 2-byte aligned, so Space switches its code on and no tooltip
    // comes.
    WriteRst(1, 1, 1);
    window->LoadResultFile();
    Key(Qt::Key_Space);
    EXPECT_EQ(list().CountActive(), 1);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(ResultWindowTest, AnEmptyListTakesOnlyInsert) {
    Show();
    EXPECT_TRUE(list().Empty());
    // An empty list ignores Escape; the window stays and the launcher hears nothing.
    Key(Qt::Key_Escape);
    EXPECT_EQ(launcher.resultEditCloses, 0);
    EXPECT_TRUE(window->isVisible());
    // Fails the test and closes the dialog if Return opens one on the empty list.
    QTimer::singleShot(0, [] {
        if (auto* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a dialog opened";
            modal->close();
        }
    });
    Key(Qt::Key_Return);  // Set Value: disabled, no dialog
    Key(Qt::Key_Insert);
    ASSERT_EQ(list().RowCount(), 1);
    // An inserted line on an empty list starts at 80000000 with value 0000.
    EXPECT_EQ(list().TextLine(0), "80000000 0000");
    Key(Qt::Key_Escape);
    // With a line in the list, Escape closes the editor through the launcher, which hides it and
    // clears `shown`.
    EXPECT_EQ(launcher.resultEditCloses, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->shown, 0);
}

TEST_F(ResultWindowTest, DeleteAndInsertKeys) {
    WriteRst(1, 3, 1);
    Show();
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
    Key(Qt::Key_Insert);  // a copy below, without the code
    ASSERT_EQ(list().RowCount(), 4);
    // The copy lands on row 2, below the cursor line, and carries no code.
    EXPECT_EQ(list().ActiveColumn(2), -1);
    // The cursor is still on row 1, the line whose code Space switched on.
    Key(Qt::Key_Delete);  // the active line goes, and its code with it
    EXPECT_EQ(list().RowCount(), 3);
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0});
}

TEST_F(ResultWindowTest, SetValueAndMemoryLocationDialogs) {
    WriteRst(1, 2, 2);
    Show();
    Key(Qt::Key_Space);  // active with column 0
    QString shownValue;
    WhenModal([&shownValue](QDialog* dialog) {
        auto* hex = dialog->findChild<QLineEdit*>(IdName(entry_ids::IDC_VALUE_HEX));
        shownValue = hex->text();
        hex->selectAll();
        // The selected text is replaced with BEEF; the dialog showed the value 0 without padding.
        QTest::keyClicks(hex, "BEEF");
        dialog->accept();
    });
    Key(Qt::Key_Return);
    EXPECT_EQ(shownValue, QStringLiteral("0"));
    EXPECT_EQ(list().Value(0, 0), 0xBEEFu);
    // The line's code is active, so the new value goes straight into the console's table.
    EXPECT_EQ(ConsoleTable(3), (std::vector<std::uint32_t>{0x80190000, 0xBEEF, 0}));

    QString shownAddress;
    WhenModal([&shownAddress](QDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(IdName(entry_ids::IDC_LOCATION_EDIT));
        shownAddress = edit->text();
        edit->setText(QStringLiteral("80190011"));
        dialog->accept();
    });
    // Shift+Return opens the memory location dialog, which shows the line's current address.
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(shownAddress, QStringLiteral("80190000"));
    // 80190011 is not on a half word and is taken as 80190010.
    EXPECT_EQ(list().Address(0), 0x80190010u) << "aligned to the half word";
    EXPECT_EQ(list().CountActive(), 0) << "a line that moves loses its code";
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0});

    // Cancel leaves the value.
    WhenModal([](QDialog* dialog) { dialog->reject(); });
    Key(Qt::Key_Return);
    EXPECT_EQ(list().Value(0, 0), 0xBEEFu);
}

// The memory editor and the "who writes here" window open on a line with
// the list's width.
TEST_F(ResultWindowTest, MemoryEditorAndWhoWritesOpenAtTheLineWithTheListsWidth) {
    // A 4-byte list, so the editors below are opened with width 2.
    WriteRst(2, 3, 1);
    Show();
    Key(Qt::Key_Down);
    // G opens the memory editor at the cursor line, row 1 at 0x80190004, the first entry checked
    // below; the popup adds row 2.
    Key(Qt::Key_G);
    const auto choose = [this](const char* caption, int row) {
        WhenPopup([caption](QMenu* menu) {
            for (QAction* action : menu->actions())
                if (action->text() == QString::fromUtf8(caption)) action->trigger();
        });
        // The right click on a line's address opens the popup that `choose` acts on.
        QTest::mouseClick(&window->canvas(), Qt::RightButton, {}, AddressPoint(row));
    };
    choose("Mem. Editor", 2);
    EXPECT_EQ(launcher.openedAt,
              (std::vector<std::pair<std::uint32_t, int>>{{0x80190004, 2}, {0x80190008, 2}}));
    choose("Who Writes", 0);
    choose("Who Reads", 1);
    // Each watch gives the address, 4 bytes for this list and false for writes or true for reads.
    EXPECT_EQ(launcher.watched, (std::vector<test::FakeLauncher::Watched>{{0x80190000, 4, false},
                                                                          {0x80190004, 4, true}}));
}

// A nop line goes after the last line, the cursor on it; a list of another
// width gives way to a new one only when the user agrees.
TEST_F(ResultWindowTest, MakeNopCodeAddsTheLineAskingBeforeANewList) {
    const PsxAddress at = game::kLoseLife.address;
    WriteRst(1, 2, 1);
    Show();
    // The fake shell answers Cancel to the box asked about the new list.
    shell.answer(MessageAnswer::Cancel);
    // The list is 2-byte, so the 4-byte nop line asks before replacing it.
    window->MakeNopCode(at);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kNopCodeNewList);
    EXPECT_EQ(list().RowCount(), 2) << "Cancel keeps the list";
    EXPECT_EQ(list().WidthCode(), 1);

    // This time the answer lets a new 4-byte list start with the nop line, value 0.
    window->MakeNopCode(at);
    EXPECT_EQ(list().WidthCode(), 2);
    ASSERT_EQ(list().RowCount(), 1);
    EXPECT_EQ(list().Address(0), at);
    EXPECT_EQ(list().Value(0, 0), 0u);
    // The list is already 4-byte, so no box is asked and the line goes at the end with the cursor
    // on it.
    window->MakeNopCode(at + 8);
    EXPECT_EQ(shell.boxes.size(), 2u) << "a 4-byte list takes it without asking";
    EXPECT_EQ(list().RowCount(), 2);
    EXPECT_EQ(list().cursorRow, 1);

    // Space: the nop goes over the instruction, and off the word comes back.
    const std::uint32_t word = context.link.ReadWord(at + 8);
    Key(Qt::Key_Space);
    // Running the console gives the cartridge time to write the nop over the instruction.
    console.RunFor(100);
    EXPECT_EQ(context.link.ReadWord(at + 8), 0u);
    Key(Qt::Key_Space);
    EXPECT_EQ(context.link.ReadWord(at + 8), word);
    context.link.Resume();
}

TEST_F(ResultWindowTest, TheMouseMovesMarksAndActivates) {
    WriteRst(1, 3, 2);
    Show();
    QTest::mouseClick(&window->canvas(), Qt::LeftButton, {}, CellPoint(2, 1));
    EXPECT_EQ(list().cursorRow, 2);
    EXPECT_EQ(list().cursorColumn, 1);
    QTest::mouseClick(&window->canvas(), Qt::LeftButton, {}, AddressPoint(1));
    EXPECT_EQ(list().cursorRow, 1);
    // A click on the address changes only the row; the cursor column stays 1.
    EXPECT_EQ(list().cursorColumn, 1) << "the address keeps the column";

    // A double click on an address marks the line without making a code.
    QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, AddressPoint(0));
    EXPECT_TRUE(list().Marked(0));
    EXPECT_EQ(list().CountActive(), 0);
    QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, CellPoint(0, 0));
    EXPECT_EQ(list().ActiveColumn(0), 0);
    // The blank between two values is no cell.
    QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, Point(1, 16));
    EXPECT_EQ(list().cursorRow, 0);
    EXPECT_EQ(list().ActiveColumn(1), -1);
    EXPECT_FALSE(list().Marked(1));

    // The right button moves too, then offers the popup with its rules.
    QStringList captions;
    QStringList enabled;
    // Reads every caption and enabled state, then chooses Mrk to mark the clicked line.
    WhenPopup([&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->isEnabled() && !action->isSeparator()) enabled << action->text();
        }
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Mrk")) action->trigger();
    });
    QTest::mouseClick(&window->canvas(), Qt::RightButton, {}, CellPoint(2, 0));
    // The separator shows as "-"; "Set Value " keeps its trailing blank.
    EXPECT_EQ(captions, (QStringList{"Act", "Mrk", "Mem. Editor", "Who Writes", "Who Reads", "-",
                                     "Set Value ", "Change Loc."}));
    EXPECT_EQ(enabled, (QStringList{"Act", "Mrk", "Mem. Editor", "Who Writes", "Who Reads",
                                    "Set Value ", "Change Loc."}));
    EXPECT_EQ(list().cursorRow, 2);
    EXPECT_TRUE(list().Marked(2));
}

TEST_F(ResultWindowTest, ResultFilesThroughTheFileDialogs) {
    WriteRst(1, 2, 1);
    Show();
    // Another list, loaded through the dialog.
    ResultList other;
    // A 4-byte list with two values on each of three lines at offsets 0x40, 0x44, 0x48.
    other.Assign(2, 2, {0x40, 1, 2, 0x44, 3, 4, 0x48, 5, 6});
    ASSERT_EQ(SaveResultFile(dir.File("other.rst"), other), ResultFileError::None);
    // Queues the path the fake shell returns from the next file dialog.
    shell.chooseFile(dir.File("other.rst"));
    Action(ID_FILE_LOAD_RESULT)->trigger();
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    // Filters go to the shell as "|" pairs, the form QtFilterFromPairs turns into Qt filters.
    EXPECT_EQ(shell.fileRequests[0].filter, "Result files (*.rst)|*.rst|");
    EXPECT_EQ(shell.fileRequests[0].defaultExt, "rst");
    EXPECT_EQ(list().RowCount(), 3);
    EXPECT_EQ(list().WidthCode(), 2);

    shell.chooseFile(dir.File("saved.rst"));
    Action(ID_FILE_SAVE_RESULT)->trigger();
    EXPECT_TRUE(shell.fileRequests[1].overwritePrompt);
    // Saving writes the list byte for byte as it was loaded.
    EXPECT_EQ(FileText(dir.File("saved.rst")), FileText(dir.File("other.rst")));

    // A file that is not a result file is reported, and leaves the list empty.
    std::ofstream(dir.File("junk.rst"), std::ios::binary) << "junk";
    shell.chooseFile(dir.File("junk.rst"));
    Action(ID_FILE_LOAD_RESULT)->trigger();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    // The file that fails to load leaves no list behind, so Save is disabled next.
    EXPECT_TRUE(list().Empty());
    OpenMenus();
    EXPECT_FALSE(Action(ID_FILE_SAVE_RESULT)->isEnabled());
}

TEST_F(ResultWindowTest, SaveAsTextAllScreenAndMarked) {
    WriteRst(1, 40, 2);
    Show();
    const std::int32_t visible = grid().visibleRows();
    ASSERT_LT(visible, 38);
    for (int k = 0; k < 3; ++k)
        window->verticalBar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Key(Qt::Key_Space, Qt::ShiftModifier);  // marks line 0
    QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, AddressPoint(4));

    auto line = [](int k) {
        char text[32];
        std::snprintf(text, sizeof text, "%08X %04X %04X\r\n", 0x80190000 + 4 * k, 16 * k,
                      16 * k + 1);
        return std::string(text);
    };
    struct Case {
        int id;
        std::string expected;
    };
    std::string all, screen;
    for (int k = 0; k < 40; ++k) all += line(k);
    // Screen saves the lines from the top row, 3, through the visible rows.
    for (int k = 3; k < 3 + visible; ++k) screen += line(k);
    const Case cases[] = {
        {ID_FILE_SAVE_TEXT_ALL, all},
        {ID_FILE_SAVE_TEXT_SCREEN, screen},
        {ID_FILE_SAVE_TEXT_MARKED, line(0) + line(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string path = dir.File("out.txt");
        shell.chooseFile(path);
        Action(c.id)->trigger();
        EXPECT_EQ(shell.fileRequests.back().filter, "Mem--Asm (*.txt)|*.txt|");
        EXPECT_EQ(shell.fileRequests.back().defaultExt, "txt");
        EXPECT_EQ(FileText(path), c.expected);
    }
    EXPECT_TRUE(shell.boxes.empty());

    shell.chooseFile(dir.File("no/such/folder/out.txt"));
    Action(ID_FILE_SAVE_TEXT_ALL)->trigger();
    ASSERT_EQ(shell.boxes.size(), 1u);
    // The write error names the system's own reason for the failure.
    EXPECT_EQ(shell.boxes[0].text, "書き込みエラー: No such file or directory");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
}

TEST_F(ResultWindowTest, TheGraphFollowsTheCursorLineWhileItShows) {
    // A 4-byte list with four values a line; the graph shows the cursor line's values.
    WriteRst(2, 3, 4);
    Show();
    Key(Qt::Key_Down);
    Action(ID_VIEW_GRAPHIC)->trigger();
    EXPECT_TRUE(window->graph().isVisible());
    EXPECT_TRUE(window->graphShown());
    // Row 1 holds 16 to 19, and the selected column is the cursor's, 0.
    EXPECT_EQ(window->graph().values(), (std::vector<std::uint32_t>{16, 17, 18, 19}));
    EXPECT_EQ(window->graph().selectedColumn(), 0);
    OpenMenus();
    EXPECT_TRUE(Action(ID_VIEW_GRAPHIC)->isChecked());

    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    // The graph is updated when the canvas paints, so a repaint is forced before the checks.
    window->canvas().repaint();
    EXPECT_EQ(window->graph().values(), (std::vector<std::uint32_t>{32, 33, 34, 35}));
    EXPECT_EQ(window->graph().selectedColumn(), 1);

    // Its close box hides it; View / Graphic shows it again.
    window->graph().close();
    EXPECT_FALSE(window->graph().isVisible());
    EXPECT_FALSE(window->graphShown());
    // After the graph is hidden, the next paint empties its data.
    window->canvas().repaint();
    EXPECT_TRUE(window->graph().values().empty());
    OpenMenus();
    EXPECT_FALSE(Action(ID_VIEW_GRAPHIC)->isChecked());
    Action(ID_VIEW_GRAPHIC)->trigger();
    EXPECT_EQ(window->graph().values().size(), 4u);
    // Triggering View / Graphic again hides the graph.
    Action(ID_VIEW_GRAPHIC)->trigger();
    EXPECT_FALSE(window->graph().isVisible());
}

TEST_F(ResultWindowTest, ItsPlaceIsKeptInTheProfileAndCodesEndWithIt) {
    // The fixture's window is destroyed so a new one is built after the place is written to the
    // profile.
    window.reset();
    profile.writeInt("Result", "WindowX1", 40);
    profile.writeInt("Result", "WindowY1", 30);
    profile.writeInt("Result", "WindowSX", 500);
    profile.writeInt("Result", "WindowSY", 300);
    Make();
    WriteRst(1, 1, 1);
    Show();
    // The frame's corner and the client's size: what a start gives back
    // before the window has a frame, so the frame never adds up.
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    EXPECT_EQ(window->size(), QSize(500, 300));
    ASSERT_NE(window->frameGeometry().size(), window->size()) << "this screen draws frames";
    Key(Qt::Key_Space);
    ASSERT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0x80190000});
    window->move(60, 70);
    window->resize(520, 310);
    // Destroying the editor switches its codes off and writes its place and size to the profile.
    window.reset();
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0}) << "no code outlives the editor";
    EXPECT_EQ(profile.getInt("Result", "WindowX1", 0), 60);
    EXPECT_EQ(profile.getInt("Result", "WindowY1", 0), 70);
    EXPECT_EQ(profile.getInt("Result", "WindowSX", 0), 520);
    EXPECT_EQ(profile.getInt("Result", "WindowSY", 0), 310);
    // The graph's settings are written along with the editor's.
    EXPECT_TRUE(profile.contains("Graph", "WindowCX"));

    // A window never shown keeps the stored place and size as they were.
    profile.writeInt("Result", "WindowX1", 5);
    Make();
    window.reset();
    EXPECT_EQ(profile.getInt("Result", "WindowX1", 0), 5);
    EXPECT_EQ(profile.getInt("Result", "WindowSX", 0), 520);
}

TEST_F(ResultWindowTest, RefreshDisplayMeasuresTheSharedFontAgainWhileShown) {
    WriteRst(1, 2, 1);
    context.displayFont.lfFaceName = DefaultDisplayFont().family().toStdString();
    // A negative height asks for a character height in pixels, so -30 gives a taller line than
    // -12.
    context.displayFont.lfHeight = -12;
    Show();
    const int small = grid().lineHeight();
    context.displayFont.lfHeight = -30;
    window->hide();
    // A hidden window ignores the refresh, so the line height keeps the -12 measurement.
    window->RefreshDisplay();
    EXPECT_EQ(grid().lineHeight(), small) << "hidden: nothing to do";
    Show();
    EXPECT_GT(grid().lineHeight(), small) << "shown again, it measures afresh";
    context.displayFont.lfHeight = -12;
    window->RefreshDisplay();
    EXPECT_EQ(grid().lineHeight(), small);
    // The character width is the one measured for the shared display font.
    EXPECT_EQ(grid().charWidth(), MeasureCharCell(FontFromLogFont(context.displayFont)).width);
}

// The README's code hunt, continued: the lives cannot be held, the timer
// found with a 2-byte search can.
TEST_F(ResultWindowTest, TheReadmeWalkthroughHoldsTheTimer) {
    // The lives as Show Results hands them over: one byte, a line of their own.
    WriteRst(0, 1, 3, game::kLives.address & 0x1FFFFF);
    Show();
    ASSERT_EQ(list().Address(0), game::kLives.address);
    Key(Qt::Key_Space);
    EXPECT_TRUE(shell.boxes.empty()) << "Space does nothing on a 1-byte list";
    QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, CellPoint(0, 0));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "１ﾊﾞｲﾄﾃﾞｰﾀはﾃｽﾄで出来ません");
    shell.boxes.clear();

    // Reinitialize Search, Options "2 Bytes", Start Search; then a comparison
    // for what TIME did, until two cells are left.
    CodeSearch search(context.link, shell);
    // Turns off the confirmation box, so the search runs without questions.
    search.confirmOption = false;
    // Width code 1 searches for 2-byte values.
    search.Params().widthCode = 1;
    ASSERT_TRUE(search.StartSearch(SearchMode::FirstDump));
    long before = TimeOnScreen(false);
    // Each pass lets a second of the game run, then keeps the cells that changed as TIME did:
    // less, greater or equal; at most 20 passes.
    for (int step = 0; step < 20 && search.Engine().ResultCount() > 2; ++step) {
        console.RunFor(1'000);
        const long now = TimeOnScreen(false);
        ASSERT_TRUE(search.ContinueSearch(now < before   ? SearchMode::LessThan
                                          : now > before ? SearchMode::GreaterThan
                                                         : SearchMode::EqualsTo));
        before = now;
    }
    // HEALTH falls in the same frames unless a shield takes the hit; it never
    // lies between 80 and 90.
    if (search.Engine().ResultCount() > 1) {
        search.Params().lo = 80;
        search.Params().hi = 90;
        // Keeps the cells whose values lie between 80 and 90, which HEALTH never does.
        ASSERT_TRUE(search.ContinueSearch(SearchMode::Restrict));
    }
    ASSERT_EQ(search.Engine().ResultCount(), 1u);
    // Written where the editor reads its list, as Show Results does.
    ASSERT_TRUE(search.ExportResults(dir.File("Tavik.rst")));

    window->LoadResultFile();  // "Show Results" again
    ASSERT_EQ(list().RowCount(), 1);
    EXPECT_EQ(list().Address(0), game::kTimer.address);
    EXPECT_EQ(list().WidthCode(), 1);
    // 50 typed in decimal is stored as 0x32, shown as 0032.
    WhenModal([](QDialog* dialog) {
        auto* decimal = dialog->findChild<QLineEdit*>(IdName(entry_ids::IDC_VALUE_DEC));
        decimal->selectAll();
        QTest::keyClicks(decimal, "50");
        dialog->accept();
    });
    Key(Qt::Key_Return);
    Key(Qt::Key_Space);
    char line[32];
    // Space, the eight address digits, a blank, '*' and four digits make the 15 characters
    // compared.
    std::snprintf(line, sizeof line, " %08X *0032", game::kTimer.address);
    EXPECT_EQ(LineText(list(), 0).substr(0, 15), line);
    // The game counts down once a second and the cartridge puts 50 back at the
    // next video frame: the screen may show the other number for one frame.
    int fifty = 0;
    for (int second = 0; second < 6; ++second) {
        console.RunFor(1'000);
        // TimeOnScreen lets one frame run first, so each second is read after the cartridge's
        // rewrite.
        fifty += TimeOnScreen() == 50 ? 1 : 0;
    }
    EXPECT_GE(fifty, 5);
    Key(Qt::Key_Space);
    console.RunFor(3'000);
    EXPECT_NE(TimeOnScreen(), 50) << "the game has the timer again";
    EXPECT_TRUE(shell.boxes.empty());
}

// Ending the program with a code on and the memory editor open: the code
// table is emptied (the editor still holds the console then) and the game is
// left running.
TEST_F(ResultWindowTest, EndingTheProgramSwitchesTheCodesOffAndLetsTheGameRun) {
    window.reset();
    WriteRst(1, 2, 2);
    // The launcher owns a result editor of its own, so the fixture's is destroyed first.
    auto owner = std::make_unique<CLauncherDlg>(context);
    owner->OnShowResults();
    QTest::keyClick(&owner->resultEditor().canvas(), Qt::Key_Space);
    // Space switches on row 0's first value, 0x0000, at 80190000.
    EXPECT_EQ(ConsoleTable(3), (std::vector<std::uint32_t>{0x80190000, 0x0000, 0}));
    owner->OnMemoryEditor();
    // The memory editor now holds the console while the launcher is ended.
    ASSERT_TRUE(owner->MemEditorHoldsPsx());
    owner.reset();
    EXPECT_TRUE(console.GameRunning());
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0});
}

// --- codes for emulators ---

TEST_F(ResultWindowTest, EmulatorCodesSitInTheFileMenu) {
    WriteRst(1, 2, 2);
    Show();
    // The first menu of the menu bar is File.
    QMenu* file = window->menuBar()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    QMenu* codes = nullptr;
    for (QAction* action : file->actions())
        if (action->text() == QStringLiteral("ｴﾐｭﾚｰﾀ用ｺｰﾄﾞ")) codes = action->menu();
    ASSERT_NE(codes, nullptr);
    QStringList captions;
    for (QAction* action : codes->actions()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{"有効なｺｰﾄﾞを.chtで保存", "ﾏｰｸした行を.chtで保存",
                                     "有効なｺｰﾄﾞをｺｰﾄﾞ行でｺﾋﾟｰ", "ﾏｰｸした行をｺｰﾄﾞ行でｺﾋﾟｰ",
                                     ".chtを読み込む"}));
    // Nothing active and nothing marked: only the import.
    OpenMenus();
    for (const int id : {ID_FILE_CHT_EXPORT_ACTIVE, ID_FILE_CHT_EXPORT_MARKED,
                         ID_FILE_CHT_COPY_ACTIVE, ID_FILE_CHT_COPY_MARKED})
        EXPECT_FALSE(Action(id)->isEnabled()) << id;
    EXPECT_TRUE(Action(ID_FILE_CHT_IMPORT)->isEnabled());
    // Space switches a code on and Shift+Space marks the same line, so both export and copy
    // commands have something to use.
    Key(Qt::Key_Space);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    OpenMenus();
    for (const int id : {ID_FILE_CHT_EXPORT_ACTIVE, ID_FILE_CHT_EXPORT_MARKED,
                         ID_FILE_CHT_COPY_ACTIVE, ID_FILE_CHT_COPY_MARKED})
        EXPECT_TRUE(Action(id)->isEnabled()) << id;
}

TEST_F(ResultWindowTest, ActiveCodesAndMarkedLinesAsChtFilesAndCodeLines) {
    WriteRst(1, 3, 2);
    Show();
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);  // line 1's code on with its first value, 0010
    Key(Qt::Key_Down);
    Key(Qt::Key_Space, Qt::ShiftModifier);  // line 2 marked
    Key(Qt::Key_Right);                     // the marked lines take the second values
    ASSERT_EQ(ConsoleTable(3), (std::vector<std::uint32_t>{0x80190004, 0x0010, 0}));

    const std::string active = dir.File("active.cht");
    shell.chooseFile(active);
    Action(ID_FILE_CHT_EXPORT_ACTIVE)->trigger();
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_EQ(shell.fileRequests[0].filter, "Cheat files (*.cht)|*.cht|");
    EXPECT_EQ(shell.fileRequests[0].defaultExt, "cht");
    EXPECT_TRUE(shell.fileRequests[0].overwritePrompt);
    // Each cheat gets a description, its code line and enable = false; the count comes first.
    EXPECT_EQ(FileText(active),
              "cheats = 1\n"
              "\n"
              "cheat0_desc = \"80190004 (2 bytes) = 0010\"\n"
              "cheat0_code = \"80190004 0010\"\n"
              "cheat0_enable = false\n");

    const std::string marked = dir.File("marked.cht");
    shell.chooseFile(marked);
    Action(ID_FILE_CHT_EXPORT_MARKED)->trigger();
    EXPECT_EQ(FileText(marked),
              "cheats = 1\n"
              "\n"
              "cheat0_desc = \"80190008 (2 bytes) = 0021\"\n"
              "cheat0_code = \"80190008 0021\"\n"
              "cheat0_enable = false\n");

    // A cancelled dialog writes nothing.
    shell.chooseFile(std::nullopt);
    Action(ID_FILE_CHT_EXPORT_ACTIVE)->trigger();
    EXPECT_EQ(shell.fileRequests.size(), 3u);

    Action(ID_FILE_CHT_COPY_ACTIVE)->trigger();
    // Copies put the same code lines on the clipboard, one per line, each ended by '\n'.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("80190004 0010\n"));
    Action(ID_FILE_CHT_COPY_MARKED)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("80190008 0021\n"));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(shell.fileRequests.size(), 3u) << "copies ask for no file";
}

TEST_F(ResultWindowTest, AMarkedLineNoCodeCanWriteIsRefusedBeforeTheDialog) {
    // A half word at offset 0x1FFFFF would reach past main RAM's last byte.
    WriteRst(1, 1, 1, 0x1FFFFF);  // a half word on main RAM's last byte
    Show();
    Key(Qt::Key_Space, Qt::ShiftModifier);
    Action(ID_FILE_CHT_EXPORT_MARKED)->trigger();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text,
              "The line of 801FFFFF lies outside main RAM (80000000-801FFFFF): no code writes it");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    EXPECT_TRUE(shell.fileRequests.empty());
    // A refused copy leaves the clipboard as it was, which this text shows.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    Action(ID_FILE_CHT_COPY_MARKED)->trigger();
    EXPECT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(ResultWindowTest, AnImportedCodeHoldsTheTimer) {
    WriteRst(1, 2, 2);
    Show();
    Key(Qt::Key_Space);  // a code of the old list
    ASSERT_EQ(ConsoleTable(3), (std::vector<std::uint32_t>{0x80190000, 0x0000, 0}));

    char timer[16];
    std::snprintf(timer, sizeof timer, "%08X", game::kTimer.address);
    const std::string path = dir.File("demo.cht");
    // The code line "ADDRESS+VALUE" for the timer with 0x32; cheat0 puts a condition code in front
    // of it.
    const std::string code = std::string(timer) + "+0032";
    std::ofstream(path, std::ios::binary) << "cheats = 2\n"
                                          << "cheat0_desc = \"Time 50 while health is 0\"\n"
                                          << "cheat0_code = \"D0011050+0000+" + code + "\"\n"
                                          << "cheat1_desc = \"Time 50\"\n"
                                          << "cheat1_code = \"" + code + "\"\n";
    shell.chooseFile(path);
    Action(ID_FILE_CHT_IMPORT)->trigger();
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_EQ(shell.fileRequests[0].filter, "Cheat files (*.cht)|*.cht|");
    ASSERT_EQ(shell.boxes.size(), 1u);
    // The condition code in cheat0 is left out, and only cheat1 is taken.
    EXPECT_EQ(shell.boxes[0].text, "1 code taken; left out: 1 condition code");
    // The old list's code ended with it; the new line waits to be switched on.
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0});
    ASSERT_EQ(list().RowCount(), 1);
    EXPECT_EQ(list().WidthCode(), 1);
    EXPECT_EQ(list().Address(0), game::kTimer.address);
    // The imported line shows a blank where '*' would go: its code is not yet active.
    EXPECT_EQ(LineText(list(), 0).substr(0, 15), std::string(" ") + timer + "  0032");

    Key(Qt::Key_Space);
    int fifty = 0;
    for (int second = 0; second < 6; ++second) {
        console.RunFor(1'000);
        fifty += TimeOnScreen() == 50 ? 1 : 0;
    }
    EXPECT_GE(fifty, 5);
}

TEST_F(ResultWindowTest, ADamagedChtChangesNothing) {
    WriteRst(1, 2, 2);
    Show();
    Key(Qt::Key_Space);
    Key(Qt::Key_Down);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    const std::string before = LineText(list(), 0) + LineText(list(), 1);
    const std::string path = dir.File("damaged.cht");
    // 'G' is no hex digit, so the only code in the file cannot be read.
    std::ofstream(path, std::ios::binary) << "cheats = 1\ncheat0_code = \"8019000G+0032\"\n";
    shell.chooseFile(path);
    Action(ID_FILE_CHT_IMPORT)->trigger();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "line 2: no code can be taken; left out: 1 unreadable\n" + path);
    EXPECT_EQ(LineText(list(), 0) + LineText(list(), 1), before);
    // The cursor stays on row 1, where Down put it before the import.
    EXPECT_EQ(list().cursorRow, 1);
    EXPECT_EQ(ConsoleTable(3), (std::vector<std::uint32_t>{0x80190000, 0x0000, 0}));
}

}  // namespace
}  // namespace tavik::gui
