/*
 * CResult is the result editor's main window: a ResultCanvas with two scroll bars, menus built
 * from ResultCommands, keys from ResultKeys, and a CResultGraph. Canvas callbacks, keys, scroll
 * bars and commands all act on editor_, meaning its grid, list and code activation. AfterChange
 * then clamps the scroll, syncs the bars and repaints, and each repaint updates the graph through
 * onPainted. Commands pass through RunCommand, which checks Enabled first. On destruction the
 * console's codes are switched off unless the table is known empty, and both windows' places are
 * saved.
 */
#include "results/gui/result_window.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolTip>

#include "display/gui/display_font.h"
#include "entry/gui/memory_location_dlg.h"
#include "entry/gui/set_value_dlg.h"
#include "gui_common/run_modal.h"
#include "gui_common/stored_place.h"
#include "platform/atomic_file.h"
#include "results/gui/result_canvas.h"
#include "results/gui/result_graph_window.h"

namespace tavik::gui {

namespace {

// Keys, as accelerators, do not care whether they came from the numeric pad.
int KeyOf(const char* text) {
    // Only the sequence's first key is used. It is normalised by AcceleratorKey, as HandleKey does
    // for each event, so the keys_ lookups match.
    return AcceleratorKey(QKeySequence(QString::fromLatin1(text))[0]);
}

// Any other slider action maps to nothing, and OnScrollAction then only resyncs the bars.
std::optional<ScrollRequest> RequestOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollRequest::LineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollRequest::LineDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollRequest::PageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollRequest::PageDown;
        case QAbstractSlider::SliderMove:
            return ScrollRequest::Track;
        default:
            return std::nullopt;
    }
}

// Only the navigation actions map to grid moves; Insert, Delete and Close are handled in
// HandleKey.
std::optional<GridMove> MoveOf(ResultKeyAction action) {
    switch (action) {
        case ResultKeyAction::PageUp:
            return GridMove::PageUp;
        case ResultKeyAction::PageDown:
            return GridMove::PageDown;
        case ResultKeyAction::End:
            return GridMove::End;
        case ResultKeyAction::Home:
            return GridMove::Home;
        case ResultKeyAction::Left:
            return GridMove::Left;
        case ResultKeyAction::Right:
            return GridMove::Right;
        case ResultKeyAction::Up:
            return GridMove::Up;
        case ResultKeyAction::Down:
            return GridMove::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

CResult::CResult(AppContext& context, LauncherMessages& launcher)
    : context_(context),
      launcher_(launcher),
      editor_(context.link, context.shell),
      menus_(
          *this,
          [this] {
              // One CommandState snapshot serves every id of a single menu update.
              return [state = editor_.CommandState(graphShown_)](int id) {
                  return ResultCommandUpdate(id, state);
              };
          },
          [this](int id) { RunCommand(id); }) {
    editor_.codes().consoleHeld = [this] { return launcher_.MemEditorHoldsPsx(); };
    setWindowTitle(QString::fromUtf8(kResultEditorCaption));

    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    canvas_ = new ResultCanvas(context_.colors, editor_, central);
    verticalBar_ = new QScrollBar(Qt::Vertical, central);
    horizontalBar_ = new QScrollBar(Qt::Horizontal, central);
    verticalBar_->setObjectName(QStringLiteral("verticalBar"));
    horizontalBar_->setObjectName(QStringLiteral("horizontalBar"));
    // Bars never take focus, so keys stay on the canvas. Their ranges stay empty until AfterChange
    // sets them.
    for (QScrollBar* bar : {verticalBar_, horizontalBar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setRange(0, 0);
    }
    layout->addWidget(canvas_, 0, 0);
    layout->addWidget(verticalBar_, 0, 1);
    layout->addWidget(horizontalBar_, 1, 0);
    setCentralWidget(central);
    setFocusProxy(canvas_);

    canvas_->onKey = [this](QKeyEvent* event) { HandleKey(event); };
    canvas_->onLeftClick = [this](QPoint at) { OnLeftClick(at); };
    canvas_->onLeftDoubleClick = [this](QPoint at) { OnLeftDoubleClick(at); };
    canvas_->onRightClick = [this](QPoint at) { ShowPopup(at); };
    canvas_->onWheel = [this](int lines) {
        // One line per wheel step: positive counts scroll down and negative counts scroll up.
        for (int k = 0; k < std::abs(lines); ++k)
            editor_.grid().Scroll(true,
                                  lines > 0 ? ScrollRequest::LineDown : ScrollRequest::LineUp);
        AfterChange();
    };
    canvas_->onResized = [this] {
        editor_.grid().SetClientSize(canvas_->width(), canvas_->height());
        AfterChange();
    };
    canvas_->onPainted = [this] { UpdateGraph(); };
    connect(verticalBar_, &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(true, action); });
    connect(horizontalBar_, &QScrollBar::actionTriggered, this,
            [this](int action) { OnScrollAction(false, action); });

    for (const ResultKey& key : ResultKeys()) keys_.emplace(KeyOf(key.key), key.action);
    menus_.Build(*menuBar(), ResultCommands(), ResultMenuTitle, ParentMenu);
    menus_.KeepCheckable(rescmd::ID_VIEW_GRAPHIC);
    LoadSettings();
    // Created after the settings are loaded. The close box hides the window and clears graphShown_
    // instead of destroying it.
    graph_ = std::make_unique<CResultGraph>(context_.profile, [this] {
        graph_->hide();
        graphShown_ = false;
    });
}

CResult::~CResult() {
    // A table we know to be empty needs no link traffic on the way out.
    if (!editor_.codes().ConsoleTableEmpty()) editor_.codes().DeactivateAll();
    SaveSettings();
    // The graph's place is saved while it still exists, just before it is destroyed.
    graph_->SaveSettings();
    graph_.reset();
}

// --- settings ---

void CResult::LoadSettings() {
    const Profile& profile = context_.profile;
    // Without stored values the window is 480 by 320.
    resize(StoredSize(profile, kResultSection, "WindowSX", 480),
           StoredSize(profile, kResultSection, "WindowSY", 320));
    // Without a stored place the launcher puts it.
    RestorePlace(*this, StoredPlace(profile, kResultSection, "WindowX1", "WindowY1"));
}

void CResult::SaveSettings() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    Profile& profile = context_.profile;
    const QRect place = PlaceToStore(*this);
    // Never shown, it was never placed: a stored place stays as it was.
    if (everShown_) {
        // The place is written only once the window has been shown; the size is written either
        // way.
        profile.writeInt(kResultSection, "WindowX1", place.x());
        profile.writeInt(kResultSection, "WindowY1", place.y());
    }
    profile.writeInt(kResultSection, "WindowSX", place.width());
    profile.writeInt(kResultSection, "WindowSY", place.height());
}

// --- showing, loading, closing ---

void CResult::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only shows the application asks for go on; spontaneous ones, which come from outside it,
    // stop here.
    if (event->spontaneous()) return;
    everShown_ = true;
    ApplyFont();
    // An empty list loads the default result file from the current directory.
    if (editor_.list().Empty())
        LoadResultFile();
    else
        canvas_->setFocus();
}

