#pragma once

#include <cstddef>
#include <vector>

#include "protocol/memory_regions.h"

namespace tavik {

inline constexpr std::size_t kJumpHistoryCapacity = 256;

// The addresses jumped to from the Absolute jump dialog, oldest first.
class JumpHistory {
  public:
    // Appends an address not listed yet; when full, the oldest entry goes first.
    // False when the address was already listed.
    bool Add(PsxAddress address);
    void Clear() { entries_.clear(); }

    bool Contains(PsxAddress address) const;
    // The order the jump dialog lists them in.
    std::vector<PsxAddress> NewestFirst() const;
    const std::vector<PsxAddress>& OldestFirst() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

  private:
    std::vector<PsxAddress> entries_;
};

}  // namespace tavik
