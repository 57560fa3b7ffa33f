// The Memory Location and Set Value dialogs through their controls.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "entry/gui/entry_dialog_ids.h"
#include "entry/gui/memory_location_dlg.h"
#include "entry/gui/set_value_dlg.h"
#include "gui/controls.h"
#include "gui_common/widget_ids.h"
#include "support/fake_shell.h"

namespace tavik::gui {
namespace {

using namespace entry_ids;
using test::Control;

// FakeShell keeps every message box the dialogs ask for. BoxTexts turns each box into one "text /
// title" string, so a whole run of boxes is checked with one comparison.
struct DialogTest : ::testing::Test {
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : shell.boxes) texts.push_back(box.text + " / " + box.title);
        return texts;
    }
    test::FakeShell shell;
};

// Memory Location

struct MemoryLocationTest : DialogTest {
    QLineEdit* Edit() { return Control<QLineEdit>(dialog, IDC_LOCATION_EDIT); }
    // Every MemoryLocationTest opens on 0x80012340. The refusal and Cancel tests expect value() to
    // still hold this.
    CMemoryLocationDlg dialog{shell, 0x80012340};
};

TEST_F(MemoryLocationTest, OpensWithTheValueInHex) {
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Memory Location"));
    // The value is shown in uppercase hex with no prefix and no leading zeros; 0x1F below shows as
    // "1F".
    EXPECT_EQ(Edit()->text(), QStringLiteral("80012340"));
    EXPECT_EQ(Edit()->maxLength(), 31);
    CMemoryLocationDlg small(shell, 0x1F);
    // small is not the fixture's dialog, so its edit is found by the object name IdName gives the
    // control id.
    EXPECT_EQ(small.findChild<QLineEdit*>(IdName(IDC_LOCATION_EDIT))->text(), QStringLiteral("1F"));
}

TEST_F(MemoryLocationTest, AcceptsTypedAddresses) {
    // The star is dropped: "8001*0000" gives 80010000. Nine digits keep the last eight, so
    // "123456789" gives 0x23456789. Lowercase hex is accepted.
    const std::pair<const char*, PsxAddress> kCases[] = {
        {"8001*0000", 0x80010000},
        {"123456789", 0x23456789},
        {"a0001234", 0xA0001234},
    };
    for (const auto& [text, value] : kCases) {
        SCOPED_TRACE(text);
        CMemoryLocationDlg location(shell, 0);
        location.show();
        auto* edit = Control<QLineEdit>(location, IDC_LOCATION_EDIT);
        // Selecting all first makes the typed keys replace the "0" the dialog opened with.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(text));
        test::Click(location, IDOK);
        EXPECT_EQ(location.result(), QDialog::Accepted);
        EXPECT_FALSE(location.isVisible());
        EXPECT_EQ(location.value(), value);
    }
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(MemoryLocationTest, RefusesInvalidAndEmptyTextAndStaysOpen) {
    dialog.show();
    // A "0x" prefix is refused, and so is empty text. Each refusal puts up one box, keeps the
    // dialog open and leaves value() unchanged, so the two cases give two boxes.
    for (const char* text : {"0x80010000", ""}) {
        SCOPED_TRACE(text);
        Edit()->setText(QString::fromUtf8(text));
        test::Click(dialog, IDOK);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.value(), 0x80012340u);
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Address not Valid! / Tavik",
                                                    "Address not Valid! / Tavik"}));
}

TEST_F(MemoryLocationTest, CancelKeepsTheValue) {
    dialog.show();
    Edit()->setText(QStringLiteral("1234"));
    // Cancel throws away the typed 1234, so value() is still the one the dialog opened with.
    test::Click(dialog, IDCANCEL);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.value(), 0x80012340u);
}

// Set Value

