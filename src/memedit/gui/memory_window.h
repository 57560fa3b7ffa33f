#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QFont>
#include <QKeySequence>
#include <QMainWindow>

#include "commands/gui/command_menus.h"
#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "debug/gui/break_point_dlg.h"
#include "debug/registers_model.h"
#include "debug/run_control.h"
#include "display/gui/colors_dlg.h"
#include "display/gui/display_font.h"
#include "display/log_font.h"
#include "display/memory_settings.h"
#include "interval/interval_text.h"
#include "labels/label_edit.h"
#include "labels/project_session.h"
#include "memedit/home_position.h"
#include "memedit/memory_command_handlers.h"
#include "memedit/memory_commands.h"
#include "memedit/memory_keys.h"
#include "memsearch/memory_search_command.h"
#include "memview/link_memory_source.h"
#include "memview/memory_view.h"
#include "memview/report_scan.h"
#include "navigation/follow_stack.h"
#include "navigation/jump_dialog_model.h"
#include "transfer/gui/transfer_commands.h"
#include "transfer/memory_transfer.h"

class QScrollBar;

namespace tavik::gui {

class MemoryCanvas;
class CRegistersDlg;
class ObserveWindows;

inline constexpr const char* kMemoryEditorCaption = "Memory / Asm Editor";
inline constexpr const char* kDeselectAllMarked = "Deselect All Marked ?   ";

// The Memory / Asm Editor frame window: the model of MemoryView painted by a
// MemoryCanvas, the menu of the command table, the accelerators and the keys
// the window handles itself. While open it holds the console frozen
// (holdsPsx); closing hides it, writes the edits back and lets the game run on.
class CMemory : public QMainWindow, private MemoryCommandTarget {
    Q_OBJECT
  public:
    CMemory(AppContext& context, LauncherMessages& launcher);
    ~CMemory() override;

    // Focus, jump (with region switch), the view in `mode`; Resume when the
    // editor does not hold the console.
    void ShowAddress(std::uint32_t address, ViewMode mode = ViewMode::Byte);

    // Runs a command of the table when its update rule allows it (menus,
    // accelerators and the popup all come here). False when it was ignored.
    bool RunCommand(int id);
    MemoryCommandState CommandState() const;

    MemoryView& view() { return view_; }
    MemoryCanvas& canvas() { return *canvas_; }
    QScrollBar& scrollBar() { return *scrollBar_; }
    const QFont& displayFont() const;
    const HomePosition& home() const { return home_; }
    const FollowStack& followStack() const { return follow_; }

    // Choosers of the Colors and Fonts commands; tests script them.
    ColorChooser colorChooser = SystemColorChooser();
    FontChooser fontChooser = SystemFontChooser();

    // Whether the editor holds the console frozen: from the launcher's
    // opening it until it closes, except while one of its runs lets the game go.
    bool holdsPsx() const { return holdsPsx_; }
    // The launcher opened the editor over a frozen console, or closed it.
    void OpenedByLauncher() { holdsPsx_ = true; }
    void ClosedByLauncher() { holdsPsx_ = false; }
    // A watch of "who writes here" lets the game play while the editor is open.
    void ReleaseHold() { holdsPsx_ = false; }

    // Run control: the commands of the HBP menu, Run PSX and the double click.
    RunControl& runControl() { return run_; }
    // The registers window while it exists (Ctrl+R, or created by a hit).
    CRegistersDlg* registersWindow() const { return registers_; }
    ObserveWindows& observeWindows();

    // Hooks for the windows that follow the runs; empty until they are wired.
    // Told where each run stands, after the observe windows (tests watch it).
    std::function<void(RunPhase phase)> notifyObserveWindows;
    // A breakpoint hit was taken on a Caetla cartridge and the link holds the
    // registers of the hit: the registers window is created if absent and
    // refreshed.
    std::function<void()> onBreakHit;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void HandleKey(QKeyEvent* event);
    bool HandleDirectKey(const DirectKey& key);
    void AfterMove();
    void ApplyViewMode(ViewMode mode);
    void ResizeToCharacters(int characters);
    void ApplyFont(const QFont& font);
    void LoadSettings();
    void SaveSettings();
    void ReleaseConsole();
    void OpenJumpDialog(JumpListMode mode);
    void JumpTo(PsxAddress address);
    void WireRunControl();
    void ShowHit(PsxAddress pc);
    PsxAddress CursorAddress() const { return view_.base() | view_.cursor(); }
    void OnDoubleClick(QPoint at);

