#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/memory_regions.h"
#include "watch/watch_slot.h"

namespace tavik {

// One reading of a window's span. A read that failed leaves no bytes: the
// window then shows "??" rather than what it read before.
struct WatchReading {
    PsxAddress start = 0;
    std::vector<std::uint8_t> bytes;

    bool known() const { return !bytes.empty(); }
    // The little-endian value of `width` bytes at `address`, if read.
    std::optional<std::uint32_t> Value(PsxAddress address, std::uint32_t width) const;
};

// A piece of a window's line at a character column; `changed` values are
// drawn in the changed colour.
struct WatchCell {
    int column = 0;
    std::string text;
    bool changed = false;
};
using WatchLine = std::vector<WatchCell>;

inline constexpr std::string_view kWatchByteHeader =
    "          +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F";

// The window's text: in Byte view the header and one line per 16-byte row
// (bytes outside the observed range left blank), in the other views one line
// per value: "%08X +%03X  " and the value. A value differs from `previous`
// only when both readings hold it.
std::vector<WatchLine> WatchLines(const WatchSlot& slot, const WatchReading& current,
                                  const WatchReading& previous);

// Whether any value the window shows differs between the two readings.
bool AnyWatchValueChanged(const WatchSlot& slot, const WatchReading& current,
                          const WatchReading& previous);

}  // namespace tavik
