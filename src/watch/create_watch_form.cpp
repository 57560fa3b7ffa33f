/*
 * Holds the Create Observe Window dialog's state without widgets: a working copy of the slot
 * table, the selected slot and each field's text. Load copies the selected slot into the fields,
 * and Store parses them back, so SelectWindow and Accept call Store first. Location and title
 * edits write the slot at once; the other fields reach it only at Store.
 */
#include "watch/create_watch_form.h"

#include <algorithm>

#include "disasm/mips_tables.h"
#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"
#include "protocol/register_order.h"

namespace tavik {

ParsedAddress ParseWatchHex(const std::string& text) {
    // Only the part before the first ':' is parsed, so a register item "8001F000:name" reads as
    // 8001F000; without a ':' find gives npos and substr keeps all.
    return ParseHexAddress(text.substr(0, text.find(':')));
}

std::optional<std::uint64_t> ParseWatchInterval(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Saturates at 0xFFFFFFFF, so a long run of digits cannot overflow and still reads as
        // above the maximum.
        value =
            std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'), 0xFFFFFFFF);
    }
    return value;
}

CreateWatchForm::CreateWatchForm(const WatchSlotTable& table, PsxAddress cursor,
                                 const std::array<std::uint32_t, 32>& registers, bool caetla)
    : slots_(table) {
    locationItems_.push_back(LowerHexDigits(cursor, 1));
    if (caetla) {
        for (std::size_t r = 0; r < kRegisterNames.size(); ++r) {
            // kMipsToBlockIndex takes the r-th register in name order to its place in the link's
            // block order.
            const std::uint32_t value = registers[kMipsToBlockIndex[r]];
            locationItems_.push_back(Hex8Digits(value) + ":" + std::string(kRegisterNames[r]));
        }
    }
    Load();
}

WatchFormEnabling CreateWatchForm::Enabling() const {
    if (!Edited().defined()) return {};
    // An undefined slot disables every field; the refresh options follow the auto-refresh check
    // box's field, not the stored slot.
    return {true, fields_.autoRefresh};
}

std::vector<std::string> CreateWatchForm::WindowItems() const {
    std::vector<std::string> items;
    for (int i = 0; i < kWatchSlotCount; ++i) {
        const WatchSlot& slot = slots_[static_cast<std::size_t>(i)];
        items.push_back(std::to_string(i + 1) + ":" + (slot.defined() ? slot.title : "Window"));
    }
    return items;
}

std::uint32_t CreateWatchForm::SpinPosition() const {
    const auto value = ParseWatchInterval(fields_.interval);
    // Empty or unparsable text puts the spin at the minimum; a number out of range is held to the
    // nearest end.
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(
        value.value_or(kWatchMinInterval), kWatchMinInterval, kWatchMaxInterval));
}

void CreateWatchForm::SelectWindow(int slot) {
    if (slot < 0 || slot >= kWatchSlotCount) return;
    Store();
    selected_ = slot;
    Load();
}

void CreateWatchForm::TypeLocation(const std::string& text) {
    fields_.location = text;
    const ParsedAddress address = ParseWatchHex(text);
    if (address.status == ParseStatus::Invalid) return;
    Edited().address = address.value;  // 0 for empty text
    Edited().title = WatchTitle(text);
    fields_.title = Edited().title;  // the title edit shows what the slot now holds
}

void CreateWatchForm::PickLocation(int item) {
    if (item < 0 || static_cast<std::size_t>(item) >= locationItems_.size()) return;
    TypeLocation(locationItems_[static_cast<std::size_t>(item)]);
    // The item's text has already set address and title; the edit now shows only the address, e.g.
    // "8001F000" instead of "8001F000:name", while the title keeps the whole item.
    fields_.location = Hex8Digits(Edited().address);
}

void CreateWatchForm::TypeTitle(const std::string& text) {
    fields_.title = text;
    Edited().title = WatchTitle(text);
}

void CreateWatchForm::TypeInterval(const std::string& text) {
    const auto value = ParseWatchInterval(text);
    // Text that holds no number, such as empty text, is kept as typed; Store then leaves the
    // slot's interval alone.
    fields_.interval = value && *value > kWatchMaxInterval ? "1" : text;
}

void CreateWatchForm::SpinInterval(std::uint32_t position) {
    fields_.interval = std::to_string(std::clamp(position, kWatchMinInterval, kWatchMaxInterval));
}

void CreateWatchForm::ClearFields() {
    Edited() = WatchSlot{};
    Load();
}

const WatchSlotTable& CreateWatchForm::Accept() {
    Store();
    return slots_;
}

void CreateWatchForm::Load() {
    const WatchSlot& slot = Edited();
    fields_.location = slot.defined() ? Hex8Digits(slot.address) : std::string();
    fields_.title = slot.title;
    fields_.endingOffset = LowerHexDigits(slot.length, 1);
    fields_.view = slot.view;
    fields_.autoRefresh = slot.autoRefresh;
    fields_.interval = std::to_string(slot.interval);
    fields_.stopOnChange = slot.stopOnChange;
}

void CreateWatchForm::Store() {
    WatchSlot& slot = Edited();
    const ParsedAddress length = ParseWatchHex(fields_.endingOffset);
    // Only an Ok parse sets the length, so empty or invalid text keeps the slot's length as it
    // was.
    if (length.status == ParseStatus::Ok) slot.length = length.value;
    slot.view = fields_.view;
    slot.autoRefresh = fields_.autoRefresh;
    slot.stopOnChange = fields_.stopOnChange;
    const auto interval = ParseWatchInterval(fields_.interval);
    if (interval) slot.interval = static_cast<std::uint32_t>(*interval);
    slot.title = fields_.title;
    // Runs after every field has been copied in, so SanitizeWatchSlot sees the whole slot at once.
    slot = SanitizeWatchSlot(slot);
}

}  // namespace tavik
