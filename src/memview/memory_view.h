#pragma once

#include <cstdint>

#include "memview/editor_regions.h"
#include "memview/memory_cache.h"
#include "memview/memory_source.h"
#include "memview/view_mode.h"

namespace tavik {

// Where the caret sits, in character cells of the client area (row 0 is the
// header). The row can fall outside the lines shown; the window then hides it.
struct CaretCell {
    int row = 0;
    int column = 0;
};

// Navigation keys the editor handles itself.
enum class NavKey { Up, Down, PageUp, PageDown, Home, End, Left, Right };

enum class KeyResult {
    Done,     // handled (moved, or nothing to do)
    Refused,  // the view could not leave unwritten edits behind: nothing moved
    NotMine,  // Left/Right in Disassembly: go back / follow target belong to the commands
};

// The memory editor's model: region, cursor, view and cache. The window owns
// one, turns keys, mouse and scroll bar into these calls and paints what the
// row renderer makes of it. Every console access goes through the source.
//
// One rule beyond the moves themselves: the view never leaves unwritten
// edits. When the cache (or the region) must change and writing the edits
// back fails, the move is refused and cursor, nibble, view start and region
// stay as they were; the user has seen the status check's message.
class MemoryView {
  public:
    static constexpr int kMaxDumpLines = 64;
    // Disassembly lines get the same kind of cap as the dump modes: 256 words
    // are 1024 bytes, so the visible bytes always fit in one half of the cache
    // and the view start of the 1 KB Scratch Pad can never go below 0.
    static constexpr int kMaxDisassemblyLines = 256;

    explicit MemoryView(MemorySource& source) : source_(&source) {}


    // --- the one way to move the cursor ---
    // Relative: +1 / -1 step one hex digit, other amounts are bytes. Absolute:
    // a full address with switchRegion, else an offset in the current region.
    // False when the move was refused (see above).
    bool MoveCursor(std::int64_t amount, bool absolute, bool switchRegion);
    bool MoveBy(std::int64_t amount) { return MoveCursor(amount, false, false); }
    bool MoveToOffset(std::uint32_t offset) { return MoveCursor(offset, true, false); }
    bool JumpTo(PsxAddress address) { return MoveCursor(address, true, true); }

    // Makes the cursor's line the view's first one, as far as the region's end
    // allows (the home jump and the jump to RA). False, and nothing moves, when
    // the cache could not follow.
    bool PutCursorLineOnTop();

    // Switches the mode and returns the window's client width in characters it
    // should take (widths().For(mode)). The caret stays on its digit.
    int SetViewMode(ViewMode mode);

    // Line count and visible bytes for a client area height in pixels, then
    // EnsureCached (false when the cache had to move and could not). A window
    // grown at the end of the region pulls the view start back even then: the
    // rows the cache does not hold show as unknown until the edits are written.
    bool LayoutLines(int clientHeight);

    // --- cache ---
    // Makes the cache cover the visible bytes; false when that needed the
    // edits written back and the write failed (the cache stays where it is).
    bool EnsureCached();
    // Reads the cache's 2 KB from the console; edited bytes keep their value.
    bool ReloadCache(bool showErrors);
    // Writes the edited bytes back; true when none is left unwritten.
    bool FlushCache(bool showErrors);

    // --- input ---
    KeyResult PressKey(NavKey key);
    // Scroll bar: direction -1 (up) or +1 (down).
    bool ScrollLine(int direction);
    bool ScrollPage(int direction);
    bool ScrollThumbTrack(int position);
    // A left click at a character cell of the client area (column x / char
    // width, row y / char height); false when it lands on no digit.
    bool ClickCell(int column, int row);
    bool ClickPixel(int x, int y) { return ClickCell(x / charWidth_, y / charHeight_); }
    // A typed hex digit (0-15) at the caret. False, and the caret stays, in a
    // read-only region, in Disassembly and on a byte that was never read.
    bool TypeHexDigit(int digit);

    // --- state ---
    const EditorRegion& region() const { return Region(region_); }
    RegionId regionId() const { return region_; }
    PsxAddress base() const { return region().base; }
    std::uint32_t limit() const { return region().limit; }
    bool editable() const { return region().editable; }
    std::uint32_t cursor() const { return cursor_; }
    int nibble() const { return nibble_; }
    ViewMode mode() const { return mode_; }
    int unitShift() const { return UnitShift(mode_); }
    std::uint32_t unitSize() const { return UnitSize(mode_); }
    int nibblesPerUnit() const { return NibblesPerUnit(mode_); }
    std::uint32_t viewStart() const { return viewStart_; }
    int lineCount() const { return lineCount_; }
    std::uint32_t visibleBytes() const { return visibleBytes_; }
    bool stepMove() const { return stepMove_; }
    void SetStepMove(bool on) { stepMove_ = on; }
    bool upperCase() const { return upperCase_; }
    void SetUpperCase(bool on) { upperCase_ = on; }
    int charWidth() const { return charWidth_; }
    int charHeight() const { return charHeight_; }
    // Character size from the display font; ignored unless both are positive.
    void SetCharSize(int width, int height);
    ModeWidths& widths() { return widths_; }
    const ModeWidths& widths() const { return widths_; }
    // The scroll thumb as the last move set it: (cursor + 1) / 128, range 0-16384.
    int scrollThumb() const { return scrollThumb_; }
    const MemoryCache& cache() const { return cache_; }
    MemoryCache& cache() { return cache_; }

    // The byte under the caret and its full address (marks, breakpoints).
    std::uint32_t caretByteOffset() const {
        return cursor_ + static_cast<std::uint32_t>(nibble_ / 2);
    }
    PsxAddress caretAddress() const { return base() | caretByteOffset(); }
    CaretCell Caret() const;

  private:
    struct Position {
        std::uint32_t cursor;
        int nibble;
        std::uint32_t viewStart;
    };
    Position Save() const { return {cursor_, nibble_, viewStart_}; }
    void Restore(const Position& p);

    void Layout();
    void AlignToUnit();
    void Scroll(const Position& old);
    std::uint32_t LastViewStart() const;
    std::uint32_t LastCacheStart() const;
    bool InView(std::uint32_t offset) const {
        return offset >= viewStart_ && offset - viewStart_ < visibleBytes_;
    }

    MemorySource* source_;
    RegionId region_ = RegionId::K0;
    std::uint32_t cursor_ = 0;
    int nibble_ = 1;
    ViewMode mode_ = ViewMode::Byte;
    std::uint32_t viewStart_ = 0;
    int lineCount_ = 0;
    std::uint32_t visibleBytes_ = 0;
    bool stepMove_ = false;
    bool upperCase_ = false;
    int charWidth_ = 8;
    int charHeight_ = 18;
    int clientHeight_ = 0;
    int scrollThumb_ = 0;
    ModeWidths widths_;
    MemoryCache cache_;
};

}  // namespace tavik
