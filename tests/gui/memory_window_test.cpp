// The memory editor through QTest on the simulated console: accelerators that
// follow the update rules, typed values reaching the console when the window
// closes, jumps and their history, and the settings it leaves in the profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "caption_fit.h"
#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "debug/gui/break_point_ids.h"
#include "debug/gui/registers_window.h"
#include "display/gui/display_ids.h"
#include "gui/console_program.h"
#include "gui/controls.h"
#include "gui_common/widget_ids.h"
#include "labels/gui/label_editor_dlg.h"
#include "memedit/gui/memory_canvas.h"
#include "memedit/gui/memory_window.h"
#include "memedit/memory_command_ids.h"
#include "memsearch/gui/find_dialog_ids.h"
#include "protocol/register_order.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"
#include "watch/gui/observe_windows.h"

namespace tavik::gui {
namespace {

namespace game = sim::demo_game;

using test::WhenModal;

struct MemoryWindowTest : ::testing::Test, test::ConsoleProgram {
    test::FakeLauncher launcher;
    // Held by pointer so the editor is built only after the console has run, and can be destroyed
    // in the destructor while the launcher whose callbacks capture this fixture still exists.
    std::unique_ptr<CMemory> editor;

    // The members console, context, clock, shell, profile and dir used throughout are not declared
    // in this fixture, so they come from the test::ConsoleProgram base.
    MemoryWindowTest() {
        console.RunFor(500);  // the game has started
        // The editor is built from the shared context and the fake launcher, so each command it
        // sends outward lands in the launcher's recorded fields (watched, nopCodes,
        // displayChanges).
        editor = std::make_unique<CMemory>(context, launcher);
        // The launcher's side of the editor: closing hides it and ends the hold.
        launcher.onMemEditClosed = [this] {
            editor->hide();
            editor->ClosedByLauncher();
        };
        // The launcher asks the editor whether it holds the console, so both sides always answer
        // from the editor's own state.
        launcher.memEditorHolds = [this] { return editor->holdsPsx(); };
    }
    // Resetting here destroys the editor before the launcher member and the ConsoleProgram base,
    // both of which its callbacks and context reference still point into.
    ~MemoryWindowTest() override { editor.reset(); }

    // As the launcher's third button does: the console frozen, then shown.
    void Open() {
        // ASSERT in a helper returns only from Open, not from the test; a failed Halt still marks
        // the test failed, but the calls after Open run on.
        ASSERT_TRUE(context.link.Halt());
        editor->OpenedByLauncher();
        editor->show();
        QApplication::processEvents();
        // Focus goes to the canvas so the keyboard accelerators reach the editor as they would for
        // a user.
        editor->canvas().setFocus();
    }
    MemoryView& view() { return editor->view(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&editor->canvas(), key, modifiers);
    }
    // Each character is sent as its own key click, so "12345678" is eight presses and the caret
    // advances exactly as with typing.
    void Type(const char* digits) {
        for (const char* c = digits; *c != '\0'; ++c) QTest::keyClick(&editor->canvas(), *c);
    }

    // The handler must be registered before Ctrl+G, because the jump dialog's exec blocks inside
    // Key until the handler accepts it.
    void JumpAbsolute(const char* text) {
        WhenModal([text](QDialog* dialog) {
            // Whatever text is set here is what the editor validates; an invalid text leaves the
            // dialog open, see AnInvalidAddressIsRefusedInTheJumpDialog.
            dialog->findChild<QComboBox*>(IdName(1074))->setEditText(QString::fromLatin1(text));
            dialog->accept();
        });
        Key(Qt::Key_G, Qt::ControlModifier);
    }
    // Menu actions are looked up by object name "cmd" plus the command id, for example id 42 gives
    // "cmd42"; a missing action yields null.
    QAction* Action(int id) { return editor->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)); }

    // Reads the console itself through the link, not the view's cache, so it shows what really
    // reached the hardware.
    std::uint32_t ConsoleWord(PsxAddress address) { return context.link.ReadWord(address); }

