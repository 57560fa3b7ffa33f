// The Code Search window through its buttons and dialogs, on a fake cartridge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "app/gui/launcher_dlg.h"
#include "caption_fit.h"
#include "context/app_context.h"
#include "controls.h"
#include "fake_launcher.h"
#include "gui_common/widget_ids.h"
#include "platform/atomic_file.h"
#include "results/result_file.h"
#include "results/whole_file.h"
#include "search/fake_card.h"
#include "search/gui/bit_count_dlg.h"
#include "search/gui/code_search_dlg.h"
#include "search/gui/code_search_ids.h"
#include "search/gui/search_history_dlg.h"
#include "search/search_messages.h"
#include "sim/devices.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik::gui {
namespace {

using test::WhenModal;

// What the program around the window provides: a fake cartridge, a scripted
// shell, a scratch current directory and a profile in it.
struct ProgramContext {
    test::FakeCard card;
    ManualClock clock{0, 1};
    test::FakeShell shell;
    test::TempDir dir;
    test::FixedDirectory directory{dir.path.string()};
    // The profile's file sits in the scratch directory, so each test starts from no settings and
    // writes none outside that directory.
    Profile profile{dir.path / "Tavik.ini"};
    // Declared after every piece it is built from: members are constructed in declaration order,
    // so the clock, shell, directory, profile and the card's port all exist before the context is
    // given them.
    AppContext context{profile, shell, clock, directory, card.port};
};

// ProgramContext is a base, so it is fully built before the launcher and dialog members, and the
// dialog gets a context whose pieces already exist.
struct CodeSearchWindowTest : ::testing::Test, ProgramContext {
    test::FakeLauncher launcher;
    CCodeSearchDlg dialog{context, launcher};

    // Every window is created here, after the search parameters and the profile are set, so the
    // first window shows the small range and reads the stored checkbox value.
    CodeSearchWindowTest() {
        // The launcher destroys the window on close.
        launcher.onCodeSearchClosed = [this] { dialog.DestroyWindow(); };
        // A small range keeps the steps quick; the rules are the same.
        dialog.Search().Params().start = 0x80010000;
        dialog.Search().Params().end = 0x800100FF;
        dialog.Search().Params().widthCode = 0;
        // Written before CreateWindowFor so the window reads 0 for this key when it opens.
        profile.writeInt("Search", "Check1", 0);
        dialog.CreateWindowFor(nullptr, {});
    }
    ~CodeSearchWindowTest() override {
        // The window is closed first and then the deferred deletions are delivered, so it is gone
        // before the dialog and the context it looks at are destroyed;
        // AClosedWindowAwaitingDeletionEndsWithTheSearch shows why a window left pending matters.
        dialog.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* window() { return dialog.Window(); }
    // Widgets are found by the object name IdName gives each control id; each helper below
    // searches the current window, so the helpers also work after a reopen.
    QPushButton* Button(int id) { return window()->findChild<QPushButton*>(IdName(id)); }
    QString Label(int id) { return window()->findChild<QLabel*>(IdName(id))->text(); }
    void Click(int id) { test::Click(*window(), id); }

    static void SetText(QDialog* d, int id, const char* text) {
        d->findChild<QLineEdit*>(IdName(id))->setText(QString::fromUtf8(text));
    }

    // The texts of the message boxes the fake shell has shown, oldest first, so a test can check
    // both which boxes appeared and in what order.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : shell.boxes) texts.push_back(box.text);
        return texts;
    }

