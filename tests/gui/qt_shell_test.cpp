// The Qt shell: file filters, the Escape key, input held back during a wait,
// and message boxes wide enough for their titles.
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

// Qt sizes a box to its text; under a window manager the title bar of a box
// as narrow as "Data not Found" showed only "...".
TEST(QtShellBoxes, EveryBoxIsWideEnoughForItsTitle) {
    struct Case {
        const char* text;
        const char* title;
        MessageButtons buttons;
        MessageIcon icon;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
    };
    const Case kCases[] = {
        {"Data not Found", "Tavik", MessageButtons::Ok, MessageIcon::None, QMessageBox::Ok,
         MessageAnswer::Ok},
        {"?", "Tavik", MessageButtons::YesNo, MessageIcon::Question, QMessageBox::No,
         MessageAnswer::No},
        {"Ready to dump Memory ?", "A title longer than the text", MessageButtons::YesNoCancel,
         MessageIcon::None, QMessageBox::Yes, MessageAnswer::Yes},
    };
    QtShell shell;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.title);
        QTimer::singleShot(0, [&c] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_GE(box->width(), TitleBarWidth(box->windowTitle()));
            box->button(c.press)->click();
        });
        EXPECT_EQ(shell.messageBox(c.text, c.title, c.buttons, c.icon), c.answer);
    }
    // The need grows with the title and leaves room beside it for the frame's buttons.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    const QString title = QStringLiteral("Tavik");
    EXPECT_GT(TitleBarWidth(title), metrics.horizontalAdvance(title) + 3 * metrics.height());
    EXPECT_GT(TitleBarWidth(QStringLiteral("A title longer than the text")), TitleBarWidth(title));
}

}  // namespace
}  // namespace tavik::gui
