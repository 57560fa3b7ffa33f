#pragma once

#include <cstdint>

#include "protocol/memory_regions.h"
#include "watch/watch_slot.h"

namespace tavik {

// The bytes a window reads. Byte view reads exactly the observed bytes; the
// half-word and word views read every value the observed bytes touch, from
// the address rounded down, so each line's value is the one at its address.
struct WatchSpan {
    PsxAddress start = 0;
    std::uint32_t count = 0;
};
WatchSpan WatchReadSpan(const WatchSlot& slot);

// The window's size in character cells and lines, and how far it scrolls.
struct WatchLayout {
    int rows = 0;            // lines of data
    int widthChars = 0;      // 59 (bytes), 21 (half words), 25 (words)
    int heightLines = 0;     // with the header and a margin
    int minScrollLines = 0;  // 0 or negative
    int pageLines = 0;       // what Page Up and Page Down move
};
WatchLayout LayoutWatch(const WatchSlot& slot);

// A window never grows taller than this; the rest is reached by scrolling.
inline constexpr int kWatchMaxHeightPx = 480;

enum class WatchKey { Up, Down, PageUp, PageDown, Home, End };

// The scroll position (pixels, 0 or negative) after a key, kept within
// minScrollY..0. The window scrolls by whole lines.
int WatchScrollAfterKey(int scrollY, WatchKey key, int lineHeight, const WatchLayout& layout);

}  // namespace tavik