    // Keeps the ids in the order given, so a comparison against a literal list must use
    // kStateButtons' order.
    std::vector<int> Enabled(std::initializer_list<int> ids) {
        std::vector<int> enabled;
        for (int id : ids)
            if (Button(id)->isEnabled()) enabled.push_back(id);
        return enabled;
    }
};

// The buttons whose enabled state follows the search; the tests compare against subsets of this
// list in this order.
constexpr std::initializer_list<int> kStateButtons = {
    IDC_START_SEARCH,  IDC_OPTIONS,      IDC_REINITIALIZE,   IDC_SHOW_RESULTS,
    IDC_LESS_THAN,     IDC_GREATER_THAN, IDC_DIFFERENT_THAN, IDC_EQUALS_TO,
    IDC_CHANGE_AMOUNT, IDC_BIT_OFF,      IDC_BIT_ON,         IDC_SAME_AS};

TEST_F(CodeSearchWindowTest, ShowsItsCaptionsAndCounters) {
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Code Search"));
    const std::pair<int, const char*> captions[] = {
        {IDC_START_SEARCH, "Sta&rt Search"},
        {IDC_RESTRICT, "Restrict &Search"},
        {IDC_LESS_THAN, "&Less Than"},
        {IDC_GREATER_THAN, "&Greater Than"},
        {IDC_DIFFERENT_THAN, "&Different Than"},
        {IDC_EQUALS_TO, "&Equals To"},
        {IDC_SHOW_RESULTS, "Show Results  (&Z)"},
        {IDC_REINITIALIZE, "Re&initialize Search"},
        {IDC_WRITE_DUMP, "&Write Memory Dump"},
        {IDC_HISTORY, "Search &History"},
        {IDC_OPTIONS, "&Options"},
        {IDC_UNDO_STEP, "&Undo Step"},
        {IDC_REDO_STEP, "Redo Step (&Y)"},
        {IDC_OPEN_HUNT, "Open Hun&t"},
        {IDC_SAVE_HUNT, "Sa&ve Hunt"},
        {IDC_EXIT, "E&xit"},
    };
    for (const auto& [id, caption] : captions) {
        SCOPED_TRACE(id);
        // Captions include the '&' of each mnemonic, so both the letter and its place are checked.
        EXPECT_EQ(Button(id)->text(), QString::fromUtf8(caption));
    }
    EXPECT_TRUE(Button(IDC_SAME_AS)->text().startsWith(QLatin1Char('n')));
    EXPECT_EQ(window()->findChild<QCheckBox*>(IdName(IDC_OFFLINE))->text(),
              QStringLiteral("Work Off-Line"));
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("0"));
    EXPECT_EQ(Label(IDC_SEARCH_NUMBER), QStringLiteral("0"));
    // The bar's range is 32; OffLineTheProgressBarStepsThroughTheDump shows one step per piece
    // read.
    EXPECT_EQ(window()->findChild<QProgressBar*>(IdName(IDC_PROGRESS))->maximum(), 32);
}

TEST_F(CodeSearchWindowTest, EveryCaptionOfTheWindowAndItsDialogsShowsWhole) {
    // An empty vector means every caption fits; otherwise gtest prints the description CutCaptions
    // gave each cut caption.
    EXPECT_EQ(test::CutCaptions(*window()), std::vector<std::string>());
    // Each button's dialog, in an order that enables the next button.
    const std::pair<int, const char*> dialogs[] = {
        {IDC_OPTIONS, "Search Options"}, {IDC_RESTRICT, kRestrictCaption},
        {IDC_HISTORY, kHistoryCaption},  {IDC_START_SEARCH, nullptr},
        {IDC_BIT_ON, kBitCountCaption},  {IDC_CHANGE_AMOUNT, kChangeAmountCaption},
        {IDC_EQUALS_TO, nullptr},        {IDC_SAME_AS, kSelectSnapshotCaption},
    };
    // Entries with no caption only click, to move the search on: Start Search makes the
    // comparisons available, and Equals To adds the second snapshot that Same As needs.
    for (const auto& [id, caption] : dialogs) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(Button(id)->isEnabled());
        if (caption == nullptr) {
            Click(id);
            continue;
        }
        QString title;
        std::vector<std::string> cut;
        // The callback runs when the dialog opens during the Click below, so title and cut are
        // filled before Click returns.
        WhenModal([&](QDialog* d) {
            title = d->windowTitle();
            cut = test::CutCaptions(*d);
        });
        Click(id);
        EXPECT_EQ(title, QString::fromUtf8(caption));
        EXPECT_EQ(cut, std::vector<std::string>());
    }
}

TEST_F(CodeSearchWindowTest, ButtonsFollowTheStateOfTheSearch) {
    // Before any snapshot only starting a search and changing its options make sense.
    EXPECT_EQ(Enabled(kStateButtons), (std::vector<int>{IDC_START_SEARCH, IDC_OPTIONS}));
    for (int id : {IDC_RESTRICT, IDC_WRITE_DUMP, IDC_HISTORY, IDC_EXIT})
        EXPECT_TRUE(Button(id)->isEnabled());

    Click(IDC_START_SEARCH);
    // All 256 one-byte cells of the range are candidates after the first snapshot.
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("256"));
    EXPECT_EQ(Enabled(kStateButtons),
              (std::vector<int>{IDC_REINITIALIZE, IDC_SHOW_RESULTS, IDC_LESS_THAN, IDC_GREATER_THAN,
                                IDC_DIFFERENT_THAN, IDC_EQUALS_TO, IDC_CHANGE_AMOUNT, IDC_BIT_OFF,
                                IDC_BIT_ON}));

    // Card offsets count from 0x80000000, so 0x10010 is the 17th byte of the searched range;
    // changing it alone leaves one candidate for Different Than.
    card.Poke8(0x10010, 7);
    Click(IDC_DIFFERENT_THAN);
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("1"));
    EXPECT_EQ(Label(IDC_SEARCH_NUMBER), QStringLiteral("1"));
    EXPECT_TRUE(Button(IDC_SAME_AS)->isEnabled()) << "from the second snapshot on";

    // A comparison that would leave no candidate shows kDataNotFound and keeps the previous
    // results and search number.
    Click(IDC_GREATER_THAN);  // nothing greater: the state stays
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kDataNotFound});
    EXPECT_EQ(Label(IDC_SEARCH_NUMBER), QStringLiteral("1"));

    Click(IDC_REINITIALIZE);  // the fake shell answers OK
    EXPECT_EQ(Enabled(kStateButtons), (std::vector<int>{IDC_START_SEARCH, IDC_OPTIONS}));
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("0"));
    EXPECT_EQ(Label(IDC_SEARCH_NUMBER), QStringLiteral("0"));
}

