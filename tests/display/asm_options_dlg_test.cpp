// The Asm Display Options dialog through its controls, with the scripted shell.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "display/gui/asm_options_dlg.h"
#include "display/gui/display_ids.h"
#include "gui/controls.h"
#include "gui_common/widget_ids.h"
#include "support/fake_shell.h"

namespace tavik::gui {
namespace {

// Each test gets a fresh fixture: a FakeShell whose `boxes` record every message box shown, and a
// disassembler preset from `before`.
struct AsmOptionsDlgTest : ::testing::Test {
    test::FakeShell shell;
    CDisassembler disassembler;
    // The flags the disassembler starts with; tests compare DisasmFlags::From(disassembler) with
    // it to show that nothing was copied.
    DisasmFlags before;

    // Two options and the comment flag are set, so the dialog opens with both checked and
    // unchecked boxes. ApplyTo must run before any dialog reads the disassembler.
    AsmOptionsDlgTest() {
        before.options[static_cast<int>(DisasmOption::LuiToAddress)] = true;
        before.options[static_cast<int>(DisasmOption::Negate)] = true;
        before.comment = true;
        before.ApplyTo(disassembler);
    }

    // The default width 105 is what the rejected and cancelled cases expect DisaWidth to keep.
    // Waiting for exposure lets later clicks land on laid-out controls.
    std::unique_ptr<CAsmOptionsDlg> Open(int width = 105) {
        auto dialog = std::make_unique<CAsmOptionsDlg>(shell, disassembler, width);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
    // Controls are found by the object name IdName gives their ID; a missing one comes back null.
    static QCheckBox* Box(QDialog& d, int id) { return d.findChild<QCheckBox*>(IdName(id)); }
    static QLineEdit* Width(QDialog& d) { return d.findChild<QLineEdit*>(IdName(IDC_ASM_WIDTH)); }
    // A click on the box's indicator, at its left edge.
    static void Toggle(QCheckBox* box) {
        // A failed ASSERT here only returns from Toggle; the calling test carries on with the
        // failure recorded.
        ASSERT_NE(box, nullptr);
        // Six pixels in, at mid height, hits the indicator rather than the label.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    static void TypeWidth(QDialog& d, const char* text) {
        // Selecting first makes the typed text replace the width: "120" over "105" gives "120",
        // not "105120".
        Width(d)->selectAll();
        QTest::keyClicks(Width(d), QString::fromUtf8(text));
    }
};

// With width 120, every option box must exist, carry a label, match `before` and sit below the
// previous one, with the comment box below the last option.
TEST_F(AsmOptionsDlgTest, OpensWithTheDisassemblersFlagsAndTheWidth) {
    auto dialog = Open(120);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Asm Display Options"));
    for (int i = 0; i < kDisasmOptionCount; ++i) {
        QCheckBox* box = Box(*dialog, IDC_ASM_OPTION0 + i);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_FALSE(box->text().isEmpty());
        EXPECT_EQ(box->isChecked(), before.options[static_cast<std::size_t>(i)]) << i;
        if (i > 0) {
            EXPECT_GT(box->y(), Box(*dialog, IDC_ASM_OPTION0 + i - 1)->y());
        }
    }
    EXPECT_EQ(Box(*dialog, IDC_ASM_COMMENT)->text(), QStringLiteral("Display Asm Comments"));
    EXPECT_TRUE(Box(*dialog, IDC_ASM_COMMENT)->isChecked());
    EXPECT_GT(Box(*dialog, IDC_ASM_COMMENT)->y(),
              Box(*dialog, IDC_ASM_OPTION0 + kDisasmOptionCount - 1)->y());
    EXPECT_EQ(Width(*dialog)->text(), QStringLiteral("120"));
    // The width field stands in its group box at the lower right.
    QGroupBox* group = nullptr;
    // If several group boxes had this title, the last one found would be used.
    for (auto* g : dialog->findChildren<QGroupBox*>())
        if (g->title() == QStringLiteral("Window Width")) group = g;
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->geometry().contains(Width(*dialog)->geometry()));
    // The group's origin must lie past the dialog's middle in both directions.
    EXPECT_GT(group->x(), dialog->width() / 2);
    EXPECT_GT(group->y(), dialog->height() / 2);
}

TEST_F(AsmOptionsDlgTest, TheWidthIsCheckedBeforeAnythingIsCopied) {
    const struct {
        const char* typed;
        bool accepted;
        const char* message;
    } cases[] = {
        {"15", false, "Please enter an integer between 16 and 200."},
        {"16", true, ""},
        {"200", true, ""},
        {"201", false, "Please enter an integer between 16 and 200."},
        {"wide", false, "Please enter an integer."},
    };
    for (const auto& c : cases) {
        // The fixture is shared by all cases, so the recorded boxes and the disassembler flags are
        // reset for each one.
        shell.boxes.clear();
        before.ApplyTo(disassembler);
        auto dialog = Open();
        // The accepted branch then expects LuiToLi to be set, which this click turns on.
        Toggle(Box(*dialog, IDC_ASM_OPTION0));  // a change to copy
        TypeWidth(*dialog, c.typed);
        test::Click(*dialog, IDOK);
        if (c.accepted) {
            EXPECT_TRUE(shell.boxes.empty()) << c.typed;
            EXPECT_FALSE(dialog->isVisible()) << c.typed;
            EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.typed;
            // atoi turns the typed case text into the expected width, e.g. "200" into 200.
            EXPECT_EQ(dialog->DisaWidth(), std::atoi(c.typed));
            EXPECT_TRUE(disassembler.Option(DisasmOption::LuiToLi)) << c.typed;
        } else {
            ASSERT_EQ(shell.boxes.size(), 1u) << c.typed;
            EXPECT_EQ(shell.boxes[0].text, c.message);
            EXPECT_EQ(shell.boxes[0].title, "Tavik");
            EXPECT_TRUE(dialog->isVisible()) << c.typed << ": the dialog must stay open";
            // Although a box was toggled, the flags still equal `before`: the width check rejects
            // before anything is copied.
            EXPECT_EQ(DisasmFlags::From(disassembler), before) << c.typed;
            EXPECT_EQ(dialog->DisaWidth(), 105);
        }
    }
}

// Every option and the comment box are flipped, and `expected` mirrors each flip; the untouched
// width keeps WidthChanged false.
TEST_F(AsmOptionsDlgTest, OkCopiesEveryFlagToTheDisassembler) {
    auto dialog = Open();
    DisasmFlags expected = before;
    for (int i = 0; i < kDisasmOptionCount; ++i) {
        Toggle(Box(*dialog, IDC_ASM_OPTION0 + i));
        expected.options[static_cast<std::size_t>(i)] =
            !expected.options[static_cast<std::size_t>(i)];
    }
    Toggle(Box(*dialog, IDC_ASM_COMMENT));
    expected.comment = false;
    test::Click(*dialog, IDOK);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(DisasmFlags::From(disassembler), expected);
    EXPECT_FALSE(dialog->WidthChanged()) << "only check boxes changed: no resize";
    EXPECT_EQ(dialog->DisaWidth(), 105);
}

TEST_F(AsmOptionsDlgTest, ReportsAChangedWidth) {
    auto dialog = Open();
    TypeWidth(*dialog, "120");
    test::Click(*dialog, IDOK);
    EXPECT_TRUE(dialog->WidthChanged());
    EXPECT_EQ(dialog->DisaWidth(), 120);

    // The same 120 is typed with a leading space. The test expects it to parse to 120 and,
    // accepted through Enter, to count as no change.
    auto same = Open(120);
    TypeWidth(*same, " 120");
    QTest::keyClick(Width(*same), Qt::Key_Return);  // Enter presses the default OK
    EXPECT_EQ(same->result(), QDialog::Accepted);
    EXPECT_FALSE(same->WidthChanged());
}

TEST_F(AsmOptionsDlgTest, CancelChangesNothing) {
    auto dialog = Open();
    // A cancel after changing a box, the comment and the width must leave the flags and width as
    // opened and show no message.
    Toggle(Box(*dialog, IDC_ASM_OPTION0 + 3));
    Toggle(Box(*dialog, IDC_ASM_COMMENT));
    TypeWidth(*dialog, "150");
    test::Click(*dialog, IDCANCEL);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(DisasmFlags::From(disassembler), before);
    EXPECT_FALSE(dialog->WidthChanged());
    EXPECT_EQ(dialog->DisaWidth(), 105);
    EXPECT_TRUE(shell.boxes.empty());
}

}  // namespace
}  // namespace tavik::gui