void CResult::LoadResultFile() {
    std::string directory = context_.currentDirectory.get();
    // A missing '/' is added. An empty directory leaves the bare file name.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    // The default file is loaded without an error box.
    LoadFrom(directory + kDefaultResultFile, false);
    activateWindow();
    canvas_->setFocus();
}

void CResult::LoadFrom(const std::string& path, bool reportErrors) {
    const ResultFileError error = editor_.Load(path);
    // The view is updated even when loading failed.
    AfterChange();
    if (reportErrors && error != ResultFileError::None)
        context_.shell.messageBox(ResultFileMessage(error, path), kMessageTitle);
}

void CResult::RefreshDisplay() {
    // A hidden window does nothing; the next show applies the font.
    if (!isVisible()) return;
    ApplyFont();
    canvas_->update();
}

void CResult::ApplyFont() {
    const LogFont& stored = context_.displayFont;
    const QFont font = stored.lfFaceName.empty() ? DefaultDisplayFont() : FontFromLogFont(stored);
    canvas_->SetDisplayFont(font);
    const CharCell cell = MeasureCharCell(font);
    // The grid needs both the character cell and the client size before AfterChange computes the
    // ranges.
    editor_.grid().SetCharCell(cell.width, cell.height);
    editor_.grid().SetClientSize(canvas_->width(), canvas_->height());
    AfterChange();
}

void CResult::closeEvent(QCloseEvent* event) {
    // The window is not closed here; the launcher is told instead.
    event->ignore();
    launcher_.OnResultEditClosed();
}

void CResult::AfterChange() {
    ResultGrid& grid = editor_.grid();
    // Clamping first keeps each bar value inside its new range.
    grid.ClampScroll();
    const ResultList& list = editor_.list();
    verticalBar_->setRange(0, grid.VerticalRange());
    // The page step is at least 1, even when no full line fits.
    verticalBar_->setPageStep(std::max(grid.visibleRows(), 1));
    verticalBar_->setValue(list.topRow);
    horizontalBar_->setRange(0, grid.HorizontalRange());
    horizontalBar_->setPageStep(std::max(grid.visibleColumns(), 1));
    horizontalBar_->setValue(list.leftColumn);
    canvas_->update();
}

