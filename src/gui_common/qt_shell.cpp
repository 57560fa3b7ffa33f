#include "gui_common/qt_shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

#include "gui_common/run_modal.h"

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

// Qt sizes a box to its text, and a short text ("Data not Found") leaves the
// title bar so little room that the window manager shows only "...". An empty
// row as wide as the title needs holds the box open and changes nothing else.
void WidenForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    const int width = TitleBarWidth(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int TitleBarWidth(const QString& title) {
    // Window managers draw the title bold, in about the font Qt keeps for
    // title bars. Beside it: the window icon and the minimize, maximize and
    // close buttons, each about as wide as the bar is tall, and the gaps and
    // margins around them; seven bar heights in all, as openbox needs them.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    constexpr int kBarsBesideTheTitle = 7;
    constexpr int kBarPadding = 4;
    return metrics.horizontalAdvance(title) +
           kBarsBesideTheTitle * (metrics.height() + kBarPadding);
}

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
    WidenForTitle(box);
    switch (RunModal(box)) {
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
    return AskFileName(request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtShell::saveFileName(const FileDialogRequest& request) {
    return AskFileName(request, QFileDialog::AcceptSave);
}

std::optional<std::string> QtShell::AskFileName(const FileDialogRequest& request, int acceptMode) {
    ModalScope modal(*this);
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.initialName),
                       QtFilterFromPairs(request.filter));
    const auto mode = static_cast<QFileDialog::AcceptMode>(acceptMode);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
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
