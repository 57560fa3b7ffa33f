// Where the simulated console's window opens, on a 1280x1024 screen: clear of
// the launcher and of the windows a code hunt opens over it, and where the
// user left it on later starts.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/gui/launcher_dlg.h"
#include "app/link_target.h"
#include "context/app_context.h"
#include "gui/fake_launcher.h"
#include "gui_common/widget_ids.h"
#include "memedit/gui/memory_window.h"
#include "results/gui/result_window.h"
#include "search/gui/code_search_dlg.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik::gui {
namespace {

struct ConsolePlacement : ::testing::Test {
    ManualClock clock{0, 1};
    test::FakeShell shell;
    test::FixedDirectory directory{""};  // no working folder
    test::TempDir dir;
    LinkTarget target{clock, 0x310};
    std::unique_ptr<Profile> profile;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<CLauncherDlg> launcher;

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    }
    // A start of the program with the settings file as the last run left it.
    void Start() {
        launcher.reset();
        profile = std::make_unique<Profile>(dir.path / "Tavik.ini");
        profile->load();
        context = std::make_unique<AppContext>(*profile, shell, clock, directory, target.port());
        launcher = std::make_unique<CLauncherDlg>(*context, &target);
        launcher->show();
    }
    void Exit() {
        launcher->close();  // the close box ends it without a question
        std::string error;
        ASSERT_TRUE(profile->save(&error)) << error;
    }
    QWidget& Console() { return *launcher->consoleWindow(); }
    void Click(int id) {
        QTest::mouseClick(launcher->findChild<QPushButton*>(IdName(id)), Qt::LeftButton);
    }
    static bool Overlap(const QWidget& a, const QWidget& b) {
        return a.frameGeometry().intersects(b.frameGeometry());
    }
};

// Without places of their own, every window opens wholly on the screen,
// frame and all, and none hides the launcher's buttons.
TEST_F(ConsolePlacement, FirstStartKeepsTheConsoleClearOfEveryWindowAHuntOpens) {
    Start();
    ASSERT_TRUE(Console().isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(launcher->frameGeometry()));
    EXPECT_TRUE(screen.contains(Console().frameGeometry())) << "not off the right edge";
    EXPECT_FALSE(Overlap(Console(), *launcher));

    Click(IDC_CODE_SEARCH);
    ASSERT_NE(launcher->codeSearch().Window(), nullptr);
    const QWidget& search = *launcher->codeSearch().Window();
    EXPECT_TRUE(screen.contains(search.frameGeometry()));
    EXPECT_FALSE(Overlap(search, *launcher)) << "beside the launcher, not over its buttons";
    EXPECT_FALSE(Overlap(Console(), search));
    Click(IDC_RESULT_EDITOR);
    ASSERT_TRUE(launcher->resultEditor().isVisible());
    EXPECT_TRUE(screen.contains(launcher->resultEditor().frameGeometry()));
    EXPECT_FALSE(Overlap(Console(), launcher->resultEditor()));
    Click(IDC_MEMORY_EDITOR);
    ASSERT_TRUE(launcher->memEditor().isVisible())
        << (shell.boxes.empty() ? "" : shell.boxes[0].text);
    EXPECT_TRUE(screen.contains(launcher->memEditor().frameGeometry()));
    EXPECT_FALSE(Overlap(Console(), launcher->memEditor()));

    const QPoint placed = Console().pos();
    Exit();
    EXPECT_EQ(profile->getInt("Console", "WindowX", -1), placed.x());
    EXPECT_EQ(profile->getInt("Console", "WindowY", -1), placed.y());
}

TEST_F(ConsolePlacement, LaterStartsOpenItWhereTheUserLeftIt) {
    // Over where the editors open, and so low that the console runs past the
    // bottom whatever height its fonts give it: the user's choice, kept while
    // its title bar can be grabbed.
    const QPoint chosen(40, QGuiApplication::primaryScreen()->availableGeometry().bottom() - 100);
    Start();
    Console().move(chosen);
    for (int start = 2; start <= 4; ++start) {
        SCOPED_TRACE(start);
        Exit();
        Start();
        EXPECT_EQ(Console().pos(), chosen);
        EXPECT_TRUE(Console().isVisible());
    }

    // A place the screen no longer has (a monitor taken away) comes back on it.
    Console().move(3000, 2000);
    Exit();
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(Console().frameGeometry()))
        << Console().x() << "," << Console().y();
    EXPECT_EQ(Console().frameGeometry().bottomRight(), screen.bottomRight());
}

}  // namespace
}  // namespace tavik::gui
