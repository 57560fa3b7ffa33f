#include "app/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavik {

namespace {

std::int64_t OverlapArea(const WindowRect& a, const WindowRect& b) {
    const int w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const int h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    if (w <= 0 || h <= 0) return 0;
    return std::int64_t{w} * h;
}

WindowRect Grown(const WindowRect& r, int by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

std::int64_t SquaredDistance(WindowPoint a, WindowPoint b) {
    const std::int64_t dx = a.x - b.x;
    const std::int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

WindowPoint ChooseFreeSpot(const WindowRect& area, int width, int height,
                           std::span<const WindowRect> keepClear, WindowPoint preferred, int gap) {
    // A free spot, slid left and then up until it meets an edge, starts at the
    // area's edge or just past a window: so these corners find one whenever
    // there is one. The far sides give the spots nearer `preferred`.
    std::vector<int> xs{area.x, area.right() - width, preferred.x};
    std::vector<int> ys{area.y, area.bottom() - height, preferred.y};
    for (const WindowRect& r : keepClear) {
        xs.push_back(r.right() + gap);
        xs.push_back(r.x - gap - width);
        ys.push_back(r.bottom() + gap);
        ys.push_back(r.y - gap - height);
    }
    WindowPoint best = KeepInside(area, preferred, width, height);
    std::int64_t bestCover = std::numeric_limits<std::int64_t>::max();
    std::int64_t bestDistance = 0;
    for (int x : xs) {
        for (int y : ys) {
            const WindowPoint spot = KeepInside(area, {x, y}, width, height);
            const WindowRect placed{spot.x, spot.y, width, height};
            std::int64_t cover = 0;
            for (const WindowRect& r : keepClear) cover += OverlapArea(placed, Grown(r, gap));
            const std::int64_t distance = SquaredDistance(spot, preferred);
            if (cover < bestCover || (cover == bestCover && distance < bestDistance)) {
                best = spot;
                bestCover = cover;
                bestDistance = distance;
            }
        }
    }
    return best;
}

WindowPoint PlaceBesideLauncher(const WindowRect& area, const WindowRect& launcher, int width,
                                int height, int gap) {
    const WindowPoint left{launcher.x - gap - width, launcher.y};
    return ChooseFreeSpot(area, width, height, std::span(&launcher, 1), left, gap);
}

WindowPoint PlaceConsoleWindow(const ConsolePlacement& p) {
    if (p.stored) return ReachablePlace(std::span(&p.screen, 1), *p.stored, p.width, p.height);
    std::vector<WindowRect> keepClear{p.launcher};
    keepClear.insert(keepClear.end(), p.workWindows.begin(), p.workWindows.end());
    // Where it opened before there were others to keep clear of: right of the launcher.
    const WindowPoint besideLauncher{p.launcher.right() + p.gap, p.launcher.y};
    return ChooseFreeSpot(p.screen, p.width, p.height, keepClear, besideLauncher, p.gap);
}

}  // namespace tavik
