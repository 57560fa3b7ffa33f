// The "Change Settings" dialog against the simulated console on the ports.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QTest>

#include "app/gui/settings_dlg.h"
#include "app/link_target.h"
#include "caption_fit.h"
#include "controls.h"
#include "fake_launcher.h"
#include "gdbwire/tcp_stream.h"
#include "gui_common/widget_ids.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/counting_port.h"
#include "support/fake_shell.h"
#include "support/served_console.h"

namespace tavik::gui {
namespace {

// The program runs from no folder at all.
QAbstractButton* Button(CSettingsDlg& dialog, int id) {
    // Looks the control up by the object name IdName gives its id, so a control the dialog lacks
    // comes back as nullptr.
    return dialog.findChild<QAbstractButton*>(IdName(id));
}

// Members are listed in the order AppContext needs them: C++ builds them top to bottom, so the
// clock, console, port, shell, profile and directory all exist before the context takes references
// to them.
struct SettingsDialog : ::testing::Test {
    // Ten milliseconds pass at every look at the clock, so the empty ports
    // time out after a few hundred reads.
    ManualClock clock{0, 10};
    // The console answers only at base 0x320. That is the third of the dialog's four ports, so
    // auto-detect has to time out on 0x300 and 0x310 before it finds it.
    sim::SimulatedConsole console{clock, sim::ConsoleOptions{0x320, true, true}};
    // Every byte written through this port reaches the console and is also recorded in `written`
    // as a (port, byte) pair, which the tests read back.
    test::CountingPort port{console};
    test::FakeShell shell;
    Profile profile{"/nonexistent/never-written.ini"};
    test::FixedDirectory directory{""};  // no working folder
    // The context receives the counting port directly, so every link access in these tests passes
    // through the recorder.
    AppContext context{profile, shell, clock, directory, port};
};

// A port value of 1 selects the second radio (310H), and a cart value of 0 selects Action Replay,
// as the checks below show.
TEST_F(SettingsDialog, ShowsTheCurrentChoice) {
    CSettingsDlg dialog(context, CommSettings{1, 0, TargetKind::Simulated, {}});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Settings"));
    EXPECT_TRUE(Button(dialog, IDC_PORT_310)->isChecked());
    EXPECT_TRUE(Button(dialog, IDC_ACTION_REPLAY)->isChecked());
    EXPECT_TRUE(Button(dialog, IDC_TARGET_SIMULATED)->isChecked());
    // Each control id paired with the exact caption it must carry, spaces and punctuation
    // included.
    const std::pair<int, const char*> controls[] = {
        {IDC_PORT_300, "Use IO Port 300H"},
        {IDC_PORT_310, "Use IO Port 310H"},
        {IDC_PORT_320, "Use IO Port 320H"},
        {IDC_PORT_330, "Use IO Port 330H"},
        {IDC_ACTION_REPLAY, "Action Replay"},
        {IDC_CAETLA, "Caetla or Tavik+"},
        {IDC_TARGET_SIMULATED, "Simulated console"},
        {IDC_TARGET_PORTS, "Link card (I/O ports)"},
        {IDC_TARGET_GDB, "GDB remote (host:port)"},
        {IDC_AUTO_DETECT, "Auto-Detect"},
        {IDC_SETTINGS_OK, "OK"},
        {IDC_SETTINGS_CANCEL, "Cancel"},
    };
    for (const auto& [id, text] : controls) {
        SCOPED_TRACE(id);
        ASSERT_NE(Button(dialog, id), nullptr);
        EXPECT_EQ(Button(dialog, id)->text(), QString::fromUtf8(text));
    }
    // Titles are gathered in the order findChildren returns the group boxes, so the comparison
    // also fixes their order.
    QStringList groups;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) groups << box->title();
    EXPECT_EQ(groups, (QStringList{"I/O Port", "PSX Cart Type", "Target"}));
    // Captions can only be measured once the dialog is shown and laid out. CutCaptions is expected
    // to report none.
    dialog.show();
    EXPECT_EQ(test::CutCaptions(dialog), std::vector<std::string>());
}

TEST_F(SettingsDialog, AutoDetectFindsTheConsoleAfterTheEmptyPortsTimeOut) {
    CSettingsDlg dialog(context, CommSettings{1, 0, TargetKind::Simulated, {}});
    dialog.show();
    QTest::mouseClick(Button(dialog, IDC_CAETLA), Qt::LeftButton);  // changed, not yet stored
    const std::uint32_t before = clock.peek();
    QTest::mouseClick(Button(dialog, IDC_AUTO_DETECT), Qt::LeftButton);

    // No message box means detection succeeded.
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(Button(dialog, IDC_PORT_320)->isChecked());
    EXPECT_TRUE(Button(dialog, IDC_ACTION_REPLAY)->isChecked())
        << "the cart type shows its opening value";
    EXPECT_EQ(context.link.portBase, 0x310) << "detection alone never changes the port";
    // 0x300 and 0x310 each take three one-second attempts, so 2 × 3 × 1000 = 6000 ms. More than
    // that shows that both empty ports were tried before 0x320.
    EXPECT_GT(clock.peek() - before, 6000u) << "two ports of three one-second attempts each";
    // Exactly one wait cursor was shown, and the depth back at zero means it was taken down again.
    EXPECT_EQ(shell.waitCursors, 1);
    EXPECT_EQ(shell.waitDepth, 0);

    // The console at the found port was left running: the last command was Resume.
    ASSERT_GE(port.written.size(), 3u);
    const auto last = port.written.end();
    // Both of the last writes checked here went to 0x320, the port that was found, and not to
    // either of the empty ones.
    EXPECT_EQ(*(last - 3), std::make_pair(std::uint16_t{0x320}, std::uint8_t{0x69}));
    EXPECT_EQ(*(last - 1), std::make_pair(std::uint16_t{0x320}, std::uint8_t{0x0D}));
    EXPECT_TRUE(console.GameRunning());
}

// Even after detection has moved the radio to 0x320, Cancel leaves the link on its starting base.
TEST_F(SettingsDialog, AutoDetectThenCancelChangesNothing) {
    CommSettings initial{1, 0, TargetKind::Simulated, {}};
    CSettingsDlg dialog(context, initial);
    dialog.show();
    QTest::mouseClick(Button(dialog, IDC_AUTO_DETECT), Qt::LeftButton);
    QTest::mouseClick(Button(dialog, IDC_SETTINGS_CANCEL), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(context.link.portBase, 0x310);
}

TEST_F(SettingsDialog, NothingFoundKeepsTheSelectionAndSaysSo) {
    // 0x340 lies outside the four radios, so every attempt times out.
    console.SetPortBase(0x340);  // on none of the four
    // A cart value of 1 starts on Caetla; the port value of 1 again starts on 310H.
    CSettingsDlg dialog(context, CommSettings{1, 1, TargetKind::Simulated, {}});
    dialog.show();
    QTest::mouseClick(Button(dialog, IDC_AUTO_DETECT), Qt::LeftButton);
    // A single box means the failure is reported once for the whole search, not once per port.
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "IO Port Error-reset PSX!");
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    // The radio stays on the opening 310H rather than on the last port tried.
    EXPECT_TRUE(Button(dialog, IDC_PORT_310)->isChecked());
    EXPECT_EQ(context.link.portBase, 0x310);
}

TEST_F(SettingsDialog, OkHandsBackTheChoiceAndApplyingItMovesTheLink) {
    struct Case {
        const char* what;
        std::uint16_t startBase;
        // Zero means no port radio is clicked, so the starting base goes into the dialog
        // untouched.
        int clickPort;  // 0 = none
        std::uint16_t expectedBase;
    };
    const Case cases[] = {
        {"a port chosen", 0x310, IDC_PORT_330, 0x330},
        {"no port radio (hand-edited base) keeps the base", 0x318, 0, 0x318},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before CurrentCommSettings, which reads the dialog's starting values from the
        // context.
        context.link.portBase = c.startBase;
        // The null target means there is no LinkTarget, so only the ports and the cart type apply.
        CSettingsDlg dialog(context, CurrentCommSettings(context, nullptr));
        dialog.show();
        if (c.clickPort != 0) QTest::mouseClick(Button(dialog, c.clickPort), Qt::LeftButton);
        QTest::mouseClick(Button(dialog, IDC_CAETLA), Qt::LeftButton);
        QTest::mouseClick(Button(dialog, IDC_SETTINGS_OK), Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        std::string error;
        // ApplyCommSettings writes the choice into context.link. The error text is filled only
        // when it fails.
        EXPECT_TRUE(ApplyCommSettings(context, nullptr, dialog.settings(), error));
        EXPECT_EQ(context.link.portBase, c.expectedBase);
        EXPECT_EQ(context.link.isCaetla, 1);
    }
}

// The program's arrangement: the simulated console sits at 0x320, the link
// card (another simulated console here, so it answers) at 0x330.
struct SettingsDialogOnATarget : ::testing::Test {
    ManualClock clock{0, 10};
    // The console on the link card answers at 0x330, one radio above the simulated console's
    // 0x320.
    sim::SimulatedConsole card{clock, sim::ConsoleOptions{0x330, true, true}};
    // Points at the most recent port the factory made, without owning it. It stays nullptr until
    // LinkTarget first asks for the ports.
    test::CountingPort* cardPort = nullptr;
    std::string refusal;  // set: the ports are refused with it
    // refusal and cardPort are declared above, so they exist whenever the factory runs. The
    // factory ignores the base it is given. When refusal is set, it fills the error and returns
    // nullptr. Otherwise it hands ownership of a new recording port on the card to the caller and
    // keeps a raw pointer to it.
    LinkTarget target{clock, 0x320,
                      [this](std::uint16_t, std::string& error) -> std::unique_ptr<PortIo> {
                          if (!refusal.empty()) {
                              error = refusal;
                              return nullptr;
                          }
                          auto port = std::make_unique<test::CountingPort>(card);
                          cardPort = port.get();
                          return port;
                      }};
    test::FakeShell shell;
    Profile profile{"/nonexistent/never-written.ini"};
    test::FixedDirectory directory{""};  // no working folder
    // The context starts on whichever port the target holds for its initial kind.
    AppContext context{profile, shell, clock, directory, target.port()};

    // The link starts on the simulated console's base.
    SettingsDialogOnATarget() { context.link.portBase = 0x320; }
    // The program on `kind`, both consoles where they started.
    void Select(TargetKind kind) {
        // Each case resets both the link base and the simulated console to 0x320, so a previous
        // case's detection or OK cannot carry over.
        context.link.portBase = 0x320;
        target.simConsole().SetPortBase(0x320);
        std::string error;
        // The error is not checked here; each test checks the resulting kind and status itself.
        target.Select(kind, context.link.portBase, error);
        // Select can replace the target's port, so the link has to be given the new one or it
        // would keep talking to the old target.
        context.link.SetPortIo(target.port());
    }
};

TEST_F(SettingsDialogOnATarget, AutoDetectAsksTheConsoleChosenInTheDialog) {
    struct Case {
        const char* what;
        TargetKind active;
        int chosenRadio;
        int foundRadio;
    };
    const Case cases[] = {
        {"the link card chosen while the simulated console is the target", TargetKind::Simulated,
         IDC_TARGET_PORTS, IDC_PORT_330},
        {"the simulated console chosen while the link card is the target", TargetKind::Ports,
         IDC_TARGET_SIMULATED, IDC_PORT_320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.active);
        PortIo* const linkPort = &context.link.portIo();
        if (cardPort != nullptr) cardPort->written.clear();
        // Passing the target lets the dialog reach whichever console the radio names, not just the
        // active one.
        CSettingsDlg dialog(context, CurrentCommSettings(context, &target), &target);
        dialog.show();
        // The radio names the other console: in the first case the card, in the second the
        // simulated one.
        QTest::mouseClick(Button(dialog, c.chosenRadio), Qt::LeftButton);
        QTest::mouseClick(Button(dialog, IDC_AUTO_DETECT), Qt::LeftButton);

        EXPECT_TRUE(shell.boxes.empty());
        EXPECT_TRUE(Button(dialog, c.foundRadio)->isChecked());
        EXPECT_TRUE(Button(dialog, c.chosenRadio)->isChecked()) << "the choice stays";
        EXPECT_EQ(target.kind(), c.active) << "detection alone never switches the target";
        EXPECT_EQ(&context.link.portIo(), linkPort);
        EXPECT_EQ(context.link.portBase, 0x320);
        // By now the card ports exist: detection opened them in the first case, and Select(Ports)
        // did in the second.
        ASSERT_NE(cardPort, nullptr);
        EXPECT_EQ(cardPort->written.empty(), c.chosenRadio != IDC_TARGET_PORTS)
            << "only the chosen console is asked";

        QTest::mouseClick(Button(dialog, IDC_SETTINGS_OK), Qt::LeftButton);
        std::string error;
        ASSERT_TRUE(ApplyCommSettings(context, &target, dialog.settings(), error));
        // The two cases start on opposite kinds, so a kind other than `active` is the one the
        // dialog chose.
        EXPECT_NE(target.kind(), c.active) << "OK switches";
        EXPECT_EQ(context.link.QueryStatus(true), 2) << "the console found answers the link";
    }
}

TEST_F(SettingsDialogOnATarget, AutoDetectOnPortsItMayNotUseSaysWhy) {
    // Setting the refusal before the dialog opens makes every attempt to open the ports fail with
    // this text.
    refusal = "cannot access I/O ports 0x320-0x322: run as root or grant CAP_SYS_RAWIO";
    CSettingsDlg dialog(context, CurrentCommSettings(context, &target), &target);
    dialog.show();
    QTest::mouseClick(Button(dialog, IDC_TARGET_PORTS), Qt::LeftButton);
    QTest::mouseClick(Button(dialog, IDC_AUTO_DETECT), Qt::LeftButton);
    ASSERT_EQ(shell.boxes.size(), 1u);
    // The refusal text is shown exactly as the factory gave it.
    EXPECT_EQ(shell.boxes[0].text, refusal);
    EXPECT_EQ(shell.boxes[0].title, "Tavik");
    EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Stop);
    // The port radio stays where it was, and the target is not switched.
    EXPECT_TRUE(Button(dialog, IDC_PORT_320)->isChecked());
    EXPECT_EQ(target.kind(), TargetKind::Simulated);
}

// A port on this machine where nothing listens.
std::uint16_t DeadPort() {
    // Port 0 asks the system for any free TCP port. When the listener goes out of scope at return,
    // nothing listens there any more. If listening fails, port 1 is used instead.
    std::string error;
    auto listener = TcpListener::Listen(0, error);
    return listener ? listener->Port() : 1;
}

TEST_F(SettingsDialogOnATarget, TheStubsFieldsAreCheckedWhenItIsChosen) {
    struct Case {
        const char* what;
        std::string address, ramBase;
        bool accepted;
        std::string message;
    };
    // "400000" is read as hexadecimal, giving 0x400000. "80000002" is rejected because it is not a
    // multiple of 4. Port 70000 is above 65535. The letter O in "80O00000" is not a hex digit.
    const Case cases[] = {
        {"sound fields", "127.0.0.1:2345", "400000", true, ""},
        {"no port", "localhost", "80000000", false,
         "GDB stub: expected HOST:PORT, got \"localhost\""},
        {"port out of range", "localhost:70000", "80000000", false,
         "GDB stub: bad port in \"localhost:70000\""},
        {"RAM base not hex", "localhost:1234", "80O00000", false,
         "RAM base: a hexadecimal word address such as 80000000"},
        {"RAM base not a word", "localhost:1234", "80000002", false,
         "RAM base: a hexadecimal word address such as 80000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.boxes.clear();
        CSettingsDlg dialog(context, CurrentCommSettings(context, &target), &target);
        dialog.show();
        // Every fresh dialog shows the same defaults: accepting a case without applying it leaves
        // the target's stub endpoint unchanged.
        EXPECT_EQ(test::Control<QLineEdit>(dialog, IDC_GDB_ADDRESS)->text(), "localhost:3333");
        EXPECT_EQ(test::Control<QLineEdit>(dialog, IDC_GDB_RAM_BASE)->text(), "80000000");
        // The stub fields are checked on OK only because the GDB target is chosen.
        test::Click(dialog, IDC_TARGET_GDB);
        test::TypeInto(test::Control<QLineEdit>(dialog, IDC_GDB_ADDRESS), c.address);
        test::TypeInto(test::Control<QLineEdit>(dialog, IDC_GDB_RAM_BASE), c.ramBase);
        test::Click(dialog, IDC_SETTINGS_OK);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(shell.boxes.empty());
            EXPECT_EQ(dialog.settings().target, TargetKind::Gdb);
            EXPECT_EQ(dialog.settings().gdb.address, c.address);
            // The RAM base typed as "400000" comes back as 0x400000.
            EXPECT_EQ(dialog.settings().gdb.ramBase, 0x400000u);
        } else {
            ASSERT_EQ(shell.boxes.size(), 1u);
            EXPECT_EQ(shell.boxes[0].text, c.message);
            // A rejected OK keeps the dialog open, so the user can correct the field.
            EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for a correction";
        }
    }
}

TEST_F(SettingsDialogOnATarget, AStubThatDoesNotAnswerLeavesALinkThatFails) {
    CommSettings settings = CurrentCommSettings(context, &target);
    settings.target = TargetKind::Gdb;
    // Points at a port that was free a moment ago, so the connection is refused.
    settings.gdb.address = "127.0.0.1:" + std::to_string(DeadPort());
    std::string error;
    EXPECT_FALSE(ApplyCommSettings(context, &target, settings, error));
    EXPECT_NE(error.find("cannot connect to 127.0.0.1:"), std::string::npos) << error;
    EXPECT_EQ(target.kind(), TargetKind::Gdb);
    EXPECT_EQ(target.gdbEndpoint().address, settings.gdb.address);
    EXPECT_EQ(context.link.QueryStatus(true), -1) << "a card that never answers";

    // Back on the simulated console, it answers again.
    settings.target = TargetKind::Simulated;
    // The same settings are reused with only the target changed, so the stub fields do not stand
    // in the way of going back.
    ASSERT_TRUE(ApplyCommSettings(context, &target, settings, error));
    // Leaving the stub clears the link's remote.
    EXPECT_EQ(context.link.remote(), nullptr);
    EXPECT_EQ(context.link.QueryStatus(true), 2);
}

TEST_F(SettingsDialogOnATarget, AStubChosenInTheDialogBecomesTheConsole) {
    test::ServedConsole emulator;  // an emulator's stub: another simulated console
    std::string error;

    CSettingsDlg dialog(context, CurrentCommSettings(context, &target), &target);
    dialog.show();
    test::Click(dialog, IDC_TARGET_GDB);
    test::TypeInto(test::Control<QLineEdit>(dialog, IDC_GDB_ADDRESS), emulator.Address());
    test::Click(dialog, IDC_SETTINGS_OK);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const bool applied = ApplyCommSettings(context, &target, dialog.settings(), error);
    EXPECT_TRUE(applied) << error;
    // Guarded so that a failed apply reports its error once, instead of cascading into reads on a
    // dead link.
    if (applied) {
        EXPECT_EQ(context.link.QueryStatus(false), 2);
        // Three lives at the start, read through the stub; registers as with a Caetla cartridge.
        EXPECT_EQ(context.link.ReadWord(sim::demo_game::kLives.address) & 0xFF, 3u);
        EXPECT_TRUE(context.link.HasRegisterAccess());
        EXPECT_TRUE(context.link.GetRegisters());
        EXPECT_EQ(context.link.QueryStatus(true), 2);
    }
    // Copying the accepted settings keeps the stub fields; only the target goes back to the
    // simulated console.
    CommSettings back = dialog.settings();
    back.target = TargetKind::Simulated;
    ApplyCommSettings(context, &target, back, error);  // the stub is let go before its server stops
}

}  // namespace
}  // namespace tavik::gui
