#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "watch/watch_slot.h"

namespace tavik {

// A slot as the project file keeps it: the title in 64 zero-padded bytes, then
// address, length, view, refresh flag, stop flag and interval as 32-bit
// little-endian words, and four bytes of no meaning (written as zeros).
inline constexpr std::size_t kWatchRecordSize = 92;
using WatchRecord = std::array<std::uint8_t, kWatchRecordSize>;

WatchRecord EncodeWatchRecord(const WatchSlot& slot);
// Whatever the bytes say, the slot comes out sanitised (SanitizeWatchSlot).
WatchSlot DecodeWatchRecord(std::span<const std::uint8_t, kWatchRecordSize> record);

}  // namespace tavik
