#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "protocol/memory_regions.h"

namespace tavik {

inline constexpr std::size_t kFollowStackCapacity = 64;

// Where the user came from when following branch targets, newest on top.
class FollowStack {
  public:
    // False, and nothing stored, when the stack is full.
    bool Push(PsxAddress address);
    std::optional<PsxAddress> Pop();
    void Clear() { entries_.clear(); }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    bool Full() const { return entries_.size() >= kFollowStackCapacity; }

  private:
    std::vector<PsxAddress> entries_;
};

}  // namespace tavik