struct SetValueTest : DialogTest {
    QLineEdit* Hex() { return Control<QLineEdit>(dialog, IDC_VALUE_HEX); }
    QLineEdit* Dec() { return Control<QLineEdit>(dialog, IDC_VALUE_DEC); }
    // Types at the end of a field, as the user would after clicking into it.
    static void TypeAtEnd(QLineEdit* edit, const QString& text) {
        // end(false) moves the caret to the end without selecting anything, so keyClicks add to
        // the text instead of replacing it.
        edit->end(false);
        QTest::keyClicks(edit, text);
    }
    // The field is emptied with a real Backspace key press, not with setText, so the dialog reacts
    // as it does to a user's edit.
    static void Clear(QLineEdit* edit) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    CSetValueDlg dialog{shell, 1};
};

TEST_F(SetValueTest, ShowsItsFieldsRightAligned) {
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Value"));
    QStringList labels;
    // The labels are sorted before the comparison, so the order of the children does not matter.
    for (auto* label : dialog.findChildren<QLabel*>()) labels << label->text();
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"Dec.", "Hex."}));
    for (QLineEdit* edit : {Hex(), Dec()}) {
        EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
        EXPECT_EQ(edit->maxLength(), 31);
    }
    EXPECT_EQ(Hex()->text(), QStringLiteral("1"));
    EXPECT_EQ(Dec()->text(), QStringLiteral("1"));
}

// "g" is refused and the text goes back to "1". "f" is accepted, giving "1F", which is 31 in the
// decimal field.
TEST_F(SetValueTest, ALetterOutsideHexBringsBackTheValue) {
    dialog.show();
    TypeAtEnd(Hex(), QStringLiteral("g"));
    EXPECT_EQ(Hex()->text(), QStringLiteral("1"));
    TypeAtEnd(Hex(), QStringLiteral("f"));
    EXPECT_EQ(Hex()->text(), QStringLiteral("1F"));
    EXPECT_EQ(Dec()->text(), QStringLiteral("31"));
    // A refused key between the digits leaves the caret where it was.
    Hex()->setCursorPosition(1);
    QTest::keyClicks(Hex(), QStringLiteral("x"));
    EXPECT_EQ(Hex()->text(), QStringLiteral("1F"));
    EXPECT_EQ(Hex()->cursorPosition(), 1);
}

// Emptying the decimal field also empties the hex field, and OK with both fields empty gives the
// value 0.
TEST_F(SetValueTest, ClearingDecimalEmptiesBothAndOkGivesZero) {
    dialog.show();
    Clear(Dec());
    EXPECT_EQ(Hex()->text(), QString());
    EXPECT_EQ(Dec()->text(), QString());
    test::Click(dialog, IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.value(), 0);
}

TEST_F(SetValueTest, MinusOneThroughALoneSign) {
    dialog.show();
    Clear(Dec());
    TypeAtEnd(Dec(), QStringLiteral("-"));
    EXPECT_EQ(Dec()->text(), QStringLiteral("-"));  // left as typed
    TypeAtEnd(Dec(), QStringLiteral("1"));
    // "-1" is shown in hex as its 32-bit two's complement, FFFFFFFF.
    EXPECT_EQ(Hex()->text(), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(Dec()->text(), QStringLiteral("-1"));
    test::Click(dialog, IDOK);
    EXPECT_EQ(dialog.value(), -1);
}

TEST_F(SetValueTest, ADigitBeyond32BitsIsUndone) {
    dialog.show();
    Clear(Dec());
    // The keys arrive one by one. "429496729" fits in 32 bits. The final "6" would make
    // 4294967296, which is 2^32, so only that key is undone; 429496729 is 0x19999999.
    TypeAtEnd(Dec(), QStringLiteral("4294967296"));
    EXPECT_EQ(Dec()->text(), QStringLiteral("429496729"));
    EXPECT_EQ(Hex()->text(), QStringLiteral("19999999"));
    EXPECT_EQ(dialog.value(), 429496729);
}

}  // namespace
}  // namespace tavik::gui
