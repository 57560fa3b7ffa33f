#pragma once

#include <map>
#include <memory>
#include <string>

#include <QMainWindow>

#include "commands/gui/command_menus.h"
#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "results/cheat_rows.h"
#include "results/result_command_handlers.h"
#include "results/result_editor.h"

class QScrollBar;

namespace tavik::gui {

class CResultGraph;
class ResultCanvas;

inline constexpr const char* kResultSection = "Result";

// The Result/Code editor frame window: the result list as a grid of cells,
// marks, values and locations, code activation on the console, result and
// text files, and the graph of the cursor line. Created hidden at start;
// closing only hides it, so the list and the active codes stay.
class CResult : public QMainWindow, private ResultCommandTarget {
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
    // The nop line of the instruction at `address`, the cursor on it (see
    // ResultEditor::MakeNopCode).
    void MakeNopCode(std::uint32_t address);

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
    void OnLoadResultFile() override;
    void OnSaveResultFile() override;
    void OnSaveTextAll() override { SaveText(ResultList::TextRows::All); }
    void OnSaveTextScreen() override { SaveText(ResultList::TextRows::OnScreen); }
    void OnSaveTextMarked() override { SaveText(ResultList::TextRows::Marked); }
    void OnExportActiveCht() override { ExportCheatFile(CheatRows::Active); }
    void OnExportMarkedCht() override { ExportCheatFile(CheatRows::Marked); }
    void OnCopyActiveLines() override { CopyCodeLines(CheatRows::Active); }
    void OnCopyMarkedLines() override { CopyCodeLines(CheatRows::Marked); }
    void OnImportCht() override;
    void OnExit() override;
    void OnSetValue() override;
    void OnMemoryLocation() override;
    void OnMemoryEditor() override;
    void WatchCursorCell(bool reads);
    void OnWhoWrites() override { WatchCursorCell(false); }
    void OnWhoReads() override { WatchCursorCell(true); }
    void OnGraphic() override;
    void OnMarkSelected() override;
    void OnGotoPrevious() override { editor_.GotoMarked(false); }
    void OnGotoNext() override { editor_.GotoMarked(true); }
    void OnMarkTwoValued() override { editor_.MarkTwoValued(); }
    void OnDeselectAll() override { editor_.DeselectAll(); }
    void OnDeleteMarked() override { editor_.DeleteRows(true); }
    void OnDeleteNotMarked() override { editor_.DeleteRows(false); }
    void OnCodeToggle() override { editor_.ToggleCode(); }
    void OnDeactivateAll() override { editor_.DeactivateAllCodes(); }

    AppContext& context_;
    LauncherMessages& launcher_;
    ResultEditor editor_;
    ResultCanvas* canvas_ = nullptr;
    QScrollBar* verticalBar_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    std::unique_ptr<CResultGraph> graph_;
    bool graphShown_ = false;
    CommandMenus menus_;
    std::map<int, ResultKeyAction> keys_;
    // Never shown, it was never placed: its stored place is left alone.
    bool everShown_ = false;
};

}  // namespace tavik::gui