    // The wait dialog the next key opens: `act` runs on it first, then its own
    // 10 ms timer polls the console, whose clock moves 10 ms at every read, so
    // the game runs towards the hit. A wait that has not ended after 20 s of
    // console time is given up and fails the test.
    void DuringWait(std::function<void(QDialog*)> act = {}) {
        // From now on every clock read advances 10 ms, so the wait dialog's polling is what moves
        // console time forward.
        clock.setStepPerRead(10);
        // The deadline is 20 000 ms of console time past the current reading.
        const std::uint32_t limit = clock.peek() + 20'000;
        // A zero-delay single shot fires once the event loop turns, which is inside the modal
        // dialog opened by the key that follows this call.
        QTimer::singleShot(0, [this, act, limit] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            if (act) act(modal);
            // Parented to the dialog, so the guard timer is deleted with it and cannot fire after
            // the wait is over.
            auto* guard = new QTimer(modal);
            QObject::connect(guard, &QTimer::timeout, modal, [this, modal, limit] {
                // The signed difference survives clock wraparound: with peek 0xFFFFFF00 the limit
                // wraps to 0x4D20, and 0xFFFFFF00 - 0x4D20 is negative as int32, so the wait
                // continues.
                if (static_cast<std::int32_t>(clock.peek() - limit) < 0) return;
                ADD_FAILURE() << "no hit within 20 s of console time";
                modal->reject();
            });
            guard->start(10);
        });
    }
    // A run key, waited through; the clock stands still again after it.
    void RunKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                std::function<void(QDialog*)> act = {}) {
        // The wait must be armed before the key, since the key does not return until the wait
        // dialog closes.
        DuringWait(std::move(act));
        Key(key, modifiers);
        // Reached only after the dialog has closed, so the clock stops moving for the checks that
        // follow.
        clock.setStepPerRead(0);
    }
    void UpdateMenus() {
        // Emitting aboutToShow runs each menu's update handlers, which set the enabled and checked
        // state the tests then read.
        for (QMenu* menu : editor->menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
    }
    // Keeps the low 21 bits: 0x80190000 gives 0x190000, the form in which the view reports cursor
    // positions.
    std::uint32_t Offset(PsxAddress address) const { return address & 0x1FFFFF; }
    // Finds "SCORE" on the game's screen and parses the number that follows its five letters;
    // returns -1 when the word is absent.
    long ScoreOnScreen() {
        const std::string screen = console.ScreenText();
        const std::size_t at = screen.find("SCORE");
        // std::stol skips leading blanks after the label but throws if no digits follow.
        return at == std::string::npos ? -1 : std::stol(screen.substr(at + 5));
    }
};

TEST_F(MemoryWindowTest, OpensOnK0InByteViewWithTheRowsOfTheCache) {
    Open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Memory / Asm Editor"));
    // 0x80000000 is where the view starts on open; cursor values below are offsets from this base.
    EXPECT_EQ(view().base(), 0x80000000u);
    EXPECT_EQ(view().mode(), ViewMode::Byte);
    EXPECT_GT(view().lineCount(), 0);
    // Byte takes an offset from the base; an empty optional would mean the cache was never filled.
    ASSERT_TRUE(view().cache().Byte(0).has_value()) << "the cache is read when the window shows";
    // Grabbing the canvas paints it, and the grab must cover the widget's full size.
    EXPECT_EQ(editor->canvas().grab().size(), editor->canvas().size());
}

TEST_F(MemoryWindowTest, AcceleratorsFollowTheUpdateRules) {
    Open();
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(view().mode(), ViewMode::Word);
    Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(view().mode(), ViewMode::Disassembly);
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(view().mode(), ViewMode::Byte);

    // No marks: the mark commands are disabled, in the menu and from the keyboard.
    const std::uint32_t start = view().cursor();
    // Ctrl+Down jumps to the next mark; with no marks the caret stays where it was.
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(view().cursor(), start);
    // Same effect as UpdateMenus: refreshes the enabled state before it is read.
    for (QMenu* menu : editor->menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
    EXPECT_FALSE(Action(memcmd::ID_EDIT_NEXT_MARK)->isEnabled());

    Key(Qt::Key_Space);  // marks the byte under the caret
    EXPECT_TRUE(context.marks.Contains(0x80000000));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    // Two Down presses from offset 0 reach 0x20, so a row in Byte view spans 0x10 bytes.
    EXPECT_EQ(view().cursor(), 0x20u);
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(view().cursor(), 0u) << "back on the mark";
    for (QMenu* menu : editor->menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
    EXPECT_TRUE(Action(memcmd::ID_EDIT_PREV_MARK)->isEnabled());
    EXPECT_TRUE(Action(memcmd::ID_VIEW_BYTE)->isChecked());

    // Jump to RA needs a Caetla cartridge.
    context.link.regs[kMipsToBlockIndex[31]] = 0x80010040;
    // Without a Caetla cartridge Ctrl+Q changes nothing, not even the view mode.
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(view().mode(), ViewMode::Byte);
    context.link.isCaetla = 1;
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(view().mode(), ViewMode::Disassembly);
    // The return address 0x80010040 becomes offset 0x10040 from the k0 base.
    EXPECT_EQ(view().cursor(), 0x10040u);
    EXPECT_EQ(view().viewStart(), 0x10040u) << "the return address on the top line";
}

// "Who writes here" on the byte under the caret, and the nop code of the
// instruction under the cursor in Disassembly; the launcher opens the windows.
TEST_F(MemoryWindowTest, WhoWritesHereOnTheCaretsByteAndANopCodeInDisassembly) {
    Open();
    editor->ShowAddress(game::kLives.address);
    // Moving to the second hex digit must not change the address the next commands act on.
    Key(Qt::Key_Right);  // the second digit: still the same byte
    Key(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_HBP_WHO_READS));
    // Ctrl+F9 records its entry first and the reads command second; both carry the same address
    // and length 1 and differ only in the final flag.
    EXPECT_EQ(launcher.watched,
              (std::vector<test::FakeLauncher::Watched>{{game::kLives.address, 1, false},
                                                        {game::kLives.address, 1, true}}));

    // Refused while the view is in Byte mode.
    EXPECT_FALSE(editor->RunCommand(memcmd::ID_EDIT_NOP_CODE)) << "off outside Disassembly";
    editor->ShowAddress(game::kLoseLife.address + 6, ViewMode::Disassembly);
    EXPECT_EQ(view().mode(), ViewMode::Disassembly);
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_EDIT_NOP_CODE));
    // The address is rounded down to its word, for example 0x80010006 & ~3 gives 0x80010004.
    EXPECT_EQ(launcher.nopCodes, std::vector<std::uint32_t>{(game::kLoseLife.address + 6) & ~3u})
        << "the instruction's word";
}

