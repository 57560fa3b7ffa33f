#pragma once

#include <QWidget>

#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "writers/access_panel.h"

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace tavik::gui {

// The settings file's section for the window's place and size.
inline constexpr const char* kWritersSection = "Writers";

// Control IDs of the "who writes here" window.
enum WritersId : int {
    IDC_WRITERS_LIST = 1100,
    IDC_WRITERS_MESSAGE = 1101,
    IDC_WRITERS_STOP = 1102,
    IDC_WRITERS_NOP = 1103,
};

// The instructions that write (or read) a cell while the game plays, one
// line each, filled by a timer as the watch takes its hits. A double click
// shows a line's instruction in the memory editor; "make a nop code" puts
// its nop line in the Result/Code editor. Closing stops the watch.
class CWriters final : public QWidget {
    Q_OBJECT
  public:
    CWriters(AppContext& context, LauncherMessages& launcher, QWidget* parent = nullptr);
    // Keeps the window's place and size, when it was ever shown.
    ~CWriters() override;

    // Shows the window and watches the cell, the list begun anew.
    void Watch(PsxAddress address, int size, AccessKind kind);
    // One tick of the timer (public so a test can drive it).
    void Tick();
    void Stop();
    void MakeNopCode();

    const AccessPanel& panel() const { return panel_; }
    QTreeWidget& list() { return *list_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Refresh();
    void ShowInstruction(int row);
    int CurrentRow() const;

    void SaveSettings();

    Profile& profile_;
    bool everShown_ = false;
    LauncherMessages& launcher_;
    AccessPanel panel_;
    QTreeWidget* list_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* nop_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace tavik::gui
