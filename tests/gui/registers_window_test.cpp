// The registers window through QTest on the simulated console with a Caetla
// cartridge, held in its command loop as the memory editor holds it: typed
// values reaching the CPU, change marks and their colours, refusals that send
// nothing, and the position it leaves in the profile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "context/app_context.h"
#include "debug/gui/registers_window.h"
#include "debug/registers_edit.h"
#include "gui/console_program.h"
#include "gui/controls.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"
#include "support/fake_shell.h"
#include "support/scripted_port.h"
#include "support/temp_dir.h"

namespace tavik::gui {
namespace {

using test::Click;
using test::Control;

// Positions of v0 and a0 in the window's own field order, counted from IDC_REGISTER_FIRST; kMipsV0
// and kMipsA0 are the same two registers by MIPS number, as the machine's Register and SetRegister
// take them, because the two orders differ.
constexpr int kV0 = 1;  // block indices
constexpr int kA0 = 3;
constexpr int kMipsV0 = 2;
constexpr int kMipsA0 = 4;

// Builds the text a field is expected to show: one mark character, a blank for unchanged or '*'
// for changed, then eight upper-case hex digits; Shown('*', 0xC0FFEE) gives "*00C0FFEE".
QString Shown(char mark, std::uint32_t value) {
    // Ten bytes hold the mark, eight digits and the terminating NUL, so no 32-bit value is cut
    // short.
    char text[10];
    std::snprintf(text, sizeof text, "%c%08X", mark, value);
    return QString::fromLatin1(text);
}

// The console, context, shell, clock and profile used below are not declared here and come through
// test::ConsoleProgram.
struct RegistersWindowTest : ::testing::Test, test::ConsoleProgram {
    // The model lives in the fixture and is handed to each window, so it outlives window.reset()
    // and a later window starts from what the last one showed.
    RegistersModel model;
    // What the window's hold query answers; RefusalsSendNothing sets it to false after Open to
    // stand for a console that is running.
    bool held = true;
    // Counts calls of the close report, so each way of closing can be checked to report exactly
    // once.
    int closed = 0;
    std::unique_ptr<CRegistersDlg> window;

    // Halt and GetRegisters run before any window exists, so context.link.regs already holds
    // values when Open builds the window.
    RegistersWindowTest() {
        console.RunFor(500);  // the game is under way
        context.link.isCaetla = 1;
        // As the editor opens the window: the console held, the registers read.
        EXPECT_TRUE(context.link.Halt());
        EXPECT_TRUE(context.link.GetRegisters());
    }

