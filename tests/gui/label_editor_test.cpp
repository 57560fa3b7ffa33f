// The Label Editor through its controls: value and op-code in step, the
// invalid op-code's message, "restore", the CP932 limits of the text fields,
// and what OK leaves in the program's tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "context/app_context.h"
#include "gui/controls.h"
#include "gui/fake_launcher.h"
#include "labels/gui/label_editor_dlg.h"
#include "support/fake_shell.h"
#include "support/scripted_port.h"
#include "support/temp_dir.h"

namespace tavik::gui {
namespace {

using namespace label_editor_ids;
using test::Control;

// The address of the edited word; the branch test below computes its target relative to it.
constexpr PsxAddress kAt = 0x80010000;
constexpr std::uint32_t kLoad = 0x8FA80010;             // lw t0,$0010(sp)
// The word before the first edit, which Restore brings back; the dialog shows it in the read-only
// first-value field.
constexpr std::uint32_t kFirst = 0x24021234;            // addiu v0,zero,#$1234
const std::string kKatakana = "\xD7\xCD\xDE\xD9";       // ﾗﾍﾞﾙ
const std::string kKanji = "\x93\xFA\x96\x7B\x8C\xEA";  // 日本語

// Replaces a field's text as a user does: select all, delete, type. Japanese
// comes as key events that carry their text, the way an input method sends it.
void TypeInto(QLineEdit* edit, const QString& text) {
    // ASSERT_NE in a void function returns early, so a missing field never reaches the calls
    // below.
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    // Delete on the selected text empties the field before the new characters are typed.
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        // ASCII characters go through QTest::keyClick as ordinary key presses.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
            continue;
        }
        // Key code 0 with a text: QLineEdit inserts the event's text, so these characters meet the
        // same validator and length checks as typed keys.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Returns an empty string when the id names no line edit, so a missing control fails the
// comparison instead of dereferencing null.
QString Text(const QWidget& dialog, int id) {
    auto* edit = Control<QLineEdit>(dialog, id);
    return edit != nullptr ? edit->text() : QString();
}

struct LabelEditorTest : ::testing::Test {
    // The default request is editable and puts the caret in the comment; the label and comment are
    // given as CP932 bytes.
    LabelEditRequest Request(bool editable = true,
                             LabelEditorFocus focus = LabelEditorFocus::Comment) {
        LabelEditRequest request;
        request.address = kAt;
        request.word = kLoad;
        request.first = kFirst;
        request.editable = editable;
        request.focus = focus;
        request.label = kKatakana;
        request.comment = kKanji;
        return request;
    }
    void PressOk(QDialog& dialog) { test::Click(dialog, IDOK); }

    test::FakeShell shell;
    CAssembler assembler;
};

TEST_F(LabelEditorTest, OpensOnTheWordItsLabelAndComment) {
    CLabelEditorDlg dialog(shell, Request(), assembler);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Label Editor"));
    // The location is shown as eight uppercase hex digits, and the op-code field is the
    // disassembly of kLoad.
    EXPECT_EQ(Text(dialog, IDC_LABEL_LOCATION), QStringLiteral("80010000"));
    EXPECT_EQ(Text(dialog, IDC_LABEL_FIRST_VALUE), QStringLiteral("24021234"));
    EXPECT_EQ(Text(dialog, IDC_LABEL_VALUE), QStringLiteral("8FA80010"));
    EXPECT_EQ(Text(dialog, IDC_LABEL_OPCODE), QStringLiteral("lw t0,$0010(sp)"));
    // The CP932 label and comment are shown converted to Unicode text.
    EXPECT_EQ(Text(dialog, IDC_LABEL_TEXT), QStringLiteral("ﾗﾍﾞﾙ"));
    EXPECT_EQ(Text(dialog, IDC_LABEL_COMMENT), QStringLiteral("日本語"));
    EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_LABEL_LOCATION)->isReadOnly());
    EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_LABEL_FIRST_VALUE)->isReadOnly());
    EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_LABEL_VALUE)->isEnabled());
    // Enter puts the caret in the comment, Shift+Enter in the label.
    EXPECT_EQ(dialog.focusWidget(), Control<QLineEdit>(dialog, IDC_LABEL_COMMENT));
    // LabelEditorFocus::Label moves the opening caret to the label field.
    CLabelEditorDlg labelFirst(shell, Request(true, LabelEditorFocus::Label), assembler);
    labelFirst.show();
    EXPECT_EQ(labelFirst.focusWidget(), Control<QLineEdit>(labelFirst, IDC_LABEL_TEXT));
}

