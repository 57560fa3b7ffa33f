// The Save Interval dialog through its controls, and "Save mem Interval" from
// the editor's model to the file, on the simulated console.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "caption_fit.h"
#include "gui/controls.h"
#include "interval/gui/interval_dlg.h"
#include "link/check_in_game.h"
#include "link/link.h"
#include "memview/link_memory_source.h"
#include "platform/cp932.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik::gui {
namespace {

using namespace interval_ids;
using test::Control;
using test::TypeInto;

// The order in which Case::enabled lists the six column boxes, in the test below.
constexpr int kBoxIds[] = {IDC_WITH_ADDRESS,     IDC_WITH_DATA,    IDC_WITH_LABEL,
                           IDC_WITH_INSTRUCTION, IDC_WITH_COMMENT, IDC_WITH_ASCII};

// Reads the file in binary, so CRLF line ends are compared exactly as written.
std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct SaveIntervalDlgTest : ::testing::Test {
    // Lists each recorded box as "text / title", in the order shown.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : shell.boxes) texts.push_back(box.text + " / " + box.title);
        return texts;
    }
    test::FakeShell shell;
};

TEST_F(SaveIntervalDlgTest, OpensOnTheIntervalWithTheBoxesOfTheView) {
    struct Case {
        ViewMode mode;
        std::vector<bool> enabled;  // in the order of kBoxIds
    };
    // The disassembly view enables the data, label and comment boxes; the byte and word views
    // enable only the ASCII box.
    const Case kCases[] = {
        {ViewMode::Disassembly, {false, true, true, false, true, false}},
        {ViewMode::Byte, {false, false, false, false, false, true}},
        {ViewMode::Word, {false, false, false, false, false, true}},
    };
    IntervalColumns columns;
    // Label starts off, so the check below expects every box checked except label, whatever the
    // mode and even when the box is disabled.
    columns.label = false;
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The second value is shown as given, padded to eight digits ("0000001F"), not added to
        // the start.
        CSaveIntervalDlg dialog(shell, {0x80012340, 0x1F}, c.mode, columns);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Interval"));
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_INTERVAL_START)->text(),
                  QStringLiteral("80012340"));
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_INTERVAL_END)->text(), QStringLiteral("0000001F"));
        for (std::size_t i = 0; i < std::size(kBoxIds); ++i) {
            auto* box = Control<QCheckBox>(dialog, kBoxIds[i]);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isEnabled(), c.enabled[i]) << kBoxIds[i];
            EXPECT_EQ(box->isChecked(), kBoxIds[i] != IDC_WITH_LABEL) << kBoxIds[i];
        }
        EXPECT_EQ(Control<QCheckBox>(dialog, IDC_WITH_COMMENT)->text(),
                  QStringLiteral("With COMMMENT"));
        EXPECT_EQ(test::CutCaptions(dialog), std::vector<std::string>{});
    }
}

TEST_F(SaveIntervalDlgTest, OkTakesTheTypedIntervalAndTheBoxes) {
    // Default columns; label comes out true after OK, so the default has label on.
    CSaveIntervalDlg dialog(shell, {0x80010000, 0x8001003F}, ViewMode::Disassembly, {});
    dialog.show();
    TypeInto(Control<QLineEdit>(dialog, IDC_INTERVAL_START), "");  // an empty field is 0
    // "10" is read as hex, giving an end of 0x10.
    TypeInto(Control<QLineEdit>(dialog, IDC_INTERVAL_END), "10");
    // Data starts checked, so this click leaves the data column off after OK.
    test::Click(dialog, IDC_WITH_DATA);
    test::Click(dialog, IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.bounds().start, 0u);
    EXPECT_EQ(dialog.bounds().end, 0x10u);
    EXPECT_FALSE(dialog.columns().data);
    EXPECT_TRUE(dialog.columns().label);
    EXPECT_TRUE(shell.boxes.empty());

    CSaveIntervalDlg typed(shell, {0x80010000, 0x8001003F}, ViewMode::Byte, {});
    typed.show();
    // Lowercase hex is accepted; the test expects this typed start to give 0xA0010004.
    TypeInto(Control<QLineEdit>(typed, IDC_INTERVAL_START), "a001*0004");
    TypeInto(Control<QLineEdit>(typed, IDC_INTERVAL_END), "A00100ff");
    // The ASCII box starts checked, so this click turns the characters column off.
    test::Click(typed, IDC_WITH_ASCII);
    test::Click(typed, IDOK);
    EXPECT_EQ(typed.result(), QDialog::Accepted);
    EXPECT_EQ(typed.bounds().start, 0xA0010004u);
    EXPECT_EQ(typed.bounds().end, 0xA00100FFu);
    EXPECT_FALSE(typed.columns().characters);
}

