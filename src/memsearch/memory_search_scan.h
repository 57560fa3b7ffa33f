#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "memview/memory_source.h"

namespace tavik {

// Asked between the steps of a search (once every 1 KB searched); true stops
// it: the user pressed Escape.
using SearchCancel = std::function<bool()>;

enum class SearchOutcome {
    Found,
    NotFound,    // includes a start beyond the end
    Cancelled,   // the user stopped it
    ReadFailed,  // the source could not read a block (and said why when asked to)
};

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::NotFound;
    std::uint32_t offset = 0;  // of the match, when found

    bool found() const { return outcome == SearchOutcome::Found; }
};

// Where a search reads: one region of memory through a source, in 1 KB
// blocks at base OR block offset, never past the end bound.
struct ScanRange {
    MemorySource& source;
    PsxAddress base = 0;
    std::uint32_t endBound = 0;  // the last offset searched: the region's limit
    bool showErrors = false;     // the source tells the user about a failed read
};

// The first position P from `from` on whose bytes equal `pattern` (all of
// them at or below the end bound). With foldCase the letters a-z of memory and
// pattern compare as A-Z; every other byte as it is.
SearchResult FindSequence(const ScanRange& range, std::uint32_t from,
                          std::span<const std::uint8_t> pattern, bool foldCase,
                          const SearchCancel& cancel);

// The first 64-byte window from `from` on that holds every number (largest
// first, as the fuzzy search keeps them) in bytes of its own: each number
// takes the lowest free place where its little-endian value of 1, 2, 3 or 4
// bytes (by size) equals it. The result is the lowest byte taken.
SearchResult FindFuzzy(const ScanRange& range, std::uint32_t from,
                       std::span<const std::uint32_t> numbers, const SearchCancel& cancel);

// Bytes a fuzzy number takes: 1 below 100 hex, 2 below 10000 hex, 4 above
// FFFFFF, else 3.
int FuzzyWidth(std::uint32_t number);

inline constexpr std::uint32_t kFuzzyWindow = 64;

}  // namespace tavik