TEST_F(LabelEditorTest, ValueAndOpCodeFollowEachOther) {
    CLabelEditorDlg dialog(shell, Request(), assembler);
    dialog.show();
    auto* value = Control<QLineEdit>(dialog, IDC_LABEL_VALUE);
    auto* opCode = Control<QLineEdit>(dialog, IDC_LABEL_OPCODE);

    // Editing the value updates the op-code at once: 0x2442FFF0 disassembles to "addiu
    // v0,v0,#$fff0".
    TypeInto(value, QStringLiteral("2442fff0"));
    EXPECT_EQ(opCode->text(), QStringLiteral("addiu v0,v0,#$fff0"));
    // A character that is no hex digit does not stay; the word does not change.
    QTest::keyClick(value, Qt::Key_Home);
    QTest::keyClicks(value, QStringLiteral("x"));
    EXPECT_EQ(value->text(), QStringLiteral("2442fff0"));
    EXPECT_EQ(value->cursorPosition(), 0);
    EXPECT_EQ(opCode->text(), QStringLiteral("addiu v0,v0,#$fff0"));
    // Empty is the word 0.
    TypeInto(value, QString());
    EXPECT_EQ(opCode->text(), QStringLiteral("nop"));

    // Branch targets are relative to the edited address.
    TypeInto(opCode, QStringLiteral("beq v0,zero,$80010020"));
    EXPECT_EQ(value->text(), QStringLiteral("10400007"));
    EXPECT_EQ(opCode->text(), QStringLiteral("beq v0,zero,$80010020"));
    // OK takes the word assembled from the op-code, with no box shown.
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.outcome().word, 0x10400007u);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(LabelEditorTest, AnInvalidOpCodeKeepsTheDialogOpen) {
    CLabelEditorDlg dialog(shell, Request(), assembler);
    dialog.show();
    auto* opCode = Control<QLineEdit>(dialog, IDC_LABEL_OPCODE);
    // This op-code is not accepted, and the value field is left empty instead of keeping a stale
    // word.
    TypeInto(opCode, QStringLiteral("lw t0,-16(sp)"));
    EXPECT_EQ(Text(dialog, IDC_LABEL_VALUE), QString());
    // The first OK shows "Op. Code not Valid!", keeps the dialog open and puts the caret back in
    // the op-code.
    PressOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "Op. Code not Valid!");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    EXPECT_EQ(dialog.focusWidget(), opCode);

    // In a region that cannot be written the word goes nowhere: no question.
    CLabelEditorDlg readOnly(shell, Request(false), assembler);
    readOnly.show();
    EXPECT_FALSE(Control<QLineEdit>(readOnly, IDC_LABEL_VALUE)->isEnabled());
    TypeInto(Control<QLineEdit>(readOnly, IDC_LABEL_OPCODE), QStringLiteral("bogus"));
    PressOk(readOnly);
    EXPECT_EQ(readOnly.result(), QDialog::Accepted);
    EXPECT_EQ(shell.boxes.size(), 1u);
}

TEST_F(LabelEditorTest, RestoreBringsBackTheWordBeforeTheFirstEdit) {
    CLabelEditorDlg dialog(shell, Request(), assembler);
    dialog.show();
    // Restore is clicked while the op-code is invalid, to show that it recovers from that state.
    TypeInto(Control<QLineEdit>(dialog, IDC_LABEL_OPCODE), QStringLiteral("bogus"));
    test::Click(dialog, IDC_LABEL_RESTORE);
    // Restore brings back request.first (kFirst), not the word the dialog opened on (kLoad), and
    // moves the caret to the value field.
    EXPECT_EQ(Text(dialog, IDC_LABEL_VALUE), QStringLiteral("24021234"));
    EXPECT_EQ(Text(dialog, IDC_LABEL_OPCODE), QStringLiteral("addiu v0,zero,#$1234"));
    EXPECT_EQ(dialog.focusWidget(), Control<QLineEdit>(dialog, IDC_LABEL_VALUE));
    PressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.outcome().word, kFirst);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(LabelEditorTest, AnUnknownWordLeavesOnlyTheTexts) {
    LabelEditRequest request = Request();
    request.word.reset();
    request.editable = false;
    CLabelEditorDlg dialog(shell, request, assembler);
    dialog.show();
    EXPECT_EQ(Text(dialog, IDC_LABEL_VALUE), QStringLiteral("????????"));
    EXPECT_FALSE(Control<QLineEdit>(dialog, IDC_LABEL_VALUE)->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(dialog, IDC_LABEL_OPCODE)->isReadOnly());
    EXPECT_FALSE(Control<QPushButton>(dialog, IDC_LABEL_RESTORE)->isEnabled());
}

