#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavik {

// The candidate list the code search hands over and the Result/Code editor
// shows: one row per cell with its status word, its byte offset in main RAM
// and its value at every snapshot. Rows are one contiguous block of
// (values per row + 2) words, kept at the exact size.
class ResultList {
  public:
    // The search offers Show Results up to 32,000 candidates, so the reader
    // takes that many rows too.
    static constexpr std::int32_t kMaxRows = 32000;
    static constexpr std::int32_t kMaxValuesPerRow = 32;
    static constexpr std::uint32_t kMarkBit = 0x80000000;
    static constexpr std::uint32_t kAddressBase = 0x80000000;

    enum class TextRows { All, Marked, OnScreen };

    int WidthCode() const { return widthCode_; }
    std::int32_t RowCount() const { return rowCount_; }
    std::int32_t ValuesPerRow() const { return valuesPerRow_; }
    bool Empty() const { return rowCount_ == 0; }
    bool HasRow(std::int32_t row) const { return row >= 0 && row < rowCount_; }

    // Replaces the list. `offsetsAndValues` holds (1 + valuesPerRow) words per
    // row: the offset, then the values. Statuses start at 0; the view resets.
    void Assign(int widthCode, std::int32_t valuesPerRow,
                const std::vector<std::uint32_t>& offsetsAndValues);

    std::uint32_t Status(std::int32_t row) const { return Word(row, 0); }
    std::uint32_t Offset(std::int32_t row) const { return Word(row, 1); }
    std::uint32_t Address(std::int32_t row) const { return Offset(row) | kAddressBase; }
    std::uint32_t Value(std::int32_t row, std::int32_t column) const {
        return Word(row, 2 + column);
    }
    bool Marked(std::int32_t row) const { return (Status(row) & kMarkBit) != 0; }
    // The value column the row's code uses, or -1 while its code is not active
    // (the status keeps the column + 1 below the mark bit).
    std::int32_t ActiveColumn(std::int32_t row) const {
        return static_cast<std::int32_t>(Status(row) & ~kMarkBit) - 1;
    }
    bool HasCell(std::int32_t row, std::int32_t column) const {
        return HasRow(row) && column >= 0 && column < valuesPerRow_;
    }

    // "%08X" of the address, then each value with the width's digits.
    std::string TextLine(std::int32_t row) const;
    // The lines of the chosen rows, each ended by `newline`.
    std::string Text(TextRows which, std::int32_t visibleRows, const char* newline) const;

    void ToggleMark();  // the cursor row
    void ClearMarks();
    std::int32_t CountMarked() const;
    void DeleteRows(bool marked);
    std::int32_t DeleteRow(std::int32_t index);   // returns the new cursor row
    std::int32_t InsertRow(std::int32_t index);   // returns the cursor row
    std::int32_t FindMarked(bool forward) const;  // a row or -1
    void MarkTwoValued();
    // The cursor row's value in `column`, masked to the width.
    void SetValue(std::int32_t column, std::uint32_t value);
    // The cursor row's offset, aligned to the width.
    void SetLocation(std::uint32_t address);
    // The offset SetLocation stores for `address`.
    std::uint32_t LocationOffset(std::uint32_t address) const;

    // Activates the row's code with the value of `column`, or deactivates it
    // (-1). The mark stays either way.
    void SetActiveColumn(std::int32_t row, std::int32_t column);
    std::int32_t CountActive() const;
    // Every code off; the marks stay.
    void DeactivateAll();
    // No rows; the width code stays, the view resets.
    void Clear();

    // The view's position, reset by every replacement of the list.
    std::int32_t cursorColumn = 0;
    std::int32_t cursorRow = 0;
    std::int32_t topRow = 0;
    std::int32_t leftColumn = 0;

  private:
    std::size_t Stride() const { return static_cast<std::size_t>(valuesPerRow_) + 2; }
    std::uint32_t Word(std::int32_t row, std::int32_t k) const {
        return words_[static_cast<std::size_t>(row) * Stride() + static_cast<std::size_t>(k)];
    }
    std::uint32_t& Word(std::int32_t row, std::int32_t k) {
        return words_[static_cast<std::size_t>(row) * Stride() + static_cast<std::size_t>(k)];
    }
    void ResetView();

    int widthCode_ = 1;
    std::int32_t rowCount_ = 0;
    std::int32_t valuesPerRow_ = 0;
    std::vector<std::uint32_t> words_;
};

}  // namespace tavik
