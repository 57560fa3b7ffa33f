// The launcher through its buttons, with a scripted card and a scripted shell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/gui/about_dlg.h"
#include "app/gui/launcher_dlg.h"
#include "app/gui/settings_dlg.h"
#include "app/link_target.h"
#include "caption_fit.h"
#include "context/app_context.h"
#include "gui_common/qt_shell.h"
#include "gui_common/widget_ids.h"
#include "link/port_backend_x86.h"
#include "memedit/gui/memory_window.h"
#include "results/gui/result_window.h"
#include "results/result_file.h"
#include "search/gui/code_search_dlg.h"
#include "support/fake_shell.h"
#include "support/link_script.h"
#include "support/scripted_port.h"
#include "support/temp_dir.h"

namespace tavik::gui {
namespace {

// A current directory that refuses "/gone", which stands for a stored directory that no longer
// exists.
class FakeDirectory final : public CurrentDirectory {
  public:
    std::string get() override { return current; }
    bool set(const std::string& path) override {
        if (path == "/gone") return false;
        current = path;
        return true;
    }
    std::string current = "/start";
};

struct Launcher : ::testing::Test {
    test::ScriptedPort port;
    // The profile path lies in a directory that does not exist.
    ManualClock clock{0, 1};
    test::FakeShell shell;
    FakeDirectory directory;
    Profile profile{"/nonexistent/never-written.ini"};
    std::unique_ptr<AppContext> context;
    std::unique_ptr<CLauncherDlg> launcher;

    void Start() {
        // The launcher is destroyed before the context it uses is replaced.
        launcher.reset();  // the windows of an earlier start use the old context
        context = std::make_unique<AppContext>(profile, shell, clock, directory, port);
        launcher = std::make_unique<CLauncherDlg>(*context);
        launcher->show();
    }
    // Buttons are found by the object name IdName gives for their id.
    QPushButton* Button(int id) { return launcher->findChild<QPushButton*>(IdName(id)); }
    void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }

    // The card answers a status query (and the Resume that follows), then the
    // signature read of the Caetla detection and, for a Caetla cartridge,
    // the register transfer.
    void ScriptGameRunning(bool caetla = false) {
        // Replies are queued in the order the link reads them; the memory-editor test below shows
        // that the status words 0 and 1 are refused, while 2 is used here.
        port.replyOpening();
        port.replyWord(2);
        port.replyOpening();  // Resume
        const char* rom = caetla ? "Caetla" : "ARcart";
        // The six signature bytes are returned together with their 8-bit sum.
        const std::vector<std::uint8_t> signature(rom, rom + 6);
        port.replyHandshake();
        port.reply(test::ReadMemoryReplies(signature, test::Sum8(signature)));
        if (!caetla) return;
        port.replyOpening();
        // With `caetla`, 30 register words 0x80000000 + i are queued; register 29 is then
        // 0x8000001D.
        for (int i = 0; i < 30; ++i) port.replyWord(0x80000000u + i);
    }
};

TEST_F(Launcher, ShowsItsCaptionAndFiveButtons) {
    Start();
    EXPECT_EQ(launcher->windowTitle(), QStringLiteral("Tavik Ver.1.32"));
    // The ids run from 1000 to 1005 with no button 1003.
    const std::pair<int, const char*> buttons[] = {
        {1000, " &1 Code Search"},    {1001, " &2 Result/Code Editor"}, {1002, " &3 Memory Editor"},
        {1004, " &4 Comm. Settings"}, {1005, " &5 Exit Program"},
    };
    for (const auto& [id, text] : buttons) {
        SCOPED_TRACE(id);
        ASSERT_NE(Button(id), nullptr);
        EXPECT_EQ(Button(id)->text(), QString::fromUtf8(text));
        // No button is the default, so Enter triggers none of them.
        EXPECT_FALSE(Button(id)->isDefault());
    }
    EXPECT_EQ(test::CutCaptions(*launcher), std::vector<std::string>());
    // The window is at least as wide as its title needs, so the caption is not shortened.
    EXPECT_GE(launcher->width(), TitleBarWidth(launcher->windowTitle()))
        << "a window manager cuts the caption to \"Tavi... 1.32\"";
}

TEST(LauncherAbout, ShowsTheVersion) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tavik..."));
    QStringList texts;
    // Collects every label's text, so the version line can be found wherever it sits in the
    // dialog.
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Tavik Version 1.32")))
        << texts.join(", ").toStdString();
    about.show();
    EXPECT_EQ(test::CutCaptions(about), std::vector<std::string>());
}

