/*
 * The memory editor's main window: a MemoryCanvas beside a vertical scroll bar. Canvas callbacks,
 * scroll-bar actions, menu accelerators and direct keys turn into MemoryView calls or table
 * commands, each followed by AfterMove to sync the thumb and repaint. Settings load in the
 * constructor and are saved on close and on destruction. A program-initiated hide flushes the edit
 * cache, releases the console and empties the return stack. The private command handlers implement
 * the command table's entries.
 */
#include "memedit/gui/memory_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShowEvent>

#include "debug/gui/registers_window.h"
#include "display/disasm_flags.h"
#include "display/gui/asm_options_dlg.h"
#include "gui_common/run_modal.h"
#include "gui_common/stored_place.h"
#include "link/check_in_game.h"
#include "memedit/gui/memory_canvas.h"
#include "memedit/memory_popup_menu.h"
#include "navigation/follow_target.h"
#include "navigation/gui/jump_to_address_dlg.h"
#include "protocol/register_order.h"
#include "watch/gui/observe_windows.h"

namespace tavik::gui {

namespace {

constexpr int kScrollRange = 16384;  // 0x4000; one step is 128 bytes

ViewMode ModeOf(int code) {
    // Keeps the low two bits, so a stored code of 5 yields ViewMode value 1.
    return static_cast<ViewMode>(code & 3);
}

// The mode widths live in the model while the window runs and in the
// settings between runs.
void CopyWidths(const MemorySettings& from, ModeWidths& to) {
    to.byteWidth = from.byteWidth;
    to.halfWidth = from.halfWidth;
    to.wordWidth = from.wordWidth;
    to.disaWidth = from.disaWidth;
}
void CopyWidths(const ModeWidths& from, MemorySettings& to) {
    to.byteWidth = from.byteWidth;
    to.halfWidth = from.halfWidth;
    to.wordWidth = from.wordWidth;
    to.disaWidth = from.disaWidth;
}

}  // namespace

// Members are built in declaration order: view_ sees a constructed source_, and run_ a constructed
// waiter_. The menus get a factory that snapshots CommandState once, so every update check in one
// pass sees the same state.
CMemory::CMemory(AppContext& context, LauncherMessages& launcher)
    : context_(context),
      launcher_(launcher),
      source_(context.link, context.shell),
      view_(source_),
      waiter_(context.shell, this),
      run_(context.link, context.shell, waiter_),
      menus_(
          *this,
          [this] { return [state = CommandState()](int id) { return CommandUpdate(id, state); }; },
          [this](int id) { RunCommand(id); }) {
    setWindowTitle(QString::fromUtf8(kMemoryEditorCaption));
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    canvas_ = new MemoryCanvas(context_, view_, central);
    scrollBar_ = new QScrollBar(Qt::Vertical, central);
    scrollBar_->setRange(0, kScrollRange);
    // The scroll bar takes no focus, so keys keep going to the canvas.
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(canvas_, 1);
    layout->addWidget(scrollBar_);
    setCentralWidget(central);

    canvas_->onKey = [this](QKeyEvent* event) { HandleKey(event); };
    canvas_->onLeftClick = [this](QPoint at) {
        // Repaints only when the click changed the cursor or view.
        if (view_.ClickPixel(at.x(), at.y())) canvas_->update();
    };
    canvas_->onLeftDoubleClick = [this](QPoint at) { OnDoubleClick(at); };
    canvas_->onRightClick = [this](QPoint at) {
        menus_.ShowPopup(*canvas_, at, MemoryPopupMenu());
    };
    canvas_->onWheel = [this](int lines) {
        for (int k = 0; k < std::abs(lines); ++k)
            if (!view_.ScrollLine(lines > 0 ? 1 : -1)) break;
        AfterMove();
    };
    canvas_->onResized = [this] {
        // A new height changes how many lines fit, so the layout is redone.
        view_.LayoutLines(canvas_->height());
        AfterMove();
    };
    connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                view_.ScrollLine(1);
                break;
            case QAbstractSlider::SliderSingleStepSub:
                view_.ScrollLine(-1);
                break;
            case QAbstractSlider::SliderPageStepAdd:
                view_.ScrollPage(1);
                break;
            case QAbstractSlider::SliderPageStepSub:
                view_.ScrollPage(-1);
                break;
            case QAbstractSlider::SliderMove:
                // While dragging, the live sliderPosition drives the view.
                view_.ScrollThumbTrack(scrollBar_->sliderPosition());
                break;
            default:
                // Other actions, such as jumps to either end, leave the view and thumb untouched.
                return;
        }
        // The thumb is reset from the model, so it snaps to the position the view actually took.
        AfterMove();
    });

    for (const DirectKey& key : MemoryDirectKeys()) {
        const QKeySequence sequence(QString::fromLatin1(key.key));
        // Each key's text is parsed into a sequence, and its first combination becomes the map
        // key. For a duplicate, emplace keeps the first entry.
        directKeys_.emplace(sequence[0].toCombined(), key);
    }
    menus_.Build(*menuBar(), MemoryCommands(), MemoryMenuTitle, ParentMemoryMenu);
    LoadSettings();
    // After the settings, so the observe windows find the display font.
    observe_ = std::make_unique<ObserveWindows>(context_, this);
    // Run control is wired last, once the observe windows exist.
    WireRunControl();
}

