#include "gui_common/qt_shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStringList>

namespace tavik::gui {

namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MessageButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
    }
}

// Adds the default extension when the chosen name has none.
QString WithDefaultExtension(QString path, const std::string& ext) {
    if (!ext.empty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".") + QString::fromStdString(ext);
    return path;
}

}  // namespace

QString QtFilterFromPairs(const std::string& pairs) {
    const QStringList parts =
        QString::fromStdString(pairs).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

QtShell::QtShell() {
    qApp->installEventFilter(this);
}

QtShell::~QtShell() {
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

// A box or file dialog opened during a long operation must take input and
// show the normal cursor.
class QtShell::ModalScope {
  public:
    explicit ModalScope(QtShell& shell) : shell_(shell) {
        ++shell_.modalDepth_;
        if (shell_.waitDepth_ > 0) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ModalScope() {
        if (shell_.waitDepth_ > 0) QApplication::restoreOverrideCursor();
        --shell_.modalDepth_;
    }

  private:
    QtShell& shell_;
};

MessageAnswer QtShell::messageBox(const std::string& text, const std::string& title,
                                  MessageButtons buttons, MessageIcon icon) {
    ModalScope modal(*this);
    QMessageBox box(ToQt(icon), QString::fromStdString(title), QString::fromStdString(text),
                    ToQt(buttons), QApplication::activeWindow());
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        default:
            break;
    }
    // Closed by Escape or the close box: Cancel where offered, else the only answer.
    if (buttons == MessageButtons::YesNo) return MessageAnswer::No;
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

void QtShell::beep() {
    QApplication::beep();
}

void QtShell::beginWaitCursor() {
    if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtShell::endWaitCursor() {
    if (waitDepth_ > 0 && --waitDepth_ == 0) QApplication::restoreOverrideCursor();
}

std::optional<std::string> QtShell::openFileName(const FileDialogRequest& request) {
    ModalScope modal(*this);
    const QString path = QFileDialog::getOpenFileName(
        QApplication::activeWindow(), QString::fromStdString(request.title),
        QString::fromStdString(request.initialName), QtFilterFromPairs(request.filter));
    if (path.isEmpty()) return std::nullopt;
    return WithDefaultExtension(path, request.defaultExt).toStdString();
}

std::optional<std::string> QtShell::saveFileName(const FileDialogRequest& request) {
    ModalScope modal(*this);
    QFileDialog::Options options;
    if (!request.overwritePrompt) options |= QFileDialog::DontConfirmOverwrite;
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QString::fromStdString(request.title),
        QString::fromStdString(request.initialName), QtFilterFromPairs(request.filter), nullptr,
        options);
    if (path.isEmpty()) return std::nullopt;
    return WithDefaultExtension(path, request.defaultExt).toStdString();
}

bool QtShell::escapeDown() {
    QCoreApplication::processEvents();
    return escape_;
}

bool QtShell::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
            escape_ = type == QEvent::KeyPress;
    }
    if (waitDepth_ > 0 && modalDepth_ == 0 && IsUserInput(type)) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace tavik::gui
