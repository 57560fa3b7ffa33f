// The launcher through its buttons, with a scripted card and a scripted shell.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/gui/about_dlg.h"
#include "app/gui/launcher_dlg.h"
#include "context/app_context.h"
#include "gui_common/widget_ids.h"
#include "memview/gui/memory_window.h"
#include "results/gui/result_window.h"
#include "search/gui/code_search_dlg.h"
#include "support/fake_shell.h"
#include "support/link_script.h"
#include "support/scripted_port.h"

namespace tavik::gui {
namespace {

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
    ManualClock clock{0, 1};
    test::FakeShell shell;
    FakeDirectory directory;
    Profile profile{"/nonexistent/never-written.ini"};
    std::unique_ptr<AppContext> context;
    std::unique_ptr<CLauncherDlg> launcher;

    void Start() {
        context = std::make_unique<AppContext>(profile, shell, clock, directory, port);
        launcher = std::make_unique<CLauncherDlg>(*context);
        launcher->show();
    }
    QPushButton* Button(int id) { return launcher->findChild<QPushButton*>(IdName(id)); }
    void Click(int id) { QTest::mouseClick(Button(id), Qt::LeftButton); }

    // The card answers a status query (and the Resume that follows), then the
    // signature read of the Caetla detection and, for a Caetla cartridge,
    // the register transfer.
    void ScriptGameRunning(bool caetla = false) {
        port.replyOpening();
        port.replyWord(2);
        port.replyOpening();  // Resume
        const char* rom = caetla ? "Caetla" : "ARcart";
        const std::vector<std::uint8_t> signature(rom, rom + 6);
        port.replyHandshake();
        port.reply(test::ReadMemoryReplies(signature, test::Sum8(signature)));
        if (!caetla) return;
        port.replyOpening();
        for (int i = 0; i < 30; ++i) port.replyWord(0x80000000u + i);
    }
};

TEST_F(Launcher, ShowsItsCaptionAndFiveButtons) {
    Start();
    EXPECT_EQ(launcher->windowTitle(), QStringLiteral("Tavik Ver.1.32"));
    const std::pair<int, const char*> buttons[] = {
        {1000, " &1 Code Search"},    {1001, " &2 Result/Code Editor"}, {1002, " &3 Memory Editor"},
        {1004, " &4 Comm. Settings"}, {1005, " &5 Exit Program"},
    };
    for (const auto& [id, text] : buttons) {
        SCOPED_TRACE(id);
        ASSERT_NE(Button(id), nullptr);
        EXPECT_EQ(Button(id)->text(), QString::fromUtf8(text));
        EXPECT_FALSE(Button(id)->isDefault());
    }
}

TEST(LauncherAbout, ShowsTheVersion) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tavik..."));
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Tavik Version 1.32")))
        << texts.join(", ").toStdString();
}

TEST_F(Launcher, FirstStartUsesTheDefaultLinkSettings) {
    Start();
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
    profile.writeInt("TVK", "DataMask", -16);
    profile.writeInt("TVK", "AdrsMask", 0x7FFFFFFF);
    Start();
    EXPECT_EQ(directory.current, "/games");
    EXPECT_EQ(context->link.portBase, 0x320);
    EXPECT_EQ(context->link.isCaetla, 1);
    EXPECT_EQ(context->link.dataMask, 0xFFFFFFF0u);
    EXPECT_EQ(context->link.execMask, 0x7FFFFFFFu);

    directory.current = "/elsewhere";  // a file dialog moved it
    context->link.portBase = 0x330;
    QTest::keyClick(launcher.get(), Qt::Key_Escape);
    EXPECT_EQ(launcher->result(), QDialog::Rejected);
    EXPECT_TRUE(shell.boxes.empty()) << "Escape asks nothing";
    EXPECT_EQ(profile.getString("Main", "Dir", ""), "/elsewhere");
    EXPECT_EQ(profile.getInt("TVK", "Port", 0), 0x330);
    EXPECT_EQ(profile.getInt("TVK", "DataMask", 0), -16);
    EXPECT_TRUE(profile.contains("Main", "WindowX"));
}