TEST_F(Launcher, FirstStartUsesTheDefaultLinkSettings) {
    Start();
    // With nothing stored, the link uses port 0x310, no caetla flag and all-ones masks.
    EXPECT_EQ(context->link.portBase, 0x310);
    EXPECT_EQ(context->link.isCaetla, 0);
    EXPECT_EQ(context->link.dataMask, 0xFFFFFFFFu);
    EXPECT_EQ(context->link.execMask, 0xFFFFFFFFu);
}

TEST_F(Launcher, ReadsItsSettingsAndWritesThemBackAtExit) {
    profile.writeInt("Main", "WindowX", 40);
    profile.writeInt("Main", "WindowY", 50);
    profile.writeString("Main", "Dir", "/games");
    profile.writeInt("TVK", "Port", 0x320);
    profile.writeInt("TVK", "Caetla", 1);
    // -16 is stored as a signed int and read as the mask 0xFFFFFFF0; at exit it is written back as
    // -16.
    profile.writeInt("TVK", "DataMask", -16);
    profile.writeInt("TVK", "AdrsMask", 0x7FFFFFFF);
    Start();
    EXPECT_EQ(directory.current, "/games");
    EXPECT_EQ(context->link.portBase, 0x320);
    EXPECT_EQ(context->link.isCaetla, 1);
    EXPECT_EQ(context->link.dataMask, 0xFFFFFFF0u);
    EXPECT_EQ(context->link.execMask, 0x7FFFFFFFu);

    // At exit the directory is saved as it is then, not as it was at start.
    directory.current = "/elsewhere";  // a file dialog moved it
    context->link.portBase = 0x330;
    shell.answer(MessageAnswer::Ok);
    // The Ok answer was set before the click, so the exit question is answered yes and the
    // launcher closes Accepted.
    Click(IDC_EXIT_PROGRAM);
    EXPECT_EQ(launcher->result(), QDialog::Accepted);
    EXPECT_EQ(profile.getString("Main", "Dir", ""), "/elsewhere");
    EXPECT_EQ(profile.getInt("TVK", "Port", 0), 0x330);
    EXPECT_EQ(profile.getInt("TVK", "DataMask", 0), -16);
    EXPECT_TRUE(profile.contains("Main", "WindowX"));
}

TEST_F(Launcher, TheCloseBoxSavesWithoutAskingAndAVanishedDirectoryIsIgnored) {
    // Setting "/gone" fails, so the directory stays "/start", and that is the value saved when the
    // window closes.
    profile.writeString("Main", "Dir", "/gone");
    Start();
    EXPECT_EQ(directory.current, "/start");
    context->link.isCaetla = 1;
    // Closing the window saves the settings without asking and leaves the result Rejected.
    launcher->close();
    EXPECT_FALSE(launcher->isVisible());
    EXPECT_EQ(launcher->result(), QDialog::Rejected);
    EXPECT_TRUE(shell.boxes.empty()) << "the close box asks nothing";
    EXPECT_EQ(profile.getString("Main", "Dir", ""), "/start");
    EXPECT_EQ(profile.getInt("TVK", "Caetla", 0), 1);
}

TEST_F(Launcher, ExitAsksFirstFromTheButtonAndFromEscape) {
    struct Case {
        bool escape;
        MessageAnswer answer;
        bool ends;
    };
    for (const Case c :
         {Case{false, MessageAnswer::Cancel, false}, Case{false, MessageAnswer::Ok, true},
          Case{true, MessageAnswer::Cancel, false}, Case{true, MessageAnswer::Ok, true}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.escape ? "Escape" : "button 5") << " ends " << c.ends);
        shell.boxes.clear();
        // A fresh profile for each case, so a WindowX saved by an earlier case cannot satisfy the
        // last check.
        profile = Profile("/nonexistent/never-written.ini");
        Start();
        shell.answer(c.answer);
        // Escape asks the same question as button 5.
        if (c.escape)
            QTest::keyClick(launcher.get(), Qt::Key_Escape);
        else
            Click(IDC_EXIT_PROGRAM);
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, "Sure to Exit ?");
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        EXPECT_EQ(shell.boxes[0].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(launcher->isVisible(), !c.ends);
        if (c.ends) {
            EXPECT_EQ(launcher->result(), QDialog::Accepted);
        }
        // The window position is saved only when the program ends.
        EXPECT_EQ(profile.contains("Main", "WindowX"), c.ends);
    }
}