TEST_F(MemoryWindowTest, ATypedWordReachesTheConsoleWhenTheEditorCloses) {
    Open();
    const PsxAddress at = 0x80190000;  // free RAM above the game
    JumpAbsolute("80190000");
    EXPECT_EQ(view().cursor(), 0x190000u);
    Key(Qt::Key_W, Qt::ControlModifier);
    // In Word view the caret starts on a later digit; six Left presses bring it to nibble 7, the
    // word's most significant digit.
    for (int k = 0; k < 6; ++k) Key(Qt::Key_Left);  // onto the word's first digit
    EXPECT_EQ(view().nibble(), 7);
    Type("12345678");
    // The typed word is already in the view's cache but not yet on the console; it is written out
    // when the editor closes.
    EXPECT_EQ(view().cache().Word(0x190000), 0x12345678u);
    // Filling the last digit moves the caret on by one word, 4 bytes.
    EXPECT_EQ(view().cursor(), 0x190004u) << "the caret moved on to the next word";

    Key(Qt::Key_Escape);  // closes the editor: the edit goes back, the game runs on
    EXPECT_FALSE(editor->isVisible());
    // Read back from the console itself, proving the edit was written on close.
    EXPECT_EQ(ConsoleWord(at), 0x12345678u);
    // No message box was raised by the write.
    EXPECT_TRUE(shell.boxes.empty());

    // The history of typed addresses lists the newest first.
    Open();
    JumpAbsolute("1F800010");
    // An address in the 1F80 region moves the view's base there rather than keeping k0.
    EXPECT_EQ(view().base(), 0x1F800000u);
    QStringList listed;
    // This handler only reads the combo box and accepts nothing, so the dialog is left for the
    // editor to close.
    WhenModal([&listed](QDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>(IdName(1074));
        for (int i = 0; i < combo->count(); ++i) listed << combo->itemText(i);
    });
    Key(Qt::Key_G, Qt::ControlModifier);
    // The second typed address is listed first.
    EXPECT_EQ(listed, (QStringList{"1F800010", "80190000"}));
}

TEST_F(MemoryWindowTest, AnInvalidAddressIsRefusedInTheJumpDialog) {
    Open();
    WhenModal([](QDialog* dialog) {
        // The "0x" form is refused; only bare hex digits are taken as an address.
        dialog->findChild<QComboBox*>(IdName(1074))->setEditText(QStringLiteral("0x10"));
        dialog->accept();
        // Checked inside the handler, right after accept, while the dialog is still running.
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    });
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "Address not Valid!");
    // A refused jump leaves the caret at offset 0 and adds nothing to the jump history.
    EXPECT_EQ(view().cursor(), 0u);
    EXPECT_TRUE(context.jumpHistory.NewestFirst().empty());
}

// What a newcomer does first: finds the game's score in Word view, lets the
// game run, comes back to a changed score, types a new one and sees it on
// the game's screen.
TEST_F(MemoryWindowTest, TheScoreFoundChangedAndSetFromTheKeyboard) {
    Open();
    editor->ShowAddress(game::kScore.address);
    Key(Qt::Key_W, Qt::ControlModifier);
    // The same mask as Offset, turning the score's address into the cache's offset.
    const std::uint32_t offset = game::kScore.address & 0x1FFFFF;
    const auto before = view().cache().Word(offset);
    ASSERT_TRUE(before.has_value());
    // The cached word and the number drawn on the game's screen must agree before anything is
    // changed.
    EXPECT_EQ(static_cast<long>(*before), ScoreOnScreen());

    Key(Qt::Key_Escape);
    // With the editor closed the console is released, so the score can change during these 4000
    // ms.
    console.RunFor(4000);  // the game plays itself meanwhile
    // Reopening reads the cache afresh, so the later value differs from the first.
    Open();
    const auto later = view().cache().Word(offset);
    ASSERT_TRUE(later.has_value());
    EXPECT_NE(*later, *before);

    while (view().nibble() != 7) Key(Qt::Key_Left);
    ASSERT_EQ(view().cursor(), offset);
    // 0x00002710 is 10000; all eight digits are typed so the whole word is replaced.
    Type("00002710");  // 10000
    Key(Qt::Key_Escape);
    console.RunFor(100);  // a few frames draw the screen again
    // The bounds allow for points the game may add during the 100 ms it runs after the write.
    EXPECT_GE(ScoreOnScreen(), 10000);
    EXPECT_LT(ScoreOnScreen(), 10100);
}