TEST_F(SaveIntervalDlgTest, RefusedIntervalsKeepTheDialogOpen) {
    struct Case {
        const char* start;
        const char* end;
        const char* message;
    };
    // The cases, in order: a character that is not a hex digit, a space inside the end, a start
    // after the end, and an end past the valid region.
    const Case kCases[] = {
        {"8001000X", "80010010", "入力に誤りがあります"},
        {"80010000", "8001 0010", "入力に誤りがあります"},
        {"80010010", "80010000", "範囲に矛盾があります"},
        {"801FFFF0", "80200000", "有効領域外です"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.start);
        // The shell is shared across cases, so it is emptied each time to leave one box per case.
        shell.boxes.clear();
        CSaveIntervalDlg dialog(shell, {0x80010000, 0x8001003F}, ViewMode::Byte, {});
        dialog.show();
        TypeInto(Control<QLineEdit>(dialog, IDC_INTERVAL_START), c.start);
        TypeInto(Control<QLineEdit>(dialog, IDC_INTERVAL_END), c.end);
        test::Click(dialog, IDOK);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(c.message) + " / Tavik"});
        // A refused OK keeps the bounds the dialog was built with.
        EXPECT_EQ(dialog.bounds().start, 0x80010000u);
    }
}

// The command on the editor's model, against the simulated console.
struct SaveMemIntervalTest : ::testing::Test {
    // Starts the view at 0x80010000 and gives it room for four lines, which the next test expects
    // to cover 0x80010000 to 0x8001003F, that is 0x40 bytes or 16 per line.
    SaveMemIntervalTest() {
        view.JumpTo(0x80010000);
        view.LayoutLines(5 * view.charHeight());  // four lines under the header
    }
    // Runs the command on the fixture's parts; the lambda counts flushes, and `stored` receives
    // the columns chosen in the dialog.
    IntervalOutcome Run() {
        SaveIntervalInputs inputs{
            source, shell, view, disassembler, {}, nullptr, [this] { ++flushes; }};
        return RunSaveMemInterval(nullptr, inputs, stored);
    }

    ManualClock clock;
    // The simulated console and the link share one manual clock, so waits in the link advance only
    // as the clock is moved.
    sim::SimulatedConsole console{clock};
    CLink link{console, clock};
    test::FakeShell shell;
    // Reads memory through the link and reports problems to the shell.
    LinkMemorySource source{link, shell};
    MemoryView view{source};
    CDisassembler disassembler;
    IntervalColumns stored;
    test::TempDir dir;
    // How many times the command called the flush callback.
    int flushes = 0;
};

TEST_F(SaveMemIntervalTest, ExportsTheScreenAsTheDialogLeftIt) {
    const std::string path = dir.File("screen.txt");
    // Answers the file request in advance, so no file dialog waits for a user.
    shell.chooseFile(path);
    // Run() blocks in the dialog's modal loop, so the checks and clicks must run from inside it,
    // once the dialog is modal.
    test::WhenModal([](QDialog* dialog) {
        EXPECT_EQ(Control<QLineEdit>(*dialog, IDC_INTERVAL_START)->text(),
                  QStringLiteral("80010000"));
        EXPECT_EQ(Control<QLineEdit>(*dialog, IDC_INTERVAL_END)->text(),
                  QStringLiteral("8001003F"));
        test::Click(*dialog, IDC_WITH_ASCII);
        test::Click(*dialog, IDOK);
    });
    EXPECT_EQ(Run(), IntervalOutcome::Written);
    // The box left unchecked in the dialog is written back to `stored`, to be offered again next
    // time.
    EXPECT_FALSE(stored.characters);  // kept for the next time
    EXPECT_EQ(flushes, 1);

    // The expected text is built from the same 0x40 bytes read over the link, with the characters
    // column off as chosen in the dialog.
    std::vector<std::uint8_t> bytes(0x40);
    ASSERT_TRUE(link.ReadMemory(0x80010000, 0x40, bytes.data()));
    IntervalStyle style;
    style.columns.characters = false;
    const std::string file = FileBytes(path);
    EXPECT_EQ(file, IntervalText(style, 0x80010000, bytes, disassembler, {}, Utf8ToCp932));
    EXPECT_EQ(file.substr(0, 10), "80010000  ");
    // 57 characters plus CR and LF make 59 bytes per line, and four lines make 236.
    EXPECT_EQ(file.size(), 4u * 59);  // four lines of 57 characters and CRLF
}

TEST_F(SaveMemIntervalTest, NoGameNoDialog) {
    // With no game, the command shows kNotInGame and returns before opening the dialog or asking
    // for a file.
    console.SetGamePresent(false);
    // Fails the test, and closes it, should a dialog open all the same.
    QTimer::singleShot(0, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a dialog opened";
            modal->reject();
        }
    });
    EXPECT_EQ(Run(), IntervalOutcome::Cancelled);
    // Runs the pending timer when no dialog opened, so it fires now and not during a later test.
    QCoreApplication::processEvents();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kNotInGame);
    EXPECT_TRUE(shell.fileRequests.empty());
    EXPECT_EQ(flushes, 0);
}

}  // namespace
}  // namespace tavik::gui
