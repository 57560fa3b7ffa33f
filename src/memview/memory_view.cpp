// Cursor moves, view modes, line layout and the cache's place in the region.
#include "memview/memory_view.h"

#include <algorithm>

namespace tavik {

namespace {

// The low 21 bits of an address, taken as its offset within a region.
constexpr std::uint32_t kOffsetMask = 0x1FFFFF;
constexpr PsxAddress kTopTenBits = 0xFFC00000;

std::uint32_t RoundDown(std::uint32_t value, std::uint32_t step) {
    return value / step * step;
}

}  // namespace

void MemoryView::Restore(const Position& p) {
    cursor_ = p.cursor;
    nibble_ = p.nibble;
    viewStart_ = p.viewStart;
}

void MemoryView::SetCharSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    charWidth_ = width;
    charHeight_ = height;
}

// Folds the nibble index into the cursor and splits it again for the current
// unit, so the caret stays on the same digit of the same byte.
void MemoryView::AlignToUnit() {
    // Example: in Word mode, cursor 0x10 with nibble 5 (byte 2, high digit) becomes cursor 0x12,
    // nibble 1 in Byte mode. In the other direction, Byte cursor 0x13 with nibble 0 becomes Word
    // cursor 0x10, nibble 6.
    const std::uint32_t unit = unitSize();
    const std::uint32_t p = cursor_ + static_cast<std::uint32_t>(nibble_ / 2);
    cursor_ = p & ~(unit - 1);
    nibble_ = (nibble_ & 1) + 2 * static_cast<int>(p & (unit - 1));
}

std::uint32_t MemoryView::LastViewStart() const {
    // Computed in 64 bits so limit() + 1 cannot wrap. A 1 KB region (limit 0x3FF) with 256 visible
    // bytes gives 0x300.
    const std::uint64_t size = std::uint64_t{limit()} + 1;
    return visibleBytes_ >= size ? 0 : static_cast<std::uint32_t>(size - visibleBytes_);
}

// The cache never reaches past the region's end (a region smaller than the
// cache starts it at 0).
std::uint32_t MemoryView::LastCacheStart() const {
    return limit() + 1 >= MemoryCache::kSize ? limit() + 1 - MemoryCache::kSize : 0;
}

bool MemoryView::MoveCursor(std::int64_t amount, bool absolute, bool switchRegion) {
    const Position old = Save();
    const std::int64_t unit = unitSize();
    const int top = nibblesPerUnit() - 1;
    bool regionChanged = false;
    std::int64_t cursor = cursor_;
    int nibble = nibble_;

    if (absolute) {
        auto offset = static_cast<std::uint32_t>(amount);
        // The address can name another region only when its top ten bits differ from the current
        // base; otherwise its offset is used as it is.
        if (switchRegion && (offset & kTopTenBits) != base()) {
            const RegionTarget target = ChooseRegion(offset);
            // The same region under another mirror address keeps its cache.
            if (target.region != region_) {
                // This runs before cursor_ changes, so a failed write leaves cursor, view and
                // region as they were.
                if (!FlushCache(true)) {
                    stepMove_ = false;
                    return false;
                }
                region_ = target.region;
                regionChanged = true;
            }
            offset = target.offset;
        }
        cursor_ = offset & kOffsetMask;
        nibble_ = 1;
        AlignToUnit();
        cursor = cursor_;
        nibble = nibble_;
    } else if (amount == 1) {
        // +1 walks the caret one digit to the right: down through the nibble indices, then to the
        // top digit of the next unit.
        if (nibble > 0) {
            --nibble;
        } else {
            cursor += unit;
            nibble = top;
        }
    } else if (amount == -1) {
        if (nibble == top) {
            cursor -= unit;
            nibble = 0;
        } else {
            ++nibble;
        }
    } else {
        // Callers step by lines and pages; keep the cursor on a unit anyway.
        cursor = (cursor + amount) & ~(unit - 1);
    }

    // Clamping: a move before 0 puts the caret on the first digit of unit 0, and a move past the
    // limit puts it on the top digit of the last whole unit.
    if (cursor < 0) {
        cursor = 0;
        nibble = top;
    } else if (cursor > static_cast<std::int64_t>(limit())) {
        cursor = limit() & ~static_cast<std::uint32_t>(unit - 1);
        nibble = top;
    }
    cursor_ = static_cast<std::uint32_t>(cursor);
    nibble_ = nibble;

    // Nothing moved and the cursor is still visible, so there is no scroll or cache work.
    // stepMove_ is cleared on every exit, so it applies to one move only.
    if (!regionChanged && cursor_ == old.cursor && nibble_ == old.nibble && InView(old.cursor)) {
        stepMove_ = false;
        return true;
    }

    Scroll(old);
    // After a region change, the cache is placed at the half that holds the view start, pulled
    // back so it never runs past the region end.
    if (regionChanged) {
        // The old region's bytes mean nothing here: read the new place once.
        cache_.MoveTo(std::min(RoundDown(viewStart_, MemoryCache::kHalf), LastCacheStart()));
        ReloadCache(true);
    } else if (!EnsureCached()) {
        Restore(old);
        stepMove_ = false;
        return false;
    }
    scrollThumb_ = static_cast<int>((std::uint64_t{cursor_} + 1) / 128);
    stepMove_ = false;
    return true;
}

