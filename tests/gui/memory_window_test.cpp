// The memory editor through QTest on the simulated console: accelerators that
// follow the update rules, typed values reaching the console when the window
// closes, jumps and their history, and the settings it leaves in the profile.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "context/app_context.h"
#include "context/launcher_messages.h"
#include "display/gui/display_ids.h"
#include "gui_common/widget_ids.h"
#include "memedit/memory_command_ids.h"
#include "memview/gui/memory_canvas.h"
#include "memview/gui/memory_window.h"
#include "protocol/register_order.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik::gui {
namespace {

namespace game = sim::demo_game;

class FixedDirectory final : public CurrentDirectory {
  public:
    std::string get() override { return "/"; }
    bool set(const std::string&) override { return false; }
};

// The launcher's side of the editor: closing hides it and ends the hold.
class FakeLauncher final : public LauncherMessages {
  public:
    CMemory* editor = nullptr;
    void OnCodeSearchClosed() override {}
    void OnResultEditClosed() override {}
    void OnMemEditClosed() override {
        editor->hide();
        editor->holdsPsx = 0;
    }
    void OnMemEditOpenAt(std::uint32_t, int) override {}
    void OnShowResults() override {}
    bool MemEditorHoldsPsx() const override { return editor->holdsPsx != 0; }
    void OnDisplayOptionsChanged() override { ++displayChanges; }
    int displayChanges = 0;
};

struct MemoryWindowTest : ::testing::Test {
    ManualClock clock;
    sim::SimulatedConsole console{clock};
    test::FakeShell shell;
    test::TempDir dir;
    Profile profile{dir.path / "Tavik.ini"};
    FixedDirectory directory;
    AppContext context{profile, shell, clock, directory, console};
    FakeLauncher launcher;
    std::unique_ptr<CMemory> editor;

    MemoryWindowTest() {
        console.RunFor(500);  // the game has started
        editor = std::make_unique<CMemory>(context, launcher);
        launcher.editor = editor.get();
    }
    ~MemoryWindowTest() override { editor.reset(); }

    // As the launcher's third button does: the console frozen, then shown.
    void Open() {
        ASSERT_TRUE(context.link.Halt());
        editor->holdsPsx = 1;
        editor->show();
        QApplication::processEvents();
        editor->canvas().setFocus();
    }
    MemoryView& view() { return editor->view(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&editor->canvas(), key, modifiers);
    }
    void Type(const char* digits) {
        for (const char* c = digits; *c != '\0'; ++c) QTest::keyClick(&editor->canvas(), *c);
    }

    // Runs `act` on the modal dialog the next key opens.
    void WhenModal(std::function<void(QDialog*)> act) {
        QTimer::singleShot(0, [act] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            act(modal);
            if (modal->isVisible()) modal->reject();  // never leave a test hanging
        });
    }
    void JumpAbsolute(const char* text) {
        WhenModal([text](QDialog* dialog) {
            dialog->findChild<QComboBox*>(IdName(1074))->setEditText(QString::fromLatin1(text));
            dialog->accept();
        });
        Key(Qt::Key_G, Qt::ControlModifier);
    }
    QAction* Action(int id) { return editor->findChild<QAction*>(QStringLiteral("cmd%1").arg(id)); }

    std::uint32_t ConsoleWord(PsxAddress address) { return context.link.ReadWord(address); }
    long ScoreOnScreen() {
        const std::string screen = console.ScreenText();
        const std::size_t at = screen.find("SCORE");
        return at == std::string::npos ? -1 : std::stol(screen.substr(at + 5));
    }
};