TEST_F(CodeSearchWindowTest, OffLineTheButtonsFollowTheSameRules) {
    const std::string dump = (dir.path / "ram.mem").string();
    card.Poke8(0x10010, 3);
    ASSERT_TRUE(WriteFileAtomically(dump, card.ram).ok());
    test::Click(*window(), IDC_OFFLINE);

    // The fake shell hands this path to the next file dialog; the file does not exist, so the
    // search shows kDumpFileNotFound and stays at its start.
    shell.chooseFile((dir.path / "missing.mem").string());
    Click(IDC_START_SEARCH);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kDumpFileNotFound});
    EXPECT_EQ(Enabled(kStateButtons), (std::vector<int>{IDC_START_SEARCH, IDC_OPTIONS}));
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("0"));

    shell.chooseFile(dump);
    Click(IDC_START_SEARCH);
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("256"));
    // The dump had 3 at this offset and now has 2, so Less Than keeps just that cell.
    card.ram[0x10010] = 2;
    ASSERT_TRUE(WriteFileAtomically(dump, card.ram).ok());
    shell.chooseFile(dump);
    Click(IDC_LESS_THAN);
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("1"));
    EXPECT_EQ(Enabled(kStateButtons),
              (std::vector<int>{IDC_REINITIALIZE, IDC_SHOW_RESULTS, IDC_LESS_THAN, IDC_GREATER_THAN,
                                IDC_DIFFERENT_THAN, IDC_EQUALS_TO, IDC_CHANGE_AMOUNT, IDC_BIT_OFF,
                                IDC_BIT_ON, IDC_SAME_AS}));
    EXPECT_TRUE(card.reads.empty()) << "off-line, only the status is asked";
}

// A dump read off-line moves the bar piece by piece, as a snapshot does.
TEST_F(CodeSearchWindowTest, OffLineTheProgressBarStepsThroughTheDump) {
    const std::string dump = (dir.path / "ram.mem").string();
    ASSERT_TRUE(WriteFileAtomically(dump, card.ram).ok());
    test::Click(*window(), IDC_OFFLINE);
    auto* bar = window()->findChild<QProgressBar*>(IdName(IDC_PROGRESS));
    QSignalSpy moves(bar, &QProgressBar::valueChanged);
    shell.chooseFile(dump);
    Click(IDC_START_SEARCH);
    std::vector<int> seen;
    for (const QList<QVariant>& move : moves) seen.push_back(move.at(0).toInt());
    std::vector<int> expected;
    // One step per piece of the dump, 1 to 32, then back to 0 when the search is done: 33 moves in
    // all.
    for (int k = 1; k <= 32; ++k) expected.push_back(k);
    expected.push_back(0);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("256"));
}

TEST_F(CodeSearchWindowTest, WhileTheMemoryEditorHoldsTheConsoleTheGameStaysFrozen) {
    // Whatever the launcher says about the memory editor decides the Resume.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "free");
        launcher.held = held;
        // Reset for each pass so the count reflects only this pass's steps.
        card.resumes = 0;
        Click(IDC_START_SEARCH);
        // One more than whatever the byte holds, so Greater Than always finds it and the step
        // happens in both passes.
        card.Poke8(0x10010, static_cast<std::uint8_t>(card.ram[0x10010] + 1));
        Click(IDC_GREATER_THAN);
        EXPECT_EQ(Label(IDC_SEARCH_NUMBER), QStringLiteral("1"));
        if (held)
            EXPECT_EQ(card.resumes, 0);
        else
            EXPECT_GT(card.resumes, 0);
        // Returns the search to its start so the next pass begins with Start Search again.
        Click(IDC_REINITIALIZE);
    }
}

