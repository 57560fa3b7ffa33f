// Undo and redo of search steps: the state after an undo is the state of a
// search that never took the step.
#include <gtest/gtest.h>

#include "search/hunt_fixture.h"

namespace tavik {
namespace {

using test::Hunt;
using test::M;
using test::SearchView;
using test::Step;
using test::View;

// Both hunts take these two steps first, so the step under test acts on a narrowed set and an undo
// must restore more than the first dump.
const Step kPrefix[] = {{M::DifferentThan}, {M::GreaterThan}};
// These are rounds passed to Take, apart from the prefix's rounds 1 and 2. The wrong step and the
// step after the undo use different rounds.
constexpr int kWrongRound = 10;
constexpr int kNextRound = 11;

struct UndoCase {
    const char* name;
    Step wrong;
};

// There is one entry for each kind of step, with the operands the Step takes for it, so every
// kind's undo record is exercised.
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
    // Width codes 0 to 2 are each crossed with every kind of step. Each pass builds two fresh
    // hunts, so nothing carries over between cases.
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
            // The wrong step must drop candidates. Otherwise restoring them would go unnoticed,
            // and the comparison after Undo would prove nothing.
            ASSERT_LT(after.results, View(neverWrong.engine()).results);

            ASSERT_TRUE(hunt.engine().Undo());
            EXPECT_EQ(View(hunt.engine()), View(neverWrong.engine()));
            ASSERT_TRUE(hunt.engine().Redo());
            EXPECT_EQ(View(hunt.engine()), after);
            // After one undo and one redo, the redo list is empty again.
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

// A Restrict taken straight after the first dump is undone to the dump's own view. A second Undo
// then fails.
TEST(SearchUndo, RestrictAsTheFirstStepIsUndoneToTheFirstDump) {
    Hunt hunt(0);
    const SearchView firstDump = View(hunt.engine());
    ASSERT_EQ(hunt.Take({M::Restrict, 0, 3}, 0), CompareOutcome::Kept);
    ASSERT_TRUE(hunt.engine().Undo());
    EXPECT_EQ(View(hunt.engine()), firstDump);
    EXPECT_FALSE(hunt.engine().Undo()) << "the first dump itself is no step";
}

// After twenty steps only kUndoDepth of them can be undone. With sixteen kept, the state reached
// is views[4], the one after round 4. Redoing all of them returns to views[20].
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

// BuildFirstSnapshot starts a new search. It drops both the kept steps and the pending redo, and
// UndoBytes falls to zero.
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
