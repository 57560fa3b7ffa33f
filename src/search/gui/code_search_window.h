#pragma once

#include <QDialog>
#include <QPoint>

#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "search/search_types.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tavik::gui {

class CCodeSearchDlg;

// The Code Search window: one button per comparison, the counters, the three
// option boxes and the progress bar. The state it shows lives in CCodeSearchDlg.
class CodeSearchWindow final : public QDialog {
    Q_OBJECT
  public:
    // Opens at the place stored in "Search", else at `defaultPlace`.
    CodeSearchWindow(CCodeSearchDlg& owner, AppContext& context, LauncherMessages& launcher,
                     QWidget* parent, QPoint defaultPlace);
    ~CodeSearchWindow() override;

    // Position and the two saved options into the profile.
    void SaveSettings();
    void RefreshButtons();
    // The counters and buttons after the search state changed.
    void AfterOperation();

    void accept() override;  // Exit
    void reject() override;  // Esc

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QPushButton* AddButton(int id, const char* caption, int x, int y, int width,
                           void (CodeSearchWindow::*handler)());
    QCheckBox* AddCheckBox(int id, const char* caption, int x, int y, int width, bool checked);
    void ReadOptions();
    void ShowCounters();

    void OnStartSearch();
    void OnRestrict();
    void OnLessThan() { Continue(SearchMode::LessThan); }
    void OnGreaterThan() { Continue(SearchMode::GreaterThan); }
    void OnDifferentThan() { Continue(SearchMode::DifferentThan); }
    void OnEqualsTo() { Continue(SearchMode::EqualsTo); }
    void OnChangeAmount();
    void OnBitsOff() { AskBitsAndContinue(SearchMode::BitsOff); }
    void OnBitsOn() { AskBitsAndContinue(SearchMode::BitsOn); }
    void OnSameAsSnapshot();
    void OnShowResults();
    void OnReinitialize();
    void OnWriteDump();
    void OnHistory();
    void OnOptions();

    void OnUndoStep();
    void OnRedoStep();
    void OnSaveHunt();
    void OnOpenHunt();

    void Continue(SearchMode mode);
    void AskBitsAndContinue(SearchMode mode);

    CCodeSearchDlg& owner_;
    AppContext& context_;
    LauncherMessages& launcher_;
    QLabel* searchNumber_ = nullptr;
    QLabel* results_ = nullptr;
    QCheckBox* offline_ = nullptr;
    QCheckBox* confirm_ = nullptr;
    QCheckBox* dataCheck_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

}  // namespace tavik::gui