// The graph follows the cursor line after every repaint while it shows.
void CResult::UpdateGraph() {
    if (!graph_) return;
    // Data is sent only while the graph shows and a cursor cell exists; otherwise the graph is
    // cleared.
    if (graphShown_ && editor_.grid().CursorCellExists())
        graph_->SetGraphData(editor_.CursorLineValues(), editor_.list().cursorColumn);
    else
        graph_->ClearGraphData();
}

// --- menus and commands ---

void CResult::ShowPopup(QPoint at) {
    // A right click first moves the cursor to the hit cell. repaint() draws it before the popup
    // opens.
    if (const auto hit = editor_.grid().HitTest(at.x(), at.y())) editor_.grid().MoveTo(*hit);
    AfterChange();
    canvas_->repaint();
    menus_.ShowPopup(*canvas_, at, ResultPopupMenu(), QStringLiteral("resultPopup"));
}

bool CResult::RunCommand(int id) {
    // A disabled command does nothing, and Code Toggle also shows why. A handler that reports
    // false skips AfterChange.
    if (!editor_.Enabled(id, graphShown_)) {
        if (id == rescmd::ID_CODE_TOGGLE) ShowCodeRefusal();
        return false;
    }
    if (!RunHandler<ResultCommandTarget>(ResultCommandHandlers(), *this, id)) return false;
    AfterChange();
    return true;
}

// --- keys, mouse, scroll bars ---

void CResult::HandleKey(QKeyEvent* event) {
    // Accelerators first, as the frame translates them before the window
    // sees the key; a disabled command swallows its key.
    if (const std::optional<int> id = menus_.Accelerator(event->keyCombination())) {
        // The id is run even if disabled, so the key goes to no other action.
        RunCommand(*id);
        return;
    }
    const auto found = keys_.find(AcceleratorKey(event->keyCombination()));
    if (found == keys_.end()) {
        event->ignore();
        return;
    }
    const ResultKeyAction action = found->second;
    // With an empty list only Insert works; other mapped keys are swallowed.
    if (editor_.list().Empty() && action != ResultKeyAction::Insert) return;
    switch (action) {
        case ResultKeyAction::Close:
            close();
            return;
        case ResultKeyAction::Insert:
            editor_.InsertAtCursor();
            break;
        case ResultKeyAction::Delete:
            editor_.DeleteCursorRow();
            break;
        default:
            // No AfterChange when the action is no move or the grid did not move.
            if (const auto move = MoveOf(action); !move || !editor_.grid().Move(*move)) return;
            break;
    }
    AfterChange();
}

void CResult::OnLeftClick(QPoint at) {
    const auto hit = editor_.grid().HitTest(at.x(), at.y());
    if (hit && editor_.grid().MoveTo(*hit)) AfterChange();
}

void CResult::OnLeftDoubleClick(QPoint at) {
    const auto hit = editor_.grid().HitTest(at.x(), at.y());
    if (!hit) return;
    editor_.grid().MoveTo(*hit);
    // A hit whose column tests true toggles the code there; any other hit toggles the mark.
    if (hit->column) {
        // Only Nothing shows the tooltip; OneByteList and Full already showed their message box in
        // ToggleCode.
        if (editor_.ToggleCode() == ToggleOutcome::Nothing) ShowCodeRefusal();
    } else {
        editor_.ToggleMark();
    }
    AfterChange();
}

void CResult::ShowCodeRefusal() {
    const std::string why = editor_.CodeRefusal();
    if (why.empty()) return;
    // Just below the cursor cell's digits, where the eye is.
    const ResultList& list = editor_.list();
    const ResultGrid& grid = editor_.grid();
    const int character =
        9 + list.cursorColumn * CellStride(list.WidthCode()) + 2 - list.leftColumn;
    const QPoint below(std::max(character, 0) * grid.charWidth(),
                       (list.cursorRow - list.topRow + 1) * grid.lineHeight());
    QToolTip::showText(canvas_->mapToGlobal(below), QString::fromUtf8(why), canvas_);
}

void CResult::OnScrollAction(bool vertical, int action) {
    // The bar has moved its thumb already; any other request changes nothing,
    // and the thumb goes back to where the lines are.
    QScrollBar* bar = vertical ? verticalBar_ : horizontalBar_;
    if (const auto request = RequestOf(action))
        editor_.grid().Scroll(vertical, *request, bar->sliderPosition());
    AfterChange();
}

// --- command handlers ---

void CResult::OnLoadResultFile() {
    if (const auto path = context_.shell.openFileName(
            FileTypeDialog(kResultFilter, kResultExtension, FileDialogMode::Open)))
        LoadFrom(*path, true);
}

void CResult::OnSaveResultFile() {
    // An empty list opens no dialog.
    if (editor_.list().Empty()) return;
    const auto path = context_.shell.saveFileName(
        FileTypeDialog(kResultFilter, kResultExtension, FileDialogMode::Save));
    if (!path) return;
    std::string reason;
    const ResultFileError error = editor_.Save(*path, &reason);
    if (error != ResultFileError::None)
        context_.shell.messageBox(ResultFileMessage(error, *path, reason), kMessageTitle);
}

