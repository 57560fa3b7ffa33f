#pragma once

#include <optional>
#include <string_view>

#include "disasm/label_lookup.h"
#include "labels/label_comment_slots.h"

namespace tavik {

inline constexpr std::size_t kLabelFieldBytes = 16;  // 15 bytes of text and the zero

// The names the user gives addresses. The disassembler shows them for branch
// targets and on the labelled line; the Jump dialog lists them.
class LabelTable final : public AddressTextTable, public LabelLookup {
  public:
    LabelTable() : AddressTextTable(kLabelFieldBytes) {}

    bool SetLabel(PsxAddress address, std::string_view cp932) { return Set(address, cp932); }
    // CP932 bytes as stored.
    std::optional<std::string_view> FindLabel(PsxAddress address) const { return Text(address); }

    // --- LabelLookup (UTF-8) ---
    std::optional<std::string_view> FindLabelText(std::uint32_t address) const override {
        return Utf8(address);
    }
};

}  // namespace tavik
