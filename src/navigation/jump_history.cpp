/*
 * Keeps a bounded, duplicate-free list of Absolute jump targets, oldest first.
 */
#include "navigation/jump_history.h"

#include <algorithm>

namespace tavik {

bool JumpHistory::Add(PsxAddress address) {
    if (Contains(address)) return false;
    // The duplicate check comes first, so a repeated address at capacity drops nothing.
    if (entries_.size() >= kJumpHistoryCapacity) entries_.erase(entries_.begin());
    entries_.push_back(address);
    return true;
}

bool JumpHistory::Contains(PsxAddress address) const {
    return std::find(entries_.begin(), entries_.end(), address) != entries_.end();
}

std::vector<PsxAddress> JumpHistory::NewestFirst() const {
    return {entries_.rbegin(), entries_.rend()};
}

}  // namespace tavik