TEST_F(LabelEditorTest, TextFieldsHoldWhatTheirCp932FieldsHold) {
    CLabelEditorDlg dialog(shell, Request(), assembler);
    dialog.show();
    auto* label = Control<QLineEdit>(dialog, IDC_LABEL_TEXT);
    auto* comment = Control<QLineEdit>(dialog, IDC_LABEL_COMMENT);
    struct Case {
        QLineEdit* edit;
        QString typed;
        QString kept;
    };
    // The label holds 15 CP932 bytes: 15 ASCII characters, 7 two-byte kanji or 15 one-byte
    // half-width katakana.
    const Case kCases[] = {
        {label, QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("abcdefghijklmno")},
        // Seven kanji are 14 bytes; an eighth would need 16.
        {label, QStringLiteral("日本語日本語日本"), QStringLiteral("日本語日本語日")},
        {label, QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ"), QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ")},
        {comment, QStringLiteral("x日本語日本語日本語日本語日本語日本"),
         QStringLiteral("x日本語日本語日本語日本語日本語")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed.toStdString());
        TypeInto(c.edit, c.typed);
        EXPECT_EQ(c.edit->text(), c.kept);
    }
    // A character CP932 has no code for is refused.
    TypeInto(label, QStringLiteral("ab"));
    // insert() is used because this character is outside the range the key-event helper sends.
    label->insert(QStringLiteral("😀"));
    EXPECT_EQ(label->text(), QStringLiteral("ab"));
    PressOk(dialog);
    // The outcome texts are CP932 bytes: the comment is "x" followed by five copies of kKanji.
    EXPECT_EQ(dialog.outcome().label, "ab");
    EXPECT_EQ(dialog.outcome().comment, "x" + kKanji + kKanji + kKanji + kKanji + kKanji);
}

// Builds a full AppContext on a scripted port, with its profile in a temporary directory, so
// EditLabel can update the real tables.
struct EditLabelTest : LabelEditorTest {
    test::ScriptedPort port;
    ManualClock clock;
    test::TempDir dir;
    Profile profile{dir.path / "Tavik.ini"};
    test::FixedDirectory directory;
    AppContext context{profile, shell, clock, directory, port};
    std::vector<std::pair<PsxAddress, std::uint32_t>> stored;

    // Records each word store and reports success, so the test can see what EditLabel writes and
    // where.
    StoreWord Store() {
        return [this](PsxAddress address, std::uint32_t word) {
            stored.emplace_back(address, word);
            return true;
        };
    }
};

TEST_F(EditLabelTest, OkChangesTheCacheTheListsAndTheTables) {
    context.labels.SetLabel(kAt, kKatakana);
    // The request is prepared for kAt + 2, and the test expects both the store and the label at
    // kAt.
    const LabelEditRequest request =
        PrepareLabelEdit(kAt + 2, kLoad, true, LabelEditorFocus::Label, context.edited,
                         context.labels, context.comments);
    // The callback takes the place of the modal run: it fills the fields, clicks OK and returns
    // the dialog's result.
    const bool accepted = EditLabel(context, request, Store(), nullptr, [](QDialog& dialog) {
        TypeInto(Control<QLineEdit>(dialog, IDC_LABEL_VALUE), QStringLiteral("00000000"));
        TypeInto(Control<QLineEdit>(dialog, IDC_LABEL_TEXT), QStringLiteral("日本"));
        TypeInto(Control<QLineEdit>(dialog, IDC_LABEL_COMMENT), QStringLiteral("patched"));
        test::Click(dialog, IDOK);
        return dialog.result();
    });
    EXPECT_TRUE(accepted);
    // Exactly one store, of the word 0 typed in the value field, at kAt.
    EXPECT_EQ(stored, (std::vector<std::pair<PsxAddress, std::uint32_t>>{{kAt, 0}}));
    ASSERT_EQ(context.edited.Count(), 1u);
    // The edit list keeps the word from before the edit, kLoad, so the change can be traced back.
    EXPECT_EQ(context.edited.Entries()[0].before, kLoad);
    // The label table holds the new label as its CP932 bytes.
    EXPECT_EQ(context.labels.FindLabel(kAt), "\x93\xFA\x96\x7B");
    EXPECT_EQ(context.comments.FindCommentText(kAt), "patched");
    // The disassembler the rows use names the address by its new label.
    EXPECT_EQ(context.disassembler.LookupLabel(kAt), "日本");
    EXPECT_TRUE(shell.boxes.empty());
    // The word reaches memory only through Store; nothing is written to the port.
    EXPECT_TRUE(port.written().empty());
}

TEST_F(EditLabelTest, CancelChangesNothing) {
    context.labels.SetLabel(kAt, kKatakana);
    const LabelEditRequest request =
        PrepareLabelEdit(kAt, kLoad, true, LabelEditorFocus::Comment, context.edited,
                         context.labels, context.comments);
    // The value and the label are changed and then cancelled, to show that neither change is kept.
    const bool accepted = EditLabel(context, request, Store(), nullptr, [](QDialog& dialog) {
        TypeInto(Control<QLineEdit>(dialog, IDC_LABEL_VALUE), QStringLiteral("1"));
        TypeInto(Control<QLineEdit>(dialog, IDC_LABEL_TEXT), QString());
        test::Click(dialog, IDCANCEL);
        return dialog.result();
    });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(stored.empty());
    // Cancel adds no edit entry, stores no word and keeps the old label, even though the field was
    // emptied.
    EXPECT_TRUE(context.edited.Empty());
    EXPECT_EQ(context.labels.FindLabel(kAt), kKatakana);
}

}  // namespace
}  // namespace tavik::gui