TEST_F(CodeSearchWindowTest, ThirtyTwoSnapshotsWithholdTheComparisons) {
    Click(IDC_START_SEARCH);
    // Start Search makes the first snapshot and each Equals To one more, so kMaxSnapshots minus
    // one clicks reach 32.
    for (int k = 1; k < kMaxSnapshots; ++k) Click(IDC_EQUALS_TO);
    EXPECT_EQ(dialog.Search().Engine().SnapshotCount(), 32);
    // At the limit every comparison that would add a snapshot is off; Restrict stays available.
    EXPECT_EQ(Enabled(kStateButtons),
              (std::vector<int>{IDC_REINITIALIZE, IDC_SHOW_RESULTS, IDC_SAME_AS}));
    EXPECT_TRUE(Button(IDC_RESTRICT)->isEnabled());
}

TEST_F(CodeSearchWindowTest, ShowResultsWritesTavikRstAndAsksTheLauncher) {
    Click(IDC_START_SEARCH);
    Click(IDC_SHOW_RESULTS);
    EXPECT_EQ(launcher.showResults, 1);
    const auto rst = dir.path / "Tavik.rst";
    ASSERT_TRUE(std::filesystem::exists(rst));
    // 2060 bytes for the 256 candidates: 12 plus 8 bytes each.
    EXPECT_EQ(std::filesystem::file_size(rst), 12u + 256u * 2u * 4u);

    // Above 32,000 candidates the button is withheld.
    Click(IDC_REINITIALIZE);
    dialog.Search().Params().start = 0x80000000;
    // 0x7D00 is 32,000, and both ends count, so the range holds one cell past the limit.
    dialog.Search().Params().end = 0x80007D00;  // 32,001 one-byte cells
    Click(IDC_START_SEARCH);
    EXPECT_FALSE(Button(IDC_SHOW_RESULTS)->isEnabled());
}

TEST_F(CodeSearchWindowTest, SearchOptionsRefusesBadInputAndStaysOpen) {
    bool stayedOpen = false;
    WhenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Search Options"));
        EXPECT_EQ(d->findChild<QLineEdit*>(IdName(IDC_START_ADDRESS))->text(),
                  QStringLiteral("80010000"));
        // A start address the dialog refuses: it shows kInputError and stays open, which
        // stayedOpen records.
        SetText(d, IDC_START_ADDRESS, "200000");
        test::Click(*d, IDOK);
        stayedOpen = d->isVisible();
        SetText(d, IDC_START_ADDRESS, "10");
        SetText(d, IDC_END_ADDRESS, "1FFFFF");
        // Choosing the 4-byte width stores widthCode 2, which the last expectation checks.
        test::Click(*d, IDC_WIDTH_4);
        test::Click(*d, IDOK);
    });
    Click(IDC_OPTIONS);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kInputError});
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    const SearchParameters& params = dialog.Search().Params();
    // The start entered as "10" ends up as 0x80000000 in the parameters.
    EXPECT_EQ(params.start, 0x80000000u);
    EXPECT_EQ(params.end, 0x801FFFFFu);
    EXPECT_EQ(params.widthCode, 2);
}

TEST_F(CodeSearchWindowTest, RestrictChecksItsBoundsThenSearches) {
    // A first Restrict with no Start Search makes its own snapshots; only this byte holds 100, so
    // the search ends with one candidate.
    card.Poke8(0x10020, 100);
    std::vector<bool> openAfter;
    WhenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Restrict"));
        auto* max = d->findChild<QLineEdit*>(IdName(IDC_MAX));
        EXPECT_FALSE(max->isEnabled());
        // "12A" is not accepted as a number: kInputError, and the dialog stays open.
        SetText(d, IDC_MIN, "12A");
        test::Click(*d, IDOK);
        openAfter.push_back(d->isVisible());
        SetText(d, IDC_MIN, "64H");
        // Turning on the upper limit enables the maximum field and fills it with the minimum's
        // text.
        test::Click(*d, IDC_UPPER_LIMIT);
        EXPECT_TRUE(max->isEnabled());
        EXPECT_EQ(max->text(), QStringLiteral("64H"));
        // "64H" is read as 0x64, that is 100, so a maximum of 99 is below the minimum and gives
        // kRangeContradiction.
        SetText(d, IDC_MAX, "99");
        test::Click(*d, IDOK);
        openAfter.push_back(d->isVisible());
        SetText(d, IDC_MAX, "100");
        test::Click(*d, IDOK);
    });
    Click(IDC_RESTRICT);
    EXPECT_EQ(openAfter, (std::vector<bool>{true, true}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kInputError, kRangeContradiction}));
    EXPECT_EQ(dialog.Search().Engine().SnapshotCount(), 2)
        << "a first Restrict stores two snapshots";
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("1"));
    // The texts typed last are kept on the dialog object for the next time Restrict opens.
    EXPECT_EQ(dialog.restrictInput.minText, "64H");
    EXPECT_EQ(dialog.restrictInput.maxText, "100");

    // The change amount has its own caption and remembered texts.
    WhenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("変化量指定"));
        // The change amount's field starts empty rather than showing Restrict's kept texts.
        EXPECT_EQ(d->findChild<QLineEdit*>(IdName(IDC_MIN))->text(), QString());
        SetText(d, IDC_MIN, "-1");
        test::Click(*d, IDOK);
    });
    // 100 to 99 is a change of -1, the amount entered above.
    card.Poke8(0x10020, 99);
    Click(IDC_CHANGE_AMOUNT);
    EXPECT_EQ(dialog.Search().Engine().SnapshotCount(), 3);
    // With no upper limit set, the maximum text is the minimum's.
    EXPECT_EQ(dialog.changeInput.maxText, "-1");
}

