/*
 * Converts a watch slot to and from the fixed 92-byte record, with each numeric field a
 * little-endian word at a fixed offset. Both directions pass the slot through SanitizeWatchSlot.
 * Encoding therefore writes only in-range values, and decoding returns in-range ones whatever the
 * bytes hold.
 */
#include "watch/watch_record.h"

#include <algorithm>
#include <string_view>

namespace tavik {

namespace {

// The title takes bytes 0-63; the six words follow at 64-87, and bytes 88-91 stay zero.
constexpr std::size_t kTitleField = 64;
constexpr std::size_t kAddressAt = 64;
constexpr std::size_t kLengthAt = 68;
constexpr std::size_t kViewAt = 72;
constexpr std::size_t kAutoRefreshAt = 76;
constexpr std::size_t kStopOnChangeAt = 80;
constexpr std::size_t kIntervalAt = 84;

// Byte i takes bits 8i to 8i+7: 0x12345678 is written as 78 56 34 12.
void Put32(WatchRecord& record, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        record[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Get32(std::span<const std::uint8_t, kWatchRecordSize> record, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(record[at + i]) << (8 * i);
    return value;
}

}  // namespace

WatchRecord EncodeWatchRecord(const WatchSlot& given) {
    const WatchSlot slot = SanitizeWatchSlot(given);
    WatchRecord record{};
    // The sanitised title is at most 63 bytes and the record starts zero-filled, so the title
    // always ends in a zero within its field.
    std::copy(slot.title.begin(), slot.title.end(), record.begin());
    Put32(record, kAddressAt, slot.address);
    Put32(record, kLengthAt, slot.length);
    Put32(record, kViewAt, static_cast<std::uint32_t>(slot.view));
    Put32(record, kAutoRefreshAt, slot.autoRefresh ? 1 : 0);
    Put32(record, kStopOnChangeAt, slot.stopOnChange ? 1 : 0);
    Put32(record, kIntervalAt, slot.interval);
    return record;
}

WatchSlot DecodeWatchRecord(std::span<const std::uint8_t, kWatchRecordSize> record) {
    WatchSlot slot;
    // No terminator in the field: WatchTitle keeps at most 63 of the 64 bytes.
    slot.title = std::string_view(reinterpret_cast<const char*>(record.data()), kTitleField);
    slot.address = Get32(record, kAddressAt);
    slot.length = Get32(record, kLengthAt);
    const std::uint32_t view = Get32(record, kViewAt);
    // An unknown view number becomes Byte before the cast, so no out-of-range enum value is made.
    slot.view = view <= static_cast<std::uint32_t>(WatchView::Word) ? static_cast<WatchView>(view)
                                                                    : WatchView::Byte;
    // Any nonzero word reads as set.
    slot.autoRefresh = Get32(record, kAutoRefreshAt) != 0;
    slot.stopOnChange = Get32(record, kStopOnChangeAt) != 0;
    slot.interval = Get32(record, kIntervalAt);
    return SanitizeWatchSlot(slot);
}

}  // namespace tavik
