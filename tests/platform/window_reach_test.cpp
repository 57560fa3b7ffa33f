// Where a window with a stored place opens: there, when its title bar can be
// grabbed on a screen; else back on the nearest screen. Where one without
// opens over its owner.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "platform/window_reach.h"

namespace tavik {

// Defined in tavik so googletest finds it by argument-dependent lookup and prints a failing
// WindowPoint as (x, y).
void PrintTo(const WindowPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

TEST(WindowReach, AStoredPlaceStaysWhileItsTitleBarCanBeGrabbed) {
    // Rectangles read as x, y, width, height: the second screen spans x 1280 to 2304 and y 0 to
    // 768.
    const std::vector<WindowRect> one{{0, 0, 1280, 1024}};
    // A smaller second screen to the right, its top aligned with the first's.
    const std::vector<WindowRect> two{{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};
    struct Case {
        const char* what;
        const std::vector<WindowRect>& screens;
        WindowPoint stored;
        int width, height;
        WindowPoint expected;
    };
    // A moved window goes to the nearest point that shows it whole. For example, x 1250 with width
    // 400 becomes 1280 − 400 = 880, y 1015 with height 300 becomes 1024 − 300 = 724, and below the
    // second screen y becomes 768 − 300 = 468.
    const Case cases[] = {
        {"on the screen", one, {100, 200}, 400, 300, {100, 200}},
        {"half off the right edge: the user's choice", one, {1100, 200}, 400, 300, {1100, 200}},
        {"bottom half below the screen", one, {100, 900}, 400, 300, {100, 900}},
        {"on the second screen", two, {2000, 100}, 400, 300, {2000, 100}},
        {"across both screens", two, {1200, 100}, 400, 300, {1200, 100}},
        {"beside the second screen, on the first", two, {1200, 900}, 400, 300, {1200, 900}},
        {"a small window, all of its top showing", one, {1240, 10}, 40, 30, {1240, 10}},

        {"a sliver left on the right", one, {1250, 200}, 400, 300, {880, 200}},
        {"title bar above the top", one, {100, -20}, 400, 300, {100, 0}},
        {"top edge at the very bottom", one, {100, 1015}, 400, 300, {100, 724}},
        {"a small window, part of its top off", one, {1250, 10}, 40, 30, {1240, 10}},
        {"far left of everything", one, {INT_MIN, 200}, 400, 300, {0, 200}},
        {"far right and below everything", one, {INT_MAX, INT_MAX}, 400, 300, {880, 724}},
        {"far up and left with two screens", two, {INT_MIN, INT_MIN}, 400, 300, {0, 0}},
        {"below the second screen: that one is nearest", two, {1500, 900}, 400, 300, {1500, 468}},
        {"right of everything: the second screen", two, {5000, 100}, 400, 300, {1904, 100}},
        {"a screen taken away", one, {2000, 100}, 400, 300, {880, 100}},
        {"larger than the screen: top left on it", one, {-5000, 50}, 2000, 1500, {0, 0}},
        {"no window size known", one, {-100, -100}, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReachablePlace(c.screens, c.stored, c.width, c.height), c.expected);
    }
}

// With an empty screen list there is nothing to measure against, so even INT_MIN is returned as
// stored.
TEST(WindowReach, WithoutAnyScreenThePlaceIsKept) {
    EXPECT_EQ(ReachablePlace({}, {INT_MIN, 5}, 400, 300), (WindowPoint{INT_MIN, 5}));
}

// Screens are passed as their usable areas: here y starts at 30, so a window stored at y 0 moves
// down to 30.
TEST(WindowReach, ScreensWithPanelsCountOnlyTheirAvailablePart) {
    // A top panel of 30 pixels: a title bar under it cannot be grabbed.
    const std::vector<WindowRect> screen{{0, 30, 1280, 994}};
    EXPECT_EQ(ReachablePlace(screen, {10, 0}, 400, 300), (WindowPoint{10, 30}));
    EXPECT_EQ(ReachablePlace(screen, {10, 30}, 400, 300), (WindowPoint{10, 30}));
}

// The expected points fit halving each size separately: 551 + 179/2 − 361/2 = 551 + 89 − 180 =
// 460, and 427 + 85 − 179 = 333. Near the corner the result is pulled back to 1280 − 361 = 919 and
// 1024 − 359 = 665.
TEST(WindowReach, AWindowWithoutAPlaceOpensCentredOnItsOwnerAndOnScreen) {
    const WindowRect screen{0, 0, 1280, 1024};
    EXPECT_EQ(CentredOn({551, 427, 179, 170}, 361, 359, screen), (WindowPoint{460, 333}));
    EXPECT_EQ(CentredOn({1200, 900, 179, 170}, 361, 359, screen), (WindowPoint{919, 665}))
        << "an owner near the corner: kept on the screen";
    EXPECT_EQ(CentredOn(screen, 175, 166, screen), (WindowPoint{553, 429})) << "on the screen";
}

}  // namespace
}  // namespace tavik
