/*
 * Builds the main window and routes both its own buttons and the work windows' messages. The
 * constructor makes the four work windows, and the simulated console's window only when a target
 * is given, then lays out five buttons and restores its stored place. The memory editor opens only
 * through OpenMemoryEditor, which the model may refuse, and model_.memEditClosed tracks whether it
 * is open. Comm settings change only while that editor is closed. The console window is placed
 * once, on the first show or the first target change, and done() saves the launcher's and the
 * console's places once, whichever way the dialog ends.
 */
#include "app/gui/launcher_dlg.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "app/gui/about_dlg.h"
#include "app/gui/console_placement.h"
#include "app/gui/program_icon.h"
#include "app/gui/settings_dlg.h"
#include "gui_common/qt_shell.h"
#include "gui_common/run_modal.h"
#include "gui_common/stored_place.h"
#include "gui_common/widget_ids.h"
#include "memedit/gui/memory_window.h"
#include "platform/shell.h"
#include "results/gui/result_window.h"
#include "search/gui/code_search_dlg.h"
#include "sim/gui/sim_console_window.h"
#include "writers/gui/writers_window.h"

namespace tavik::gui {

CLauncherDlg::CLauncherDlg(AppContext& context, LinkTarget* target, QWidget* parent)
    : QDialog(parent), context_(context), model_(context, target) {
    // Each work window receives this launcher, which is also their LauncherMessages receiver.
    codeSearch_ = std::make_unique<CCodeSearchDlg>(context, *this);
    resultEditor_ = std::make_unique<CResult>(context, *this);
    memEditor_ = std::make_unique<CMemory>(context, *this);
    writers_ = std::make_unique<CWriters>(context, *this);
    if (target != nullptr)
        console_ = std::make_unique<sim::SimConsoleWindow>(target->simConsole(), context.clock);
    // The console's place from the last run is kept here until the console window is first placed.
    if (const auto at = model_.StoredConsolePosition()) consoleStored_ = QPoint(at->x, at->y);

    setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddButton(IDC_CODE_SEARCH, " &1 Code Search", &CLauncherDlg::OnCodeSearch));
    layout->addWidget(
        AddButton(IDC_RESULT_EDITOR, " &2 Result/Code Editor", &CLauncherDlg::OnResultEditor));
    layout->addWidget(
        AddButton(IDC_MEMORY_EDITOR, " &3 Memory Editor", &CLauncherDlg::OnMemoryEditor));
    layout->addWidget(
        AddButton(IDC_COMM_SETTINGS, " &4 Comm. Settings", &CLauncherDlg::OnCommSettings));
    layout->addWidget(
        AddButton(IDC_EXIT_PROGRAM, " &5 Exit Program", &CLauncherDlg::OnExitProgram));
    // As wide as its title bar needs to show the caption whole.
    const QString caption = QString::fromUtf8(kLauncherCaption);
    // The spacer widens the fixed-size layout to the title bar's width less the left and right
    // margins, so the margins plus the buttons add up to that width.
    layout->addItem(new QSpacerItem(TitleBarWidth(caption) - layout->contentsMargins().left() -
                                        layout->contentsMargins().right(),
                                    0));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    std::optional<QPoint> stored;
    if (const auto position = model_.LoadSettings()) stored = QPoint(position->x, position->y);
    RestoreDialogPlace(*this, stored);
    setWindowTitle(caption);
}

CLauncherDlg::~CLauncherDlg() {
    // The order below differs from the implicit reverse-declaration order only in resetting the
    // result editor before the memory editor.
    console_.reset();
    // The watch ends first: its breakpoint goes and the game runs on.
    writers_.reset();
    // The result editor empties the code table first, while the memory editor
    // still tells whether the console is held; destroying the memory editor
    // then releases a console it still holds.
    resultEditor_.reset();
    memEditor_.reset();
    codeSearch_.reset();
}

QPushButton* CLauncherDlg::AddButton(int id, const char* text, void (CLauncherDlg::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(IdName(id));
    // No button is default or auto-default, so Enter presses none of them.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 12px;"));
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

void CLauncherDlg::OnCodeSearch() {
    // A press while the window exists does nothing; otherwise the window is created with the
    // default place beside the launcher.
    if (!codeSearch_->HasWindow())
        codeSearch_->CreateWindowFor(this, CodeSearchDefaultPlace(*this));
}

void CLauncherDlg::OnResultEditor() {
    // shown is set to 1 by ShowResultEditor and to 0 by OnResultEditClosed.
    if (!resultEditor_->shown) ShowResultEditor();
}

void CLauncherDlg::ShowResultEditor() {
    // Placing comes before showNormal, so the first show already lands at the work area's corner.
    PlaceUnplacedEditor(*resultEditor_, *this);
    resultEditor_->showNormal();
    resultEditor_->shown = 1;
}

bool CLauncherDlg::OpenMemoryEditor() {
    // An editor that is already open counts as success, so callers go on to use it.
    if (!model_.memEditClosed) return true;
    // When the model cannot prepare, the editor stays closed and the caller skips its action.
    if (!model_.PrepareMemoryEditor()) return false;
    PlaceUnplacedEditor(*memEditor_, *this);
    memEditor_->show();
    model_.memEditClosed = false;
    memEditor_->OpenedByLauncher();
    return true;
}

void CLauncherDlg::OnMemoryEditor() {
    if (model_.memEditClosed) OpenMemoryEditor();
}

void CLauncherDlg::OnCommSettings() {
    // While the memory editor is open the button does nothing.
    if (!model_.memEditClosed) return;
    CSettingsDlg dialog(context_, CurrentCommSettings(context_, model_.target()), model_.target(),
                        this);
    // Cancel leaves the settings and the target as they were.
    if (RunModal(dialog) != QDialog::Accepted) return;
    std::string error;
    const bool opened = ApplyCommSettings(context_, model_.target(), dialog.settings(), error);
    // Runs even when opening failed, so the console window shows or hides for whatever kind of
    // target there now is.
    ConsoleWindowFollowsTarget();
    if (!opened)
        context_.shell.messageBox(error, kMessageTitle, MessageButtons::Ok, MessageIcon::Stop);
}

QWidget* CLauncherDlg::consoleWindow() const {
    return console_.get();
}

void CLauncherDlg::ConsoleWindowFollowsTarget() {
    if (!console_) return;
    if (model_.target()->kind() != TargetKind::Simulated) {
        console_->hide();
        return;
    }
    if (!consolePlaced_) {
        // Placed when first shown, beside the launcher where that now stands.
        console_->move(ConsoleWindowPosition(
            *this, *console_, consoleStored_,
            WorkWindowDefaults(*this, context_.profile, *resultEditor_, *memEditor_)));
        consolePlaced_ = true;
    }
    console_->show();
}

void CLauncherDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);  // a launcher without a place of its own is centred here
    // Only until the console is placed; after that, showing the launcher again leaves the console
    // window alone. Without a console window the call returns at once.
    if (!consolePlaced_) ConsoleWindowFollowsTarget();
}

