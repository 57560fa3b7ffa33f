/*
 * Tells whether a HuntState is one the engine could have built. It checks the width code, a range
 * inside main RAM, a candidate bitmap sized to the range with no stray high bits, at least one
 * candidate, a snapshot count in range and equal to the history's, and one value per candidate in
 * every snapshot. CheckSteps then replays the undo steps newest first. The first fault found is
 * returned as text.
 */
#include "search/hunt_state.h"

#include <bit>

namespace tavik {

namespace {

std::uint32_t OffsetOf(PsxAddress address) {
    // The low bits give the offset into RAM; InMainRam requires the high bits to equal the base.
    return address & kRamOffsetMask;
}

bool InMainRam(PsxAddress address) {
    return (address & ~kRamOffsetMask) == kRamBase;
}

std::size_t CountBits(const std::vector<std::uint8_t>& bits) {
    std::size_t count = 0;
    for (const std::uint8_t byte : bits) count += static_cast<std::size_t>(std::popcount(byte));
    return count;
}

std::string CheckSteps(const HuntState& state, std::uint32_t first, std::uint32_t cells) {
    const std::size_t width = WidthOf(state.params.widthCode);
    // Each step needs an older snapshot to restore, so there must be fewer steps than snapshots.
    if (state.steps.size() > kUndoDepth || state.steps.size() >= state.snapshots.size())
        return "more steps than snapshots";
    // The candidates as each step left them, newest step first.
    std::vector<bool> candidate(cells);
    // Bits are read least significant first: cell k is bit k % 8 of byte k / 8.
    for (std::uint32_t k = 0; k < cells; ++k)
        candidate[k] = (state.candidates[k / 8] >> (k % 8) & 1) != 0;
    // The newest step holds values for all but the current snapshot; each step further back holds
    // one fewer.
    std::size_t older = state.snapshots.size() - 1;
    for (auto step = state.steps.rbegin(); step != state.steps.rend(); ++step, --older) {
        if (step->droppedCount != CountBits(step->droppedBits))
            return "a step's count does not match its cells";
        // The bitmap's start and length are bounded before its cells are walked.
        if (!step->droppedBits.empty() &&
            (step->firstDropped < first || step->firstDropped - first >= cells ||
             step->droppedBits.size() > cells / 8 + 1))
            return "a step drops a cell outside the search";
        if (step->droppedValues.size() != older) return "a step's snapshots do not match";
        for (const auto& values : step->droppedValues)
            if (values.size() != step->droppedCount * width)
                return "a step's values do not match its cells";
        std::string fault;
        // Undoing a step makes its cells candidates again, so a dropped cell must not be one
        // already. A cell dropped twice, or dropped while still a candidate, is a fault.
        step->ForEachDropped([&](std::uint32_t index) {
            const std::uint32_t k = index - first;
            // index < first is tested in the same condition, so a wrapped k is never used to index
            // candidate.
            if (index < first || k >= cells || candidate[k])
                fault = "a step drops a cell outside the search";
            else
                candidate[k] = true;
        });
        if (!fault.empty()) return fault;
    }
    return {};
}

}  // namespace

std::string HuntStateFault(const HuntState& state) {
    const SearchParameters& p = state.params;
    if (!IsValidWidthCode(p.widthCode)) return "the width is not 1, 2 or 4 bytes";
    if (!InMainRam(p.start) || !InMainRam(p.end) || OffsetOf(p.start) > OffsetOf(p.end))
        return "the range is not in main RAM";
    const std::uint32_t width = WidthOf(p.widthCode);
    const std::uint32_t first = OffsetOf(p.start) / width;
    // Width 4, offsets 0x100 to 0x10F: first = 0x40 and cells = 0x43 - 0x40 + 1 = 4.
    const std::uint32_t cells = OffsetOf(p.end) / width - first + 1;
    // The bitmap holds one bit per cell, rounded up: 4 cells need 1 byte, 9 cells need 2.
    if (state.candidates.size() != (cells + 7) / 8) return "the candidates do not match the range";
    // With 4 cells, bits 4 to 7 of the last byte must be zero, i.e. that byte shifted right by 4
    // must be 0.
    if (cells % 8 != 0 && (state.candidates.back() >> (cells % 8)) != 0)
        return "a candidate outside the range";
    const std::size_t results = CountBits(state.candidates);
    if (results == 0) return "no candidates";
    if (state.snapshots.empty() || state.snapshots.size() > kMaxSnapshots)
        return "the snapshot count is out of range";
    if (state.history.size() != state.snapshots.size())
        return "the history does not match the snapshots";
    for (const auto& record : state.history)
        if (record.mode < 0 || record.mode >= kSearchModeCount) return "an unknown search step";
    for (const auto& values : state.snapshots)
        if (values.size() != results * width) return "a snapshot does not match the candidates";
    return CheckSteps(state, first, cells);
}

}  // namespace tavik
