#pragma once

#include <string>
#include <utility>
#include <vector>

#include "protocol/memory_regions.h"

namespace tavik {

// One used slot of the label or comment table.
struct AddressText {
    PsxAddress address = 0;
    std::string text;
};

// What the jump dialog reads of the label and comment tables: their used
// slots in table order (the order a lookup by text prefers).
class AddressTextSource {
  public:
    virtual ~AddressTextSource() = default;
    virtual std::vector<AddressText> UsedSlots() const = 0;
    virtual bool AnyUsed() const { return !UsedSlots().empty(); }
};

// A table held as a plain list, for tests and until the real tables exist.
class VectorAddressTexts final : public AddressTextSource {
  public:
    VectorAddressTexts() = default;
    explicit VectorAddressTexts(std::vector<AddressText> used) : slots_(std::move(used)) {}
    std::vector<AddressText> UsedSlots() const override { return slots_; }

  private:
    std::vector<AddressText> slots_;
};

}  // namespace tavik
