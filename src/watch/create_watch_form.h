#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numbers/hex_address.h"
#include "protocol/memory_regions.h"
#include "watch/watch_slot.h"

namespace tavik {

// What the fields of the Create Observe Window dialog show for the slot
// being edited.
struct WatchFormFields {
    std::string location;      // the location edit: "%08X", empty for an undefined slot
    std::string title;         // the title edit
    std::string endingOffset;  // "%x" of the length
    WatchView view = WatchView::Byte;
    bool autoRefresh = false;
    std::string interval;  // tenths of a second, decimal
    bool stopOnChange = false;

    bool operator==(const WatchFormFields&) const = default;
};

struct WatchFormEnabling {
    bool fields = false;          // title, ending offset, view, the refresh check box
    bool refreshOptions = false;  // interval, its spin, stop-on-change
};

// The Create Observe Window dialog without its widgets. It edits a copy of
// the eight slots; only Accept hands back the table for the memory editor to
// take. Invalid hexadecimal text is ignored: the value stays as it was.
class CreateWatchForm {
  public:
    // `registers` in the link's block order; listed as locations only with a
    // Caetla cartridge.
    CreateWatchForm(const WatchSlotTable& table, PsxAddress cursor,
                    const std::array<std::uint32_t, 32>& registers, bool caetla);

    const WatchSlotTable& Slots() const { return slots_; }
    int selected() const { return selected_; }
    const WatchFormFields& fields() const { return fields_; }
    WatchFormEnabling Enabling() const;
    // "%d:%s" of number and title, "%d:Window" for an undefined slot.
    std::vector<std::string> WindowItems() const;
    // The cursor address as "%x", then "%08X:%s" of each register's value and name.
    const std::vector<std::string>& LocationItems() const { return locationItems_; }
    std::uint32_t SpinPosition() const;

    // Stores the edited slot's fields, then shows the chosen slot's.
    void SelectWindow(int slot);
    // Hexadecimal up to an optional ":"; valid or empty text sets the address
    // (0 for empty) and makes the whole text the title.
    void TypeLocation(const std::string& text);
    // As typing the item's text, then the location shows "%08X".
    void PickLocation(int item);
    void TypeTitle(const std::string& text);
    void TypeEndingOffset(const std::string& text) { fields_.endingOffset = text; }
    void ChooseView(WatchView view) { fields_.view = view; }
    void SetAutoRefresh(bool on) { fields_.autoRefresh = on; }
    void SetStopOnChange(bool on) { fields_.stopOnChange = on; }
    // A number above 36000 becomes 1.
    void TypeInterval(const std::string& text);
    void SpinInterval(std::uint32_t position);
    void ClearFields();  // the edited slot becomes undefined
    // OK: stores the edited slot; the table to copy back.
    const WatchSlotTable& Accept();

  private:
    WatchSlot& Edited() { return slots_[static_cast<std::size_t>(selected_)]; }
    const WatchSlot& Edited() const { return slots_[static_cast<std::size_t>(selected_)]; }
    void Load();
    void Store();

    WatchSlotTable slots_;
    int selected_ = 0;
    WatchFormFields fields_;
    std::vector<std::string> locationItems_;
};

// The location and ending offset fields: hexadecimal up to an optional ":",
// read by ParseHexAddress.
ParsedAddress ParseWatchHex(const std::string& text);
// The interval field: its decimal value, or nullopt when it holds no number.
std::optional<std::uint64_t> ParseWatchInterval(const std::string& text);

}  // namespace tavik
