/*
 * Stores a result list in one flat vector, Stride() words per row. Word 0 of a row holds the mark
 * bit and, below it, the active column plus one (0 for none); word 1 holds the offset and values
 * start at word 2. Edits go through the public cursor row; mark toggles, deletions and activation
 * all work on word 0, whose other bits are kept as each method demands. The cursor and scroll
 * fields live here so Assign and Clear can reset them together with the rows.
 */
#include "results/result_list.h"

#include <algorithm>

#include "numbers/hex_digits.h"
#include "results/result_grid.h"

namespace tavik {

void ResultList::Assign(int widthCode, std::int32_t valuesPerRow,
                        const std::vector<std::uint32_t>& offsetsAndValues) {
    widthCode_ = widthCode;
    valuesPerRow_ = valuesPerRow;
    const std::size_t fileStride = static_cast<std::size_t>(valuesPerRow) + 1;
    // For example, 9 words with 2 values per row give 3 rows.
    rowCount_ = static_cast<std::int32_t>(offsetsAndValues.size() / fileStride);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(rowCount_) * Stride());
    for (std::int32_t row = 0; row < rowCount_; ++row) {
        const auto from = offsetsAndValues.begin() +
                          static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * fileStride);
        // Each file row goes in after the row's word 0, which stays 0, so loaded rows start
        // unmarked and inactive.
        std::copy(from, from + static_cast<std::ptrdiff_t>(fileStride),
                  words.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * Stride() + 1));
    }
    words_ = std::move(words);
    ResetView();
}

void ResultList::ResetView() {
    cursorColumn = 0;
    cursorRow = 0;
    topRow = 0;
    leftColumn = 0;
}

std::string ResultList::TextLine(std::int32_t row) const {
    std::string line = Hex8Digits(Address(row));
    for (std::int32_t column = 0; column < valuesPerRow_; ++column)
        line.append(" ").append(HexDigits(Value(row, column), DigitCount(widthCode_)));
    return line;
}

// Text drawn from rows as lines of the address, then each value after one space, followed by
// `newline`.
std::string ResultList::Text(TextRows which, std::int32_t visibleRows, const char* newline) const {
    std::int32_t first = 0;
    std::int32_t end = rowCount_;
    if (which == TextRows::OnScreen) {
        first = std::clamp(topRow, 0, rowCount_);
        // With 50 rows, top row 45 and 10 visible rows, only rows 45 to 49 are taken.
        end = first + std::clamp(visibleRows, 0, rowCount_ - first);
    }
    std::string text;
    for (std::int32_t row = first; row < end; ++row) {
        if (which == TextRows::Marked && !Marked(row)) continue;
        text += TextLine(row);
        text += newline;
    }
    return text;
}

void ResultList::ToggleMark() {
    // XOR flips the mark alone, leaving the active column in the same word untouched.
    if (HasRow(cursorRow)) Word(cursorRow, 0) ^= kMarkBit;
}

void ResultList::ClearMarks() {
    for (std::int32_t row = 0; row < rowCount_; ++row) Word(row, 0) &= ~kMarkBit;
}

std::int32_t ResultList::CountMarked() const {
    std::int32_t count = 0;
    for (std::int32_t row = 0; row < rowCount_; ++row) count += Marked(row) ? 1 : 0;
    return count;
}

// Keeps the rows whose mark differs from `marked`, so true drops the marked rows and false drops
// the rest. The cursor returns to (0, 0); the scroll is left for the caller to clamp.
void ResultList::DeleteRows(bool marked) {
    std::vector<std::uint32_t> kept;
    std::int32_t keptRows = 0;
    for (std::int32_t row = 0; row < rowCount_; ++row) {
        if (Marked(row) == marked) continue;
        const auto from =
            words_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * Stride());
        kept.insert(kept.end(), from, from + static_cast<std::ptrdiff_t>(Stride()));
        ++keptRows;
    }
    kept.shrink_to_fit();
    words_ = std::move(kept);
    rowCount_ = keptRows;
    cursorColumn = 0;
    cursorRow = 0;
}

// Returns the cursor row kept inside the shorter list: with 5 rows and the cursor on 4, deleting
// row 4 leaves it on 3.
std::int32_t ResultList::DeleteRow(std::int32_t index) {
    if (!HasRow(index)) return cursorRow;
    const auto from =
        words_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(index) * Stride());
    words_.erase(from, from + static_cast<std::ptrdiff_t>(Stride()));
    words_.shrink_to_fit();
    --rowCount_;
    if (rowCount_ == 0)
        cursorRow = 0;
    else if (cursorRow >= rowCount_)
        cursorRow = rowCount_ - 1;
    return cursorRow;
}

