/*
 * Records and takes back what one comparison removed. RecordDroppedCells saves the kFailed cells
 * as a bitmap together with their values in each older snapshot. RestoreDroppedValues merges those
 * values back into the compacted snapshots in address order. SearchEngine calls the first before
 * compacting and the second on Undo.
 */
#include "search/search_step.h"

#include "search/compare_kernels.h"

namespace tavik {

std::size_t SearchStep::Bytes() const {
    std::size_t bytes = droppedBits.capacity() + snapshot.capacity();
    for (const auto& values : droppedValues) bytes += values.capacity();
    return bytes;
}

SearchStep RecordDroppedCells(int widthCode, const std::uint8_t* states, std::uint32_t first,
                              std::uint32_t last,
                              const std::vector<std::vector<std::uint8_t>*>& older) {
    SearchStep step;
    step.droppedValues.resize(older.size());
    std::uint32_t lastDropped = 0;
    for (std::uint32_t i = first; i <= last; ++i) {
        if (states[i] != kFailed) continue;
        if (step.droppedCount++ == 0) step.firstDropped = i;
        lastDropped = i;
    }
    if (step.droppedCount == 0) return step;
    const std::size_t width = WidthOf(widthCode);
    // The post-increment test above picked out the first dropped cell. Dropped cells at 100, 103
    // and 117 give firstDropped 100 and a bitmap of (117 - 100) / 8 + 1 = 3 bytes with bits 0, 3
    // and 17 set.
    step.droppedBits.assign((lastDropped - step.firstDropped) / 8 + 1, 0);
    for (auto& values : step.droppedValues) values.reserve(step.droppedCount * width);
    std::size_t j = 0;  // the candidate's place in the older snapshots
    // j counts every state 1 or 2 element, because the older snapshots still hold one value per
    // such element in address order.
    for (std::uint32_t i = first; i <= last; ++i) {
        if (states[i] == kNotCandidate) continue;
        if (states[i] == kFailed) {
            const std::uint32_t k = i - step.firstDropped;
            step.droppedBits[k / 8] |= static_cast<std::uint8_t>(1u << (k % 8));
            for (std::size_t s = 0; s < older.size(); ++s) {
                const std::uint8_t* value = older[s]->data() + j * width;
                step.droppedValues[s].insert(step.droppedValues[s].end(), value, value + width);
            }
        }
        ++j;
    }
    return step;
}

std::vector<std::vector<std::uint8_t>> RestoreDroppedValues(
    int widthCode, const std::uint8_t* states, std::uint32_t first, std::uint32_t last,
    const SearchStep& step, const std::vector<std::vector<std::uint8_t>*>& older) {
    const std::size_t width = WidthOf(widthCode);
    std::vector<std::vector<std::uint8_t>> merged(older.size());
    for (std::size_t s = 0; s < older.size(); ++s)
        merged[s].reserve(older[s]->size() + step.droppedCount * width);
    std::size_t kept = 0;
    std::size_t dropped = 0;
    // A merge of two address-ordered lists: kept indexes the compacted snapshot and dropped
    // indexes the step's values. Older values for elements 101 and 105, with 103 dropped, give
    // 101, 103, 105.
    for (std::uint32_t i = first; i <= last; ++i) {
        const bool isDropped = step.Dropped(i);
        if (!isDropped && states[i] == kNotCandidate) continue;
        for (std::size_t s = 0; s < older.size(); ++s) {
            const std::uint8_t* value = isDropped ? step.droppedValues[s].data() + dropped * width
                                                  : older[s]->data() + kept * width;
            merged[s].insert(merged[s].end(), value, value + width);
        }
        ++(isDropped ? dropped : kept);
    }
    return merged;
}

}  // namespace tavik
