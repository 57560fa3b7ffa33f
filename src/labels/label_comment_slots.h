#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "navigation/address_texts.h"
#include "protocol/memory_regions.h"

namespace tavik {

inline constexpr std::size_t kAddressTextCapacity = 1024;

// The shape the label and comment tables share: 1024 slots, each an address
// and a text of CP932 bytes held in a field of fixed size with its zero
// terminator. Slot order is not address order; a lookup takes the first used
// slot with the address.
class AddressTextTable : public AddressTextSource {
  public:
    struct Slot {
        bool used = false;
        PsxAddress address = 0;
        std::string text;  // CP932, at most fieldBytes - 1, no zero byte
        std::string utf8;  // the same text for the screens
    };

    // `fieldBytes`: the record's text field in the project file (16 or 32).
    explicit AddressTextTable(std::size_t fieldBytes);

    // SetLabel / SetComment. The text is cut to the field (never between the
    // two bytes of a character, and at a zero byte); a text that comes out
    // empty frees the address's slot. A new address takes the lowest free
    // slot; false, and nothing stored, when all are in use.
    bool Set(PsxAddress address, std::string_view cp932);
    // Project loading: the next record into the lowest free slot. A text that
    // comes out empty, an address already used (only its first slot ever
    // shows) and a full table are skipped; false then.
    bool AddLoaded(PsxAddress address, std::string_view cp932);
    void Clear();

    std::optional<std::size_t> Find(PsxAddress address) const;
    // The CP932 bytes, and the UTF-8 the screens show; valid until the table changes.
    std::optional<std::string_view> Text(PsxAddress address) const;
    std::optional<std::string_view> Utf8(PsxAddress address) const;

    std::size_t fieldBytes() const { return fieldBytes_; }
    std::size_t maxTextBytes() const { return fieldBytes_ - 1; }
    std::size_t UsedCount() const { return used_; }
    const std::vector<Slot>& slotList() const { return slots_; }

    // --- AddressTextSource (UTF-8) ---
    std::vector<AddressText> UsedSlots() const override;
    bool AnyUsed() const override { return used_ != 0; }

  private:
    void Store(Slot& slot, PsxAddress address, std::string_view fitted);

    std::size_t fieldBytes_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace tavik