TEST_F(MemoryWindowTest, ColoursAndFontsReachTheOtherViewsAndTheProfile) {
    Open();
    // Replaces the colour dialog, so choosing a colour always returns 0x123456 without user input.
    editor->colorChooser = [](ColorRef, QWidget*) { return std::optional<ColorRef>(0x123456); };
    WhenModal([](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(IdName(IDC_CHOOSE_COLOR)),
                          Qt::LeftButton);
        dialog->accept();
    });
    // RunCommand returns true once the colour dialog, accepted by the handler above, has applied
    // the change.
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_OPTIONS_COLORS));
    EXPECT_EQ(context.colors.Color(ColorGroupId::Dump, 0), 0x123456u)
        << "the first item of the first group";
    // Each colour or font change is passed on to the launcher once, so the count rises 1 then 2.
    EXPECT_EQ(launcher.displayChanges, 1);

    Key(Qt::Key_W, Qt::ControlModifier);
    QFont bigger = editor->displayFont();
    // A 28-pixel font is larger than the current one, so the character height must grow.
    bigger.setPixelSize(28);
    editor->fontChooser = [bigger](const FontRequest&, QWidget*) {
        return std::optional<QFont>(bigger);
    };
    const int oldHeight = view().charHeight();
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_OPTIONS_FONTS));
    // The Word mode set just before does not survive a font change.
    EXPECT_EQ(view().mode(), ViewMode::Byte) << "a new font shows bytes";
    EXPECT_GT(view().charHeight(), oldHeight);
    EXPECT_EQ(launcher.displayChanges, 2);
    // lfHeight may be stored negative, so only its size is compared.
    EXPECT_EQ(std::abs(context.displayFont.lfHeight), 28);

    Key(Qt::Key_Escape);
    // The profile keys are checked as stored, Japanese names included; the values are written on
    // close.
    EXPECT_EQ(profile.getInt("MemoryColor", "ダンプリスト:背景", -1), 0x123456);
    EXPECT_EQ(std::abs(profile.getInt("Font", "lfHeight", 0)), 28);
    // The stored character height must match what the view now uses.
    EXPECT_EQ(profile.getInt("Memory", "CharHeight", 0), view().charHeight());
}

TEST_F(MemoryWindowTest, ClosingWritesItsSettings) {
    Open();
    // The editor is closed from Disassembly mode, and the disassembly settings are among what is
    // saved.
    Key(Qt::Key_D, Qt::ControlModifier);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(profile.contains("Memory", "CharWidth"));
    EXPECT_TRUE(profile.contains("Memory", "WindowCY"));
    // These are the values the profile must hold after closing, whatever their meaning in the
    // editor.
    EXPECT_EQ(profile.getInt("Memory", "DisaWidth", 0), 105);
    EXPECT_EQ(profile.getInt("Disasm", "Comment", -1), 1);
    EXPECT_EQ(profile.getInt("Disasm", "Option5", -1), 0);
    EXPECT_EQ(profile.getInt("MemoryColor", "逆アセンブル:分岐命令", -1), 0x00C000);
    EXPECT_TRUE(profile.contains("Font", "lfHeight"));
    EXPECT_FALSE(profile.getString("Font", "lfFaceName", "").empty());
}

// --- hardware breakpoints and run control ---

using namespace break_ids;

