// Keys, scroll bar, mouse and hex typing turned into cursor moves and edits.
#include "memview/memory_view.h"

#include <algorithm>

namespace tavik {

namespace {

KeyResult FromMove(bool moved) {
    return moved ? KeyResult::Done : KeyResult::Refused;
}

// Rounds towards minus infinity, so a cursor above the view gets a row above
// the first line instead of row 1.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    // Example: FloorDiv(-1, 16) is -1, where plain division gives 0.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// A relative move by a key or the scroll bar: none while no line is shown
// or the step is 0.
bool StepMove(MemoryView& view, std::int64_t step, bool stepFlag) {
    // Returns true rather than refused when nothing moves. stepFlag marks a one-line or one-digit
    // move, so Scroll follows the cursor only as far as needed.
    if (view.visibleBytes() == 0 || step == 0) return true;
    if (stepFlag) view.SetStepMove(true);
    return view.MoveBy(step);
}

}  // namespace

KeyResult MemoryView::PressKey(NavKey key) {
    const auto line = static_cast<std::int64_t>(BytesPerLine(mode_));
    const auto page = static_cast<std::int64_t>(visibleBytes_);
    switch (key) {
        case NavKey::Home:
            return FromMove(MoveToOffset(0));
        case NavKey::End:
            return FromMove(MoveToOffset(limit()));
        case NavKey::Left:
        case NavKey::Right:
            if (mode_ == ViewMode::Disassembly) return KeyResult::NotMine;
            // Left is -1, which moves the caret to the more significant digit; Right is +1.
            return FromMove(StepMove(*this, key == NavKey::Left ? -1 : 1, true));
        case NavKey::Up:
            return FromMove(StepMove(*this, -line, true));
        case NavKey::Down:
            return FromMove(StepMove(*this, line, true));
        case NavKey::PageUp:
            // Page moves leave the step flag off, so a cursor that leaves the screen starts the
            // view again at its own line.
            return FromMove(StepMove(*this, -page, false));
        case NavKey::PageDown:
            return FromMove(StepMove(*this, page, false));
    }
    return KeyResult::Done;
}

bool MemoryView::ScrollLine(int direction) {
    const auto line = static_cast<std::int64_t>(BytesPerLine(mode_));
    return StepMove(*this, direction < 0 ? -line : line, true);
}

bool MemoryView::ScrollPage(int direction) {
    const auto page = static_cast<std::int64_t>(visibleBytes_);
    return StepMove(*this, direction < 0 ? -page : page, false);
}

bool MemoryView::ScrollThumbTrack(int position) {
    // The thumb unit is 128 bytes. Position 16384 is offset 0x200000, which is then clamped to
    // limit(); negative positions become 0.
    const std::uint64_t offset = std::uint64_t(std::max(position, 0)) * 128;
    return MoveToOffset(static_cast<std::uint32_t>(std::min<std::uint64_t>(limit(), offset)));
}

bool MemoryView::ClickCell(int column, int row) {
    // Hex columns start at column 10 and data lines start at row 1, matching Caret().
    const int col = column - 10;
    const int r = row - 1;
    if (col < 0 || r < 0 || r >= lineCount_) return false;
    const auto line = static_cast<std::uint32_t>(r);
    const auto c = static_cast<std::uint32_t>(col);
    std::uint32_t offset = 0;
    int nibble = nibble_;
    switch (mode_) {
        case ViewMode::Byte:
            // A byte line is 16 groups of three columns: two digits and a space. The left digit is
            // nibble 1, so c = 7 is byte 2, nibble 0.
            if (c / 3 > 15 || c % 3 == 2) return false;
            offset = viewStart_ + 16 * line + c / 3;
            nibble = 1 - static_cast<int>(c % 3);
            break;
        case ViewMode::HalfWord:
            if (c / 5 > 7 || c % 5 == 4) return false;
            offset = viewStart_ + 2 * (c / 5 + 8 * line);
            nibble = 3 - static_cast<int>(c % 5);
            break;
        case ViewMode::Word:
            // Word groups are nine columns wide: c = 12 is word 1, digit 3, nibble 7 - 3 = 4.
            if (c / 9 > 3 || c % 9 == 8) return false;
            offset = viewStart_ + 4 * (c / 9 + 4 * line);
            nibble = 7 - static_cast<int>(c % 9);
            break;
        case ViewMode::Disassembly:
            // Any column of a disassembly line picks that line's word, and the nibble is kept.
            offset = viewStart_ + 4 * line;
            break;
    }
    if (offset > limit()) return false;
    // Sets the cursor directly, without MoveCursor, so neither the view nor the cache changes.
    cursor_ = offset;
    nibble_ = nibble;
    return true;
}

bool MemoryView::TypeHexDigit(int digit) {
    if (digit < 0 || digit > 15 || !editable() || mode_ == ViewMode::Disassembly) return false;
    const std::uint32_t at = caretByteOffset();
    const auto byte = cache_.Byte(at);
    if (!byte) return false;  // never read: there is nothing to change a digit of
    const auto d = static_cast<std::uint8_t>(digit);
    // An odd nibble is the high digit. For byte 0x3C and digit 0xA, nibble 1 gives 0xAC and nibble
    // 0 gives 0x3A.
    const auto value = static_cast<std::uint8_t>((nibble_ & 1) != 0 ? (*byte & 0x0F) | d << 4
                                                                    : (*byte & 0xF0) | d);
    cache_.SetByte(at, value);
    // The step flag makes the one-digit advance scroll only as far as needed.
    stepMove_ = true;
    // A refused step leaves the caret on the digit just typed; the edit stays.
    MoveBy(1);
    return true;
}

CaretCell MemoryView::Caret() const {
    const std::int64_t fromView = std::int64_t{cursor_} - std::int64_t{viewStart_};
    if (mode_ == ViewMode::Disassembly) return {static_cast<int>(FloorDiv(fromView, 4) + 1), 35};
    const auto unit = static_cast<int>(unitSize());
    // Example in Word mode: cursor 0x18 with nibble 7 gives 10 + 2 × 9 + 0 = column 28, the cell
    // that ClickCell maps back.
    const int column =
        10 + static_cast<int>(cursor_ & 15) / unit * (2 * unit + 1) + (2 * unit - 1 - nibble_);
    return {static_cast<int>(FloorDiv(fromView, 16) + 1), column};
}

}  // namespace tavik