TEST_F(CodeSearchWindowTest, BitCountIsRangeChecked) {
    Click(IDC_START_SEARCH);
    // 0x0F has four bits set, so a bit count of 4 keeps this byte.
    card.Poke8(0x10030, 0x0F);
    WhenModal([&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>(IdName(IDC_BIT_COUNT))->text(), QStringLiteral("1"));
        // 33 is out of range and gives kEnterBitCount; "x" is not a number and gives
        // kEnterAnInteger; the dialog stays open for both.
        SetText(d, IDC_BIT_COUNT, "33");
        test::Click(*d, IDOK);
        SetText(d, IDC_BIT_COUNT, "x");
        test::Click(*d, IDOK);
        SetText(d, IDC_BIT_COUNT, "4");
        test::Click(*d, IDOK);
    });
    Click(IDC_BIT_ON);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kEnterBitCount, kEnterAnInteger}));
    EXPECT_EQ(dialog.Search().Params().bitCount, 4u);
    EXPECT_EQ(dialog.Search().Engine().CandidateOffsets(), std::vector<std::uint32_t>{0x10030});
}

TEST_F(CodeSearchWindowTest, HistoryListsTheStepsAndPicksTheSnapshot) {
    card.Poke8(0x10040, 5);
    Click(IDC_START_SEARCH);
    card.Poke8(0x10040, 6);
    Click(IDC_GREATER_THAN);
    // Set back to its first value so that comparing against snapshot 0 below makes sense.
    card.Poke8(0x10040, 5);

    QStringList lines;
    WhenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("History"));
        auto* list = d->findChild<QListWidget*>(IdName(IDC_HISTORY_LIST));
        for (int k = 0; k < list->count(); ++k) lines << list->item(k)->text();
        test::Click(*d, IDOK);
    });
    Click(IDC_HISTORY);
    // The format: step number as two digits, the step's kind, then the result count right-aligned.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("No00  First mem dump  Rslt =     256"),
                                  QStringLiteral("No01  Great Than Srch Rslt =       1")}));

    bool stayedOpen = false;
    WhenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(kSelectSnapshotCaption));
        // OK with no row selected shows kNothingSelected and keeps the dialog open.
        test::Click(*d, IDOK);
        stayedOpen = d->isVisible();
        auto* list = d->findChild<QListWidget*>(IdName(IDC_HISTORY_LIST));
        list->setCurrentRow(0);
        test::Click(*d, IDOK);
    });
    Click(IDC_SAME_AS);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNothingSelected});
    EXPECT_EQ(dialog.Search().Engine().SnapshotCount(), 3);
    // The new third step compares against the first snapshot, the row chosen.
    EXPECT_EQ(dialog.Search().Engine().History()[2].snapshotIndex, 0);
}

