#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/window_reach.h"  // WindowPoint, WindowRect, KeepInside

namespace tavik {

// The top-left corner for a window of `width`×`height` inside `area` that
// covers none of `keepClear` (each kept `gap` pixels away), the one nearest
// `preferred`. When every spot covers something, the spot that covers the
// least area wins, so the window is hidden behind as little as possible.
WindowPoint ChooseFreeSpot(const WindowRect& area, int width, int height,
                           std::span<const WindowRect> keepClear, WindowPoint preferred, int gap);

// Where the Code Search window opens when it has no place of its own: beside
// the launcher, `gap` pixels clear of it and inside `area`, so no button of
// the launcher is hidden behind it. Left of the launcher when there is room,
// since the console's window opens on its right.
WindowPoint PlaceBesideLauncher(const WindowRect& area, const WindowRect& launcher, int width,
                                int height, int gap);

// Pixels kept between a window opened beside another and that one.
inline constexpr int kWindowGap = 8;

// What decides where the simulated console's window opens.
struct ConsolePlacement {
    WindowRect screen;  // the available part of the screen it opens on
    int width = 0;      // the console window, frame included
    int height = 0;
    std::optional<WindowPoint> stored;  // where the user left it last time, on `screen`
    WindowRect launcher;
    // Where the Code Search window, the Result/Code editor and the Memory
    // editor open when they have no position of their own.
    std::vector<WindowRect> workWindows;
    int gap = kWindowGap;
};

// The console window's position: where the user left it, moved only when its
// title bar could not be grabbed there (ReachablePlace, the rule of every
// window with a stored place), or, the first time, beside the launcher where
// it covers neither the launcher nor a work window, so its LIVES and SCORE
// lines stay in sight during a code hunt.
WindowPoint PlaceConsoleWindow(const ConsolePlacement& placement);

}  // namespace tavik
