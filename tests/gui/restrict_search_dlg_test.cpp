// The Restrict Search dialog from the keyboard: what a person types replaces
// the remembered numbers instead of being added to them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "gui/controls.h"
#include "gui_common/run_modal.h"
#include "search/gui/restrict_search_dlg.h"
#include "support/fake_shell.h"

namespace tavik::gui {
namespace {

// Keys go to whichever control has the focus, as they do for a person.
void Type(const QString& keys) {
    for (const QChar key : keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (key == QLatin1Char('\t'))
            QTest::keyClick(focus, Qt::Key_Tab);
        else if (key == QLatin1Char(' '))
            QTest::keyClick(focus, Qt::Key_Space);
        else
            QTest::keyClick(focus, key.toLatin1());
    }
}

TEST(RestrictSearchDlg, TypingReplacesTheRememberedNumbers) {
    struct Case {
        const char* name;
        BoundsInput remembered;
        const char* keys;  // '\t' Tab, ' ' Space
        BoundsInput typed;
    };
    const Case kCases[] = {
        {"the focus is on Min, its text selected", {false, "2", ""}, "80", {false, "80", "80"}},
        {"ticking Upper Limit, then Tab, selects Max",
         {false, "2", ""},
         "5\t \t9",
         {true, "5", "9"}},
        {"a remembered Max is selected on Tab too", {true, "1", "100"}, "3\t\t7", {true, "3", "7"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        test::FakeShell shell;
        QWidget owner;  // the Code Search window
        owner.show();
        CRestrictSearchDlg dialog(shell, kRestrictCaption, c.remembered, &owner);
        test::WhenModal([&](QDialog* d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            Type(QString::fromLatin1(c.keys));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        ASSERT_EQ(RunModal(dialog), QDialog::Accepted);
        EXPECT_EQ(dialog.input().upperLimit, c.typed.upperLimit);
        EXPECT_EQ(dialog.input().minText, c.typed.minText);
        EXPECT_EQ(dialog.input().maxText, c.typed.maxText);
        EXPECT_TRUE(shell.boxes.empty());
    }
}

}  // namespace
}  // namespace tavik::gui