    // The second lambda reads `held` each time it is called, so changing `held` after Open takes
    // effect at the next Edit; processEvents lets the window show and lay out before geometry is
    // read.
    void Open() {
        window = std::make_unique<CRegistersDlg>(
            context, model, [this] { ++closed; }, [this] { return held; });
        QApplication::processEvents();
    }
    QLineEdit* Field(int blockIndex) {
        return Control<QLineEdit>(*window, IDC_REGISTER_FIRST + blockIndex);
    }
    // Focus and selectAll first, so the typed keys replace the field's whole text instead of being
    // inserted into it.
    void TypeInto(int blockIndex, const char* text) {
        QLineEdit* field = Field(blockIndex);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    // Reads the simulated CPU directly, not through the link, so it shows what really reached the
    // machine.
    std::uint32_t Cpu(int mipsNumber) { return console.GetMachine().Register(mipsNumber); }
    QColor TextColor(int blockIndex) { return Field(blockIndex)->palette().color(QPalette::Text); }
};

TEST_F(RegistersWindowTest, ShowsTheRegistersInTwoColumnsWithoutMarksAtFirst) {
    Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PSX Registers"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());

    // The two columns top to bottom, by field ID.
    const struct {
        const char* left;
        int leftId;
        const char* right;
        int rightId;
    } rows[] = {
        {"zero", 1069, "s0", 1058}, {"at", 1070, "s1", 1059}, {"v0", 1040, "s2", 1060},
        {"v1", 1041, "s3", 1061},   {"a0", 1042, "s4", 1062}, {"a1", 1043, "s5", 1063},
        {"a2", 1044, "s6", 1064},   {"a3", 1045, "s7", 1065}, {"t0", 1048, "t8", 1056},
        {"t1", 1049, "t9", 1057},   {"t2", 1050, "k0", 1046}, {"t3", 1051, "k1", 1047},
        {"t4", 1052, "gp", 1039},   {"t5", 1053, "sp", 1068}, {"t6", 1054, "fp", 1066},
        {"t7", 1055, "ra", 1067},
    };
    // Starts below any real y, so the first row passes the top-to-bottom check even at y 0.
    int previousY = -1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.left);
        auto* left = Control<QLineEdit>(*window, row.leftId);
        auto* right = Control<QLineEdit>(*window, row.rightId);
        ASSERT_TRUE(left != nullptr && right != nullptr);
        // Same y for a row's two fields, the left one ending before the right one starts, and each
        // row lower than the one before.
        EXPECT_EQ(left->y(), right->y());
        EXPECT_LT(left->geometry().right(), right->x());
        EXPECT_GT(left->y(), previousY);
        previousY = left->y();
        for (auto [field, name] : {std::pair{left, row.left}, std::pair{right, row.right}}) {
            QLabel* label = nullptr;
            // Finds the label whose buddy is this field; the check below needs exactly such a
            // label to exist.
            for (QLabel* candidate : window->findChildren<QLabel*>())
                if (candidate->buddy() == field) label = candidate;
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->text(), QString::fromLatin1(name));
            // Drops a two-character prefix from the object name to get the control ID, then
            // subtracts IDC_REGISTER_FIRST to get the block index into regs.
            const int block = field->objectName().mid(2).toInt() - IDC_REGISTER_FIRST;
            EXPECT_EQ(field->text(), Shown(' ', context.link.regs[block])) << name;
        }
    }
    // Ties block index 1 to MIPS register 2: the window shows what the CPU holds.
    EXPECT_EQ(Field(kV0)->text(), Shown(' ', Cpu(kMipsV0)));
    EXPECT_EQ(Control<QPushButton>(*window, 1)->text(), QStringLiteral("&Edit"));
    // Edit is the default button, which is why Enter in a field also sends the values.
    EXPECT_TRUE(Control<QPushButton>(*window, 1)->isDefault());
    EXPECT_EQ(Control<QPushButton>(*window, 2)->text(), QStringLiteral("E&xit"));

    // "zero" takes no typing; the others take it in upper case.
    TypeInto(kZeroBlockIndex, "1");
    // The zero field keeps its blank mark and all-zero value, whatever is typed.
    EXPECT_EQ(Field(kZeroBlockIndex)->text(), QStringLiteral(" 00000000"));
    TypeInto(kV0, "deadbeef");
    // The typed value shows without a mark and in upper case; the mark appears only after Edit.
    EXPECT_EQ(Field(kV0)->text(), QStringLiteral("DEADBEEF"));
}

TEST_F(RegistersWindowTest, EditSendsTheTypedValuesAndMarksThemUntilTheNextRefresh) {
    Open();
    // Kept so the check below shows that Edit leaves untouched fields alone on the CPU.
    const std::uint32_t a0Before = Cpu(kMipsA0);
    TypeInto(kV0, "deadbeef");
    Click(*window, 1);
    EXPECT_EQ(Cpu(kMipsV0), 0xDEADBEEFu);
    EXPECT_EQ(Cpu(kMipsA0), a0Before);
    EXPECT_EQ(Field(kV0)->text(), QStringLiteral("*DEADBEEF"));
    EXPECT_EQ(Field(kA0)->text(), Shown(' ', a0Before));
    // The changed colour when the colour table is left as the program starts; unchanged text is
    // black on white.
    EXPECT_EQ(TextColor(kV0), QColor(192, 0, 0));
    EXPECT_EQ(TextColor(kA0), QColor(0, 0, 0));
    EXPECT_EQ(Field(kV0)->palette().color(QPalette::Base), QColor(255, 255, 255));
    // A successful Edit beeps once and opens no box.
    EXPECT_EQ(shell.beeps, 1);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_FALSE(console.GameRunning()) << "the console stays held";

    // Enter in a field is Edit too; v0 did not change this time, so its mark goes.
    TypeInto(kA0, "12 34");
    QTest::keyClick(Field(kA0), Qt::Key_Return);
    EXPECT_EQ(Cpu(kMipsA0), 0x1234u);
    EXPECT_EQ(Field(kA0)->text(), QStringLiteral("*00001234"));
    // v0 held the same value before and after this Edit, so it loses its mark and its red.
    EXPECT_EQ(Field(kV0)->text(), QStringLiteral(" DEADBEEF"));
    EXPECT_EQ(TextColor(kV0), QColor(0, 0, 0));
    EXPECT_TRUE(window->isVisible()) << "Edit keeps the window open";
}