TEST_F(MemoryWindowTest, F9StopsTheGameAtTheCellAndTheStepKeysWalkOn) {
    // Caetla enables the step commands tried later in this test.
    context.link.isCaetla = 1;
    std::vector<RunPhase> observeKinds;
    int hitsTaken = 0;
    // Records every notification to the observe windows; at each one the editor must hold the
    // console.
    editor->notifyObserveWindows = [&](RunPhase phase) {
        observeKinds.push_back(phase);
        EXPECT_TRUE(editor->holdsPsx()) << "told before the release and after the hold";
    };
    editor->onBreakHit = [&] { ++hitsTaken; };
    Open();

    // No hit yet: the step keys do nothing, in the menu and from the keyboard.
    UpdateMenus();
    EXPECT_FALSE(Action(memcmd::ID_HBP_STEP_INTO)->isEnabled());
    EXPECT_FALSE(Action(memcmd::ID_HBP_STEP_OVER)->isEnabled());
    // With no hit yet, F12 and F11 open no wait dialog and leave no break address.
    Key(Qt::Key_F12);
    Key(Qt::Key_F11);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(context.link.breakPc, kNoAddress);

    editor->ShowAddress(game::kUpdateGame.address);
    QString caption;
    QString text;
    // F9 sets a breakpoint at the cell shown and runs; the handler inspects the wait dialog while
    // the game runs.
    RunKey(Qt::Key_F9, Qt::NoModifier, [&](QDialog* dialog) {
        caption = dialog->windowTitle();
        text = dialog->findChild<QLabel*>(IdName(IDC_BREAK_TEXT))->text();
        EXPECT_EQ(test::CutCaptions(*dialog), std::vector<std::string>());
        EXPECT_FALSE(editor->holdsPsx()) << "the game runs during the wait";
        QTest::keyClick(dialog, Qt::Key_Return);
        // Return does not close the dialog during a breakpoint wait, unlike in a free run.
        EXPECT_TRUE(dialog->isVisible()) << "Enter does nothing while waiting";
    });
    EXPECT_EQ(caption, QStringLiteral("Break Point"));
    // The label text gives the breakpoint's address followed by one line for each break kind that
    // is armed.
    EXPECT_EQ(text, QStringLiteral("Mem.  = 8001038C\nBreak on WRITE\nBreak on EXECUTE"));
    EXPECT_EQ(context.link.breakPc, game::kUpdateGame.address);
    // Both the link's break address and the machine's program counter stand on the target.
    EXPECT_EQ(console.GetMachine().Pc(), game::kUpdateGame.address);
    EXPECT_FALSE(console.GameRunning());
    EXPECT_TRUE(editor->holdsPsx());
    EXPECT_EQ(view().mode(), ViewMode::Disassembly) << "the hit shows in the disassembly";
    EXPECT_EQ(view().cursor(), Offset(game::kUpdateGame.address));
    EXPECT_EQ(view().viewStart(), Offset(game::kUpdateGame.address));
    // One Starting before the run and one Ended after the hit, nothing more.
    EXPECT_EQ(observeKinds, (std::vector<RunPhase>{RunPhase::Starting, RunPhase::Ended}));
    EXPECT_EQ(hitsTaken, 1);
    // Each hit beeps once.
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_EQ(editor->runControl().lastRunTarget, game::kUpdateGame.address);

    UpdateMenus();
    EXPECT_TRUE(Action(memcmd::ID_HBP_STEP_OVER)->isEnabled());
    EXPECT_FALSE(Action(memcmd::ID_HBP_RUN_TO_RETURN)->isEnabled()) << "nothing stepped into";
    // F11 steps into: the break moves on by one instruction, 4 bytes.
    RunKey(Qt::Key_F11);
    EXPECT_EQ(context.link.breakPc, game::kUpdateGame.address + 4);
    EXPECT_EQ(view().cursor(), Offset(game::kUpdateGame.address + 4));
    // F12 steps over to the next 4 bytes; three hits in all: the breakpoint and two steps.
    RunKey(Qt::Key_F12);
    EXPECT_EQ(context.link.breakPc, game::kUpdateGame.address + 8);
    EXPECT_EQ(hitsTaken, 3);
    EXPECT_TRUE(shell.boxes.empty());

    // An Action Replay cartridge has no steps.
    context.link.isCaetla = 0;
    // With isCaetla cleared, F11 opens no wait and the break address stays put.
    Key(Qt::Key_F11);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(context.link.breakPc, game::kUpdateGame.address + 8);
}