TEST_F(Launcher, TheCloseBoxSavesWithoutAskingAndAVanishedDirectoryIsIgnored) {
    profile.writeString("Main", "Dir", "/gone");
    Start();
    EXPECT_EQ(directory.current, "/start");
    context->link.isCaetla = 1;
    launcher->close();
    EXPECT_FALSE(launcher->isVisible());
    EXPECT_EQ(launcher->result(), QDialog::Rejected);
    EXPECT_TRUE(shell.boxes.empty()) << "the close box asks nothing";
    EXPECT_EQ(profile.getString("Main", "Dir", ""), "/start");
    EXPECT_EQ(profile.getInt("TVK", "Caetla", 0), 1);
}

TEST_F(Launcher, ExitAsksFirst) {
    struct Case {
        MessageAnswer answer;
        bool ends;
    };
    for (const Case c : {Case{MessageAnswer::Cancel, false}, Case{MessageAnswer::Ok, true}}) {
        SCOPED_TRACE(c.ends);
        shell.boxes.clear();
        Start();
        shell.answer(c.answer);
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
        EXPECT_FALSE(launcher->memEditor().isVisible());
        EXPECT_TRUE(launcher->model().memEditClosed);
        port.setAlwaysBusy(false);
    }
}

TEST_F(Launcher, MemoryEditorOpensOnceAndHoldsTheConsole) {
    Start();
    ScriptGameRunning(true);
    Click(IDC_MEMORY_EDITOR);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(launcher->memEditor().isVisible());
    EXPECT_EQ(launcher->memEditor().holdsPsx, 1);
    EXPECT_EQ(context->link.isCaetla, 1);
    EXPECT_EQ(context->link.regs[29], 0x8000001Du);
    // The register transfer was the last command: no Resume, the game stays frozen.
    EXPECT_EQ(port.pendingReplies(), 0u);

    port.clearWritten();
    Click(IDC_MEMORY_EDITOR);
    Click(IDC_COMM_SETTINGS);
    EXPECT_TRUE(port.written().empty()) << "buttons 3 and 4 are inert while the editor is open";

    port.clearWritten();
    port.replyOpening();  // status query without resume
    port.replyWord(2);
    port.replyOpening();  // Resume
    launcher->memEditor().close();
    EXPECT_EQ(port.written(),
              test::Concat({test::CommandOpening(0x07), std::vector<std::uint8_t>(4, 0),
                            test::CommandOpening(0x0D)}))
        << "closing the editor lets the game run on";
    EXPECT_FALSE(launcher->memEditor().isVisible());
    EXPECT_EQ(launcher->memEditor().holdsPsx, 0);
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
    launcher.reset();
    EXPECT_EQ(port.written(),
              test::Concat({test::CommandOpening(0x07), std::vector<std::uint8_t>(4, 0),
                            test::CommandOpening(0x0D)}));
}

TEST_F(Launcher, CodeSearchWindowIsMadeOnceAndAgainAfterItCloses) {
    Start();
    Click(IDC_CODE_SEARCH);
    QWidget* first = launcher->codeSearch().Window();
    ASSERT_NE(first, nullptr);
    Click(IDC_CODE_SEARCH);
    EXPECT_EQ(launcher->codeSearch().Window(), first);

    launcher->OnCodeSearchClosed();
    EXPECT_FALSE(launcher->codeSearch().HasWindow());
    Click(IDC_CODE_SEARCH);
    EXPECT_TRUE(launcher->codeSearch().HasWindow());
}

TEST_F(Launcher, ResultEditorShowsAndHides) {
    Start();
    Click(IDC_RESULT_EDITOR);
    EXPECT_TRUE(launcher->resultEditor().isVisible());
    EXPECT_EQ(launcher->resultEditor().shown, 1);
    launcher->resultEditor().close();
    EXPECT_FALSE(launcher->resultEditor().isVisible());
    EXPECT_EQ(launcher->resultEditor().shown, 0);
    launcher->OnShowResults();
    EXPECT_TRUE(launcher->resultEditor().isVisible());
    EXPECT_EQ(launcher->resultEditor().shown, 1);
}

}  // namespace
}  // namespace tavik::gui
