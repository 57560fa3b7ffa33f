#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/window_reach.h"  // WindowPoint, WindowRect, KeepInside

namespace tavik {

// Where a dialog of `width`×`height` opens over its owner: centred on it and
// kept inside `area`, the way the toolkit places a dialog without a position.
WindowPoint CentredOn(const WindowRect& owner, int width, int height, const WindowRect& area);

// The top-left corner for a window of `width`×`height` inside `area` that
// covers none of `keepClear` (each kept `gap` pixels away), the one nearest
// `preferred`. When every spot covers something, the spot that covers the
// least area wins, so the window is hidden behind as little as possible.
WindowPoint ChooseFreeSpot(const WindowRect& area, int width, int height,
                           std::span<const WindowRect> keepClear, WindowPoint preferred, int gap);

// What decides where the simulated console's window opens.
struct ConsolePlacement {
    WindowRect screen;  // the available part of the screen it opens on
    int width = 0;      // the console window, frame included
    int height = 0;
    std::optional<WindowPoint> stored;  // where the user left it last time
    WindowRect launcher;
    // Where the Code Search window, the Result/Code editor and the Memory
    // editor open when they have no position of their own.
    std::vector<WindowRect> workWindows;
    int gap = 8;
};

// The console window's position: where the user left it (kept on screen),
// or, the first time, beside the launcher where it covers neither the
// launcher nor a work window, so its LIVES and SCORE lines stay in sight
// during a code hunt.
WindowPoint PlaceConsoleWindow(const ConsolePlacement& placement);

}  // namespace tavik