TEST_F(Launcher, MemoryEditorButtonReportsTheConsoleState) {
    struct Case {
        const char* what;
        bool linkUp;
        std::uint32_t status;
        const char* message;
    };
    const Case cases[] = {
        {"no answer", false, 0, "Communication Problems !"},
        {"no game (0)", true, 0, "Error: PSX must be in a game to start this operation !!"},
        {"no game (1)", true, 1, "Error: PSX must be in a game to start this operation !!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.boxes.clear();
        Start();
        // An always-busy port stands for a card that never answers.
        port.setAlwaysBusy(!c.linkUp);
        if (c.linkUp) {
            port.replyOpening();
            port.replyWord(c.status);
            port.replyOpening();  // Resume
        }
        Click(IDC_MEMORY_EDITOR);
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, c.message);
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        // After a refusal the editor stays hidden and the model still marks it closed.
        EXPECT_FALSE(launcher->memEditor().isVisible());
        EXPECT_TRUE(launcher->model().memEditClosed);
        // Cleared so that the next case starts with a port that answers.
        port.setAlwaysBusy(false);
    }
}

TEST_F(Launcher, MemoryEditorOpensOnceAndHoldsTheConsole) {
    Start();
    ScriptGameRunning(true);
    Click(IDC_MEMORY_EDITOR);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(launcher->memEditor().isVisible());
    EXPECT_TRUE(launcher->memEditor().holdsPsx());
    EXPECT_EQ(context->link.isCaetla, 1);
    // The stack register is taken from the register transfer: 0x80000000 + 29.
    EXPECT_EQ(context->link.regs[29], 0x8000001Du);
    // The register transfer was the last command: no Resume, the game stays frozen.
    EXPECT_EQ(port.pendingReplies(), 0u);

    // While the editor is open, a second click on button 3 and a click on button 4 must send
    // nothing to the port.
    port.clearWritten();
    Click(IDC_MEMORY_EDITOR);
    Click(IDC_COMM_SETTINGS);
    EXPECT_TRUE(port.written().empty()) << "buttons 3 and 4 are inert while the editor is open";

    port.clearWritten();
    // The replies for the status query and the Resume that closing the editor sends.
    port.replyOpening();  // status query without resume
    port.replyWord(2);
    port.replyOpening();  // Resume
    launcher->memEditor().close();
    // Closing sends command 0x07 followed by four zero bytes, then command 0x0D.
    EXPECT_EQ(port.written(),
              test::Concat({test::CommandOpening(0x07), std::vector<std::uint8_t>(4, 0),
                            test::CommandOpening(0x0D)}))
        << "closing the editor lets the game run on";
    EXPECT_FALSE(launcher->memEditor().isVisible());
    EXPECT_FALSE(launcher->memEditor().holdsPsx());
    EXPECT_TRUE(launcher->model().memEditClosed);
}

TEST_F(Launcher, ExitWhileTheEditorHoldsTheConsoleResumesTheGame) {
    Start();
    ScriptGameRunning();
    Click(IDC_MEMORY_EDITOR);
    ASSERT_TRUE(launcher->memEditor().isVisible());
    port.clearWritten();
    port.replyOpening();  // status query without resume
    port.replyWord(2);
    port.replyOpening();  // Resume
    // Destroying the launcher while the editor holds the console sends the same status query and
    // Resume.
    launcher.reset();
    EXPECT_EQ(port.written(),
              test::Concat({test::CommandOpening(0x07), std::vector<std::uint8_t>(4, 0),
                            test::CommandOpening(0x0D)}));
}

TEST_F(Launcher, CodeSearchWindowIsMadeOnceAndAgainAfterItCloses) {
    Start();
    Click(IDC_CODE_SEARCH);
    // The window is made on the first click, and the second click reuses it.
    QWidget* first = launcher->codeSearch().Window();
    ASSERT_NE(first, nullptr);
    Click(IDC_CODE_SEARCH);
    EXPECT_EQ(launcher->codeSearch().Window(), first);

    // After the close notice the window is dropped, and the next click makes a new one.
    launcher->OnCodeSearchClosed();
    EXPECT_FALSE(launcher->codeSearch().HasWindow());
    Click(IDC_CODE_SEARCH);
    EXPECT_TRUE(launcher->codeSearch().HasWindow());
}

