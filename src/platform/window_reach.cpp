#include "platform/window_reach.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavik {

namespace {

// How much of a window's top must show to be taken with the mouse: a piece
// of title bar as wide as a short caption, as tall as a small one.
constexpr std::int64_t kGrabWidth = 64;
constexpr std::int64_t kGrabHeight = 16;

// Rectangles in 64 bits: a stored corner near the int limits plus a width
// does not fit in int.
struct Span {
    std::int64_t low;
    std::int64_t high;  // one past the end
};

std::int64_t Overlap(Span a, Span b) {
    return std::max<std::int64_t>(0, std::min(a.high, b.high) - std::max(a.low, b.low));
}

// How far apart two spans lie (0 when they touch or overlap).
std::int64_t Gap(Span a, Span b) {
    return std::max<std::int64_t>({0, b.low - a.high, a.low - b.high});
}

Span Across(const WindowRect& r) {
    return {r.x, std::int64_t{r.x} + r.width};
}
Span Down(const WindowRect& r) {
    return {r.y, std::int64_t{r.y} + r.height};
}

}  // namespace

WindowPoint KeepInside(const WindowRect& area, WindowPoint position, int width, int height) {
    // Right and bottom first, so an oversized window ends up at the top left.
    // The result lies between the area's edges, so it fits in int again.
    const std::int64_t x = std::max(std::min<std::int64_t>(position.x, Across(area).high - width),
                                    std::int64_t{area.x});
    const std::int64_t y = std::max(std::min<std::int64_t>(position.y, Down(area).high - height),
                                    std::int64_t{area.y});
    return {static_cast<int>(x), static_cast<int>(y)};
}

WindowPoint CentredOn(const WindowRect& owner, int width, int height, const WindowRect& area) {
    const WindowPoint centred{owner.x + owner.width / 2 - width / 2,
                              owner.y + owner.height / 2 - height / 2};
    return KeepInside(area, centred, width, height);
}

bool CanBeGrabbed(std::span<const WindowRect> screens, WindowPoint position, int width,
                  int height) {
    const Span across{position.x, std::int64_t{position.x} + width};
    const std::int64_t grabWidth = std::min<std::int64_t>(kGrabWidth, std::max(width, 1));
    const std::int64_t grabHeight = std::min<std::int64_t>(kGrabHeight, std::max(height, 1));
    for (const WindowRect& screen : screens) {
        const Span down = Down(screen);
        const bool topOnScreen = position.y >= down.low && position.y + grabHeight <= down.high;
        if (topOnScreen && Overlap(across, Across(screen)) >= grabWidth) return true;
    }
    return false;
}

WindowPoint ReachablePlace(std::span<const WindowRect> screens, WindowPoint stored, int width,
                           int height) {
    if (screens.empty() || CanBeGrabbed(screens, stored, width, height)) return stored;
    const Span across{stored.x, std::int64_t{stored.x} + width};
    const Span down{stored.y, std::int64_t{stored.y} + height};
    // The screen showing most of the window, else the one nearest to it.
    const WindowRect* best = &screens.front();
    std::int64_t bestCover = -1;
    std::int64_t bestGap = std::numeric_limits<std::int64_t>::max();
    for (const WindowRect& screen : screens) {
        // Overlaps are at most the screen's size, so the product fits.
        const std::int64_t cover = Overlap(across, Across(screen)) * Overlap(down, Down(screen));
        const std::int64_t gapX = Gap(across, Across(screen));
        const std::int64_t gapY = Gap(down, Down(screen));
        const std::int64_t gap = gapX + gapY;
        if (cover > bestCover || (cover == bestCover && gap < bestGap)) {
            best = &screen;
            bestCover = cover;
            bestGap = gap;
        }
    }
    return KeepInside(*best, stored, width, height);
}

}  // namespace tavik