TEST_F(MemoryWindowTest, OpensOnK0InByteViewWithTheRowsOfTheCache) {
    Open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Memory / Asm Editor"));
    EXPECT_EQ(view().base(), 0x80000000u);
    EXPECT_EQ(view().mode(), ViewMode::Byte);
    EXPECT_GT(view().lineCount(), 0);
    ASSERT_TRUE(view().cache().Byte(0).has_value()) << "the cache is read when the window shows";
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
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(view().cursor(), start);
    for (QMenu* menu : editor->menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
    EXPECT_FALSE(Action(memcmd::ID_EDIT_NEXT_MARK)->isEnabled());

    Key(Qt::Key_Space);  // marks the byte under the caret
    EXPECT_TRUE(context.marks.Contains(0x80000000));
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(view().cursor(), 0x20u);
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(view().cursor(), 0u) << "back on the mark";
    for (QMenu* menu : editor->menuBar()->findChildren<QMenu*>()) emit menu->aboutToShow();
    EXPECT_TRUE(Action(memcmd::ID_EDIT_PREV_MARK)->isEnabled());
    EXPECT_TRUE(Action(memcmd::ID_VIEW_BYTE)->isChecked());

    // Jump to RA needs a Caetla cartridge.
    context.link.regs[kMipsToBlockIndex[31]] = 0x80010040;
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(view().mode(), ViewMode::Byte);
    context.link.isCaetla = 1;
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(view().mode(), ViewMode::Disassembly);
    EXPECT_EQ(view().cursor(), 0x10040u);
    EXPECT_EQ(view().viewStart(), 0x10040u) << "the return address on the top line";

    // Commands of later work stay disabled, and say so.
    EXPECT_FALSE(Action(memcmd::ID_HBP_SET)->isEnabled());
    EXPECT_EQ(Action(memcmd::ID_HBP_SET)->toolTip(), QString::fromUtf8(kNotBuiltYet));
}

TEST_F(MemoryWindowTest, ATypedWordReachesTheConsoleWhenTheEditorCloses) {
    Open();
    const PsxAddress at = 0x80190000;  // free RAM above the game
    JumpAbsolute("80190000");
    EXPECT_EQ(view().cursor(), 0x190000u);
    Key(Qt::Key_W, Qt::ControlModifier);
    for (int k = 0; k < 6; ++k) Key(Qt::Key_Left);  // onto the word's first digit
    EXPECT_EQ(view().nibble(), 7);
    Type("12345678");
    EXPECT_EQ(view().cache().Word(0x190000), 0x12345678u);
    EXPECT_EQ(view().cursor(), 0x190004u) << "the caret moved on to the next word";

    Key(Qt::Key_Escape);  // closes the editor: the edit goes back, the game runs on
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(ConsoleWord(at), 0x12345678u);
    EXPECT_TRUE(shell.boxes.empty());

    // The history of typed addresses lists the newest first.
    Open();
    JumpAbsolute("1F800010");
    EXPECT_EQ(view().base(), 0x1F800000u);
    QStringList listed;
    WhenModal([&listed](QDialog* dialog) {
        auto* combo = dialog->findChild<QComboBox*>(IdName(1074));
        for (int i = 0; i < combo->count(); ++i) listed << combo->itemText(i);
    });
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(listed, (QStringList{"1F800010", "80190000"}));
}

TEST_F(MemoryWindowTest, AnInvalidAddressIsRefusedInTheJumpDialog) {
    Open();
    WhenModal([](QDialog* dialog) {
        dialog->findChild<QComboBox*>(IdName(1074))->setEditText(QStringLiteral("0x10"));
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    });
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "Address not Valid!");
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
    const std::uint32_t offset = game::kScore.address & 0x1FFFFF;
    const auto before = view().cache().Word(offset);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(static_cast<long>(*before), ScoreOnScreen());

    Key(Qt::Key_Escape);
    console.RunFor(4000);  // the game plays itself meanwhile
    Open();
    const auto later = view().cache().Word(offset);
    ASSERT_TRUE(later.has_value());
    EXPECT_NE(*later, *before);

    while (view().nibble() != 7) Key(Qt::Key_Left);
    ASSERT_EQ(view().cursor(), offset);
    Type("00002710");  // 10000
    Key(Qt::Key_Escape);
    console.RunFor(100);  // a few frames draw the screen again
    EXPECT_GE(ScoreOnScreen(), 10000);
    EXPECT_LT(ScoreOnScreen(), 10100);
}

TEST_F(MemoryWindowTest, ColoursAndFontsReachTheOtherViewsAndTheProfile) {
    Open();
    editor->colorChooser = [](ColorRef, QWidget*) { return std::optional<ColorRef>(0x123456); };
    WhenModal([](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(IdName(IDC_CHOOSE_COLOR)),
                          Qt::LeftButton);
        dialog->accept();
    });
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_OPTIONS_COLORS));
    EXPECT_EQ(context.colors.Color(ColorGroupId::Dump, 0), 0x123456u)
        << "the first item of the first group";
    EXPECT_EQ(launcher.displayChanges, 1);

    Key(Qt::Key_W, Qt::ControlModifier);
    QFont bigger = editor->displayFont();
    bigger.setPixelSize(28);
    editor->fontChooser = [bigger](const FontRequest&, QWidget*) {
        return std::optional<QFont>(bigger);
    };
    const int oldHeight = view().charHeight();
    EXPECT_TRUE(editor->RunCommand(memcmd::ID_OPTIONS_FONTS));
    EXPECT_EQ(view().mode(), ViewMode::Byte) << "a new font shows bytes";
    EXPECT_GT(view().charHeight(), oldHeight);
    EXPECT_EQ(launcher.displayChanges, 2);
    EXPECT_EQ(std::abs(context.displayFont.lfHeight), 28);

    Key(Qt::Key_Escape);
    EXPECT_EQ(profile.getInt("MemoryColor", "ダンプリスト:背景", -1), 0x123456);
    EXPECT_EQ(std::abs(profile.getInt("Font", "lfHeight", 0)), 28);
    EXPECT_EQ(profile.getInt("Memory", "CharHeight", 0), view().charHeight());
}

TEST_F(MemoryWindowTest, ClosingWritesItsSettings) {
    Open();
    Key(Qt::Key_D, Qt::ControlModifier);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(profile.contains("Memory", "CharWidth"));
    EXPECT_TRUE(profile.contains("Memory", "WindowCY"));
    EXPECT_EQ(profile.getInt("Memory", "DisaWidth", 0), 105);
    EXPECT_EQ(profile.getInt("Disasm", "Comment", -1), 1);
    EXPECT_EQ(profile.getInt("Disasm", "Option5", -1), 0);
    EXPECT_EQ(profile.getInt("MemoryColor", "逆アセンブル:分岐命令", -1), 0x00C000);
    EXPECT_TRUE(profile.contains("Font", "lfHeight"));
    EXPECT_FALSE(profile.getString("Font", "lfFaceName", "").empty());
}

}  // namespace
}  // namespace tavik::gui
