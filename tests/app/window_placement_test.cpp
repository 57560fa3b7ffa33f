// Where the simulated console's and the Code Search windows open, as
// rectangles on a screen.
#include <gtest/gtest.h>

#include "app/window_placement.h"

namespace tavik {

// Gives gtest a readable form, (x, y), for points in failure messages.
void PrintTo(const WindowPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Both tests are strict, so rectangles that only share an edge do not count as overlapping.
bool Overlap(const WindowRect& a, const WindowRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(WindowPlacement, KeepInsideMovesAWindowOnlyAsFarAsNeeded) {
    struct Case {
        const char* what;
        WindowRect area;
        WindowPoint position;
        int width, height;
        WindowPoint expected;
    };
    // Worked cases: 1100 plus 400 passes 1280, so x becomes 1280 - 400 = 880; -50 goes to 0 and
    // 900 to 1024 - 300 = 724; the second screen's right edge is 1280 + 1024 = 2304, so x is 2304
    // - 400 = 1904; a window larger than the area goes to the area's top left.
    const Case cases[] = {
        {"inside stays", {0, 0, 1280, 1024}, {100, 200}, 400, 300, {100, 200}},
        {"off the right edge", {0, 0, 1280, 1024}, {1100, 200}, 400, 300, {880, 200}},
        {"off the bottom left", {0, 0, 1280, 1024}, {-50, 900}, 400, 300, {0, 724}},
        {"below a top panel", {0, 30, 1280, 994}, {10, 0}, 400, 300, {10, 30}},
        {"on a second screen", {1280, 0, 1024, 768}, {2500, 10}, 400, 300, {1904, 10}},
        {"larger than the area: top left", {0, 0, 800, 600}, {300, 300}, 900, 700, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeepInside(c.area, c.position, c.width, c.height), c.expected);
    }
}

TEST(WindowPlacement, CodeSearchOpensBesideTheLauncherClearOfItAndOnScreen) {
    const WindowRect screen{0, 0, 1280, 1024};
    // The size includes the frame, so the clearance checks cover the whole visible window.
    constexpr int kWidth = 359, kHeight = 376;  // the window with an X11 frame
    struct Case {
        const char* what;
        WindowRect area;
        WindowRect launcher;
        std::optional<WindowPoint> expected;  // else anywhere clear of it
    };
    // A centred launcher leaves room on its left, so the window's right edge lands one gap short
    // of the launcher's x, at the same y; a launcher at the left edge leaves no room there, so the
    // window goes below it, one gap under its bottom, 100 + 187.
    const Case cases[] = {
        {"centred launcher: on its left, level with it",
         screen,
         {553, 429, 177, 187},
         WindowPoint{553 - kWindowGap - kWidth, 429}},
        {"launcher at the left edge: below it",
         screen,
         {0, 100, 177, 187},
         WindowPoint{0, 100 + 187 + kWindowGap}},
        {"launcher in the bottom right corner", screen, {1103, 837, 177, 187}, std::nullopt},
        {"launcher at the top left, below a panel",
         {0, 30, 1280, 994},
         {0, 30, 177, 187},
         std::nullopt},
        {"a 1024x768 screen", {0, 0, 1024, 768}, {423, 290, 177, 187}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPoint at = PlaceBesideLauncher(c.area, c.launcher, kWidth, kHeight, kWindowGap);
        // Cases with no exact point are still checked below: inside the area and clear of the
        // launcher.
        if (c.expected) {
            EXPECT_EQ(at, *c.expected);
        }
        const WindowRect placed{at.x, at.y, kWidth, kHeight};
        EXPECT_TRUE(at.x >= c.area.x && at.y >= c.area.y && placed.right() <= c.area.right() &&
                    placed.bottom() <= c.area.bottom());
        EXPECT_FALSE(Overlap(placed, c.launcher)) << "every launcher button stays in sight";
    }
}

TEST(WindowPlacement, ConsoleWindowOpensClearOfTheLauncherAndTheWorkWindows) {
    // The launcher centred on a 1280x1024 screen, the Code Search window
    // left over it by the user, the two editors at the top left.
    const WindowRect screen{0, 0, 1280, 1024};
    const WindowRect launcher{551, 427, 179, 170};
    // The first work rectangle is the Code Search window lying over the launcher; the other two
    // are the editors at the top left.
    const std::vector<WindowRect> work{{460, 333, 361, 359}, {0, 0, 484, 324}, {0, 0, 644, 484}};
    struct Case {
        const char* what;
        WindowRect screen;
        int width, height;
        std::optional<WindowPoint> stored;
        WindowRect launcher;
        std::vector<WindowRect> work;
        WindowPoint expected;
    };
    // Worked numbers: 738 is the launcher's right edge, 551 + 179 = 730, plus a gap of 8; 829 is
    // the Code Search window's right edge, 460 + 361 = 821, plus the same 8; a 900-high window
    // needs y = 1024 - 900 = 124; a launcher at 1090 leaves no room on its right, so the window
    // goes under it at 100 + 170 + 8 = 278 and x = 1280 - 420 = 860; 700 wide goes below the
    // lowest work window, 333 + 359 + 8 = 700, at x = 1280 - 700 = 580; a stored place at
    // 1900,1500 is pulled to 860 and 1024 - 520 = 504.
    const Case cases[] = {
        {"nothing else open: right beside the launcher",
         screen,
         420,
         520,
         {},
         launcher,
         {},
         {738, 427}},
        {"right of the Code Search window, level with the launcher",
         screen,
         420,
         520,
         {},
         launcher,
         work,
         {829, 427}},
        {"a tall window moves up to fit", screen, 420, 900, {}, launcher, work, {829, 124}},
        {"launcher at the right edge: below it",
         screen,
         420,
         520,
         {},
         {1090, 100, 179, 170},
         {},
         {860, 278}},
        {"too wide for the right: below everything",
         screen,
         700,
         300,
         {},
         launcher,
         work,
         {580, 700}},
        {"the place the user chose is kept",
         screen,
         420,
         520,
         WindowPoint{600, 450},
         launcher,
         work,
         {600, 450}},
        {"running past the bottom: kept while its title bar can be grabbed",
         screen,
         420,
         520,
         WindowPoint{40, 900},
         launcher,
         work,
         {40, 900}},
        {"a place now off the screen comes back on it",
         screen,
         420,
         520,
         WindowPoint{1900, 1500},
         launcher,
         work,
         {860, 504}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConsolePlacement placement{c.screen, c.width, c.height, c.stored, c.launcher, c.work};
        const WindowPoint at = PlaceConsoleWindow(placement);
        EXPECT_EQ(at, c.expected);
        // A stored place is the user's choice and may overlap other windows or run past an edge,
        // so only computed places get the clearance checks.
        if (c.stored) continue;
        const WindowRect placed{at.x, at.y, c.width, c.height};
        EXPECT_TRUE(at.x >= c.screen.x && at.y >= c.screen.y &&
                    placed.right() <= c.screen.right() && placed.bottom() <= c.screen.bottom());
        EXPECT_FALSE(Overlap(placed, c.launcher));
        for (const WindowRect& w : c.work) EXPECT_FALSE(Overlap(placed, w));
    }
}

// The area is 500 wide and the window 200. At x 0 the window covers 150 to 200 of the obstacle, 50
// wide, and at x 300 it covers 300 to 350, also 50, so the tie goes to the end nearer the
// preferred spot.
TEST(WindowPlacement, WithNoFreeSpotTheWindowCoversAsLittleAsPossible) {
    // Any spot covers part of the window in the middle; both ends cover the
    // same amount and the end nearer the preferred spot wins.
    const WindowRect area{0, 0, 500, 100};
    const std::vector<WindowRect> keepClear{{150, 0, 200, 100}};
    EXPECT_EQ(ChooseFreeSpot(area, 200, 100, keepClear, {400, 0}, 0), (WindowPoint{300, 0}));
    EXPECT_EQ(ChooseFreeSpot(area, 200, 100, keepClear, {20, 0}, 0), (WindowPoint{0, 0}));
    // An obstacle nearer the right makes that end cover less: it wins wherever preferred.
    const std::vector<WindowRect> offCentre{{120, 0, 240, 100}};
    EXPECT_EQ(ChooseFreeSpot(area, 200, 100, offCentre, {0, 0}, 0), (WindowPoint{300, 0}));
}

}  // namespace
}  // namespace tavik