std::int32_t ResultList::InsertRow(std::int32_t index) {
    // An empty list becomes a single row of one value, all words zero, keeping the current width
    // code.
    if (rowCount_ == 0) {
        valuesPerRow_ = 1;
        words_.assign(Stride(), 0);
        rowCount_ = 1;
        cursorRow = 0;
        return cursorRow;
    }
    if (!HasRow(index)) return cursorRow;
    const std::size_t at = static_cast<std::size_t>(index) * Stride();
    std::vector<std::uint32_t> copy(words_.begin() + static_cast<std::ptrdiff_t>(at),
                                    words_.begin() + static_cast<std::ptrdiff_t>(at + Stride()));
    // The duplicate goes right after row `index`; the cursor stays on the original.
    copy[0] = 0;  // the copy is neither marked nor active
    words_.insert(words_.begin() + static_cast<std::ptrdiff_t>(at + Stride()), copy.begin(),
                  copy.end());
    ++rowCount_;
    cursorRow = index;
    return cursorRow;
}

std::int32_t ResultList::FindMarked(bool forward) const {
    if (forward) {
        for (std::int32_t row = cursorRow + 1; row < rowCount_; ++row)
            if (Marked(row)) return row;
    } else {
        // Clamping to the row count lets a cursor past the end search from the last row.
        for (std::int32_t row = std::min(cursorRow, rowCount_) - 1; row >= 0; --row)
            if (Marked(row)) return row;
    }
    return -1;
}

// Marks each row whose values take exactly two distinct numbers and unmarks every other row: 5 7 5
// 7 is marked, while 5 5 5 and 5 7 9 are not.
void ResultList::MarkTwoValued() {
    for (std::int32_t row = 0; row < rowCount_; ++row) {
        bool two = false;
        if (valuesPerRow_ >= 2) {
            const std::uint32_t a = Value(row, 0);
            std::uint32_t b = a;
            bool more = false;
            for (std::int32_t column = 1; column < valuesPerRow_ && !more; ++column) {
                const std::uint32_t v = Value(row, column);
                // b still equal to a means no second number has been seen yet; a third distinct
                // number ends the scan.
                if (v == a || (b != a && v == b)) continue;
                if (b == a)
                    b = v;
                else
                    more = true;
            }
            two = b != a && !more;
        }
        if (two)
            Word(row, 0) |= kMarkBit;
        else
            Word(row, 0) &= ~kMarkBit;
    }
}

void ResultList::SetValue(std::int32_t column, std::uint32_t value) {
    if (!HasRow(cursorRow) || column < 0 || column >= valuesPerRow_) return;
    static constexpr std::uint32_t kMasks[] = {0xFF, 0xFFFF, 0xFFFFFFFF};
    // The stored value is masked to the width, so 0x1234 in a one-byte list becomes 0x34.
    Word(cursorRow, 2 + column) = value & kMasks[widthCode_];
}

void ResultList::SetLocation(std::uint32_t address) {
    if (HasRow(cursorRow)) Word(cursorRow, 1) = LocationOffset(address);
}

std::uint32_t ResultList::LocationOffset(std::uint32_t address) const {
    // Width 0 keeps the low 21 bits (0x80123457 gives 0x123457); width 1 clears bit 0 and width 2
    // the low two bits, with the high bits kept.
    if (widthCode_ == 0) return address & 0x1FFFFF;
    if (widthCode_ == 1) return address & ~1u;
    return address & ~3u;
}

void ResultList::SetActiveColumn(std::int32_t row, std::int32_t column) {
    if (!HasRow(row)) return;
    // Stored as column plus one so that 0 means none; a column that is not a cell clears the
    // activation, and the mark bit is kept either way.
    const std::uint32_t active = HasCell(row, column) ? static_cast<std::uint32_t>(column) + 1 : 0;
    Word(row, 0) = (Word(row, 0) & kMarkBit) | active;
}

std::int32_t ResultList::CountActive() const {
    std::int32_t count = 0;
    for (std::int32_t row = 0; row < rowCount_; ++row) count += ActiveColumn(row) >= 0 ? 1 : 0;
    return count;
}

void ResultList::DeactivateAll() {
    // Keeping only the mark bit clears every row's active column.
    for (std::int32_t row = 0; row < rowCount_; ++row) Word(row, 0) &= kMarkBit;
}

void ResultList::Clear() {
    words_.clear();
    // Frees the storage as well, not just the rows.
    words_.shrink_to_fit();
    rowCount_ = 0;
    ResetView();
}

}  // namespace tavik
