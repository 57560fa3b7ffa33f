#pragma once

#include <cstdint>
#include <vector>

#include "search/search_types.h"

namespace tavik {

// The steps a search keeps for undo.
inline constexpr std::size_t kUndoDepth = 16;

// What one comparison took away, so that it can be taken back: the cells it
// dropped, as a bitmap over the element indices from the first dropped cell to
// the last, and their values in the snapshots older than the step (which the
// step compacted away). A whole copy of the state would cost megabytes a step;
// this costs what the step removed. While the step is undone it also holds the
// snapshot and the history record it made, so that redo puts them back.
struct SearchStep {
    std::uint32_t firstDropped = 0;
    std::uint32_t droppedCount = 0;
    std::vector<std::uint8_t> droppedBits;                 // bit k: element firstDropped + k
    std::vector<std::vector<std::uint8_t>> droppedValues;  // per older snapshot, in address order
    HistoryRecord record{};
    std::vector<std::uint8_t> snapshot;

    bool Dropped(std::uint32_t index) const {
        const std::uint32_t k = index - firstDropped;
        return index >= firstDropped && k / 8 < droppedBits.size() &&
               (droppedBits[k / 8] >> (k % 8) & 1) != 0;
    }
    template <typename F>
    void ForEachDropped(F visit) const {
        for (std::uint32_t k = 0; k < droppedBits.size() * 8; ++k)
            if ((droppedBits[k / 8] >> (k % 8) & 1) != 0) visit(firstDropped + k);
    }
    std::size_t Bytes() const;
};

// The cells marked kFailed in `states` (first..last), with their values in
// the `older` snapshots (one value per candidate, states 1 and 2, in order).
// Throws std::bad_alloc when memory runs out.
SearchStep RecordDroppedCells(int widthCode, const std::uint8_t* states, std::uint32_t first,
                              std::uint32_t last,
                              const std::vector<std::vector<std::uint8_t>*>& older);

// The `older` snapshots with the step's dropped values put back in address
// order; `states` are the candidates without the dropped cells. Throws
// std::bad_alloc when memory runs out, before anything changed.
std::vector<std::vector<std::uint8_t>> RestoreDroppedValues(
    int widthCode, const std::uint8_t* states, std::uint32_t first, std::uint32_t last,
    const SearchStep& step, const std::vector<std::vector<std::uint8_t>*>& older);

}  // namespace tavik
