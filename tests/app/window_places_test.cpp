// Windows whose place in the settings file lies far off every screen open
// where they can be reached, and that place is what is saved; a place on a
// screen is kept as it is, start after start, and so is a window's size. The
// offscreen screen draws frames, so a frame size kept as a client size shows.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/gui/launcher_dlg.h"
#include "app/link_target.h"
#include "context/app_context.h"
#include "debug/gui/registers_window.h"
#include "gui/fake_launcher.h"
#include "gui_common/widget_ids.h"
#include "memedit/gui/memory_window.h"
#include "results/gui/result_graph_window.h"
#include "results/gui/result_window.h"
#include "search/gui/code_search_dlg.h"
#include "support/fake_shell.h"
#include "support/profile_file.h"

namespace tavik::gui {
namespace {

// The available geometry leaves out panels and docks.
QRect Screen() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The title bar can be taken: the top-left corner on the screen.
bool Reachable(const QWidget& window) {
    // Only the frame's top-left must be on screen, so a window can run off the right or bottom and
    // still count as reachable.
    return Screen().contains(window.frameGeometry().topLeft());
}

// Owns the launcher and context through pointers so that Restart can tear them down and build them
// again over the same settings, as a new run of the program would.
struct WindowPlaces : ::testing::Test {
    ManualClock clock{0, 1};
    test::FakeShell shell;
    test::FixedDirectory directory{""};
    test::ProfileFile settings;
    LinkTarget target{clock, 0x310};
    std::unique_ptr<AppContext> context;
    std::unique_ptr<CLauncherDlg> launcher;
    std::unique_ptr<CRegistersDlg> registers;