TEST_F(Launcher, ResultEditorShowsTheResultsAndHides) {
    test::TempDir folder;
    directory.current = folder.path.string();
    // Writes Tavik.rst to the current directory with `rows` entries, each an address 0x1000 + 2k
    // paired with 7.
    auto writeResults = [&](std::int32_t rows) {
        ResultList list;
        std::vector<std::uint32_t> words;
        for (std::int32_t k = 0; k < rows; ++k) {
            words.push_back(0x1000u + 2u * static_cast<std::uint32_t>(k));
            words.push_back(7);
        }
        list.Assign(1, 1, words);
        ASSERT_EQ(SaveResultFile(folder.File("Tavik.rst"), list), ResultFileError::None);
    };
    writeResults(2);
    Start();
    CResult& editor = launcher->resultEditor();
    EXPECT_FALSE(editor.isVisible());
    Click(IDC_RESULT_EDITOR);
    EXPECT_TRUE(editor.isVisible());
    // `shown` is 1 while the editor is visible and 0 once it is hidden.
    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Result/Code Editor "));
    EXPECT_EQ(editor.editor().list().RowCount(), 2) << "Tavik.rst of the current directory";
    EXPECT_EQ(test::CutCaptions(editor), std::vector<std::string>());
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.shown, 0);
    EXPECT_EQ(editor.editor().list().RowCount(), 2) << "hidden, not emptied";

    // The file now has five rows; OnShowResults reloads it into the hidden editor and shows it
    // again.
    writeResults(5);            // a new search wrote the file
    launcher->OnShowResults();  // what "Show Results" asks for
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(editor.editor().list().RowCount(), 5);
    EXPECT_TRUE(shell.boxes.empty()) << "the unscripted card took no code table, silently";
}

// The program's arrangement: a target holding the simulated console (at
// 0x310) and the link card, here a card that never answers.
struct LauncherWithTarget : ::testing::Test {
    ManualClock clock{0, 10};
    test::FakeShell shell;
    FakeDirectory directory;
    Profile profile{"/nonexistent/never-written.ini"};
    // For the ports kind, the target uses an AbsentPortIo, so the card never answers.
    LinkTarget target{clock, 0x310, [](std::uint16_t, std::string&) -> std::unique_ptr<PortIo> {
                          return std::make_unique<AbsentPortIo>();
                      }};
    AppContext context{profile, shell, clock, directory, target.port()};
    std::unique_ptr<CLauncherDlg> launcher;

    void Start(TargetKind kind) {
        std::string error;
        ASSERT_TRUE(target.Select(kind, 0x310, error));
        // The link is pointed at the target's current port after Select, so it talks to the chosen
        // kind.
        context.link.SetPortIo(target.port());
        launcher = std::make_unique<CLauncherDlg>(context, &target);
        launcher->show();
        ASSERT_NE(launcher->consoleWindow(), nullptr);
    }
    // "4 Comm. Settings", the target radio `id`, OK.
    void ChooseTarget(int id) {
        // Queued before the click, so it runs inside the settings dialog's modal loop; if OK
        // leaves the dialog open, it is rejected so the click below can return.
        QTimer::singleShot(0, [id] {
            auto* dialog = qobject_cast<CSettingsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(IdName(id)), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(IdName(IDC_SETTINGS_OK)),
                              Qt::LeftButton);
            if (dialog->isVisible()) dialog->reject();  // never leave a test hanging
        });
        QTest::mouseClick(launcher->findChild<QPushButton*>(IdName(IDC_COMM_SETTINGS)),
                          Qt::LeftButton);
    }
};

TEST_F(LauncherWithTarget, TheConsoleWindowIsShownWhileTheSimulatedConsoleIsTheTarget) {
    struct Case {
        const char* what;
        TargetKind start;
        bool shownAtStart;
    };
    for (const Case c : {Case{"starting on the simulated console", TargetKind::Simulated, true},
                         Case{"starting on the link card", TargetKind::Ports, false}}) {
        SCOPED_TRACE(c.what);
        Start(c.start);
        // The same console window is kept across target changes; only whether it is visible
        // changes.
        QWidget* console = launcher->consoleWindow();
        EXPECT_EQ(console->isVisible(), c.shownAtStart);

        // Each switch of target shows the console window for the simulated console and hides it
        // for the ports, without any box.
        ChooseTarget(IDC_TARGET_SIMULATED);
        EXPECT_EQ(target.kind(), TargetKind::Simulated);
        EXPECT_TRUE(console->isVisible());
        ChooseTarget(IDC_TARGET_PORTS);
        EXPECT_EQ(target.kind(), TargetKind::Ports);
        EXPECT_FALSE(console->isVisible());
        EXPECT_TRUE(launcher->isVisible());
        EXPECT_TRUE(shell.boxes.empty());
        // The launcher is destroyed before the next case starts a new one.
        launcher.reset();
    }
}

TEST_F(LauncherWithTarget, AConsoleWindowNeverShownLeavesItsStoredPlaceAlone) {
    // The stored console window position, which a launcher that never showed the window must leave
    // as it is.
    profile.writeInt("Console", "WindowX", 123);
    profile.writeInt("Console", "WindowY", 45);
    // Starting on the ports, the console window is never shown; closing the launcher then keeps
    // the stored position.
    Start(TargetKind::Ports);
    launcher->close();
    EXPECT_EQ(profile.getInt("Console", "WindowX", 0), 123);
    EXPECT_EQ(profile.getInt("Console", "WindowY", 0), 45);
}

}  // namespace
}  // namespace tavik::gui
