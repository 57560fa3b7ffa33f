#pragma once

#include <map>
#include <memory>
#include <string>

#include <QMainWindow>

#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "results/cheat_rows.h"
#include "results/result_editor.h"

class QAction;
class QMenu;
class QScrollBar;

namespace tavik::gui {

class CResultGraph;
class ResultCanvas;

inline constexpr const char* kResultSection = "Result";

// The Result/Code editor frame window: the result list as a grid of cells,
// marks, values and locations, code activation on the console, result and
// text files, and the graph of the cursor line. Created hidden at start;
// closing only hides it, so the list and the active codes stay.
class CResult : public QMainWindow {
    Q_OBJECT
  public:
    CResult(AppContext& context, LauncherMessages& launcher);
    // The console's code table is emptied: no code outlives the program.
    ~CResult() override;

    // Reads "Tavik.rst" of the current directory (Code Search's Show Results, and a
    // window shown with an empty list), silently, and takes the focus.
    void LoadResultFile();
    // The colours or the display font changed: when shown, measure the font
    // again, recompute the scroll ranges and repaint.
    void RefreshDisplay();

    // Runs a command of the table when its update rule allows it (menus,
    // accelerators and the popup all come here). False when it was ignored.
    bool RunCommand(int id);

    ResultEditor& editor() { return editor_; }
    ResultCanvas& canvas() { return *canvas_; }
    QScrollBar& verticalBar() { return *verticalBar_; }
    QScrollBar& horizontalBar() { return *horizontalBar_; }
    CResultGraph& graph() { return *graph_; }
    bool graphShown() const { return graphShown_; }

    int shown = 0;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    using Handler = void (CResult::*)();
    struct Binding {
        int id;
        Handler handler;
    };
    static const Binding kBindings[];

    void BuildMenus();
    void UpdateMenu(QMenu* menu);
    void ShowPopup(QPoint at);
    void HandleKey(QKeyEvent* event);
    void OnLeftClick(QPoint at);
    void OnLeftDoubleClick(QPoint at);
    void OnScrollAction(bool vertical, int action);
    // Code Toggle left the cursor cell alone: a tooltip at the cell says why
    // when its line can be no code.
    void ShowCodeRefusal();
    void ApplyFont();
    // After anything that may have changed the rows, the cursor or the scroll.
    void AfterChange();
    void UpdateGraph();
    void LoadFrom(const std::string& path, bool reportErrors);
    void SaveText(ResultList::TextRows which);
    // Codes for emulators: the chosen lines (marked ones with the cursor
    // column's values) as a ".cht" file or as code lines on the clipboard.
    void ExportCheatFile(CheatRows which);
    void CopyCodeLines(CheatRows which);
    // The selection, or false after saying why there is none.
    bool SelectCodes(CheatRows which, CheatSelection& selection);
    void LoadSettings();
    void SaveSettings();

    // --- command handlers ---
    void OnLoadResultFile();
    void OnSaveResultFile();
    void OnSaveTextAll() { SaveText(ResultList::TextRows::All); }
    void OnSaveTextScreen() { SaveText(ResultList::TextRows::OnScreen); }
    void OnSaveTextMarked() { SaveText(ResultList::TextRows::Marked); }
    void OnExportActiveCht() { ExportCheatFile(CheatRows::Active); }
    void OnExportMarkedCht() { ExportCheatFile(CheatRows::Marked); }
    void OnCopyActiveLines() { CopyCodeLines(CheatRows::Active); }
    void OnCopyMarkedLines() { CopyCodeLines(CheatRows::Marked); }
    void OnImportCht();
    void OnExit();
    void OnSetValue();
    void OnMemoryLocation();
    void OnMemoryEditor();
    void OnGraphic();
    void OnMarkSelected();
    void OnGotoPrevious() { editor_.GotoMarked(false); }
    void OnGotoNext() { editor_.GotoMarked(true); }
    void OnMarkTwoValued() { editor_.MarkTwoValued(); }
    void OnDeselectAll() { editor_.DeselectAll(); }
    void OnDeleteMarked() { editor_.DeleteRows(true); }
    void OnDeleteNotMarked() { editor_.DeleteRows(false); }
    void OnCodeToggle() { editor_.ToggleCode(); }
    void OnDeactivateAll() { editor_.DeactivateAllCodes(); }

    AppContext& context_;
    LauncherMessages& launcher_;
    ResultEditor editor_;
    ResultCanvas* canvas_ = nullptr;
    QScrollBar* verticalBar_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    std::unique_ptr<CResultGraph> graph_;
    bool graphShown_ = false;
    std::map<int, QAction*> actions_;
    // Keyed by QKeyCombination::toCombined(), without the keypad modifier.
    std::map<int, int> accelerators_;
    std::map<int, ResultKeyAction> keys_;
    // Never shown, it was never placed: its stored place is left alone.
    bool everShown_ = false;
};

}  // namespace tavik::gui