    void Start(const std::string& text) {
        settings.Write(text);
        // The text replaces the settings file before the start reads it.
        Restart();
    }
    // A start with the settings the last run left.
    void Restart() {
        // The old launcher is destroyed before its context is replaced, so no launcher outlives
        // the context it was given.
        launcher.reset();
        context =
            std::make_unique<AppContext>(settings.profile, shell, clock, directory, target.port());
        launcher = std::make_unique<CLauncherDlg>(*context, &target);
        launcher->show();
    }
    // The work windows a code hunt opens, the graph and the registers window too.
    std::vector<QWidget*> OpenEveryWindow() {
        Click(IDC_CODE_SEARCH);
        Click(IDC_RESULT_EDITOR);
        Click(IDC_MEMORY_EDITOR);
        CResult& result = launcher->resultEditor();
        result.graph().show();
        registers = std::make_unique<CRegistersDlg>(
            *context, [] {}, [] { return true; }, &launcher->memEditor());
        // The order of this list matches the `chosen` table in the last test, which pairs each
        // entry by index.
        return {launcher.get(), launcher->consoleWindow(), launcher->codeSearch().Window(),
                &result,        &launcher->memEditor(),    &result.graph(),
                registers.get()};
    }
    void CloseEveryWindow() {
        // The registers window goes first, then the launcher is told each work window closed, and
        // Exit comes last.
        registers.reset();
        launcher->OnCodeSearchClosed();
        launcher->OnResultEditClosed();
        launcher->OnMemEditClosed();
        Exit();
    }
    void Exit() {
        // Escape closes the launcher; once it is destroyed, the places that Saved reads are in the
        // profile.
        QTest::keyClick(launcher.get(), Qt::Key_Escape);
        launcher.reset();
    }
    void Click(int id) {
        QTest::mouseClick(launcher->findChild<QPushButton*>(IdName(id)), Qt::LeftButton);
    }
    QPoint Saved(const char* section, const char* x, const char* y) {
        // A missing key reads as -1, so an unsaved place never equals a real one.
        return {settings.profile.getInt(section, x, -1), settings.profile.getInt(section, y, -1)};
    }
};

TEST_F(WindowPlaces, TheLauncherOpensWhereItCanBeReachedAndThatIsSaved) {
    const QRect screen = Screen();
    const std::string halfOffRight = std::to_string(screen.right() - 100);
    struct Case {
        const char* what;
        std::string x, y;
        std::optional<QPoint> expected;  // else anywhere it can be reached
    };
    // A place half off the right edge is still reachable, so it stays as it was; the lowest int
    // for x pulls the window to the screen's left edge and keeps y at 50; the last two cases are
    // only required to be reachable.
    const Case cases[] = {
        {"on the screen", "100", "80", QPoint(100, 80)},
        {"half off the right edge: the user's choice", halfOffRight, "80",
         QPoint(screen.right() - 100, 80)},
        {"the lowest int across", "-2147483648", "50", QPoint(screen.left(), 50)},
        {"the highest int both ways", "2147483647", "2147483647", std::nullopt},
        {"a coordinate no int holds", "40", "4294967295", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start("[Main]\nWindowX=" + c.x + "\nWindowY=" + c.y + "\n");
        const QPoint placed = launcher->pos();
        if (c.expected) {
            EXPECT_EQ(placed, *c.expected);
        }
        EXPECT_TRUE(Reachable(*launcher)) << placed.x() << "," << placed.y();
        Exit();
        // Whatever place the launcher opened at, mended or not, is the one saved on exit.
        EXPECT_EQ(Saved("Main", "WindowX", "WindowY"), placed);
    }
}

TEST_F(WindowPlaces, WorkWindowsFromADamagedFileOpenInSight) {
    Start(
        "[Search]\nWindowX=-2147483648\nWindowY=100\n"
        "[Result]\nWindowX1=2147483647\nWindowY1=-2147483648\nWindowSX=4294967295\nWindowSY=0\n"
        "[Memory]\nWindowX=30000\nWindowY=-30000\n"
        "[Console]\nWindowX=-2147483648\nWindowY=2147483647\n");
    ASSERT_TRUE(launcher->consoleWindow()->isVisible());
    // The console window must be wholly on screen, which is stricter than being reachable.
    EXPECT_TRUE(Screen().contains(launcher->consoleWindow()->frameGeometry()));

    Click(IDC_CODE_SEARCH);
    ASSERT_NE(launcher->codeSearch().Window(), nullptr);
    EXPECT_TRUE(Reachable(*launcher->codeSearch().Window()));
    // Only x was out of range, so the window moves across and keeps y at 100.
    EXPECT_EQ(launcher->codeSearch().Window()->y(), 100) << "moved across only";

    Click(IDC_RESULT_EDITOR);
    CResult& result = launcher->resultEditor();
    ASSERT_TRUE(result.isVisible());
    EXPECT_TRUE(Reachable(result));
    // WindowSX has no int value and WindowSY is 0, so both sizes fall back to 480 by 320.
    EXPECT_EQ(result.size(), QSize(480, 320)) << "damaged sizes take the default";

    Click(IDC_MEMORY_EDITOR);
    ASSERT_TRUE(launcher->memEditor().isVisible())
        << (shell.boxes.empty() ? "" : shell.boxes[0].text);
    EXPECT_TRUE(Reachable(launcher->memEditor()));

    // Each place is read before closing and later compared with what was saved under that window's
    // keys.
    const QPoint search = launcher->codeSearch().Window()->pos();
    const QPoint resultAt = result.frameGeometry().topLeft();
    const QPoint memory = launcher->memEditor().frameGeometry().topLeft();
    const QPoint console = launcher->consoleWindow()->pos();
    launcher->OnCodeSearchClosed();
    launcher->OnResultEditClosed();
    launcher->OnMemEditClosed();
    Exit();
    EXPECT_EQ(Saved("Search", "WindowX", "WindowY"), search);
    EXPECT_EQ(Saved("Result", "WindowX1", "WindowY1"), resultAt);
    EXPECT_EQ(Saved("Memory", "WindowX", "WindowY"), memory);
    EXPECT_EQ(Saved("Console", "WindowX", "WindowY"), console);
}

TEST_F(WindowPlaces, TheGraphWindowFromADamagedFileOpensInSight) {
    // A negative width and a zero height both give way to the 300 by 200 default.
    settings.Write("[Graph]\nWindowX=-2147483648\nWindowY=-2147483648\nWindowCX=-5\nWindowCY=0\n");
    CResultGraph graph(settings.profile, [] {});
    graph.show();
    EXPECT_TRUE(Reachable(graph)) << graph.x() << "," << graph.y();
    EXPECT_EQ(graph.size(), QSize(300, 200));
}

TEST_F(WindowPlaces, EveryWindowComesBackWhereItWasLeftWithItsSize) {
    // Starts from empty settings, so the first run opens everything at computed places.
    Start("");
    std::vector<QWidget*> windows = OpenEveryWindow();
    // Each somewhere of the user's choosing on the 800x600 screen, the
    // resizable ones resized (the memory editor's width is its characters').
    struct Choice {
        QPoint at;
        int width = 0, height = 0;  // 0: as it is
    };
    const Choice chosen[] = {
        {{500, 300}},       {{350, 250}},          {{100, 120}}, {{200, 200}, 530, 310},
        {{20, 40}, 0, 500}, {{50, 400}, 320, 180}, {{300, 120}}};
    std::vector<QRect> left;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        QWidget& window = *windows[i];
        window.move(chosen[i].at);
        // A height of 0 leaves the size alone; a width of 0 with a height keeps the current width,
        // since the memory editor's width follows its characters.
        if (chosen[i].height != 0)
            window.resize(chosen[i].width != 0 ? chosen[i].width : window.width(),
                          chosen[i].height);
        left.push_back(window.geometry());
    }
    // Window 3, the result editor, has a frame larger than its client area, so saving one size and
    // restoring it as the other would show up as a mismatch.
    ASSERT_NE(windows[3]->frameGeometry().size(), windows[3]->size()) << "frames are drawn";
    CloseEveryWindow();

    // Three restarts in a row catch any drift that grows a little on every save and restore.
    for (int start = 2; start <= 4; ++start) {
        SCOPED_TRACE(start);
        Restart();
        windows = OpenEveryWindow();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            SCOPED_TRACE(windows[i]->windowTitle().toStdString());
            // The client geometry must match exactly, position and size, on every start.
            EXPECT_EQ(windows[i]->geometry(), left[i]);
        }
        CloseEveryWindow();
    }
}

}  // namespace
}  // namespace tavik::gui