    // --- command handlers ---
    void OnExit() override;
    void OnByte() override { ApplyViewMode(ViewMode::Byte); }
    void OnHalfWord() override { ApplyViewMode(ViewMode::HalfWord); }
    void OnWord() override { ApplyViewMode(ViewMode::Word); }
    void OnDisassembly() override { ApplyViewMode(ViewMode::Disassembly); }
    void OnSmallChars() override;
    void OnLargeChars() override;
    void OnToggleMark() override;
    void OnPrevMark() override;
    void OnNextMark() override;
    void OnDeselectAll() override;
    void OnJumpAbsolute() override { OpenJumpDialog(JumpListMode::Absolute); }
    void OnJumpLabel() override { OpenJumpDialog(JumpListMode::Label); }
    void OnJumpComment() override { OpenJumpDialog(JumpListMode::Comment); }
    void OnJumpMarked() override { OpenJumpDialog(JumpListMode::Marked); }
    void OnJumpEdited() override { OpenJumpDialog(JumpListMode::Edited); }
    void OnJumpRa() override;
    void OnSetHome() override;
    void OnGoHome() override;
    void OnTop() override;
    void OnBottom() override;
    void OnKu() override { JumpTo(0x00000000); }
    void OnK0() override { JumpTo(0x80000000); }
    void OnK1() override { JumpTo(0xA0000000); }
    void OnExtended() override { JumpTo(0x1F000000); }
    void OnBios() override { JumpTo(0xBFC00000); }
    void OnScratchPad() override { JumpTo(0x1F800000); }
    void OnInitialHome() override { JumpTo(kInitialHomeAddress); }
    void OnGoBack() override;
    void OnFollow() override;
    void OnDisplayOptions() override;
    void OnColors() override;
    void OnFonts() override;
    void OnRunPsx() override { run_.RunPsx(); }
    void OnSimpleBreak() override;
    void OnRunTillHbp() override { run_.RunToBreakpoint(run_.lastRunTarget, false); }
    void OnConditionalBreak() override { run_.RunToBreakpoint(CursorAddress(), true); }
    void OnStepInto() override { run_.StepInto(); }
    void OnStepOver() override { run_.StepOver(); }
    void OnRunToReturn() override { run_.RunToReturn(); }
    void OnSetHbp() override;
    void WatchCaretByte(bool reads);
    void OnWhoWrites() override { WatchCaretByte(false); }
    void OnWhoReads() override { WatchCaretByte(true); }
    void OnNopCode() override;
    void DisplayOptionsChanged();
    TransferEditorHooks TransferHooks();
    void OnSaveMem() override;
    void OnUploadMem() override;
    void EditLabelAtCursor(LabelEditorFocus focus);
    void OnLabel() override { EditLabelAtCursor(LabelEditorFocus::Comment); }
    void OnLabelField() override { EditLabelAtCursor(LabelEditorFocus::Label); }
    void OnOpenProject() override;
    void OnSaveProject() override;
    void OnSaveProjectAs() override;
    void OnClearAnalysis() override;
    void WriteReport(ReportKind kind);
    void OnReportAbsolute() override { WriteReport(ReportKind::Absolute); }
    void OnReportJal() override { WriteReport(ReportKind::Jal); }
    void OnReportSlti() override { WriteReport(ReportKind::Slti); }
    void OnSaveInterval() override;
    EditorSearch SearchTarget();
    void OpenSearchDialog(SearchKind kind);
    void OnSearchValue() override { OpenSearchDialog(SearchKind::Bytes); }
    void OnSearchString() override { OpenSearchDialog(SearchKind::String); }
    void OnSearchFuzzy() override { OpenSearchDialog(SearchKind::Fuzzy); }
    void OnSearchAgain() override;
    void FindListing(ListingDirection direction, bool fromDialog);
    void OnSearchListing() override;
    void OnListingNext() override { FindListing(ListingDirection::Down, false); }
    void OnListingBack() override { FindListing(ListingDirection::Up, false); }
    void OnToggleRegisters() override;
    void OpenRegistersWindow();
    void CloseRegistersWindow();
    void OnObserveOpenAll() override;
    void OnObserveCloseAll() override;
    void OnObserveDiscardAll() override;
    void OnObserveCreate() override;
    void ToggleObserveWindow(int slot) override;

    AppContext& context_;
    LauncherMessages& launcher_;
    LinkMemorySource source_;
    MemoryView view_;
    MemorySettings settings_;
    // Never shown, it was never placed: its stored place is left alone.
    bool everShown_ = false;
    bool holdsPsx_ = false;
    std::optional<LogFont> storedFont_;
    HomePosition home_;
    FollowStack follow_;
    MemoryCanvas* canvas_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    std::map<int, DirectKey> directKeys_;
    DialogBreakWaiter waiter_;
    RunControl run_;
    CommandMenus menus_;
    TransferAddresses transfer_;  // the dialogs' addresses, kept between uses
    ProjectSession project_;      // the project file's name, once opened or saved
    IntervalColumns intervalColumns_;
    MemorySearchState search_;       // the last confirmed search, for F8
    ListingSearchState listing_;     // the listing search's history, for F3
    RegistersModel registersModel_;  // its change marks outlive the window
    CRegistersDlg* registers_ = nullptr;
    std::unique_ptr<ObserveWindows> observe_;
};

}  // namespace tavik::gui
