// Save mem from PSX and UpLoad mem to PSX through their dialog: the address
// fields as the user types and leaves them, then the transfer on the
// simulated console, file and memory byte for byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "gui/controls.h"
#include "gui/fake_launcher.h"
#include "link/check_in_game.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/raw_file.h"
#include "support/temp_dir.h"
#include "transfer/gui/transfer_commands.h"
#include "transfer/gui/transfer_dlg.h"

namespace tavik::gui {
namespace {

using namespace transfer_ids;
using Bytes = std::vector<std::uint8_t>;
using test::Control;
using test::RawFileBytes;
using test::WriteRawFile;

// Start and End find the two address fields by id, and return nullptr when the dialog has none.
QLineEdit* Start(const QWidget& dialog) {
    return Control<QLineEdit>(dialog, IDC_START_ADDRESS);
}
QLineEdit* End(const QWidget& dialog) {
    return Control<QLineEdit>(dialog, IDC_END_ADDRESS);
}

// Clicks into a field, replaces its text by typing, and leaves it with Tab.
void TypeInto(QWidget& dialog, QLineEdit* field, const QString& text) {
    // Activating the window lets setFocus take effect and the Tab key move focus away. A field is
    // read only when it loses focus.
    QApplication::setActiveWindow(&dialog);
    field->setFocus();
    // Selecting everything and pressing Delete empties the field, so the typed text replaces the
    // old text instead of being added to it.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

// The file name box of the dialog, and its Save or Open button.
void ChooseFile(QDialog& dialog, const QString& name) {
    // The file dialog's own name box and button box are found by their object names.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, name);
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    // A save dialog shows a Save button and an upload dialog an Open button, so the Open button is
    // the fallback. ASSERT only returns from this helper.
    QPushButton* button = box->button(QDialogButtonBox::Save);
    if (button == nullptr) button = box->button(QDialogButtonBox::Open);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Only labels whose buddy is one of the two address fields are kept. The file dialog's other
// labels are skipped, in findChildren order.
std::vector<QString> Labels(const QWidget& dialog) {
    std::vector<QString> texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->buddy() == Start(dialog) || label->buddy() == End(dialog))
            texts.push_back(label->text());
    }
    return texts;
}

TEST(MemLoadDlg, SaveShowsTheRangeItWasGiven) {
    // false opens the dialog in save mode; true (next test) opens it in upload mode.
    CMemLoadDlg dialog(false, 0x80000000, 0x801FFFFF);
    dialog.show();
    // The title is compared exactly, trailing space included.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save from PSX "));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    // DontConfirmOverwrite means the file dialog does not ask before replacing an existing file.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("All Files (*.*)")});
    EXPECT_EQ(Start(dialog)->text(), QStringLiteral("80000000"));
    EXPECT_EQ(End(dialog)->text(), QStringLiteral("801FFFFF"));
    EXPECT_FALSE(End(dialog)->isReadOnly());
    // The address rows sit in the dialog's own layout, below the file name.
    const auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(fileName, nullptr);
    // Positions are mapped into dialog coordinates so that fields in different layouts can be
    // compared.
    const int fileNameBottom = fileName->mapTo(&dialog, QPoint(0, fileName->height())).y();
    EXPECT_GE(Start(dialog)->mapTo(&dialog, QPoint(0, 0)).y(), fileNameBottom);
    EXPECT_GT(End(dialog)->mapTo(&dialog, QPoint(0, 0)).y(),
              Start(dialog)->mapTo(&dialog, QPoint(0, 0)).y());
    // "*.*" is every file, also the names without a dot.
    const auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    // An empty name-filter list on the file system model filters nothing.
    EXPECT_TRUE(model->nameFilters().isEmpty());
    // Exactly two buddied labels. The double space in "End  Address:" is part of the expected
    // caption.
    EXPECT_EQ(Labels(dialog), (std::vector<QString>{QStringLiteral("Start Address:"),
                                                    QStringLiteral("End  Address:")}));
}

TEST(MemLoadDlg, UploadHasNoEndToEdit) {
    // In upload mode the end comes from the file, so the end field starts empty.
    CMemLoadDlg dialog(true, 0x1F800000, 0x80000000);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Upload to PSX "));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(Start(dialog)->text(), QStringLiteral("1F800000"));
    EXPECT_EQ(End(dialog)->text(), QString());
    EXPECT_TRUE(End(dialog)->isReadOnly());
    // Typing into the read-only field leaves it empty and the given end address unchanged.
    TypeInto(dialog, End(dialog), QStringLiteral("80001000"));
    EXPECT_EQ(End(dialog)->text(), QString());
    EXPECT_EQ(dialog.endAddress(), 0x80000000u);
}

// Each field is read when it loses the focus and shown again as "%08X".
TEST(MemLoadDlg, AFieldIsReadWhenItLosesTheFocus) {
    struct Case {
        const char* typed;
        PsxAddress start;
        const char* shown;
    };
    // "1f8" is shown zero-padded as 000001F8. An empty field reads as 0. Any character that is not
    // a hex digit, the x of "0x10" included, keeps the previous 0x80012340. With the nine digits
    // "123456789" only the last eight survive, giving 0x23456789.
    const Case cases[] = {
        {"1f8", 0x1F8, "000001F8"},
        {"", 0, "00000000"},
        {"80O10000", 0x80012340, "80012340"},  // the letter O: the last address stays
        {"8001*0000", 0x80012340, "80012340"},
        {"0x10", 0x80012340, "80012340"},
        {"123456789", 0x23456789, "23456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CMemLoadDlg dialog(false, 0x80012340, 0x801FFFFF);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        Start(dialog)->setFocus();
        Start(dialog)->selectAll();
        QTest::keyClick(Start(dialog), Qt::Key_Delete);
        QTest::keyClicks(Start(dialog), QString::fromUtf8(c.typed));
        // Upper case as it is typed; the value only once the focus goes.
        EXPECT_EQ(Start(dialog)->text(), QString::fromUtf8(c.typed).toUpper());
        // While the field still has focus, the dialog's value is the old one.
        EXPECT_EQ(dialog.startAddress(), 0x80012340u);
        QTest::keyClick(Start(dialog), Qt::Key_Tab);
        // Tab has moved the focus out, which triggers the read checked on the next line.
        EXPECT_FALSE(Start(dialog)->hasFocus());
        EXPECT_EQ(dialog.startAddress(), c.start);
        EXPECT_EQ(Start(dialog)->text(), QString::fromUtf8(c.shown));
    }
}

TEST(MemLoadDlg, FieldsHoldNoMoreThanTheParseTakes) {
    CMemLoadDlg dialog(false, 0x80000000, 0x801FFFFF);
    dialog.show();
    // Forty zeros followed by a 1. The field stops taking characters before the 1 arrives, so only
    // zeros remain.
    TypeInto(dialog, End(dialog), QString(40, QLatin1Char('0')) + QStringLiteral("1"));
    EXPECT_EQ(dialog.endAddress(), 0u);  // the 1 came after the 31st character
    EXPECT_EQ(End(dialog)->text(), QStringLiteral("00000000"));
}

// The two commands as the memory editor runs them, on the simulated console.
struct TransferCommandTest : ::testing::Test {
    // Every member below depends only on those above it, which C++ constructs first.
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    test::FakeShell shell;
    test::TempDir dir;
    // The profile and the working folder are both inside the temporary directory, so a bare file
    // name lands there.
    Profile profile{dir.path / "Tavik.ini"};
    test::FixedDirectory folder{dir.path.string()};
    AppContext context{profile, shell, clock, folder, console};
    // Defaults as the tests rely on them: both the save start and the upload start begin at
    // 0x80000000.
    TransferAddresses addresses;
    std::vector<std::string> calls;
    // Each hook appends its name to `calls`, so the tests can check both which hooks ran and in
    // what order.
    TransferEditorHooks hooks{
        [this] { calls.push_back("repaint"); },
        {[this] { calls.push_back("flush"); }, [this] { calls.push_back("reload"); }}};

    TransferCommandTest() { console.RunFor(500); }  // the game has started

    // Returns an empty vector when the console memory has no span covering the range.
    Bytes Console(PsxAddress address, std::size_t size) {
        const std::uint8_t* at = console.Memory().Span(address, static_cast<std::uint32_t>(size));
        return at == nullptr ? Bytes{} : Bytes(at, at + size);
    }
    // The dialog the next command opens: its fields typed, then a file chosen.
    void WhenDialog(const QString& start, const QString& end, const QString& file) {
        // The handler runs on the next modal dialog. A null QString leaves its field untouched; an
        // empty but non-null one would clear it. ChooseFile then accepts the dialog.
        test::WhenModal([start, end, file](QDialog* dialog) {
            if (!start.isNull()) TypeInto(*dialog, Start(*dialog), start);
            if (!end.isNull()) TypeInto(*dialog, End(*dialog), end);
            ChooseFile(*dialog, file);
        });
    }
};

TEST_F(TransferCommandTest, SaveWritesTheScratchPadToTheChosenFile) {
    Bytes pattern(0x400);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>(i * 13 + (i >> 8));
    std::copy(pattern.begin(), pattern.end(), console.Memory().Span(0x1F800000, 0x400));

    // The file name alone: the dialog opens in the working folder.
    WhenDialog(QStringLiteral("1f800000"), QStringLiteral("1F8003FF"), QStringLiteral("pad.bin"));
    const auto result = SaveMemFromPsx(context, addresses, hooks);
    ASSERT_EQ(result, std::optional<TransferResult>(TransferResult::Done));
    EXPECT_EQ(RawFileBytes(dir.File("pad.bin")), pattern);
    EXPECT_EQ(addresses.saveStart, 0x1F800000u);
    EXPECT_EQ(addresses.saveEnd, 0x1F8003FFu);
    // A save leaves the upload start as it was.
    EXPECT_EQ(addresses.uploadStart, 0x80000000u);
    // A save repaints and flushes but never reloads the editor.
    EXPECT_EQ(calls, (std::vector<std::string>{"repaint", "flush"}));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(shell.waitCursors, 1);
    EXPECT_FALSE(console.GameRunning());  // the editor holds the console
}

TEST_F(TransferCommandTest, UploadWritesTheChosenFileIntoMemory) {
    Bytes content(0x200);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(0xFF - i * 3);
    const std::string path = dir.File("code.bin");
    WriteRawFile(path, content);

    // No end is typed: in upload mode the file's size sets the length. The full path is typed into
    // the name box.
    WhenDialog(QStringLiteral("1F800100"), QString(), QString::fromStdString(path));
    const auto result = UploadMemToPsx(context, addresses, hooks);
    ASSERT_EQ(result, std::optional<TransferResult>(TransferResult::Done));
    EXPECT_EQ(Console(0x1F800100, content.size()), content);
    EXPECT_EQ(addresses.uploadStart, 0x1F800100u);
    EXPECT_EQ(addresses.saveStart, 0x80000000u);
    // After an upload the editor also reloads, so it shows the new memory.
    EXPECT_EQ(calls, (std::vector<std::string>{"repaint", "flush", "reload"}));
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(TransferCommandTest, TheFieldsShowTheRememberedAddresses) {
    // As the expectations show, the three values land in the upload start, the save start and the
    // save end.
    addresses = {0x1F800010, 0xA0001000, 0xA0001FFF};
    for (const bool upload : {false, true}) {
        QString start;
        QString end;
        // The handler only reads the fields. The command then returns nullopt, as it does for a
        // cancel.
        test::WhenModal([&](QDialog* dialog) {
            start = Start(*dialog)->text();
            end = End(*dialog)->text();
        });
        const auto result = upload ? UploadMemToPsx(context, addresses, hooks)
                                   : SaveMemFromPsx(context, addresses, hooks);
        EXPECT_EQ(result, std::nullopt);  // cancelled
        EXPECT_EQ(start, upload ? QStringLiteral("1F800010") : QStringLiteral("A0001000"));
        // The end field of an upload is always empty, whatever end is remembered.
        EXPECT_EQ(end, upload ? QString() : QStringLiteral("A0001FFF"));
    }
}

TEST_F(TransferCommandTest, CancelChangesNothingAndAsksTheConsoleNothing) {
    test::WhenModal([](QDialog* dialog) {
        TypeInto(*dialog, Start(*dialog), QStringLiteral("1F800000"));
        // Rejecting after typing proves that typed text is stored only when the dialog is
        // accepted.
        dialog->reject();
    });
    EXPECT_EQ(SaveMemFromPsx(context, addresses, hooks), std::nullopt);
    EXPECT_EQ(addresses.saveStart, 0x80000000u);
    EXPECT_TRUE(calls.empty());
    // The game still running shows the console was never halted.
    EXPECT_TRUE(console.GameRunning());
    EXPECT_TRUE(shell.boxes.empty());
}

// A refused range keeps the typed addresses for the next try and leaves the
// console alone.
TEST_F(TransferCommandTest, ARefusedRangeIsSaidAndRemembered) {
    const std::string existing = dir.File("keep.bin");
    WriteRawFile(existing, {'k', 'e', 'e', 'p'});
    // The end lies one byte below the start.
    WhenDialog(QStringLiteral("80001000"), QStringLiteral("80000FFF"),
               QString::fromStdString(existing));
    EXPECT_EQ(SaveMemFromPsx(context, addresses, hooks),
              std::optional<TransferResult>(TransferResult::NothingSent));
    EXPECT_EQ(addresses.saveStart, 0x80001000u);
    EXPECT_EQ(addresses.saveEnd, 0x80000FFFu);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kTransferEndBelowStart);
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    // The existing file keeps its four bytes, so the range is refused before the file is opened
    // for writing.
    EXPECT_EQ(RawFileBytes(existing), (Bytes{'k', 'e', 'e', 'p'}));
    // Only the repaint ran, with no flush. Together with the running game, this shows that the
    // refusal comes before the console is touched.
    EXPECT_EQ(calls, std::vector<std::string>{"repaint"});
    EXPECT_TRUE(console.GameRunning());

    shell.boxes.clear();
    // The start is remembered even though the upload is refused.
    WhenDialog(QStringLiteral("BFC00000"), QString(), QString::fromStdString(existing));
    EXPECT_EQ(UploadMemToPsx(context, addresses, hooks),
              std::optional<TransferResult>(TransferResult::NothingSent));
    EXPECT_EQ(addresses.uploadStart, 0xBFC00000u);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kTransferStartNotWritable);
    EXPECT_TRUE(console.GameRunning());
}

TEST_F(TransferCommandTest, WithoutAGameTheCheckSpeaks) {
    console.SetGamePresent(false);
    // Both fields are left at their remembered values; only a file name is given.
    WhenDialog(QString(), QString(), QStringLiteral("ram.bin"));
    EXPECT_EQ(SaveMemFromPsx(context, addresses, hooks),
              std::optional<TransferResult>(TransferResult::NotReady));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kNotInGame);
    // The readiness check comes before the file is created.
    EXPECT_FALSE(std::filesystem::exists(dir.File("ram.bin")));
}

}  // namespace
}  // namespace tavik::gui
