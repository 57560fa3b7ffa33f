/*
 * Turns two readings of a window's span into the text cells the window draws, and flags the values
 * that changed. ForEachValue walks the span from WatchReadSpan in steps of the view's width.
 * WatchLines lays those values out as 16-byte rows or as one line per value, and
 * AnyWatchValueChanged compares them along the same walk. WatchReading::Value builds each value
 * little-endian and gives nothing where a reading lacks the bytes. Such a value shows as question
 * marks and never counts as changed.
 */
#include "watch/watch_lines.h"

#include <functional>

#include "numbers/hex_digits.h"
#include "watch/watch_layout.h"

namespace tavik {

namespace {

// The head "%08X +%03X  " is 8 + 2 + 3 + 2 = 15 characters wide.
constexpr int kValueColumn = 15;  // after "%08X +%03X  "

std::uint32_t WidthOf(WatchView view) {
    return view == WatchView::Word ? 4 : view == WatchView::HalfWord ? 2 : 1;
}

// Every value the window shows, by address, in order.
void ForEachValue(const WatchSlot& slot, const std::function<void(PsxAddress)>& visit) {
    const WatchSpan span = WatchReadSpan(slot);
    const std::uint32_t width = WidthOf(slot.view);
    // Only whole values are visited; the span count is already rounded to the width, so no byte is
    // left over.
    for (std::uint32_t offset = 0; offset + width <= span.count; offset += width)
        visit(span.start + offset);
}

bool Changed(PsxAddress address, std::uint32_t width, const WatchReading& current,
             const WatchReading& previous) {
    const auto now = current.Value(address, width);
    const auto before = previous.Value(address, width);
    // A failed read on either side counts as no change.
    return now && before && *now != *before;
}

WatchCell ValueCell(int column, std::string_view lead, PsxAddress address, std::uint32_t width,
                    const WatchReading& current, const WatchReading& previous) {
    const auto value = current.Value(address, width);
    const int digits = static_cast<int>(width * 2);
    std::string text(lead);
    text += value ? HexDigits(*value, digits) : std::string(static_cast<std::size_t>(digits), '?');
    return {column, std::move(text), Changed(address, width, current, previous)};
}

}  // namespace

std::optional<std::uint32_t> WatchReading::Value(PsxAddress address, std::uint32_t width) const {
    const std::uint32_t offset = address - start;
    // The address < start test rejects what the unsigned subtraction wrapped; the size tests run
    // in this order so that bytes.size() - offset cannot underflow.
    if (address < start || offset >= bytes.size() || bytes.size() - offset < width)
        return std::nullopt;
    std::uint32_t value = 0;
    // Little-endian: bytes 34 12 give 0x1234.
    for (std::uint32_t i = 0; i < width; ++i) value |= std::uint32_t{bytes[offset + i]} << (8 * i);
    return value;
}

std::vector<WatchLine> WatchLines(const WatchSlot& slot, const WatchReading& current,
                                  const WatchReading& previous) {
    std::vector<WatchLine> lines;
    const WatchSpan span = WatchReadSpan(slot);
    if (slot.view == WatchView::Byte) {
        lines.push_back({WatchCell{0, std::string(kWatchByteHeader), false}});
        std::optional<PsxAddress> lastRow;
        ForEachValue(slot, [&](PsxAddress address) {
            const PsxAddress row = address & ~0xFu;
            // lastRow starts empty, so the first value always opens a row; a new line begins
            // whenever the 16-byte row changes.
            if (row != lastRow) lines.push_back({WatchCell{0, Hex8Digits(row) + " ", false}});
            lastRow = row;
            // The row's address text fills columns 0-8. With its one-space lead, the byte at low
            // nibble n starts at 3 * (n + 3) and lines up under the header's "+n"; nibble 0xA goes
            // to column 39.
            const int column = 3 * (static_cast<int>(address & 0xF) + 3);
            lines.back().push_back(ValueCell(column, " ", address, 1, current, previous));
        });
        return lines;
    }
    const std::uint32_t width = WidthOf(slot.view);
    ForEachValue(slot, [&](PsxAddress address) {
        const std::string head =
            Hex8Digits(address) + " +" + HexDigits(address - span.start, 3) + "  ";
        lines.push_back({WatchCell{0, head, false},
                         ValueCell(kValueColumn, "", address, width, current, previous)});
    });
    return lines;
}

bool AnyWatchValueChanged(const WatchSlot& slot, const WatchReading& current,
                          const WatchReading& previous) {
    bool changed = false;
    const std::uint32_t width = WidthOf(slot.view);
    ForEachValue(slot, [&](PsxAddress address) {
        // Once a change is found, the || skips comparing the remaining values.
        changed = changed || Changed(address, width, current, previous);
    });
    return changed;
}

}  // namespace tavik
