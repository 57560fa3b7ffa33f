/*
 * The non-modal Code Search dialog that drives the CodeSearch object owned by CCodeSearchDlg. Most
 * comparison handlers set search parameters, often from a modal sub-dialog, then call StartSearch
 * or ContinueSearch and finish with AfterOperation. AfterOperation copies the engine's counts into
 * the owner's texts, re-enables buttons from the kEnableRules table and redraws the counters.
 * Check box clicks copy the options into the search, and SaveSettings writes position and two
 * options to the profile. Exit, Esc and the close box only notify the launcher and never close the
 * dialog directly.
 */
#include "search/gui/code_search_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "gui_common/dialog_units.h"
#include "gui_common/run_modal.h"
#include "gui_common/stored_place.h"
#include "gui_common/widget_ids.h"
#include "results/result_file.h"
#include "search/gui/bit_count_dlg.h"
#include "search/gui/code_search_dlg.h"
#include "search/gui/code_search_ids.h"
#include "search/gui/search_history_dlg.h"
#include "search/gui/search_options_dlg.h"

namespace tavik::gui {

namespace {

// Buttons enabled by the state of the search; the others are always enabled.
struct EnableRule {
    // Matched against a button's object name, which AddButton sets through IdName.
    int id;
    // Evaluated on every RefreshButtons call. A true result enables the button.
    bool (*enabled)(const SearchEngine& engine, const CodeSearch& search);
};

// Any snapshot means a search is under way, so options and Start Search lock while it holds.
bool Searching(const SearchEngine& e) {
    return e.SnapshotCount() != 0;
}
// Needs something to compare against. Once the count equals kMaxSnapshots, no further comparison
// is offered.
bool CanCompare(const SearchEngine& e) {
    return e.SnapshotCount() != 0 && e.SnapshotCount() != kMaxSnapshots;
}

// Restrict, Write Dump, History, Open Hunt and Exit are absent, so RefreshButtons never disables
// them. Same As needs two snapshots: with only one there is no earlier snapshot to pick.
constexpr EnableRule kEnableRules[] = {
    {IDC_REINITIALIZE, [](const SearchEngine& e, const CodeSearch&) { return Searching(e); }},
    {IDC_SHOW_RESULTS,
     [](const SearchEngine&, const CodeSearch& s) { return s.CanExportResults(); }},
    {IDC_OPTIONS, [](const SearchEngine& e, const CodeSearch&) { return !Searching(e); }},
    {IDC_START_SEARCH, [](const SearchEngine& e, const CodeSearch&) { return !Searching(e); }},
    {IDC_LESS_THAN, [](const SearchEngine& e, const CodeSearch&) { return CanCompare(e); }},
    {IDC_GREATER_THAN, [](const SearchEngine& e, const CodeSearch&) { return CanCompare(e); }},
    {IDC_DIFFERENT_THAN, [](const SearchEngine& e, const CodeSearch&) { return CanCompare(e); }},
    {IDC_EQUALS_TO, [](const SearchEngine& e, const CodeSearch&) { return CanCompare(e); }},
    {IDC_CHANGE_AMOUNT, [](const SearchEngine& e, const CodeSearch&) { return CanCompare(e); }},
    {IDC_BIT_OFF, [](const SearchEngine& e, const CodeSearch&) { return CanCompare(e); }},
    {IDC_BIT_ON, [](const SearchEngine& e, const CodeSearch&) { return CanCompare(e); }},
    {IDC_SAME_AS, [](const SearchEngine& e, const CodeSearch&) { return e.SnapshotCount() >= 2; }},
    {IDC_UNDO_STEP, [](const SearchEngine& e, const CodeSearch&) { return e.CanUndo(); }},
    {IDC_REDO_STEP, [](const SearchEngine& e, const CodeSearch&) { return e.CanRedo(); }},
    {IDC_SAVE_HUNT, [](const SearchEngine& e, const CodeSearch&) { return Searching(e); }},
};

}  // namespace

CodeSearchWindow::CodeSearchWindow(CCodeSearchDlg& owner, AppContext& context,
                                   LauncherMessages& launcher, QWidget* parent, QPoint defaultPlace)
    : QDialog(parent), owner_(owner), context_(context), launcher_(launcher) {
    setWindowTitle(QStringLiteral("Code Search"));
    setModal(false);
    // Through DluRect this becomes 204*6/4 = 306 by 237*13/8 = 385 pixels.
    setFixedSize(DluRect(0, 0, 204, 237).size());

    // Creation order is also the default Tab order, so the left column is visited top to bottom
    // before the right one.
    AddButton(IDC_START_SEARCH, "Sta&rt Search", 5, 5, 96, &CodeSearchWindow::OnStartSearch);
    AddButton(IDC_RESTRICT, "Restrict &Search", 5, 23, 96, &CodeSearchWindow::OnRestrict);
    AddButton(IDC_LESS_THAN, "&Less Than", 5, 41, 96, &CodeSearchWindow::OnLessThan);
    AddButton(IDC_GREATER_THAN, "&Greater Than", 5, 59, 96, &CodeSearchWindow::OnGreaterThan);
    AddButton(IDC_DIFFERENT_THAN, "&Different Than", 5, 77, 96, &CodeSearchWindow::OnDifferentThan);
    AddButton(IDC_EQUALS_TO, "&Equals To", 5, 95, 96, &CodeSearchWindow::OnEqualsTo);
    AddButton(IDC_CHANGE_AMOUNT, "Changed by Amount (&R)", 5, 113, 96,
              &CodeSearchWindow::OnChangeAmount);
    AddButton(IDC_BIT_OFF, "Bits O&ff", 5, 131, 96, &CodeSearchWindow::OnBitsOff);
    AddButton(IDC_BIT_ON, "&Bits On", 5, 150, 96, &CodeSearchWindow::OnBitsOn);
    AddButton(IDC_SAME_AS, "n Searches Ago (&N)", 5, 168, 96, &CodeSearchWindow::OnSameAsSnapshot);
    AddButton(IDC_UNDO_STEP, "&Undo Step", 5, 186, 96, &CodeSearchWindow::OnUndoStep);
    AddButton(IDC_REDO_STEP, "Redo Step (&Y)", 5, 204, 96, &CodeSearchWindow::OnRedoStep);
    AddButton(IDC_SHOW_RESULTS, "Show Results  (&Z)", 119, 5, 80, &CodeSearchWindow::OnShowResults);
    AddButton(IDC_REINITIALIZE, "Re&initialize Search", 119, 23, 80,
              &CodeSearchWindow::OnReinitialize);
    AddButton(IDC_WRITE_DUMP, "&Write Memory Dump", 119, 41, 80, &CodeSearchWindow::OnWriteDump);
    AddButton(IDC_HISTORY, "Search &History", 119, 59, 80, &CodeSearchWindow::OnHistory);
    AddButton(IDC_OPTIONS, "&Options", 119, 77, 80, &CodeSearchWindow::OnOptions);
    AddButton(IDC_OPEN_HUNT, "Open Hun&t", 119, 168, 80, &CodeSearchWindow::OnOpenHunt);
    AddButton(IDC_SAVE_HUNT, "Sa&ve Hunt", 119, 186, 80, &CodeSearchWindow::OnSaveHunt);
    // Not the default button: a stray Enter must not close the window.
    AddButton(IDC_EXIT, "E&xit", 119, 204, 80, &CodeSearchWindow::accept);

    (new QLabel(QStringLiteral("Search #"), this))->setGeometry(DluRect(120, 99, 33, 8));
    searchNumber_ = new QLabel(this);
    searchNumber_->setObjectName(IdName(IDC_SEARCH_NUMBER));
    searchNumber_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    searchNumber_->setGeometry(DluRect(155, 99, 32, 8));
    (new QLabel(QStringLiteral("Results"), this))->setGeometry(DluRect(120, 111, 25, 8));
    results_ = new QLabel(this);
    results_->setObjectName(IdName(IDC_RESULTS));
    results_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    results_->setGeometry(DluRect(148, 111, 39, 8));

    CodeSearch& search = owner_.Search();
    Profile& profile = context_.profile;
    // Read before the check boxes are built so that they start from the profile. Check1 defaults
    // to on and Check2 to off. The off-line box has no profile key and starts from the search's
    // current value.
    search.confirmOption = profile.getInt(kSearchSection, "Check1", 1) != 0;
    search.dataCheckOption = profile.getInt(kSearchSection, "Check2", 0) != 0;
    offline_ = AddCheckBox(IDC_OFFLINE, "Work Off-Line", 121, 125, 64, search.offlineOption);
    confirm_ = AddCheckBox(IDC_CONFIRM, "Confirm", 121, 139, 48, search.confirmOption);
    dataCheck_ = AddCheckBox(IDC_DATA_CHECK, "Check Data", 121, 152, 60, search.dataCheckOption);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(IdName(IDC_PROGRESS));
    progress_->setGeometry(DluRect(5, 222, 194, 10));
    // Positions handed to the progress callback are on this 0 to 32 scale.
    progress_->setRange(0, 32);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    // repaint draws at once rather than waiting for the event loop, which lets the bar move while
    // a search call is still running. The lambda captures this, which is why the destructor
    // replaces it.
    search.progress = [this](int position) {
        progress_->setValue(position);
        progress_->repaint();
    };

    // Without a stored position, for example on a first run, the window opens at defaultPlace.
    RestorePlace(*this,
                 StoredPlace(profile, kSearchSection, "WindowX", "WindowY").value_or(defaultPlace));
    // The texts live in the owner, so a reopened window shows the counts from before it was
    // closed.
    ShowCounters();
}

CodeSearchWindow::~CodeSearchWindow() {
    // The search outlives the window: it must not reach for this bar. A window
    // closed earlier and deleted late must not unhook its successor's bar.
    if (owner_.Window() == this) owner_.Search().progress = [](int) {};
}

QPushButton* CodeSearchWindow::AddButton(int id, const char* caption, int x, int y, int width,
                                         void (CodeSearchWindow::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(IdName(id));
    button->setGeometry(DluRect(x, y, width, 14));
    // Keeps Enter from pressing whichever button has focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

QCheckBox* CodeSearchWindow::AddCheckBox(int id, const char* caption, int x, int y, int width,
                                         bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(IdName(id));
    box->setGeometry(DluRect(x, y, width, 10));
    box->setChecked(checked);
    // clicked fires only on user action, so the setChecked above does not trigger ReadOptions.
    connect(box, &QCheckBox::clicked, this, &CodeSearchWindow::ReadOptions);
    return box;
}

// All three boxes are read whichever one was clicked, keeping the search in step with every box.
void CodeSearchWindow::ReadOptions() {
    CodeSearch& search = owner_.Search();
    search.offlineOption = offline_->isChecked();
    search.confirmOption = confirm_->isChecked();
    search.dataCheckOption = dataCheck_->isChecked();
}

// The off-line option is not written, matching the constructor, which does not read it either.
void CodeSearchWindow::SaveSettings() {
    Profile& profile = context_.profile;
    const QPoint at = PlaceToStore(*this).topLeft();
    profile.writeInt(kSearchSection, "WindowX", at.x());
    profile.writeInt(kSearchSection, "WindowY", at.y());
    profile.writeInt(kSearchSection, "Check1", owner_.Search().confirmOption ? 1 : 0);
    profile.writeInt(kSearchSection, "Check2", owner_.Search().dataCheckOption ? 1 : 0);
}

// Buttons that findChild cannot locate are skipped. If disabling a button left nothing focused,
// focus goes to Restrict, which the table never disables.
void CodeSearchWindow::RefreshButtons() {
    const CodeSearch& search = owner_.Search();
    for (const EnableRule& rule : kEnableRules)
        if (auto* button = findChild<QPushButton*>(IdName(rule.id)))
            button->setEnabled(rule.enabled(search.Engine(), search));
    if (QApplication::focusWidget() == nullptr)
        if (auto* restrict = findChild<QPushButton*>(IdName(IDC_RESTRICT))) restrict->setFocus();
}

void CodeSearchWindow::ShowCounters() {
    searchNumber_->setText(QString::fromStdString(owner_.searchNumberText));
    results_->setText(QString::fromStdString(owner_.resultsText));
}

void CodeSearchWindow::AfterOperation() {
    // Both counters always show the state as it is (a first Restrict
    // already counts as search 1).
    const SearchEngine& engine = owner_.Search().Engine();
    owner_.resultsText = std::to_string(engine.ResultCount());
    owner_.searchNumberText = std::to_string(engine.SearchNumber());
    // The owner's texts are updated before ShowCounters reads them.
    RefreshButtons();
    ShowCounters();
}

void CodeSearchWindow::OnStartSearch() {
    owner_.Search().StartSearch(SearchMode::FirstDump);
    AfterOperation();
}

// The first Restrict starts the search itself, and later ones narrow it like any comparison. For
// example, with no snapshot it calls StartSearch(Restrict); after Start Search it calls
// ContinueSearch(Restrict).
void CodeSearchWindow::OnRestrict() {
    CRestrictSearchDlg dialog(context_.shell, kRestrictCaption, owner_.restrictInput, this);
    // Cancel leaves the stored input and the bounds untouched.
    if (RunModal(dialog) != QDialog::Accepted) return;
    // The typed text is kept separately from the parsed bounds so that the dialog reopens with it.
    owner_.restrictInput = dialog.input();
    CodeSearch& search = owner_.Search();
    search.Params().lo = dialog.bounds().lo;
    search.Params().hi = dialog.bounds().hi;
    if (search.Engine().SnapshotCount() == 0)
        search.StartSearch(SearchMode::Restrict);
    else
        search.ContinueSearch(SearchMode::Restrict);
    AfterOperation();
}

void CodeSearchWindow::OnChangeAmount() {
    // Uses the same dialog under a different caption, with its own saved input, so Restrict and
    // Change Amount remember separate texts.
    CRestrictSearchDlg dialog(context_.shell, kChangeAmountCaption, owner_.changeInput, this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    owner_.changeInput = dialog.input();
    owner_.Search().Params().lo = dialog.bounds().lo;
    owner_.Search().Params().hi = dialog.bounds().hi;
    Continue(SearchMode::ChangeAmount);
}

void CodeSearchWindow::AskBitsAndContinue(SearchMode mode) {
    // One bit count serves both Bits Off and Bits On, and the dialog opens showing it.
    CBitCountDlg dialog(context_.shell, owner_.Search().Params().bitCount, this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    owner_.Search().Params().bitCount = dialog.bitCount();
    Continue(mode);
}

void CodeSearchWindow::OnSameAsSnapshot() {
    // Passes true here and false in OnHistory. The accepted row becomes the snapshot index
    // compared against.
    CSearchHistoryDlg dialog(context_.shell, owner_.Search().Engine().History(), true, this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    owner_.Search().Params().snapshotIndex = dialog.selectedIndex();
    // Paints immediately so the area left by the closed dialog is redrawn before ContinueSearch
    // runs.
    repaint();
    Continue(SearchMode::SameAsSnapshot);
}

void CodeSearchWindow::Continue(SearchMode mode) {
    owner_.Search().ContinueSearch(mode);
    AfterOperation();
}

void CodeSearchWindow::OnUndoStep() {
    owner_.Search().UndoStep();
    AfterOperation();
}

void CodeSearchWindow::OnRedoStep() {
    owner_.Search().RedoStep();
    AfterOperation();
}

// Saving does not change the counts, so only the buttons are refreshed.
void CodeSearchWindow::OnSaveHunt() {
    owner_.Search().SaveHuntAs();
    RefreshButtons();
}

void CodeSearchWindow::OnOpenHunt() {
    // The counters are refreshed only when OpenHunt reports success.
    if (owner_.Search().OpenHunt()) AfterOperation();
}

void CodeSearchWindow::OnShowResults() {
    std::string directory = context_.currentDirectory.get();
    // A slash is added only when missing. An empty directory leaves the bare default file name.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    if (owner_.Search().ExportResults(directory + kDefaultResultFile)) launcher_.OnShowResults();
}

void CodeSearchWindow::OnReinitialize() {
    // When ReinitializeSearch returns false, the counters and buttons stay as they were.
    if (owner_.Search().ReinitializeSearch()) AfterOperation();
}

void CodeSearchWindow::OnWriteDump() {
    owner_.Search().WriteMemoryDump();
    RefreshButtons();
}

// View only: the dialog's result is ignored.
void CodeSearchWindow::OnHistory() {
    CSearchHistoryDlg dialog(context_.shell, owner_.Search().Engine().History(), false, this);
    RunModal(dialog);
}

// Reachable only before a search starts, since the rules disable Options once snapshots exist. The
// values change only when the dialog is accepted.
void CodeSearchWindow::OnOptions() {
    CSearchOptionsDlg dialog(context_.shell, owner_.Search().Params(), this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    SearchParameters& params = owner_.Search().Params();
    params.start = dialog.start();
    params.end = dialog.end();
    params.widthCode = dialog.widthCode();
}

// Neither accept nor reject calls the QDialog version, so the dialog never hides itself. Closing
// is left to the launcher.
void CodeSearchWindow::accept() {
    launcher_.OnCodeSearchClosed();
}
void CodeSearchWindow::reject() {
    launcher_.OnCodeSearchClosed();
}

void CodeSearchWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event stops Qt from hiding the window, so all three exits take the same
    // launcher path.
    event->ignore();
    launcher_.OnCodeSearchClosed();
}

void CodeSearchWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs on every show, so a reopened window, or one shown after a kept hunt was loaded, starts
    // with correct buttons.
    RefreshButtons();
}

}  // namespace tavik::gui