TEST_F(CodeSearchWindowTest, ClosingAndReopeningKeepsTheSearch) {
    Click(IDC_START_SEARCH);
    // Set directly so the reopened window can be checked for the kept text.
    dialog.restrictInput.minText = "42";
    test::Click(*window(), IDC_OFFLINE);
    test::Click(*window(), IDC_DATA_CHECK);
    EXPECT_TRUE(dialog.Search().offlineOption);
    EXPECT_TRUE(dialog.Search().dataCheckOption);
    // The position is saved at close as WindowX and restored on reopen.
    window()->move(40, 50);

    Click(IDC_EXIT);
    EXPECT_EQ(launcher.codeSearchCloses, 1);
    EXPECT_FALSE(dialog.HasWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(profile.getInt("Search", "Check1", -1), 0);
    EXPECT_EQ(profile.getInt("Search", "Check2", -1), 1);
    // This key is never written by a close.
    EXPECT_FALSE(profile.contains("Search", "Check3"));
    EXPECT_EQ(profile.getInt("Search", "WindowX", -1), 40);

    // Same dialog object, new window: results, enabled buttons, checkboxes and position come from
    // the search and the profile, not from the old window.
    dialog.CreateWindowFor(nullptr, {});
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("256"));
    EXPECT_TRUE(Button(IDC_LESS_THAN)->isEnabled());
    EXPECT_TRUE(window()->findChild<QCheckBox*>(IdName(IDC_OFFLINE))->isChecked());
    EXPECT_TRUE(window()->findChild<QCheckBox*>(IdName(IDC_DATA_CHECK))->isChecked());
    EXPECT_EQ(window()->pos(), QPoint(40, 50));

    // Escape closes the window through the same path as Exit, so the launcher is told again.
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_EQ(launcher.codeSearchCloses, 2);
    EXPECT_FALSE(dialog.HasWindow());
}

TEST_F(CodeSearchWindowTest, AWrongStepCostsOneUndo) {
    // With no step taken only Open Hunt is available.
    EXPECT_EQ(Enabled({IDC_UNDO_STEP, IDC_REDO_STEP, IDC_SAVE_HUNT, IDC_OPEN_HUNT}),
              std::vector<int>{IDC_OPEN_HUNT});
    Click(IDC_START_SEARCH);
    card.Poke8(0x10010, 7);
    card.Poke8(0x10020, 7);
    Click(IDC_DIFFERENT_THAN);
    card.Poke8(0x10020, 6);
    Click(IDC_EQUALS_TO);  // 0x10020 went down: the wrong button
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("1"));
    // The last step can be undone and there is nothing yet to redo.
    EXPECT_EQ(Enabled({IDC_UNDO_STEP, IDC_REDO_STEP}), std::vector<int>{IDC_UNDO_STEP});

    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // Alt+U reaches the button through its mnemonic, whose click is delivered later, so the result
    // is awaited rather than read at once.
    QTest::keyClick(window(), Qt::Key_U, Qt::AltModifier);  // clicks the button a moment later
    // Undo returns to the two candidates left after Different Than.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Label(IDC_RESULTS) == QStringLiteral("2"); }));
    EXPECT_EQ(Label(IDC_SEARCH_NUMBER), QStringLiteral("1"));
    EXPECT_EQ(dialog.Search().Engine().History().size(), 2u);
    EXPECT_EQ(Enabled({IDC_UNDO_STEP, IDC_REDO_STEP}),
              (std::vector<int>{IDC_UNDO_STEP, IDC_REDO_STEP}));
    Click(IDC_REDO_STEP);
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("1"));
    Click(IDC_UNDO_STEP);
    Click(IDC_LESS_THAN);
    // 7 to 6 is a decrease, so Less Than after the undo keeps 0x10020; a new step drops the redo.
    EXPECT_EQ(dialog.Search().Engine().CandidateOffsets(), std::vector<std::uint32_t>{0x10020});
    EXPECT_FALSE(Button(IDC_REDO_STEP)->isEnabled());
    // None of these steps shows a message box.
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(CodeSearchWindowTest, AHuntSavedAndOpenedAgainInTheNextRun) {
    Click(IDC_START_SEARCH);
    card.Poke8(0x10010, 7);
    Click(IDC_DIFFERENT_THAN);
    shell.chooseFile((dir.path / "lives.hnt").string());
    Click(IDC_SAVE_HUNT);
    // Reinitialize clears the search, so there is nothing to save.
    Click(IDC_REINITIALIZE);
    EXPECT_FALSE(Button(IDC_SAVE_HUNT)->isEnabled());
    shell.chooseFile((dir.path / "lives.hnt").string());
    Click(IDC_OPEN_HUNT);
    EXPECT_EQ(Label(IDC_RESULTS), QStringLiteral("1"));
    EXPECT_EQ(Label(IDC_SEARCH_NUMBER), QStringLiteral("1"));
    EXPECT_TRUE(Button(IDC_UNDO_STEP)->isEnabled());
    EXPECT_FALSE(Button(IDC_OPTIONS)->isEnabled());
    // Opening a hunt shows one box, kRestartSearch, and the search resumes at its saved step with
    // options locked.
    EXPECT_TRUE(shell.boxes.size() == 1 && shell.boxes[0].text == kRestartSearch);

    // The next run: the kept hunt is offered when the window first opens.
    test::FakeLauncher nextLauncher;
    // A second dialog on the same context sees the hunt the first one kept.
    CCodeSearchDlg next{context, nextLauncher};
    // The fake shell answers Yes to the kReopenHunt question that comes next.
    shell.answer(MessageAnswer::Yes);
    next.CreateWindowFor(nullptr, {});
    EXPECT_EQ(shell.boxes.back().text, kReopenHunt);
    EXPECT_EQ(shell.boxes.back().buttons, MessageButtons::YesNo);
    EXPECT_EQ(next.Window()->findChild<QLabel*>(IdName(IDC_RESULTS))->text(), QStringLiteral("1"));
    const std::size_t boxes = shell.boxes.size();
    next.DestroyWindow();
    next.CreateWindowFor(nullptr, {});
    // The second window of the same object does not ask again.
    EXPECT_EQ(shell.boxes.size(), boxes) << "offered once a run";
    next.DestroyWindow();
}

