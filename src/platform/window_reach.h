#pragma once

#include <span>

namespace tavik {

// Screen rectangles in pixels; a window's rectangle includes its frame.
struct WindowPoint {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPoint&) const = default;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
};

// Moves a window of `width`×`height` at `position` just enough to lie inside
// `area`. A window larger than the area keeps its top-left corner (and so its
// title bar) in it.
WindowPoint KeepInside(const WindowRect& area, WindowPoint position, int width, int height);

// Where a window of `width`×`height` without a place of its own opens over
// `owner` (its parent's frame, or a screen): centred on it, kept inside `area`.
WindowPoint CentredOn(const WindowRect& owner, int width, int height, const WindowRect& area);

// Whether a window of `width`×`height` at `position` can be taken by its title
// bar on one of `screens`: its top edge lies on the screen, far enough above
// the screen's bottom, with enough of it across to grab.
bool CanBeGrabbed(std::span<const WindowRect> screens, WindowPoint position, int width, int height);

// Where a window the settings file put at `stored` opens: right there when it
// can be grabbed on one of `screens` (a window the user left half off a screen
// stays so), else moved just enough to lie wholly on the screen it overlaps
// most, or the nearest one. A place from a damaged file (a screen taken away,
// a number far out of range) so never opens a window out of sight. Any `stored`
// is safe: the sums are done wide.
WindowPoint ReachablePlace(std::span<const WindowRect> screens, WindowPoint stored, int width,
                           int height);

}  // namespace tavik
