#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "protocol/memory_regions.h"

namespace tavik {

inline constexpr std::size_t kEditedCapacity = 256;

// A word-aligned address and the word it held before its first edit.
struct EditedEntry {
    PsxAddress address = 0;
    std::uint32_t before = 0;
};

// The words changed in the Label Editor, in the order of their first edit, so
// the Jump menu can list them and "restore" can bring the first value back.
class EditedList {
  public:
    // Lists an address with its word before the edit; false (and nothing
    // stored) when the address is listed already or the list is full.
    bool AddEdited(PsxAddress address, std::uint32_t before);
    // Index of the entry with exactly this address.
    std::optional<std::size_t> FindEdited(PsxAddress address) const;
    void Clear() { entries_.clear(); }

    const std::vector<EditedEntry>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

  private:
    std::vector<EditedEntry> entries_;
};

}  // namespace tavik
