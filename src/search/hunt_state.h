#pragma once

#include <string>
#include <vector>

#include "search/search_step.h"
#include "search/search_types.h"

namespace tavik {

// A search as it stands, taken out of the engine to be kept in a file and put
// back: the options (with the range and width the search started with), the
// candidates as one bit per cell of the range, the snapshots, the history and
// the steps that can be undone, oldest first. The search number is one less
// than the snapshot count, so it is not kept.
struct HuntState {
    SearchParameters params;
    std::vector<std::uint8_t> candidates;
    std::vector<std::vector<std::uint8_t>> snapshots;
    std::vector<HistoryRecord> history;
    std::vector<SearchStep> steps;
};

// Why `state` is not a search the engine could have made (a count that does
// not match another, a step that drops a cell twice, ...), in a few English
// words; empty when it is one.
std::string HuntStateFault(const HuntState& state);

}  // namespace tavik