CMemory::~CMemory() {
    // Before the frame deletes its children, so the windows save their places.
    CloseRegistersWindow();
    observe_.reset();
    SaveSettings();
    // Pending edits in the cache go back before the window is gone.
    view_.FlushCache(false);
    // Never leave the game frozen behind the program's exit.
    if (holdsPsx_) ReleaseConsole();
}

const QFont& CMemory::displayFont() const {
    return canvas_->displayFont();
}

// --- settings ---

void CMemory::LoadSettings() {
    Profile& profile = context_.profile;
    settings_ = LoadMemorySettings(profile);
    // The widths and character size come from the settings first. ApplyFont then measures the font
    // and overwrites the character size.
    CopyWidths(settings_, view_.widths());
    view_.SetCharSize(settings_.charWidth, settings_.charHeight);
    context_.colors.Load(profile);
    LoadDisasmFlags(profile).ApplyTo(context_.disassembler);
    storedFont_ = LoadLogFont(profile);
    ApplyFont(storedFont_ ? FontFromLogFont(*storedFont_) : DefaultDisplayFont());
    // The starting width is Byte mode's width in characters. For example, 76 characters at 8 px
    // give 608 px.
    resize(view_.charWidth() * view_.widths().byteWidth, settings_.windowHeight);
    std::optional<QPoint> stored;
    // A position is restored only when both coordinates were stored.
    if (settings_.windowX && settings_.windowY)
        stored = QPoint(*settings_.windowX, *settings_.windowY);
    RestorePlace(*this, stored);
}

void CMemory::SaveSettings() {
    Profile& profile = context_.profile;
    settings_.charWidth = view_.charWidth();
    settings_.charHeight = view_.charHeight();
    CopyWidths(view_.widths(), settings_);
    const QRect place = PlaceToStore(*this);
    // x and y keep their loaded values until the window has been shown, while the height is always
    // taken from the window.
    if (everShown_) {
        settings_.windowX = place.x();
        settings_.windowY = place.y();
    }
    settings_.windowHeight = place.height();
    // The last argument is true only when the window is neither minimised nor maximised.
    SaveMemorySettings(profile, settings_, !isMinimized() && !isMaximized());
    context_.colors.Save(profile);
    SaveDisasmFlags(profile, DisasmFlags::From(context_.disassembler));
    SaveLogFont(profile,
                LogFontFromFont(displayFont(), storedFont_.value_or(DefaultLogFontBase())));
}

// The character cell comes from the display font; the lines follow it.
void CMemory::ApplyFont(const QFont& font) {
    canvas_->SetDisplayFont(font);
    context_.displayFont = LogFontFromFont(font, storedFont_.value_or(DefaultLogFontBase()));
    const CharCell cell = MeasureCharCell(font);
    // The cell size follows the measured font, and the lines are then refitted to the canvas
    // height.
    view_.SetCharSize(cell.width, cell.height);
    view_.LayoutLines(canvas_->height());
}

