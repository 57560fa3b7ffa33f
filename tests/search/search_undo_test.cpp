// Undo and redo of search steps: the state after an undo is the state of a
// search that never took the step.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "search/search_engine.h"

namespace tavik {
namespace {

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

void PrintTo(const SearchView& view, std::ostream* out) {
    *out << view.results << " results, search #" << view.searchNumber << ", " << view.history.size()
         << " history records";
}

SearchView View(const SearchEngine& engine) {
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
            engine_.Image()[0x1000 + i * width] =
                static_cast<std::uint8_t>((moved ? other >> 8 : own) & 7);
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

const Step kPrefix[] = {{M::DifferentThan}, {M::GreaterThan}};
constexpr int kWrongRound = 10;
constexpr int kNextRound = 11;

struct UndoCase {
    const char* name;
    Step wrong;
};

const UndoCase kUndoCases[] = {
    {"less", {M::LessThan}},
    {"greater", {M::GreaterThan}},
    {"different", {M::DifferentThan}},
    {"equals", {M::EqualsTo}},
    {"restrict", {M::Restrict, 2, 5}},
    {"change by amount", {M::ChangeAmount, -2, 1}},
    {"bits off", {M::BitsOff, 0, 0, 1}},
    {"bits on", {M::BitsOn, 0, 0, 1}},
    {"n searches ago", {M::SameAsSnapshot, 0, 0, 1, 0}},
};

TEST(SearchUndo, UndoGivesBackTheStateBeforeEachKindOfStepAndRedoTheOneAfter) {
    for (int widthCode = 0; widthCode < 3; ++widthCode) {
        for (const UndoCase& c : kUndoCases) {
            SCOPED_TRACE(std::string(c.name) + " at width " + std::to_string(WidthOf(widthCode)));
            Hunt hunt(widthCode);
            Hunt neverWrong(widthCode);
            for (int k = 0; k < 2; ++k) {
                ASSERT_EQ(hunt.Take(kPrefix[k], k + 1), CompareOutcome::Kept);
                ASSERT_EQ(neverWrong.Take(kPrefix[k], k + 1), CompareOutcome::Kept);
            }
            ASSERT_EQ(hunt.Take(c.wrong, kWrongRound), CompareOutcome::Kept);
            const SearchView after = View(hunt.engine());
            ASSERT_LT(after.results, View(neverWrong.engine()).results);

            ASSERT_TRUE(hunt.engine().Undo());
            EXPECT_EQ(View(hunt.engine()), View(neverWrong.engine()));
            ASSERT_TRUE(hunt.engine().Redo());
            EXPECT_EQ(View(hunt.engine()), after);
            EXPECT_FALSE(hunt.engine().CanRedo());

            // Undone again, the hunt goes on as if the step had never been taken.
            ASSERT_TRUE(hunt.engine().Undo());
            ASSERT_EQ(hunt.Take({M::EqualsTo}, kNextRound), CompareOutcome::Kept);
            ASSERT_EQ(neverWrong.Take({M::EqualsTo}, kNextRound), CompareOutcome::Kept);
            EXPECT_EQ(View(hunt.engine()), View(neverWrong.engine()));
            EXPECT_FALSE(hunt.engine().CanRedo()) << "a new step forgets the undone one";
        }
    }
}

TEST(SearchUndo, RestrictAsTheFirstStepIsUndoneToTheFirstDump) {
    Hunt hunt(0);
    const SearchView firstDump = View(hunt.engine());
    ASSERT_EQ(hunt.Take({M::Restrict, 0, 3}, 0), CompareOutcome::Kept);
    ASSERT_TRUE(hunt.engine().Undo());
    EXPECT_EQ(View(hunt.engine()), firstDump);
    EXPECT_FALSE(hunt.engine().Undo()) << "the first dump itself is no step";
}

TEST(SearchUndo, TheLastSixteenStepsAreKept) {
    Hunt hunt(1);
    std::vector<SearchView> views{View(hunt.engine())};
    for (int round = 1; round <= 20; ++round) {
        ASSERT_EQ(hunt.Take({M::ChangeAmount, -1, 1}, round), CompareOutcome::Kept);
        views.push_back(View(hunt.engine()));
    }
    for (std::size_t k = 0; k < kUndoDepth; ++k) ASSERT_TRUE(hunt.engine().Undo());
    EXPECT_FALSE(hunt.engine().Undo());
    EXPECT_EQ(View(hunt.engine()), views[20 - kUndoDepth]);
    for (std::size_t k = 0; k < kUndoDepth; ++k) ASSERT_TRUE(hunt.engine().Redo());
    EXPECT_EQ(View(hunt.engine()), views[20]);
}

TEST(SearchUndo, ANewSearchForgetsTheSteps) {
    Hunt hunt(2);
    ASSERT_EQ(hunt.Take({M::EqualsTo}, 1), CompareOutcome::Kept);
    ASSERT_EQ(hunt.Take({M::EqualsTo}, 2), CompareOutcome::Kept);
    ASSERT_TRUE(hunt.engine().Undo());
    hunt.engine().BuildFirstSnapshot(M::FirstDump);
    EXPECT_FALSE(hunt.engine().CanUndo());
    EXPECT_FALSE(hunt.engine().CanRedo());
    EXPECT_EQ(hunt.engine().UndoBytes(), 0u);
}

}  // namespace
}  // namespace tavik
