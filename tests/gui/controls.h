#pragma once

// A window's controls found by their IDs, and the modal dialogs it opens driven
// from inside their event loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "gui_common/widget_ids.h"

namespace tavik::test {

// The control of `parent` named after `id` (a failure when there is none).
template <typename W = QWidget>
W* Control(const QWidget& parent, int id) {
    auto* widget = parent.findChild<W*>(gui::IdName(id));
    EXPECT_NE(widget, nullptr) << "no control " << id;
    return widget;
}

// A left click on the control named after `id`.
inline void Click(const QWidget& parent, int id) {
    QWidget* widget = Control(parent, id);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Replaces a field's text as a user does: select all, type.
inline void TypeInto(QLineEdit* edit, const std::string& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// Runs `act` on the modal dialog the next call opens. A dialog `act` leaves
// open is cancelled, so a failing test never hangs in its event loop.
inline void WhenModal(std::function<void(QDialog*)> act) {
    QTimer::singleShot(0, [act] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr);
        act(modal);
        if (modal->isVisible()) modal->reject();
    });
}

}  // namespace tavik::test
