/*
 * Keeps the mark vector sorted through binary searches: insertion at lower_bound preserves
 * ascending order, and Previous, Next and FlagRange rely on it for navigation and painting.
 */
#include "navigation/mark_list.h"

#include <algorithm>

namespace tavik {

MarkList::ToggleResult MarkList::Toggle(PsxAddress address) {
    const auto at = std::lower_bound(marks_.begin(), marks_.end(), address);
    if (at != marks_.end() && *at == address) {
        marks_.erase(at);
        return ToggleResult::Removed;
    }
    // Removing works even when full; only adding is refused at kMarkCapacity.
    if (marks_.size() >= kMarkCapacity) return ToggleResult::Full;
    marks_.insert(at, address);
    return ToggleResult::Added;
}

bool MarkList::Add(PsxAddress address) {
    if (Contains(address) || marks_.size() >= kMarkCapacity) return false;
    marks_.insert(std::lower_bound(marks_.begin(), marks_.end(), address), address);
    return true;
}

bool MarkList::Contains(PsxAddress address) const {
    return std::binary_search(marks_.begin(), marks_.end(), address);
}

std::optional<PsxAddress> MarkList::Previous(PsxAddress from) const {
    const auto at = std::lower_bound(marks_.begin(), marks_.end(), from);
    // lower_bound stops at the first mark not below `from`, so `from` itself is excluded: marks
    // {10, 20} give Previous(20) = 10.
    if (at == marks_.begin()) return std::nullopt;
    return *std::prev(at);
}

std::optional<PsxAddress> MarkList::Next(PsxAddress from) const {
    const auto at = std::upper_bound(marks_.begin(), marks_.end(), from);
    if (at == marks_.end()) return std::nullopt;
    return *at;
}

void MarkList::FlagRange(PsxAddress first, std::span<bool> flags) const {
    std::fill(flags.begin(), flags.end(), false);
    // At most a thousand marks: one pass with the distance taken modulo 2^32
    // is simpler than two searches around a wrapping range.
    for (const PsxAddress mark : marks_) {
        // Marks below `first` wrap to huge distances and are skipped; first FFFFFFF0 and mark
        // 00000005 give distance 0x15, so flags[21] is set.
        const PsxAddress distance = mark - first;
        if (distance < flags.size()) flags[distance] = true;
    }
}

}  // namespace tavik
