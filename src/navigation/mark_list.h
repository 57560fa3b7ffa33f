#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "protocol/memory_regions.h"

namespace tavik {

inline constexpr std::size_t kMarkCapacity = 1000;

// The marked addresses of the memory editor: full addresses, ascending as
// unsigned numbers, no duplicates. Shared by every editor window and saved in
// the project file.
class MarkList {
  public:
    enum class ToggleResult { Added, Removed, Full };

    // Removes a marked address, or adds an unmarked one while there is room.
    ToggleResult Toggle(PsxAddress address);
    // Adds an address (project loading); false when it is marked or the list is full.
    bool Add(PsxAddress address);
    void Clear() { marks_.clear(); }

    bool Contains(PsxAddress address) const;
    // The greatest mark below `from`, and the smallest above it.
    std::optional<PsxAddress> Previous(PsxAddress from) const;
    std::optional<PsxAddress> Next(PsxAddress from) const;
    // flags[i] becomes whether first + i is marked (the painter's flag map;
    // the range may wrap past FFFFFFFF like the address arithmetic does).
    void FlagRange(PsxAddress first, std::span<bool> flags) const;

    const std::vector<PsxAddress>& Addresses() const { return marks_; }
    std::size_t Count() const { return marks_.size(); }
    bool Empty() const { return marks_.empty(); }

  private:
    std::vector<PsxAddress> marks_;
};

}  // namespace tavik
