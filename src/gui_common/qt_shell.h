#pragma once

#include <QObject>

#include "platform/shell.h"

class QWidget;

namespace tavik::gui {

// The Shell on the Qt desktop. While the wait cursor shows, user input other
// than Escape is held back, so a long operation that polls escapeDown() cannot
// be re-entered through a click.
class QtShell final : public QObject, public Shell {
    Q_OBJECT
  public:
    QtShell();
    ~QtShell() override;

    MessageAnswer messageBox(const std::string& text, const std::string& title,
                             MessageButtons buttons, MessageIcon icon) override;
    void beep() override;
    void beginWaitCursor() override;
    void endWaitCursor() override;
    std::optional<std::string> openFileName(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override;
    bool escapeDown() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class ModalScope;
    // A file dialog modal to the active window; `acceptMode` a QFileDialog::AcceptMode.
    std::optional<std::string> AskFileName(const FileDialogRequest& request, int acceptMode);
    int waitDepth_ = 0;
    int modalDepth_ = 0;
    bool escape_ = false;
};

// "Text (*.a)|*.a|All Files (*.*)|*.*|" -> "Text (*.a);;All Files (*.*)".
QString QtFilterFromPairs(const std::string& pairs);

// How wide a window must be for a window manager's title bar to show `title`
// whole beside the window icon and the frame buttons.
int TitleBarWidth(const QString& title);

}  // namespace tavik::gui
