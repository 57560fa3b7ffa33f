// The Qt shell: file filters, the Escape key, and input held back during a wait.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui_common/qt_shell.h"

namespace tavik::gui {
namespace {

TEST(QtShellFilters, PairsBecomeQtFilters) {
    EXPECT_EQ(QtFilterFromPairs("Memory Data (*.mem)|*.mem|"),
              QStringLiteral("Memory Data (*.mem)"));
    EXPECT_EQ(QtFilterFromPairs("Result File (*.rst)|*.rst|All Files (*.*)|*.*|"),
              QStringLiteral("Result File (*.rst);;All Files (*.*)"));
    EXPECT_EQ(QtFilterFromPairs(""), QString());
}

TEST(QtShellKeys, EscapeIsDownBetweenPressAndRelease) {
    QtShell shell;
    QWidget widget;
    widget.show();
    EXPECT_FALSE(shell.escapeDown());
    QTest::keyPress(&widget, Qt::Key_Escape);
    EXPECT_TRUE(shell.escapeDown());
    QTest::keyRelease(&widget, Qt::Key_Escape);
    EXPECT_FALSE(shell.escapeDown());
}

TEST(QtShellWait, ClicksAreHeldBackWhileTheWaitCursorShows) {
    QtShell shell;
    QPushButton button(QStringLiteral("Go"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    {
        WaitCursor wait(shell);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, 0);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(QtShellWait, AMessageBoxDuringAWaitTakesKeys) {
    QtShell shell;
    WaitCursor wait(shell);
    // Escape closes the box as Cancel; should the key be held back, the
    // second timer ends the box with OK and the test fails instead of hanging.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
    });
    QTimer::singleShot(2000, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    EXPECT_EQ(shell.messageBox("Sure ?", "Tavik", MessageButtons::OkCancel, MessageIcon::Question),
              MessageAnswer::Cancel);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "the wait cursor is back";
}

}  // namespace
}  // namespace tavik::gui