TEST_F(RegistersWindowTest, ARefreshMarksWhatTheConsoleChangedInTheTablesColours) {
    // Colours are stored with red in the low byte: 0x00E0F0FF reads back below as red FF, green
    // F0, blue E0, and 0x00FF0000 as pure blue.
    ASSERT_TRUE(context.colors.SetColor(2, kBackgroundItem, 0x00E0F0FF));
    ASSERT_TRUE(context.colors.SetColor(2, kUnchangedItem, 0x00404040));
    ASSERT_TRUE(context.colors.SetColor(2, kChangedItem, 0x00FF0000));
    Open();
    EXPECT_EQ(TextColor(kA0), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(Field(kA0)->palette().color(QPalette::Base), QColor(0xFF, 0xF0, 0xE0));

    // As at a breakpoint hit: the game changed a register, the editor refreshes.
    console.GetMachine().SetRegister(kMipsA0, 0x00C0FFEE);
    ASSERT_TRUE(context.link.GetRegisters());
    window->Refresh();
    EXPECT_EQ(Field(kA0)->text(), QStringLiteral("*00C0FFEE"));
    // The changed colour set above, 0x00FF0000, read as blue.
    EXPECT_EQ(TextColor(kA0), QColor(0, 0, 0xFF));
    EXPECT_EQ(Field(kV0)->text().front(), QLatin1Char(' '));

    // A window opened later compares with what this one showed last.
    window.reset();
    console.GetMachine().SetRegister(kMipsV0, Cpu(kMipsV0) + 1);
    ASSERT_TRUE(context.link.GetRegisters());
    Open();
    EXPECT_EQ(Field(kV0)->text(), Shown('*', Cpu(kMipsV0)));
    EXPECT_EQ(Field(kA0)->text(), QStringLiteral(" 00C0FFEE"));
}

TEST_F(RegistersWindowTest, RefusalsSendNothing) {
    struct Case {
        const char* name;
        bool held;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"not hexadecimal", true, "12G4", "入力エラー"},
        {"a run in progress", false, "1234", kRegistersWhileRunning},
    };
    // The scripted port goes onto the link after Open, so any byte the refused Edit sends would
    // show up in card.written().
    test::ScriptedPort card;
    clock.setStepPerRead(1);  // a wrong send would time out rather than hang
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        Open();
        context.link.SetPortIo(card);
        // Set after Open; the window asks for it only when Edit is pressed.
        held = c.held;
        TypeInto(kV0, c.typed);
        Click(*window, 1);
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, c.message);
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        EXPECT_TRUE(card.written().empty());
        EXPECT_EQ(Field(kV0)->text(), QString::fromLatin1(c.typed)) << "the typing stays";
        // The simulated console goes back on the link so the next case opens as the fixture left
        // it.
        context.link.SetPortIo(console);
    }
}

TEST_F(RegistersWindowTest, ClosingTellsTheEditorAndTheProfileKeepsThePlace) {
    struct Case {
        const char* how;
        std::function<void(CRegistersDlg&)> close;
    };
    const Case cases[] = {
        {"E&xit", [](CRegistersDlg& w) { Click(w, 2); }},
        {"Escape", [](CRegistersDlg& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"the close box", [](CRegistersDlg& w) { w.close(); }},
    };
    // Each case moves the window 20 pixels further right, so a stale saved position cannot pass
    // the check.
    int x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        closed = 0;
        Open();
        window->move(x, 80);
        c.close(*window);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(window->isVisible());
        window.reset();  // the editor destroys the window
        // The -1 default makes a missing key fail the check.
        EXPECT_EQ(profile.getInt(kRegisterSection, "WindowX", -1), x);
        EXPECT_EQ(profile.getInt(kRegisterSection, "WindowY", -1), 80);
        x += 20;
    }

    Open();  // the next window opens where the last one was
    // x - 20 is the last case's x, 140.
    EXPECT_EQ(window->pos(), QPoint(x - 20, 80));
}

}  // namespace
}  // namespace tavik::gui
