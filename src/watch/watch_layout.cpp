/*
 * Works out, from a watch slot, which bytes a window reads, how big the window is and how far it
 * can scroll. WatchReadSpan widens the observed range to whole values of the view. LayoutWatch
 * sizes the window's rows from that span. WatchScrollAfterKey moves a pixel scroll offset using
 * the layout's page size and scroll limit.
 */
#include "watch/watch_layout.h"

#include <algorithm>

namespace tavik {

namespace {

// One past the highest 32-bit address; the end of a read span is capped here.
constexpr std::uint64_t kAddressSpace = 0x100000000;

// Bytes per value in the view; Byte, and any value outside the enum, gives 1.
std::uint32_t ValueWidth(WatchView view) {
    switch (view) {
        case WatchView::HalfWord:
            return 2;
        case WatchView::Word:
            return 4;
        case WatchView::Byte:
            break;
    }
    return 1;
}

}  // namespace

WatchSpan WatchReadSpan(const WatchSlot& slot) {
    const std::uint64_t width = ValueWidth(slot.view);
    // Width is a power of two, so the mask rounds down: address 0x80010003 in Word view starts at
    // 0x80010000.
    const std::uint64_t first = slot.address & ~(width - 1);
    // The end is worked out past 32 bits so that a window near the top of the
    // address space is cut off there instead of wrapping round to zero.
    const std::uint64_t end = std::min<std::uint64_t>(
        (std::uint64_t{slot.address} + slot.length + width - 1) / width * width, kAddressSpace);
    // Example: address 0x80010003, length 6, Word view: end = (0x80010003 + 6 + 3) / 4 * 4 =
    // 0x8001000C, so the span is 12 bytes, three words.
    return {static_cast<PsxAddress>(first), static_cast<std::uint32_t>(end - first)};
}

WatchLayout LayoutWatch(const WatchSlot& slot) {
    const WatchSpan span = WatchReadSpan(slot);
    WatchLayout layout;
    switch (slot.view) {
        case WatchView::Byte: {
            const std::uint64_t last = std::uint64_t{span.start} + span.count - 1;
            // Counts the 16-byte rows from the row of the first byte to the row of the last one:
            // start 0x8001000A, count 16 ends at 0x80010019, giving rows 0x8001000 to 0x8001001,
            // so 2 rows.
            layout.rows = static_cast<int>((last >> 4) - (span.start >> 4) + 1);
            layout.widthChars = 59;
            layout.heightLines = layout.rows + 3;
            layout.minScrollLines = -(layout.rows - 2);
            layout.pageLines = 16;
            break;
        }
        case WatchView::HalfWord:
            // The span count is a multiple of the width, so each row holds exactly one value.
            layout.rows = static_cast<int>(span.count / 2);
            layout.widthChars = 21;
            layout.heightLines = layout.rows + 2;
            layout.minScrollLines = -(layout.rows - 1);
            layout.pageLines = 8;
            break;
        case WatchView::Word:
            layout.rows = static_cast<int>(span.count / 4);
            layout.widthChars = 25;
            layout.heightLines = layout.rows + 2;
            layout.minScrollLines = -(layout.rows - 1);
            layout.pageLines = 4;
            break;
    }
    // A one-row byte window would give +1 here; capping at 0 means the scroll never goes below the
    // top.
    layout.minScrollLines = std::min(layout.minScrollLines, 0);
    return layout;
}

int WatchScrollAfterKey(int scrollY, WatchKey key, int lineHeight, const WatchLayout& layout) {
    // The limit in pixels, e.g. -30 lines at 12 pixels each is -360.
    const int minScrollY = layout.minScrollLines * lineHeight;
    int y = scrollY;
    switch (key) {
        case WatchKey::Up:
            y += lineHeight;
            break;
        case WatchKey::Down:
            y -= lineHeight;
            break;
        case WatchKey::PageUp:
            y += layout.pageLines * lineHeight;
            break;
        case WatchKey::PageDown:
            y -= layout.pageLines * lineHeight;
            break;
        case WatchKey::Home:
            y = 0;
            break;
        case WatchKey::End:
            y = minScrollY;
            break;
    }
    // Example: scrollY -12, PageUp, 8 page lines of 12 pixels: -12 + 96 = 84, clamped to 0.
    return std::clamp(y, minScrollY, 0);
}

}  // namespace tavik
