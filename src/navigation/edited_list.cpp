/*
 * Records each edited word once, in first-edit order, using a linear search. A later edit of the
 * same address keeps the word saved first.
 */
#include "navigation/edited_list.h"

namespace tavik {

bool EditedList::AddEdited(PsxAddress address, std::uint32_t before) {
    // Checking both the capacity and duplicates before pushing keeps at most 256 entries and
    // preserves the original value.
    if (entries_.size() >= kEditedCapacity || FindEdited(address)) return false;
    entries_.push_back({address, before});
    return true;
}

std::optional<std::size_t> EditedList::FindEdited(PsxAddress address) const {
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (entries_[k].address == address) return k;
    return std::nullopt;
}

}  // namespace tavik
