// Windows open wholly on the screen, keep their place and size from one
// start to the next, and Code Search opens beside the launcher.
#include <map>

#include "e2e/support/tavik_test.h"

namespace tavik::e2e {
namespace {

constexpr const char* kMemoryEditor = "Memory / Asm Editor";
constexpr const char* kResultEditor = "Result/Code Editor ";
constexpr const char* kCodeSearch = "Code Search";

// The frame must lie wholly inside the test server's screen. Because the right and bottom edges
// are compared with <=, a frame whose right() equals XServer::kWidth still counts as on the
// screen.
bool OnScreen(const WindowRect& r) {
    return r.x >= 0 && r.y >= 0 && r.right() <= XServer::kWidth && r.bottom() <= XServer::kHeight;
}

// All four comparisons are strict, so frames that only touch do not overlap. For example, a at x 0
// with right() 100 and b at x 100: the test 100 < 100 fails, so the result is false.
bool Overlap(const WindowRect& a, const WindowRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

struct WindowPlaces : TavikTest {
    using Places = std::map<std::string, WindowRect>;
    // One start: every work window opened, where each stands, the program ended.
    Places OneStart() {
        // A title that FindWindow cannot find is left out of the map. The caller sees this as a
        // map with fewer than four entries, not as an empty rect.
        Places places;
        StartTavik();
        ClickLauncher(LauncherButton::ResultEditor);
        // Each editor is waited for before the next click, so both exist when the frames are read
        // at the loop below.
        Wait(kResultEditor);
        ClickLauncher(LauncherButton::MemoryEditor);
        Wait(kMemoryEditor);
        for (const char* title : {kLauncherTitle, kConsoleTitle, kResultEditor, kMemoryEditor}) {
            const auto window = desktop->FindWindow(title);
            if (window) places[title] = desktop->FrameRect(*window);
        }
        // The program is ended after each start, so the next start is a new process that has to
        // restore the places on its own.
        ExitTavik();
        return places;
    }
};

TEST_F(WindowPlaces, EveryWindowStaysWhereItWasOverThreeStarts) {
    const Places first = OneStart();
    // Four titles are looked up, so a size of 4 means every window was found.
    ASSERT_EQ(first.size(), 4u);
    for (const auto& [title, place] : first)
        EXPECT_TRUE(OnScreen(place)) << title << " " << Describe(place) << " runs off the screen";
    // Starts 2 and 3 are each compared with the first start, not with the start before, so a small
    // drift that adds up over starts also fails.
    for (int start = 2; start <= 3; ++start) {
        const Places again = OneStart();
        for (const auto& [title, place] : first) {
            ASSERT_TRUE(again.count(title)) << title;
            EXPECT_EQ(Describe(again.at(title)), Describe(place))
                << title << " moved or changed size at start " << start;
        }
    }
}

TEST_F(WindowPlaces, CodeSearchOpensBesideTheLauncherAndEnterDoesNotCloseIt) {
    ASSERT_NO_FATAL_FAILURE(StartTavik());
    ClickLauncher(LauncherButton::CodeSearch);
    const XWindow search = Focus(kCodeSearch);
    const WindowRect place = desktop->FrameRect(search);
    EXPECT_TRUE(OnScreen(place)) << Describe(place);
    EXPECT_FALSE(Overlap(place, desktop->FrameRect(Wait(kLauncherTitle))))
        << "Code Search " << Describe(place) << " covers the launcher";
    desktop->Key("Return");
    // WaitGone is expected to return false here: the window must still exist after 1.5 seconds.
    EXPECT_FALSE(desktop->WaitGone(kCodeSearch, 1500)) << "a stray Enter closed Code Search";
    ExitTavik();
}

}  // namespace
}  // namespace tavik::e2e