TEST_F(MemoryWindowTest, RunTillHbpFirstRunsToTheBiosCallThenToTheDoubleClickedCell) {
    Open();
    // Shift+F9 runs until the next hardware breakpoint; the first stop is the game's call at 0xB0.
    RunKey(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(context.link.breakPc, 0x000000B0u) << "the game calls 0xB0 every frame";
    // A stop below k0 moves the view's base to 0.
    EXPECT_EQ(view().base(), 0x00000000u) << "the cursor went to ku";
    EXPECT_EQ(view().cursor(), 0xB0u);

    editor->ShowAddress(game::kUpdateGame.address);
    ASSERT_EQ(view().mode(), ViewMode::Byte);
    const CaretCell caret = view().Caret();
    // Points one pixel inside the caret's cell, from its row and column times the character size.
    const QPoint cell(caret.column * view().charWidth() + 1, caret.row * view().charHeight() + 1);
    // The double click starts a wait of its own, so the wait handling must be armed first.
    DuringWait();
    QTest::mouseDClick(&editor->canvas(), Qt::LeftButton, Qt::NoModifier, cell);
    // The step per read is reset by hand here, as RunKey does after its key.
    clock.setStepPerRead(0);
    EXPECT_EQ(context.link.breakPc, game::kUpdateGame.address);
    EXPECT_EQ(editor->runControl().lastRunTarget, game::kUpdateGame.address);

    const std::uint32_t frames = ConsoleWord(game::kFrameCount.address);
    // Shift+F9 now goes back to the double-clicked target, one frame later.
    RunKey(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(context.link.breakPc, game::kUpdateGame.address);
    EXPECT_EQ(ConsoleWord(game::kFrameCount.address), frames + 1) << "the next frame's call";
}

TEST_F(MemoryWindowTest, CancellingTheWaitKeepsTheFlagsAndArmsNothing) {
    Open();
    // Read is turned on in addition to the flags already set, so the check covers all three.
    context.link.breakOnRead = 1;
    // Nothing touches this address, so the wait can only end when it is cancelled.
    JumpAbsolute("80190000");  // free RAM: nothing runs, reads or writes it
    struct Case {
        const char* name;
        std::function<void(QDialog*)> cancel;
    };
    const Case cases[] = {
        {"the OK button, which cancels",
         [](QDialog* dialog) {
             // The button has the cancel id but carries the text "OK".
             auto* button = dialog->findChild<QPushButton*>(IdName(IDCANCEL));
             ASSERT_NE(button, nullptr);
             EXPECT_EQ(button->text(), QStringLiteral("OK"));
             QTest::mouseClick(button, Qt::LeftButton);
         }},
        {"Escape", [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts an F9 wait and cancels it through that case's own control.
        RunKey(Qt::Key_F9, Qt::NoModifier, c.cancel);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(context.link.breakPc, kNoAddress);
        // Cancelling leaves every break flag as it was before the wait.
        EXPECT_EQ(context.link.breakOnRead, 1);
        EXPECT_EQ(context.link.breakOnWrite, 1);
        EXPECT_EQ(context.link.breakOnExecute, 1);
        EXPECT_EQ(view().mode(), ViewMode::Byte);
        // The console is held again and halted, and the editor stays open.
        EXPECT_TRUE(editor->holdsPsx());
        EXPECT_FALSE(console.GameRunning());
        EXPECT_TRUE(editor->isVisible()) << "Escape ended the wait, not the editor";
    }
    // No hit was taken, so nothing beeped.
    EXPECT_EQ(shell.beeps, 0);

    // Nothing is left armed: the game writes the cell and runs on.
    ASSERT_TRUE(context.link.WriteMemory(0x80190000, 1, std::array<std::uint8_t, 1>{0}.data()));
    ASSERT_TRUE(context.link.Resume());
    console.RunFor(500);
    // The game still runs after the write, so no break fired.
    EXPECT_TRUE(console.GameRunning());
}

TEST_F(MemoryWindowTest, RunPsxLetsTheGameGoUntilOk) {
    std::vector<RunPhase> observeKinds;
    editor->notifyObserveWindows = [&](RunPhase phase) { observeKinds.push_back(phase); };
    Open();
    editor->ShowAddress(game::kFrameCount.address);
    const std::uint32_t frames = ConsoleWord(game::kFrameCount.address);
    QString caption;
    QString text;
    // The game is played for a second inside the wait handler, then Return ends the free run.
    DuringWait([&](QDialog* dialog) {
        caption = dialog->windowTitle();
        text = dialog->findChild<QLabel*>(IdName(IDC_BREAK_TEXT))->text();
        EXPECT_FALSE(editor->holdsPsx());
        EXPECT_TRUE(console.GameRunning());
        for (int k = 0; k < 10; ++k) console.RunFor(100);  // a second of play
        QTest::keyClick(dialog, Qt::Key_Return);
        // Return closes a free-run wait, unlike a breakpoint wait.
        EXPECT_FALSE(dialog->isVisible()) << "Enter ends a free run";
    });
    Key(Qt::Key_F10);
    // Reset after the wait, as in RunKey.
    clock.setStepPerRead(0);
    EXPECT_EQ(caption, QStringLiteral("Tavik"));
    // The free run shows its own caption and text, not a breakpoint's.
    EXPECT_EQ(text, QStringLiteral("\n  PSX Running..."));
    EXPECT_FALSE(console.GameRunning()) << "halted again";
    EXPECT_TRUE(editor->holdsPsx());
    EXPECT_EQ(observeKinds, (std::vector<RunPhase>{RunPhase::Starting, RunPhase::Ended}));
    // The frame count must have risen by at least 59 during that second.
    EXPECT_GE(ConsoleWord(game::kFrameCount.address), frames + 59);
    const auto shown = view().cache().Word(Offset(game::kFrameCount.address));
    ASSERT_TRUE(shown.has_value());
    // The view shows the console's current value, so it was read again after the run.
    EXPECT_EQ(*shown, ConsoleWord(game::kFrameCount.address)) << "the view was read afresh";
}

TEST_F(MemoryWindowTest, SetHbpRefusesABadFieldAndKeepsTheDialogOpen) {
    Open();
    bool limitsFollowTheBox = false;
    WhenModal([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Break Point Editor"));
        EXPECT_EQ(test::CutCaptions(*dialog), std::vector<std::string>());
        auto field = [dialog](int id) { return dialog->findChild<QLineEdit*>(IdName(id)); };
        auto check = [dialog](int id) { return dialog->findChild<QCheckBox*>(IdName(id)); };
        // On opening the dialog shows the mask FFFFFFFF and write checked, with read unchecked.
        EXPECT_EQ(field(IDC_DATA_MASK)->text(), QStringLiteral("FFFFFFFF"));
        EXPECT_FALSE(check(IDC_BREAK_READ)->isChecked());
        EXPECT_TRUE(check(IDC_BREAK_WRITE)->isChecked());
        EXPECT_FALSE(field(IDC_COND_LOW)->isEnabled());
        // Checking the conditional box enables both limit fields.
        QTest::mouseClick(check(IDC_CONDITIONAL), Qt::LeftButton);
        limitsFollowTheBox = field(IDC_COND_LOW)->isEnabled() && field(IDC_COND_HIGH)->isEnabled();

        // Clicking execute clears it, which the link's fields show after accept.
        QTest::mouseClick(check(IDC_BREAK_EXECUTE), Qt::LeftButton);
        field(IDC_DATA_MASK)->setText(QStringLiteral("FFFFFFFC"));
        field(IDC_COND_LOW)->setText(QStringLiteral("2E"));
        // "0x2E" is refused as a limit: the dialog stays open and one message box appears.
        field(IDC_COND_HIGH)->setText(QStringLiteral("0x2E"));
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible()) << "a bad limit keeps the dialog open";
        EXPECT_EQ(shell.boxes.size(), 1u);
        // "2e" is accepted, in lower case, and the dialog closes.
        field(IDC_COND_HIGH)->setText(QStringLiteral("2e"));
        dialog->accept();
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_HBP_SET));
    EXPECT_TRUE(limitsFollowTheBox);
    ASSERT_EQ(shell.boxes.size(), 1u);
    // The refusal's box text and title are checked as they stand.
    EXPECT_EQ(shell.boxes[0].text, "入力に誤りがあります");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    CLink& link = context.link;
    EXPECT_EQ(link.breakOnExecute, 0);
    EXPECT_EQ(link.breakOnWrite, 1);
    // Only the accepted values reach the link: mask FFFFFFFC and both limits 0x2E.
    EXPECT_EQ(link.dataMask, 0xFFFFFFFCu);
    EXPECT_EQ(link.conditional, 1);
    EXPECT_EQ(link.condLow, 0x2Eu);
    EXPECT_EQ(link.condHigh, 0x2Eu);
    // Setting a breakpoint does not start a run.
    EXPECT_FALSE(console.GameRunning()) << "nothing was armed or run";
}

TEST_F(MemoryWindowTest, TheRegistersWindowOpensWithCtrlRAndWithAHit) {
    Open();
    Key(Qt::Key_R, Qt::ControlModifier);
    // Without Caetla, Ctrl+R opens no registers window.
    EXPECT_EQ(editor->registersWindow(), nullptr) << "an Action Replay cartridge has no registers";

    context.link.isCaetla = 1;
    Key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_NE(editor->registersWindow(), nullptr);
    UpdateMenus();
    EXPECT_TRUE(Action(memcmd::ID_VIEW_REGISTERS)->isChecked());
    // A second Ctrl+R closes the window and saves its position in the profile.
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(editor->registersWindow(), nullptr);
    EXPECT_TRUE(profile.contains("Register", "WindowX")) << "its place is kept";

    // A hit opens it with the registers of the hit.
    editor->ShowAddress(game::kUpdateGame.address);
    // The hit opens the registers window by itself.
    RunKey(Qt::Key_F9);
    ASSERT_EQ(context.link.breakPc, game::kUpdateGame.address);
    ASSERT_NE(editor->registersWindow(), nullptr);
    // The window shows exactly the register block of the hit.
    EXPECT_EQ(editor->registersWindow()->model().shownValues, context.link.regs);

    // Closing the editor also closes the registers window.
    Key(Qt::Key_Escape);  // closing the editor closes it too
    EXPECT_EQ(editor->registersWindow(), nullptr);
}

TEST_F(MemoryWindowTest, ObserveWindowsFollowTheWindowMenuAndStopARun) {
    Open();
    WatchSlotTable table;
    // Only slot 0 is defined; it refreshes itself and stops a run when its cell changes.
    table[0].address = game::kTimer.address;
    table[0].autoRefresh = true;
    table[0].stopOnChange = true;
    editor->observeWindows().LoadSlots(table);
    UpdateMenus();
    EXPECT_TRUE(Action(memcmd::ID_WINDOW_OBSERVE_1)->isChecked());
    // The slot after the first is undefined, so its command is disabled.
    EXPECT_FALSE(Action(memcmd::ID_WINDOW_OBSERVE_1 + 1)->isEnabled()) << "an undefined slot";
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_WINDOW_CLOSE_ALL));
    // Close all and open all switch slot 0 between Hidden and Shown.
    EXPECT_EQ(editor->CommandState().observe[0], WatchWindowState::Hidden);
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_WINDOW_OPEN_ALL));
    EXPECT_EQ(editor->CommandState().observe[0], WatchWindowState::Shown);

    // A window that stops on a change ends a free run as its OK button would.
    RunKey(Qt::Key_F10, Qt::NoModifier,
           [this](QDialog*) { editor->observeWindows().onStopOnChange(0); });
    // The free run ended without the Return key.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(console.GameRunning());
    EXPECT_TRUE(editor->holdsPsx());

    Key(Qt::Key_Escape);
    // Closing the editor leaves the observe window hidden.
    EXPECT_EQ(editor->CommandState().observe[0], WatchWindowState::Hidden)
        << "closing the editor hides them";
}

