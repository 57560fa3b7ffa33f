#include "watch/watch_slot.h"

#include <algorithm>

namespace tavik {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Bytes a UTF-8 sequence announces by its lead byte; 0 for a stray byte.
std::size_t SequenceLength(char c) {
    const auto lead = static_cast<unsigned char>(c);
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::string WatchTitle(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (text.size() > kWatchTitleBytes) text = text.substr(0, kWatchTitleBytes);
    // Drop a character the cut (or the source) left incomplete at the end, and
    // again while what is left ends in one: a damaged text may hold several.
    for (;;) {
        std::size_t start = text.size();
        while (start > 0 && IsContinuationByte(text[start - 1])) --start;
        if (start == 0) return {};  // nothing, or continuation bytes only
        const std::size_t lead = start - 1;
        if (SequenceLength(text[lead]) == text.size() - lead) return std::string(text);
        text = text.substr(0, lead);
    }
}

WatchSlot SanitizeWatchSlot(WatchSlot slot) {
    slot.title = WatchTitle(slot.title);
    slot.length = std::clamp(slot.length, kWatchMinLength, kWatchMaxLength);
    slot.interval = std::clamp(slot.interval, kWatchMinInterval, kWatchMaxInterval);
    const int view = static_cast<int>(slot.view);
    if (view < 0 || view > static_cast<int>(WatchView::Word)) slot.view = WatchView::Byte;
    return slot;
}

bool SameWatchSettings(const WatchSlot& a, const WatchSlot& b) {
    return a.address == b.address && a.length == b.length && a.view == b.view &&
           a.autoRefresh == b.autoRefresh && a.stopOnChange == b.stopOnChange &&
           a.interval == b.interval;
}

std::string WatchCaption(int slotIndex, const WatchSlot& slot) {
    return std::to_string(slotIndex + 1) + " : " + slot.title;
}

}  // namespace tavik
