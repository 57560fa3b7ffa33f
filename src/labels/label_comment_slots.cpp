/*
 * Keeps address texts in a fixed vector of slots plus a count of the used ones. Each text is cut
 * to the field by Cp932Fit and kept both as CP932 bytes and as UTF-8, so lookups need no
 * conversion. Set overwrites, frees or fills the lowest free slot, and Find scans the slots in
 * order.
 */
#include "labels/label_comment_slots.h"

#include "platform/cp932.h"

namespace tavik {

AddressTextTable::AddressTextTable(std::size_t fieldBytes)
    : fieldBytes_(fieldBytes), slots_(kAddressTextCapacity) {}

void AddressTextTable::Store(Slot& slot, PsxAddress address, std::string_view fitted) {
    // Only a slot that was free raises the count, so overwriting an address leaves used_
    // unchanged.
    if (!slot.used) ++used_;
    slot.used = true;
    slot.address = address;
    slot.text.assign(fitted);
    slot.utf8 = Cp932ToUtf8(fitted);
}

bool AddressTextTable::Set(PsxAddress address, std::string_view cp932) {
    const std::string_view fitted = Cp932Fit(cp932, maxTextBytes());
    const std::optional<std::size_t> at = Find(address);
    if (fitted.empty()) {
        if (at) {
            Slot& slot = slots_[*at];
            // Resetting the slot frees it for the next new address.
            slot = Slot{};
            --used_;
        }
        // Clearing an address that has no entry still succeeds.
        return true;
    }
    if (at) {
        Store(slots_[*at], address, fitted);
        return true;
    }
    for (Slot& slot : slots_) {
        if (slot.used) continue;
        Store(slot, address, fitted);
        return true;
    }
    return false;
}

bool AddressTextTable::AddLoaded(PsxAddress address, std::string_view cp932) {
    const std::string_view fitted = Cp932Fit(cp932, maxTextBytes());
    // The duplicate check keeps Set from overwriting the earlier record with the same address.
    if (fitted.empty() || Find(address)) return false;
    return Set(address, fitted);
}

void AddressTextTable::Clear() {
    for (Slot& slot : slots_) slot = Slot{};
    used_ = 0;
}

std::optional<std::size_t> AddressTextTable::Find(PsxAddress address) const {
    // An empty table answers without scanning the slots.
    if (used_ == 0) return std::nullopt;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].address == address) return i;
    return std::nullopt;
}

std::optional<std::string_view> AddressTextTable::Text(PsxAddress address) const {
    const auto at = Find(address);
    if (!at) return std::nullopt;
    return slots_[*at].text;
}

std::optional<std::string_view> AddressTextTable::Utf8(PsxAddress address) const {
    const auto at = Find(address);
    if (!at) return std::nullopt;
    return slots_[*at].utf8;
}

std::vector<AddressText> AddressTextTable::UsedSlots() const {
    std::vector<AddressText> used;
    used.reserve(used_);
    for (const Slot& slot : slots_)
        if (slot.used) used.push_back({slot.address, slot.utf8});
    return used;
}

}  // namespace tavik