// --- showing, hiding, closing ---

void CMemory::ShowAddress(std::uint32_t address, ViewMode mode) {
    raise();
    activateWindow();
    canvas_->setFocus();
    JumpTo(address);
    ApplyViewMode(mode);
    // The game resumes here only when the editor does not hold the console.
    if (!holdsPsx_) context_.link.Resume();
}

void CMemory::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A spontaneous show, such as a restore from minimised, skips the reload and refocus.
    if (event->spontaneous()) return;
    everShown_ = true;
    ApplyFont(canvas_->displayFont());
    // The cache is reloaded from the console each time the program shows the window.
    view_.ReloadCache(false);
    AfterMove();
    canvas_->setFocus();
}

void CMemory::ReleaseConsole() {
    // Resume happens only when CheckInGame reports success.
    if (CheckInGame(context_.link, context_.shell, false, false)) context_.link.Resume();
}

void CMemory::hideEvent(QHideEvent* event) {
    // Hidden by the program (closed), not minimised: the edits go back and the
    // game runs on. Edits the console refused stay in the cache for later.
    if (!event->spontaneous()) {
        view_.FlushCache(false);
        ReleaseConsole();
        // Saved return addresses do not survive closing the editor.
        run_.returnStack().Clear();
    }
    QMainWindow::hideEvent(event);
}

void CMemory::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window alive. Settings are saved, the child windows are closed
    // or hidden, and the launcher is told it closed.
    event->ignore();
    SaveSettings();
    CloseRegistersWindow();
    observe_->HideAll();
    launcher_.OnMemEditClosed();
}

// The colours or the display font changed: every view that shows them.
void CMemory::DisplayOptionsChanged() {
    observe_->Repaint();
    // The registers window may not exist.
    if (registers_ != nullptr) registers_->ApplyColors();
    launcher_.OnDisplayOptionsChanged();
}

// --- menus and commands ---

MemoryCommandState CMemory::CommandState() const {
    MemoryCommandState state;
    state.viewMode = static_cast<int>(view_.mode());
    state.lineCount = view_.lineCount();
    state.marksExist = !context_.marks.Empty();
    state.editedExist = !context_.edited.Empty();
    state.labelsExist = context_.labels.AnyUsed();
    // A search counts as set once its pattern has a nonzero length.
    state.searchPatternSet = search_.PatternLength() != 0;
    state.listingPatternSet = listing_.PatternSet();
    state.commentsExist = context_.comments.AnyUsed();
    state.caetla = context_.link.HasRegisterAccess();
    state.breakAddressKnown = context_.link.breakPc != kNoAddress;
    state.returnStackNotEmpty = !run_.returnStack().Empty();
    state.conditionalBreak = context_.link.conditional != 0;
    state.registersWindowOpen = registers_ != nullptr;
    state.observe = observe_->States();
    state.upperCase = view_.upperCase();
    state.regionBase = view_.base();
    return state;
}

bool CMemory::RunCommand(int id) {
    // Menus, accelerators, direct keys and the popup all pass this check, so a disabled command
    // never runs by any of those paths.
    if (!CommandEnabled(id, CommandState())) return false;
    if (!RunHandler<MemoryCommandTarget>(MemoryCommandHandlers(), *this, id)) return false;
    // Every command that ran is followed by a thumb sync and a repaint.
    AfterMove();
    return true;
}

// --- keys ---

void CMemory::HandleKey(QKeyEvent* event) {
    const QKeyCombination combination = event->keyCombination();
    // Accelerators first, as the frame translates them before the window
    // sees the key; a disabled command swallows its key.
    if (const std::optional<int> id = menus_.Accelerator(combination)) {
        RunCommand(*id);
        return;
    }
    // Hex letters come with or without Shift.
    auto direct = directKeys_.find(combination.toCombined());
    if (direct == directKeys_.end() && combination.keyboardModifiers() == Qt::ShiftModifier)
        direct = directKeys_.find(combination.key());
    // Keys with no entry are ignored so they reach the parent widget.
    if (direct == directKeys_.end() || !HandleDirectKey(direct->second)) event->ignore();
}

