#pragma once

// Small searches driven straight through the engine, and what a user can see
// of them, for the undo and hunt file suites.
#include <algorithm>
#include <ostream>
#include <vector>

#include "search/search_engine.h"

namespace tavik::test {

using M = SearchMode;

// Everything a user can see of a search.
struct SearchView {
    std::vector<std::uint32_t> candidates;
    std::vector<std::vector<std::uint32_t>> values;  // per snapshot
    std::vector<HistoryRecord> history;
    std::uint32_t results = 0;
    int searchNumber = 0;

    bool operator==(const SearchView& other) const {
        return candidates == other.candidates && values == other.values &&
               history.size() == other.history.size() && results == other.results &&
               searchNumber == other.searchNumber &&
               std::equal(history.begin(), history.end(), other.history.begin(),
                          [](const HistoryRecord& a, const HistoryRecord& b) {
                              return a.mode == b.mode && a.results == b.results && a.lo == b.lo &&
                                     a.hi == b.hi && a.bitCount == b.bitCount &&
                                     a.snapshotIndex == b.snapshotIndex;
                          });
    }
};

inline void PrintTo(const SearchView& view, std::ostream* out) {
    *out << view.results << " results, search #" << view.searchNumber << ", " << view.history.size()
         << " history records";
}

inline SearchView View(const SearchEngine& engine) {
    SearchView view{engine.CandidateOffsets(), {}, {}, engine.ResultCount(), engine.SearchNumber()};
    view.history.assign(engine.History().begin(), engine.History().end());
    for (int slot = 0; slot < engine.SnapshotCount(); ++slot) {
        auto& values = view.values.emplace_back();
        for (std::uint32_t j = 0; j < engine.ResultCount(); ++j)
            values.push_back(engine.SnapshotValue(slot, j));
    }
    return view;
}

struct Step {
    M mode;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::uint32_t bitCount = 1;
    int snapshotIndex = 0;
};

// A small range whose cells take few values, so that every rule keeps some
// cells and drops others; `round` gives each step its own memory.
class Hunt {
  public:
    explicit Hunt(int widthCode) {
        engine_.params.widthCode = widthCode;
        engine_.params.start = kRamBase | 0x1000;
        engine_.params.end = kRamBase | (0x1000 + kCells * WidthOf(widthCode) - 1);
        Fill(0);
        engine_.BuildFirstSnapshot(M::FirstDump);
    }

    CompareOutcome Take(const Step& step, int round) {
        Fill(round);
        engine_.params.lo = step.lo;
        engine_.params.hi = step.hi;
        engine_.params.bitCount = step.bitCount;
        engine_.params.snapshotIndex = step.snapshotIndex;
        return engine_.Compare(step.mode);
    }

    SearchEngine& engine() { return engine_; }

  private:
    static constexpr std::uint32_t kCells = 3000;

    // The memory of round `round` alone: most cells keep a value of their
    // own, a quarter take another.
    void Fill(int round) {
        const std::uint32_t width = engine_.Width();
        for (std::uint32_t i = 0; i < kCells; ++i) {
            const std::uint32_t own = Mix(i);
            const std::uint32_t other = Mix(i ^ static_cast<std::uint32_t>(round) << 20);
            const bool moved = round != 0 && other % 4 == 0;
            std::uint8_t* cell = engine_.Image().data() + 0x1000 + i * width;
            std::fill(cell, cell + width, 0);
            cell[0] = static_cast<std::uint8_t>((moved ? other >> 8 : own) & 7);
        }
    }

    static std::uint32_t Mix(std::uint32_t x) {
        x = (x ^ 61u) ^ (x >> 16);
        x *= 9u;
        x ^= x >> 4;
        x *= 0x27D4EB2Du;
        return x ^ (x >> 15);
    }

    SearchEngine engine_;
};

}  // namespace tavik::test
