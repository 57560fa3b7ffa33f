#pragma once

#include <cstdint>
#include <string>

#include "protocol/memory_regions.h"

namespace tavik {

// Messages of the Save Interval dialog, in the order its check meets them.
inline constexpr const char* kIntervalInputError = "入力に誤りがあります";
inline constexpr const char* kIntervalRangeError = "範囲に矛盾があります";
inline constexpr const char* kIntervalOutsideRegion = "有効領域外です";

struct IntervalBounds {
    PsxAddress start = 0;
    PsxAddress end = 0;
};

// What the dialog offers when it opens: the screen's interval (base OR view
// start up to the last visible byte), or 16 bytes on when nothing is visible.
IntervalBounds DefaultInterval(PsxAddress base, std::uint32_t viewStart,
                               std::uint32_t visibleBytes);

// "%08X": the dialog's address fields as they open.
std::string IntervalFieldText(PsxAddress address);

// The range checks of the dialog after the texts were read: the end below
// the start, or an interval outside one readable region. Null when it passes.
const char* CheckIntervalBounds(PsxAddress start, PsxAddress end);

struct IntervalEntry {
    bool accepted = false;
    IntervalBounds bounds;
    const char* message = nullptr;  // why it was refused
};

// The dialog's check on OK: both texts read as typed addresses (an empty one
// is 0), the end not below the start, and the interval inside one region the
// link can read.
IntervalEntry ReadIntervalTexts(const std::string& startText, const std::string& endText);

}  // namespace tavik