bool CMemory::HandleDirectKey(const DirectKey& key) {
    auto nav = [this](NavKey which, int otherwise) {
        // When the view does not use Left or Right, Left runs jump-back and Right runs follow.
        if (view_.PressKey(which) == KeyResult::NotMine) RunCommand(otherwise);
    };
    switch (key.action) {
        case DirectKeyAction::HexDigit:
            // A rejected digit returns without AfterMove.
            if (!view_.TypeHexDigit(key.digit)) return true;
            break;
        case DirectKeyAction::Close:
            close();
            // Close and ToggleMark return at once; RunCommand already does its own AfterMove.
            return true;
        case DirectKeyAction::ToggleMark:
            RunCommand(memcmd::ID_EDIT_MARK);
            return true;
        case DirectKeyAction::PageUp:
            view_.PressKey(NavKey::PageUp);
            break;
        case DirectKeyAction::PageDown:
            view_.PressKey(NavKey::PageDown);
            break;
        case DirectKeyAction::Home:
            view_.PressKey(NavKey::Home);
            break;
        case DirectKeyAction::End:
            view_.PressKey(NavKey::End);
            break;
        case DirectKeyAction::Up:
            view_.PressKey(NavKey::Up);
            break;
        case DirectKeyAction::Down:
            view_.PressKey(NavKey::Down);
            break;
        case DirectKeyAction::Left:
            nav(NavKey::Left, memcmd::ID_JUMP_BACK);
            break;
        case DirectKeyAction::Right:
            nav(NavKey::Right, memcmd::ID_JUMP_FOLLOW);
            break;
    }
    AfterMove();
    return true;
}

// After anything that may have moved the cursor or changed the view.
void CMemory::AfterMove() {
    // setValue does not emit actionTriggered, so syncing the thumb does not feed back into the
    // scroll handler.
    scrollBar_->setValue(view_.scrollThumb());
    canvas_->update();
}

void CMemory::JumpTo(PsxAddress address) {
    view_.JumpTo(address);
}

void CMemory::ApplyViewMode(ViewMode mode) {
    if (view_.mode() == mode) return;
    // SetViewMode returns the new mode's width in characters, and the window is resized to it.
    ResizeToCharacters(view_.SetViewMode(mode));
}

// The width is a number of characters of the display font; left, top and
// height stay.
void CMemory::ResizeToCharacters(int characters) {
    // The width is at least 1 px, even for a zero character count.
    resize(std::max(view_.charWidth() * characters, 1), height());
}

// --- command handlers ---

void CMemory::OnExit() {
    close();
}

void CMemory::OnSmallChars() {
    view_.SetUpperCase(false);
}

void CMemory::OnLargeChars() {
    view_.SetUpperCase(true);
}

void CMemory::OnToggleMark() {
    context_.marks.Toggle(view_.caretAddress());
}

void CMemory::OnPrevMark() {
    // When there is no mark before the cursor, the view stays put.
    if (const auto mark = context_.marks.Previous(view_.caretAddress())) JumpTo(*mark);
}

void CMemory::OnNextMark() {
    if (const auto mark = context_.marks.Next(view_.caretAddress())) JumpTo(*mark);
}

void CMemory::OnDeselectAll() {
    if (context_.shell.messageBox(kDeselectAllMarked, kMessageTitle, MessageButtons::OkCancel,
                                  MessageIcon::Question) == MessageAnswer::Ok)
        context_.marks.Clear();
}

void CMemory::OpenJumpDialog(JumpListMode mode) {
    JumpSources sources;
    sources.labels = &context_.labels;
    sources.comments = &context_.comments;
    sources.marks = &context_.marks;
    sources.edited = &context_.edited;
    sources.history = &context_.jumpHistory;
    CJumpToAddressDlg dialog(context_.shell, mode, sources, this);
    // A cancelled dialog, or one accepted without an address, leaves the view and history alone.
    if (RunModal(dialog) != QDialog::Accepted || !dialog.address()) return;
    // The jump is recorded in the history before the view moves.
    RecordJump(mode, *dialog.address(), context_.jumpHistory);
    JumpTo(*dialog.address());
}