void CLauncherDlg::OnExitProgram() {
    const MessageAnswer answer = context_.shell.messageBox(
        kSureToExit, kMessageTitle, MessageButtons::OkCancel, MessageIcon::Exclamation);
    // accept() ends in done(), which saves the settings; Cancel keeps the program running.
    if (answer == MessageAnswer::Ok) accept();
}

void CLauncherDlg::OnAbout() {
    CAboutDlg about(this);
    RunModal(about);
}

void CLauncherDlg::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape is taken here; every other key goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnExitProgram();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CLauncherDlg::contextMenuEvent(QContextMenuEvent* event) {
    // Stands in for the window menu entry of the desktop it was first made for.
    QMenu menu(this);
    menu.addAction(QStringLiteral("&About Tavik..."), this, &CLauncherDlg::OnAbout);
    menu.exec(event->globalPos());
}

void CLauncherDlg::OnCodeSearchClosed() {
    // The window is destroyed, not hidden, so the next Code Search press creates it again through
    // HasWindow's check.
    codeSearch_->DestroyWindow();
}

void CLauncherDlg::OnResultEditClosed() {
    resultEditor_->hide();
    resultEditor_->shown = 0;
}

void CLauncherDlg::OnMemEditClosed() {
    memEditor_->hide();
    // memEditClosed being true again lets Comm. Settings run and lets OpenMemoryEditor reopen the
    // editor.
    model_.memEditClosed = true;
    memEditor_->ClosedByLauncher();
}

// The width code is ignored; only the address is passed on.
void CLauncherDlg::OnMemEditOpenAt(std::uint32_t address, int) {
    if (!OpenMemoryEditor()) return;
    memEditor_->ShowAddress(address);
}

void CLauncherDlg::OnShowResults() {
    if (!resultEditor_->shown) ShowResultEditor();
    // The editor is shown first when hidden, so the results load into a visible window.
    resultEditor_->LoadResultFile();
}

// The watch lets the game play: the memory editor holds it no more.
void CLauncherDlg::OnWatchAccesses(std::uint32_t address, int size, bool reads) {
    memEditor_->ReleaseHold();
    writers_->Watch(address, size, reads ? AccessKind::Reads : AccessKind::Writes);
}

void CLauncherDlg::OnMemEditShowInstruction(std::uint32_t address) {
    if (!OpenMemoryEditor()) return;
    // While a watch runs the hold is released before the instruction is shown, as OnWatchAccesses
    // does.
    if (writers_->panel().watching()) memEditor_->ReleaseHold();
    memEditor_->ShowAddress(address, ViewMode::Disassembly);
}

void CLauncherDlg::OnMakeNopCode(std::uint32_t address) {
    // The NOP code is made in the result editor, which is shown first if it is hidden.
    if (!resultEditor_->shown) ShowResultEditor();
    resultEditor_->MakeNopCode(address);
}

void CLauncherDlg::OnDisplayOptionsChanged() {
    resultEditor_->RefreshDisplay();
}

bool CLauncherDlg::MemEditorHoldsPsx() const {
    // False once the memory editor is gone, as it is for the rest of the destructor after
    // memEditor_.reset().
    return memEditor_ != nullptr && memEditor_->holdsPsx();
}

void CLauncherDlg::done(int result) {
    // Every way out (button 5, Escape, the close box) saves the settings once.
    if (!settingsSaved_) {
        // The flag is set before saving, so a later done() from another way out saves nothing
        // more.
        settingsSaved_ = true;
        std::optional<LauncherModel::Position> console;
        // The console's place is saved only once it has been placed; otherwise no console place is
        // passed.
        if (consolePlaced_) {
            const QPoint at = PlaceToStore(*console_).topLeft();
            console = LauncherModel::Position{at.x(), at.y()};
        }
        const QPoint at = PlaceToStore(*this).topLeft();
        model_.SaveSettings({at.x(), at.y()}, console);
    }
    QDialog::done(result);
}

}  // namespace tavik::gui