// No button is the default: a stray Enter, wherever the focus is, leaves the
// window open. Exit still answers to Alt+X.
TEST_F(CodeSearchWindowTest, EnterClosesNothingAndAltXStillExits) {
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // Default buttons would take Enter; none is set here.
    for (const QPushButton* button : window()->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
    // Enter is tried on a push button, on Exit itself, on a checkbox and on the window, both the
    // main and the keypad key.
    QWidget* focused[] = {Button(IDC_START_SEARCH), Button(IDC_EXIT),
                          window()->findChild<QCheckBox*>(IdName(IDC_CONFIRM)), window()};
    for (QWidget* widget : focused) {
        SCOPED_TRACE(widget->objectName().toStdString());
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(dialog.HasWindow());
        EXPECT_EQ(launcher.codeSearchCloses, 0);
    }
    QTest::keyClick(window(), Qt::Key_X, Qt::AltModifier);  // clicks the button a moment later
    // The mnemonic's click is delivered later, so the close is awaited.
    EXPECT_TRUE(QTest::qWaitFor([this] { return launcher.codeSearchCloses == 1; }));
    EXPECT_FALSE(dialog.HasWindow());
}

// The old window is deleted only when the event loop gets to it, possibly
// after the new one exists: the new bar must still follow the search.
TEST_F(CodeSearchWindowTest, TheProgressBarRunsTo32AndBackToZero) {
    for (const bool reopenedBeforeDeletion : {false, true}) {
        SCOPED_TRACE(reopenedBeforeDeletion);
        Click(IDC_EXIT);
        // Reset so each pass's Start Search starts from no snapshot.
        dialog.Search().Engine().Reset();
        if (!reopenedBeforeDeletion)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialog.CreateWindowFor(nullptr, {});
        // Delivered after the new window exists, so the old one is deleted while the new bar is
        // being watched.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* bar = window()->findChild<QProgressBar*>(IdName(IDC_PROGRESS));
        QSignalSpy moves(bar, &QProgressBar::valueChanged);
        Click(IDC_START_SEARCH);
        ASSERT_FALSE(moves.isEmpty());
        // The last move returns the bar to 0, so 32 is the one before it.
        EXPECT_EQ(moves.at(moves.size() - 2).at(0).toInt(), 32);
        EXPECT_EQ(bar->value(), 0);
    }
}

// The launcher's first button opens the window; the search outlives it.
TEST(CodeSearchFromTheLauncher, ReopeningKeepsTheSearch) {
    ProgramContext program;
    CLauncherDlg launcher(program.context);
    CCodeSearchDlg& search = launcher.codeSearch();
    // Turned off so Start Search asks nothing before it runs.
    search.Search().confirmOption = false;
    search.Search().Params().widthCode = 2;

    test::Click(launcher, IDC_CODE_SEARCH);
    ASSERT_TRUE(search.HasWindow());
    test::Click(*search.Window(), IDC_START_SEARCH);
    // With the default range, 4-byte cells give 524288, that is 0x200000 bytes divided by 4.
    EXPECT_EQ(search.resultsText, "524288");

    // Closing through Qt rather than Exit still ends the window while the search object lives on
    // in the launcher.
    search.Window()->close();
    EXPECT_FALSE(search.HasWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    test::Click(launcher, IDC_CODE_SEARCH);
    ASSERT_TRUE(search.HasWindow());
    EXPECT_EQ(search.Window()->findChild<QLabel*>(IdName(IDC_RESULTS))->text(),
              QStringLiteral("524288"));
    EXPECT_TRUE(search.Window()->findChild<QPushButton*>(IdName(IDC_LESS_THAN))->isEnabled());
    // Reopening does not take a new snapshot.
    EXPECT_EQ(search.Search().Engine().SnapshotCount(), 1);
}

// A window closed but not deleted yet when the search object ends goes with
// it: left to its parent, it would look back at the search when deleted.
TEST(CodeSearchFromTheLauncher, AClosedWindowAwaitingDeletionEndsWithTheSearch) {
    ProgramContext program;
    test::FakeLauncher launcher;
    QWidget parent;
    QPointer<QWidget> closed;
    {
        // Scoped so the search object ends while its closed window is still awaiting deletion and
        // the parent still lives.
        CCodeSearchDlg search(program.context, launcher);
        search.CreateWindowFor(&parent, {});
        closed = search.Window();
        search.DestroyWindow();
        ASSERT_FALSE(closed.isNull());  // the event loop has not got to it
    }
    // The window went with the search even though its parent is still alive.
    EXPECT_TRUE(closed.isNull());
}

// The README's walkthrough, step by step through the window alone, on the
// simulated console running the demo game.
TEST(CodeSearchWalkthrough, FindsTheLivesOfTheDemoGame) {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    test::FakeShell shell;  // answers OK to every question
    test::TempDir dir;
    test::FixedDirectory directory{dir.path.string()};
    Profile profile{dir.path / "Tavik.ini"};
    // The context reads the simulated console instead of a fake cartridge, so the searched bytes
    // are the demo game's memory.
    AppContext context{profile, shell, clock, directory, console};
    test::FakeLauncher launcher;
    CCodeSearchDlg dialog{context, launcher};
    // As in the fixture, a close from the window destroys it through the dialog.
    launcher.onCodeSearchClosed = [&dialog] { dialog.DestroyWindow(); };
    dialog.CreateWindowFor(nullptr, {});
    QWidget* window = dialog.Window();
    auto click = [&](int id) { test::Click(*window, id); };
    auto livesShown = [&] {
        const std::string screen = console.ScreenText();
        // The number after "LIVES " on the screen; std::stol stops at the first character that is
        // not a digit.
        return std::stol(screen.substr(screen.find("LIVES ") + 6));
    };
    console.RunFor(500);
    console.SetButtons(sim::kButtonRight);  // play rather than watch

    // Options: 1 Byte.
    test::WhenModal([](QDialog* d) {
        test::Click(*d, IDC_WIDTH_1);
        test::Click(*d, IDOK);
    });
    click(IDC_OPTIONS);
    click(IDC_START_SEARCH);
    // 2097152 one-byte cells, that is 0x200000, the whole default range.
    EXPECT_EQ(window->findChild<QLabel*>(IdName(IDC_RESULTS))->text(), QStringLiteral("2097152"));

    // Equals To while the lives stay, Less Than when one is lost.
    long before = livesShown();
    // At most 12 steps, stopping once two or fewer candidates remain; each step lets a second of
    // game time pass.
    for (int step = 0; step < 12 && dialog.Search().Engine().ResultCount() > 2; ++step) {
        console.RunFor(1'000);
        const long now = livesShown();
        // The comparison follows what the screen shows: Less Than when a life was lost, Equals To
        // otherwise.
        click(now < before ? IDC_LESS_THAN : IDC_EQUALS_TO);
        before = now;
    }
    // The last step: Restrict Search to the number on the screen.
    if (dialog.Search().Engine().ResultCount() > 1) {
        const std::string shown = std::to_string(livesShown());
        // Captured by value so the callback holds its own copy of the text.
        test::WhenModal([shown](QDialog* d) {
            d->findChild<QLineEdit*>(IdName(IDC_MIN))->setText(QString::fromStdString(shown));
            test::Click(*d, IDOK);
        });
        click(IDC_RESTRICT);
    }
    EXPECT_EQ(window->findChild<QLabel*>(IdName(IDC_RESULTS))->text(), QStringLiteral("1"));
    // The search must end within eight steps.
    EXPECT_LE(dialog.Search().Engine().SearchNumber(), 8);

    click(IDC_SHOW_RESULTS);
    EXPECT_EQ(launcher.showResults, 1);
    ResultList list;
    // The results file Show Results writes in the scratch directory must load and hold just the
    // lives' address.
    ASSERT_EQ(LoadResultFile((dir.path / "Tavik.rst").string(), list), ResultFileError::None);
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.Address(0), sim::demo_game::kLives.address);
    // No step along the way may have left no candidate.
    for (const auto& box : shell.boxes) EXPECT_NE(box.text, kDataNotFound);
    dialog.DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tavik::gui