// An observe window's timer that falls due in the same pass of the wait's loop
// as the hit fires after the hit was taken, before the wait is over. It must
// not let the game go on: the first step after the hit stops at the next
// instruction at once, and the game loses no time, let alone a life.
TEST_F(MemoryWindowTest, AnObserveWindowTickAtTheHitLeavesTheGameStandingThere) {
    context.link.isCaetla = 1;
    Open();
    WatchSlotTable table;
    table[0].address = game::kLives.address;
    table[0].length = game::kLives.size;
    table[0].autoRefresh = true;
    // An interval of 1 makes the window's timer fall due during any wait.
    table[0].interval = 1;
    editor->observeWindows().LoadSlots(table);
    CWatch& window = editor->observeWindows().window(0);
    ASSERT_TRUE(window.timerActive());
    // Calling the tick when the dialog finishes puts it after the hit but before the wait returns.
    const auto tickAtTheEnd = [&window](QDialog* dialog) {
        QObject::connect(dialog, &QDialog::finished, &window, [&window] { window.TimerFired(); });
    };

    editor->ShowAddress(game::kLives.address);
    // F9 on the lives cell breaks at the store that takes a life.
    RunKey(Qt::Key_F9, Qt::NoModifier, tickAtTheEnd);
    const PsxAddress store = context.link.breakPc;
    ASSERT_TRUE(store >= game::kLoseLife.address &&
                store < game::kLoseLife.address + game::kLoseLife.size)
        << "the game took a life";
    // The machine stands one instruction after the store.
    EXPECT_EQ(console.GetMachine().Pc(), store + 4) << "frozen right after the store";
    EXPECT_FALSE(console.GameRunning());
    const std::uint32_t frames = ConsoleWord(game::kFrameCount.address);
    const std::uint8_t lives = static_cast<std::uint8_t>(ConsoleWord(game::kLives.address));

    // The step is run with the same late tick; the break must land at the next instruction.
    RunKey(Qt::Key_F12, Qt::NoModifier, tickAtTheEnd);
    EXPECT_EQ(context.link.breakPc, store + 4);
    // The tick let no game time pass: frame count and lives are unchanged.
    EXPECT_EQ(ConsoleWord(game::kFrameCount.address), frames) << "no time of the game went by";
    EXPECT_EQ(static_cast<std::uint8_t>(ConsoleWord(game::kLives.address)), lives);
    EXPECT_TRUE(editor->holdsPsx());
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(MemoryWindowTest, ALabelTypedInTheLabelEditorNamesTheLineAndItsJumps) {
    Open();
    JumpAbsolute("80010000");
    UpdateMenus();
    EXPECT_FALSE(Action(memcmd::ID_JUMP_LABEL)->isEnabled()) << "no label yet";
    // In Byte view the label editor command is disabled.
    EXPECT_FALSE(Action(memcmd::ID_EDIT_LABEL)->isEnabled()) << "labels are edited in Disassembly";

    Key(Qt::Key_D, Qt::ControlModifier);
    WhenModal([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(IdName(label_editor_ids::IDC_LABEL_TEXT))
            ->setText(QStringLiteral("start"));
        dialog->findChild<QLineEdit*>(IdName(label_editor_ids::IDC_LABEL_COMMENT))
            ->setText(QStringLiteral("入口"));
        dialog->accept();
    });
    // In Disassembly, Return opens the label editor, which the handler fills and accepts.
    Key(Qt::Key_Return);
    EXPECT_EQ(context.disassembler.LookupLabel(0x80010000),
              std::optional<std::string_view>("start"));
    // The comment text is checked as stored.
    EXPECT_EQ(context.comments.FindCommentText(0x80010000),
              std::optional<std::string_view>("入口"));

    // The Jump menu's label list finds it.
    JumpAbsolute("80020000");
    WhenModal([](QDialog* dialog) {
        dialog->findChild<QComboBox*>(IdName(1074))->setEditText(QStringLiteral("start"));
        dialog->accept();
    });
    // Ctrl+L looks up "start" and moves to its offset 0x10000.
    Key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(view().cursor(), 0x10000u);
}

TEST_F(MemoryWindowTest, SearchAndReportCommandsWorkFromTheMenus) {
    const std::uint8_t pattern[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x11};
    // The pattern is written to free RAM before the editor opens, so the search meets it on the
    // console.
    ASSERT_TRUE(context.link.WriteMemory(0x80190100, sizeof pattern, pattern));
    Open();
    WhenModal([](QDialog* dialog) {
        dialog->findChild<QRadioButton*>(IdName(find_ids::IDC_SEARCH_HEX))->setChecked(true);
        dialog->findChild<QLineEdit*>(IdName(find_ids::IDC_SEARCH_TEXT))
            ->setText(QStringLiteral("DE AD BE EF 11"));
        dialog->accept();
    });
    // F4 opens the find dialog; the hex search puts the caret on the first match.
    Key(Qt::Key_F4);
    EXPECT_EQ(view().cursor(), 0x190100u) << "the caret on the match";
    EXPECT_TRUE(shell.boxes.empty());

    EXPECT_TRUE(editor->RunCommand(memcmd::ID_REPORT_JAL));
    // The report is written into the test's folder and must not be empty.
    EXPECT_GT(std::filesystem::file_size(dir.path / "TavikJAL.txt"), 0u)
        << "written to the current folder";
    // Two boxes appear: a question and then the report's name.
    ASSERT_EQ(shell.boxes.size(), 2u) << "the question, then the report's name";
}

}  // namespace
}  // namespace tavik::gui