void MemoryView::Scroll(const Position& old) {
    const std::int64_t line = BytesPerLine(mode_);
    const std::int64_t cursor = cursor_;
    const std::int64_t visible = visibleBytes_;
    const bool outside = !InView(cursor_);
    std::int64_t view = viewStart_;

    // With stepMove_ (keys, typing), the view scrolls only as far as needed; otherwise a cursor
    // that left the screen repositions the view.
    if (mode_ == ViewMode::Disassembly) {
        if (stepMove_) {
            if (cursor < view) view = cursor & ~3;
        } else if (outside) {
            // The cursor keeps its screen row...
            view = std::max<std::int64_t>(0, (cursor + old.viewStart - old.cursor) & ~3);
            // ...unless that row was off the screen already.
            if (view > cursor) view = cursor & ~3;
        }
    } else if (stepMove_ ? cursor < view : outside) {
        view = cursor & ~15;
    }

    const std::int64_t last = std::int64_t{limit()} - visible + 1;
    // A view start beyond the last full page is pulled back to that page, or to 0 when the region
    // is smaller than a page.
    if (view > last + 1) view = std::max<std::int64_t>(0, last);
    // Puts the cursor's line last on screen. With 16-byte lines, 256 visible bytes and cursor
    // 0x1234, the view starts at 0x1230 + 16 - 256 = 0x1140.
    if (visible > 0 && cursor >= view + visible) view = (cursor & ~(line - 1)) + line - visible;
    viewStart_ = static_cast<std::uint32_t>(view);
}

int MemoryView::SetViewMode(ViewMode mode) {
    mode_ = mode;
    Layout();
    AlignToUnit();
    viewStart_ = RoundDown(viewStart_, BytesPerLine(mode_));
    if (mode_ == ViewMode::Disassembly) MoveCursor(cursor_, true, false);
    EnsureCached();
    return widths_.For(mode_);
}

bool MemoryView::PutCursorLineOnTop() {
    const Position old = Save();
    // Capped at LastViewStart, so the page never reaches past the region end.
    viewStart_ = std::min(RoundDown(cursor_, BytesPerLine(mode_)), LastViewStart());
    if (EnsureCached()) return true;
    Restore(old);
    return false;
}

void MemoryView::Layout() {
    int lines = charHeight_ > 0 ? clientHeight_ / charHeight_ : 0;
    if (lines > 0) --lines;  // the header line
    lines = std::min(lines, IsDumpMode(mode_) ? kMaxDumpLines : kMaxDisassemblyLines);
    lineCount_ = lines;
    visibleBytes_ = static_cast<std::uint32_t>(lines) * BytesPerLine(mode_);
    if (std::uint64_t{viewStart_} + visibleBytes_ > std::uint64_t{limit()} + 1)
        viewStart_ = LastViewStart();
}

bool MemoryView::LayoutLines(int clientHeight) {
    clientHeight_ = std::max(clientHeight, 0);
    Layout();
    return EnsureCached();
}

bool MemoryView::EnsureCached() {
    // No view holds more than 1024 bytes (64 × 16 or 256 × 4), so a cache that starts at the
    // view's half always covers it.
    const std::uint32_t d = RoundDown(viewStart_, MemoryCache::kHalf);
    // The view starts before the cache: flush, then move the cache down to the view's half.
    if (d < cache_.start()) {
        if (!FlushCache(true)) return false;
        cache_.MoveTo(d);
        ReloadCache(true);
    }
    const std::uint64_t needed =
        std::min(std::uint64_t{limit()} + 1, std::uint64_t{viewStart_} + visibleBytes_);
    // needed stops at the region end, so a cache at 0 satisfies any view of a region of 2 KB or
    // less.
    if (cache_.end() >= needed) return true;
    if (!FlushCache(true)) return false;
    cache_.MoveTo(std::min(d, LastCacheStart()));
    ReloadCache(true);
    return true;
}

bool MemoryView::ReloadCache(bool showErrors) {
    return cache_.Reload(*source_, base(), limit(), showErrors);
}

bool MemoryView::FlushCache(bool showErrors) {
    return cache_.Flush(*source_, base(), showErrors);
}

}  // namespace tavik