void CMemory::OnJumpRa() {
    const bool wasDisassembly = view_.mode() == ViewMode::Disassembly;
    // MIPS register 31 is the return address. kMipsToBlockIndex finds its slot in the link's
    // register block.
    JumpTo(context_.link.regs[kMipsToBlockIndex[31]]);
    // Coming from another mode, the target line is put at the top before switching to Disassembly.
    if (!wasDisassembly) view_.PutCursorLineOnTop();
    ApplyViewMode(ViewMode::Disassembly);
}

void CMemory::OnSetHome() {
    // The region base ORed with the offset gives the full address. Base 0x80000000 with cursor
    // 0x1234 stores 0x80001234.
    home_.address = view_.base() | view_.cursor();
    home_.viewMode = static_cast<int>(view_.mode());
    context_.shell.beep();
}

void CMemory::OnGoHome() {
    JumpTo(home_.address);
    view_.PutCursorLineOnTop();
    // The stored int goes back through ModeOf, which keeps only its low two bits.
    ApplyViewMode(ModeOf(home_.viewMode));
    context_.shell.beep();
}

void CMemory::OnTop() {
    view_.MoveToOffset(0);
}

void CMemory::OnBottom() {
    // limit is the last offset the view allows.
    view_.MoveToOffset(view_.limit());
}

void CMemory::OnGoBack() {
    // The follow stack is used only in Disassembly mode.
    if (view_.mode() != ViewMode::Disassembly) return;
    if (const auto address = follow_.Pop()) JumpTo(*address);
}

void CMemory::OnFollow() {
    if (view_.mode() != ViewMode::Disassembly || follow_.Full()) return;
    // Rounds down to the instruction's word, so an offset of 0x1237 becomes 0x1234.
    const std::uint32_t offset = view_.cursor() & ~3u;
    const MemoryCache& cache = view_.cache();
    const auto word = cache.Word(offset);
    if (!word) return;
    // The word before pairs a lui only when the cache really holds it.
    const std::optional<std::uint32_t> before =
        offset >= 4 ? cache.Word(offset - 4) : std::optional<std::uint32_t>{};
    const auto target = FollowTarget(context_.disassembler, view_.base() | offset, before, *word);
    if (!target) return;
    // The source address is pushed only once a target exists, so go-back returns to the
    // instruction that was followed.
    follow_.Push(view_.base() | offset);
    JumpTo(*target);
}

void CMemory::OnDisplayOptions() {
    CAsmOptionsDlg dialog(context_.shell, context_.disassembler, view_.widths().disaWidth, this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    if (dialog.WidthChanged()) {
        view_.widths().disaWidth = dialog.DisaWidth();
        // Outside Disassembly the new width is only stored and takes effect on the next switch.
        if (view_.mode() == ViewMode::Disassembly) ResizeToCharacters(dialog.DisaWidth());
    }
}

void CMemory::OnColors() {
    CColorsDlg dialog(context_.colors, colorChooser, this);
    RunModal(dialog);  // the table changes in place, whatever way the dialog ends
    // Whatever the dialog's outcome, the other views repaint with the table.
    DisplayOptionsChanged();
}

void CMemory::OnFonts() {
    const auto font = ChooseDisplayFont(displayFont(), this, fontChooser);
    if (!font) return;
    ApplyFont(*font);
    DisplayOptionsChanged();
    // A new font resizes the window to Byte mode's width. Because ApplyViewMode does nothing for
    // the current mode, Byte mode is resized directly, and any other mode switches to Byte.
    if (view_.mode() == ViewMode::Byte)
        ResizeToCharacters(view_.widths().byteWidth);
    else
        ApplyViewMode(ViewMode::Byte);
}

}  // namespace tavik::gui
