#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik {

// Where the disassembler finds the label of an address: the first used slot
// of the label table whose address matches exactly. The view stays valid until
// the table changes.
class LabelLookup {
  public:
    virtual ~LabelLookup() = default;
    virtual std::optional<std::string_view> FindLabelText(std::uint32_t address) const = 0;
};

}  // namespace tavik