void CResult::SaveText(ResultList::TextRows which) {
    if (editor_.list().Empty()) return;
    const auto path = context_.shell.saveFileName(
        FileTypeDialog(kTextFilter, kTextExtension, FileDialogMode::Save));
    if (!path) return;
    std::string reason;
    if (editor_.SaveText(*path, which, &reason) != ResultFileError::None)
        context_.shell.messageBox(WithReason(kResultWriteError, reason), kMessageTitle);
}

bool CResult::SelectCodes(CheatRows which, CheatSelection& selection) {
    // Every selection refusal is shown here, so callers just stop on false.
    selection = SelectCheatCodes(editor_.list(), which, editor_.list().cursorColumn);
    if (selection.ok()) return true;
    context_.shell.messageBox(selection.error, kMessageTitle);
    return false;
}

void CResult::ExportCheatFile(CheatRows which) {
    // Refused before the dialog: no file is chosen for nothing.
    CheatSelection selection;
    if (!SelectCodes(which, selection)) return;
    const auto path = context_.shell.saveFileName(
        FileTypeDialog(kCheatFilter, kCheatExtension, FileDialogMode::Save));
    if (!path) return;
    std::string reason;
    const CheatFileStatus status = SaveCheatFile(*path, selection.codes, &reason);
    if (status != CheatFileStatus::Ok)
        context_.shell.messageBox(CheatFileMessage(status, *path, reason), kMessageTitle);
}

void CResult::CopyCodeLines(CheatRows which) {
    CheatSelection selection;
    if (!SelectCodes(which, selection)) return;
    // Nothing reaches the clipboard when the selection is refused.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(CodeLinesText(selection.codes)));
}

void CResult::OnImportCht() {
    const auto path = context_.shell.openFileName(
        FileTypeDialog(kCheatFilter, kCheatExtension, FileDialogMode::Open));
    if (!path) return;
    // Importing into a fresh list keeps a refused file from touching the editor's list.
    ResultList imported;
    CheatImport import;
    {
        // The wait cursor covers only reading and importing, not the message boxes.
        WaitCursor wait(context_.shell);
        import = ImportCheatFile(*path, imported);
    }
    // A refused file leaves the list and its codes as they were.
    if (!import.ok()) {
        context_.shell.messageBox(import.error, kMessageTitle);
        return;
    }
    // As a loaded result file: the old list's codes end with it.
    editor_.codes().DeactivateAll();
    editor_.list() = std::move(imported);
    // The new list may be shorter, so the scroll is clamped before AfterChange.
    editor_.grid().ClampScroll();
    AfterChange();
    // A full import shows no message; one with codes left out shows the summary.
    if (import.leftOut > 0) context_.shell.messageBox(import.message, kMessageTitle);
}

void CResult::OnExit() {
    close();
}

void CResult::OnSetValue() {
    // The value goes to the dialog as signed and comes back as unsigned, keeping the same bits.
    CSetValueDlg dialog(context_.shell, static_cast<std::int32_t>(editor_.CursorValue()), this);
    if (RunModal(dialog) == QDialog::Accepted)
        editor_.SetCursorValue(static_cast<std::uint32_t>(dialog.value()));
}

void CResult::OnMemoryLocation() {
    CMemoryLocationDlg dialog(context_.shell, editor_.CursorAddress(), this);
    if (RunModal(dialog) == QDialog::Accepted) editor_.SetCursorLocation(dialog.value());
}

void CResult::OnMemoryEditor() {
    launcher_.OnMemEditOpenAt(editor_.CursorAddress(), editor_.list().WidthCode());
}

void CResult::WatchCursorCell(bool reads) {
    // 1 << WidthCode gives the watched size in bytes: 1, 2 or 4.
    launcher_.OnWatchAccesses(editor_.CursorAddress(), 1 << editor_.list().WidthCode(), reads);
}

void CResult::MakeNopCode(std::uint32_t address) {
    // Only a line actually made updates the view; the window is activated either way.
    if (editor_.MakeNopCode(address)) AfterChange();
    activateWindow();
}

void CResult::OnGraphic() {
    if (graphShown_) {
        graph_->hide();
        graphShown_ = false;
    } else {
        graph_->show();
        graphShown_ = true;
        // A newly shown graph gets the cursor line at once instead of waiting for the next
        // repaint.
        UpdateGraph();
    }
    activateWindow();
    canvas_->setFocus();
}

void CResult::OnMarkSelected() {
    // Unlike most commands, nothing here calls AfterChange; RunCommand does that after the
    // handler.
    editor_.ToggleMark();
}

}  // namespace tavik::gui
