#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QPoint>

#include "app/launcher_model.h"
#include "context/app_context.h"
#include "context/launcher_messages.h"

class QPushButton;

namespace tavik::sim {
class SimConsoleWindow;
}

namespace tavik::gui {

class CCodeSearchDlg;
class CResult;
class CMemory;
class CWriters;

// Control IDs of the launcher.
enum LauncherId : int {
    IDC_CODE_SEARCH = 1000,
    IDC_RESULT_EDITOR = 1001,
    IDC_MEMORY_EDITOR = 1002,
    IDC_COMM_SETTINGS = 1004,
    IDC_EXIT_PROGRAM = 1005,
};

inline constexpr const char* kLauncherCaption = "Tavik Ver.1.32";
inline constexpr const char* kSureToExit = "Sure to Exit ?";

// The program's main window: five buttons, and the owner of the work windows
// for the whole run. With a target (the program, not most tests) it also owns
// the simulated console's window, shown while that console is the target.
class CLauncherDlg final : public QDialog, public LauncherMessages {
    Q_OBJECT
  public:
    explicit CLauncherDlg(AppContext& context, LinkTarget* target = nullptr,
                          QWidget* parent = nullptr);
    ~CLauncherDlg() override;

    // Buttons.
    void OnCodeSearch();
    void OnResultEditor();
    void OnMemoryEditor();
    void OnCommSettings();
    void OnExitProgram();
    void OnAbout();

    // Messages from the work windows.
    void OnCodeSearchClosed() override;
    void OnResultEditClosed() override;
    void OnMemEditClosed() override;
    void OnMemEditOpenAt(std::uint32_t address, int widthCode) override;
    void OnShowResults() override;
    void OnWatchAccesses(std::uint32_t address, int size, bool reads) override;
    void OnMemEditShowInstruction(std::uint32_t address) override;
    void OnMakeNopCode(std::uint32_t address) override;
    bool MemEditorHoldsPsx() const override;
    void OnDisplayOptionsChanged() override;

    CCodeSearchDlg& codeSearch() { return *codeSearch_; }
    CResult& resultEditor() { return *resultEditor_; }
    CMemory& memEditor() { return *memEditor_; }
    CWriters& writers() { return *writers_; }
    const LauncherModel& model() const { return model_; }
    // Null without a target.
    QWidget* consoleWindow() const;

  public slots:
    void done(int result) override;

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Escape asks "Sure to Exit ?" as button 5 does: one key must not end the program.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QPushButton* AddButton(int id, const char* text, void (CLauncherDlg::*handler)());
    bool OpenMemoryEditor();
    void ShowResultEditor();
    // Shows the console window while the simulated console is the target, else hides it.
    void ConsoleWindowFollowsTarget();

    AppContext& context_;
    LauncherModel model_;
    std::unique_ptr<CCodeSearchDlg> codeSearch_;
    std::unique_ptr<CResult> resultEditor_;
    std::unique_ptr<CMemory> memEditor_;
    std::unique_ptr<CWriters> writers_;
    std::unique_ptr<sim::SimConsoleWindow> console_;
    std::optional<QPoint> consoleStored_;  // where the user left it last run
    bool consolePlaced_ = false;
    bool settingsSaved_ = false;
};

}  // namespace tavik::gui
