// The code search through the link: snapshots, counters, history, the read
// strategy, the snapshot table's limit and the failure paths.
#include <gtest/gtest.h>

#include <random>

#include "link/check_in_game.h"
#include "search/search_fixture.h"
#include "search/search_messages.h"

namespace tavik {
namespace {

using test::SearchOnFakeCard;
using M = SearchMode;

// Every stored snapshot holds, for each candidate in address order, the value
// the cell had when that snapshot was taken.
void ExpectSnapshotsMatch(const SearchEngine& engine,
                          const std::vector<std::vector<std::uint8_t>>& ramAtSnapshot) {
    // Each candidate's offset is also its index into the card's RAM copy, because the fake card's
    // RAM starts at offset 0.
    const std::vector<std::uint32_t> offsets = engine.CandidateOffsets();
    ASSERT_EQ(offsets.size(), engine.ResultCount());
    ASSERT_EQ(static_cast<std::size_t>(engine.SnapshotCount()), ramAtSnapshot.size());
    for (int k = 0; k < engine.SnapshotCount(); ++k) {
        for (std::uint32_t j = 0; j < offsets.size(); ++j) {
            const std::uint8_t* cell =
                ramAtSnapshot[static_cast<std::size_t>(k)].data() + offsets[j];
            std::uint32_t expected = 0;
            // The value is assembled little-endian, so bytes 0x34, 0x12 at width 2 give 0x1234.
            // This matches how the engine is expected to store a cell.
            for (std::uint32_t b = 0; b < engine.Width(); ++b)
                expected |= std::uint32_t{cell[b]} << (8 * b);
            ASSERT_EQ(engine.SnapshotValue(k, j), expected)
                << "snapshot " << k << " candidate " << j;
        }
    }
}

// At each width, 512 cells from 0x2000 go through a first dump and five comparisons. After every
// step, each stored snapshot must still line up with the surviving candidates.
TEST_F(SearchOnFakeCard, SnapshotsStayAlignedWithTheCandidatesThroughASearch) {
    for (int widthCode = 0; widthCode < 3; ++widthCode) {
        SCOPED_TRACE(widthCode);
        engine().Reset();
        SetRange(widthCode, 0x2000, 512);
        std::mt19937 random(7 + widthCode);
        auto scramble = [&](unsigned percent) {
            // The loop covers 2048 bytes, which is 512 cells at width 4. Narrower widths therefore
            // also scramble bytes past their range.
            for (std::uint32_t k = 0x2000; k < 0x2000 + 512 * 4; ++k)
                if (random() % 100 < percent) card.ram[k] = static_cast<std::uint8_t>(random() % 4);
        };
        std::vector<std::vector<std::uint8_t>> ramAtSnapshot;
        scramble(100);
        ASSERT_TRUE(search.StartSearch(M::FirstDump));
        ramAtSnapshot.push_back(card.ram);
        ExpectSnapshotsMatch(engine(), ramAtSnapshot);
        for (const M mode :
             {M::DifferentThan, M::EqualsTo, M::GreaterThan, M::EqualsTo, M::LessThan}) {
            // EqualsTo gets only a 5% scramble, so most candidates survive it. The other modes get
            // 60%, so they drop a share of cells.
            scramble(mode == M::EqualsTo ? 5 : 60);
            // Only a step that succeeds adds a snapshot. A step that finds nothing must leave the
            // stored snapshots as they were, so the expected list grows only on success.
            if (search.ContinueSearch(mode)) ramAtSnapshot.push_back(card.ram);
            ExpectSnapshotsMatch(engine(), ramAtSnapshot);
            // History has one entry per stored snapshot, and its last entry records the current
            // candidate count.
            EXPECT_EQ(engine().History().size(), ramAtSnapshot.size());
            EXPECT_EQ(engine().History().back().results,
                      static_cast<std::int32_t>(engine().ResultCount()));
        }
        // At least three of the five comparisons must succeed, or the alignment checks prove
        // little.
        EXPECT_GT(engine().SnapshotCount(), 3);
    }
}

TEST_F(SearchOnFakeCard, WholeBlocksThatSurviveOrFailStayAligned) {
    // Runs of cells that all fail, all survive, or mix, at every width.
    for (int widthCode = 0; widthCode < 3; ++widthCode) {
        SCOPED_TRACE(widthCode);
        engine().Reset();
        const std::uint32_t width = WidthOf(widthCode);
        SetRange(widthCode, 0x3000, 1000);
        // Each byte holds the low byte of its own index, so every cell starts with a known,
        // distinct pattern.
        for (std::uint32_t k = 0; k < 1000 * width; ++k)
            card.ram[0x3000 + k] = static_cast<std::uint8_t>(k);
        std::vector<std::vector<std::uint8_t>> ramAtSnapshot;
        ASSERT_TRUE(search.StartSearch(M::FirstDump));
        ramAtSnapshot.push_back(card.ram);
        auto change = [&](std::uint32_t firstCell, std::uint32_t lastCell, std::uint32_t every) {
            for (std::uint32_t cell = firstCell; cell <= lastCell; cell += every)
                card.ram[0x3000 + cell * width] ^= 0x80;
        };
        // Cells 0 to 191 are 192 cells, which is three 64-cell blocks in which every candidate
        // fails.
        change(0, 191, 1);    // three whole blocks fail
        change(400, 999, 3);  // mixed
        ASSERT_TRUE(search.ContinueSearch(M::EqualsTo));
        ramAtSnapshot.push_back(card.ram);
        ExpectSnapshotsMatch(engine(), ramAtSnapshot);
        // This runs over cells already thinned out by the first step. Cells that failed there are
        // no longer candidates, so only survivors are tested again.
        change(500, 999, 7);
        ASSERT_TRUE(search.ContinueSearch(M::EqualsTo));
        ramAtSnapshot.push_back(card.ram);
        ExpectSnapshotsMatch(engine(), ramAtSnapshot);
        // Cell 192 is the first cell outside the three failed blocks, and it is never changed, so
        // it is the first survivor.
        EXPECT_EQ(engine().CandidateOffsets().front(), 0x3000 + 192 * width);
    }
}

TEST_F(SearchOnFakeCard, StartSearchMakesEveryAlignedCellOfTheDefaultRangeACandidate) {
    struct Case {
        int widthCode;
        std::uint32_t candidates;
    };
    // The default range is 0x200000 bytes, read as 32 reads of 0x10000 from 0x80000000. Dividing
    // by width gives the counts: 2,097,152, 1,048,576 and 524,288.
    for (const Case c : {Case{0, 2'097'152}, Case{1, 1'048'576}, Case{2, 524'288}}) {
        SCOPED_TRACE(c.widthCode);
        engine().Reset();
        // The parameters go back to their defaults and then only the width is set, so the range
        // comes from the defaults.
        search.Params() = {};
        search.Params().widthCode = c.widthCode;
        card.reads.clear();
        progress.clear();
        ASSERT_TRUE(search.StartSearch(M::FirstDump));
        EXPECT_EQ(engine().ResultCount(), c.candidates);
        EXPECT_EQ(engine().SnapshotCount(), 1);
        EXPECT_EQ(engine().SearchNumber(), 0);
        ASSERT_EQ(card.reads.size(), 32u);
        EXPECT_EQ(card.reads.front(),
                  (std::pair<std::uint32_t, std::uint32_t>{0x80000000, 0x10000}));
        EXPECT_EQ(card.reads.back(),
                  (std::pair<std::uint32_t, std::uint32_t>{0x801F0000, 0x10000}));
        // Progress starts at 0, reports 1 to 32 as each 64 KB read completes, and returns to 0 at
        // the end.
        std::vector<int> expected{0};
        for (int k = 1; k <= 32; ++k) expected.push_back(k);
        expected.push_back(0);
        EXPECT_EQ(progress, expected);
    }
    // Each of the three successful first dumps beeps once.
    EXPECT_EQ(shell.beeps, 3);
    // Every wait that was opened has been closed again.
    EXPECT_EQ(shell.waitDepth, 0);
}

TEST_F(SearchOnFakeCard, ReadsOnlyTheCandidatesOnceFewerThan32768Remain) {
    // The 0x8000 bytes are still read in 32 reads, each 0x400 long.
    SetRange(0, 0x40000, 0x8000);  // 32,768 one-byte cells
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    EXPECT_EQ(card.reads.size(), 32u);

    card.Poke8(0x40000 + 5, 1);
    card.reads.clear();
    ASSERT_TRUE(search.ContinueSearch(M::DifferentThan));
    EXPECT_EQ(engine().ResultCount(), 1u);
    // The switch to reading each candidate on its own needs strictly fewer candidates than the
    // threshold.
    EXPECT_EQ(card.reads.size(), 32u) << "32,768 candidates still read the whole range";

    // Back up to the threshold: 32,768 candidates again.
    engine().Reset();
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    // Only cell 9 changes, so EqualsTo keeps 32,767 candidates, one below the threshold.
    card.Poke8(0x40000 + 9, 3);
    ASSERT_TRUE(search.ContinueSearch(M::EqualsTo));
    ASSERT_EQ(engine().ResultCount(), 0x7FFFu);

    card.reads.clear();
    progress.clear();
    ASSERT_TRUE(search.ContinueSearch(M::EqualsTo));
    ASSERT_EQ(card.reads.size(), 0x7FFFu) << "one read per candidate";
    // Each candidate is read alone at 0x80000000 plus its offset. Cell 9 is gone, so the ninth
    // read jumps from 0x80040008 to 0x8004000A.
    EXPECT_EQ(card.reads[8], (std::pair<std::uint32_t, std::uint32_t>{0x80040008, 1}));
    EXPECT_EQ(card.reads[9], (std::pair<std::uint32_t, std::uint32_t>{0x8004000A, 1}));
    EXPECT_EQ(progress, (std::vector<int>{0, 5, 0}));  // the range sits in the fifth 64 KB block
}

TEST_F(SearchOnFakeCard, ThirtyTwoSnapshotsFillTheTableAndTheNextStepIsRefused) {
    // Four 4-byte cells keep each of the 32 steps cheap.
    SetRange(2, 0x800, 4);
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    // The first dump is snapshot 1, so 31 successful EqualsTo steps fill the table to
    // kMaxSnapshots.
    for (int k = 1; k < kMaxSnapshots; ++k) ASSERT_TRUE(search.ContinueSearch(M::EqualsTo)) << k;
    EXPECT_EQ(engine().SnapshotCount(), 32);
    EXPECT_EQ(engine().SearchNumber(), 31);
    EXPECT_EQ(engine().History().size(), 32u);

    card.reads.clear();
    // Each of these modes is refused the same way once the table is full.
    for (const M mode : {M::EqualsTo, M::Restrict, M::SameAsSnapshot}) {
        SCOPED_TRACE(static_cast<int>(mode));
        shell.boxes.clear();
        EXPECT_FALSE(search.ContinueSearch(mode));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{kSnapshotsFull});
    }
    EXPECT_TRUE(card.reads.empty()) << "refused before the console is touched";
    EXPECT_EQ(engine().SnapshotCount(), 32);
    // A full table still lets the results be shown, since only 4 candidates remain.
    EXPECT_TRUE(search.CanExportResults());
}

TEST_F(SearchOnFakeCard, ShowResultsIsOfferedUpTo32000Candidates) {
    // 32000 is the last count that allows showing results, and one more cell turns it off.
    for (const std::uint32_t cells : {32000u, 32001u}) {
        SCOPED_TRACE(cells);
        engine().Reset();
        SetRange(0, 0, cells);
        ASSERT_TRUE(search.StartSearch(M::FirstDump));
        EXPECT_EQ(search.CanExportResults(), cells == 32000u);
    }
}

// A Restrict run as the first search keeps the first dump as snapshot 0 and adds its own snapshot.
// Both History entries carry the same mode code: the first covers all 16 cells and the second the
// 2 cells inside lo..hi.
TEST_F(SearchOnFakeCard, RestrictAsTheFirstSearchStoresTwoSnapshots) {
    SetRange(0, 0x300, 16);
    card.Poke8(0x304, 100);
    card.Poke8(0x30A, 100);
    search.Params().lo = 100;
    search.Params().hi = 100;
    ASSERT_TRUE(search.StartSearch(M::Restrict));
    EXPECT_EQ(engine().SnapshotCount(), 2);
    EXPECT_EQ(engine().SearchNumber(), 1);
    EXPECT_EQ(engine().CandidateOffsets(), (std::vector<std::uint32_t>{0x304, 0x30A}));
    ASSERT_EQ(engine().History().size(), 2u);
    EXPECT_EQ(engine().History()[0].mode, 1);
    EXPECT_EQ(engine().History()[0].results, 16);
    EXPECT_EQ(engine().History()[1].mode, 1);
    EXPECT_EQ(engine().History()[1].results, 2);
    EXPECT_EQ(engine().History()[1].lo, 100);
}

TEST_F(SearchOnFakeCard, DataNotFoundLeavesTheSearchAsItWas) {
    SetRange(1, 0x600, 8);
    // Each 2-byte cell k holds k, so cell 2 at 0x604 starts at 2.
    for (std::uint32_t k = 0; k < 8; ++k) card.Poke16(0x600 + 2 * k, static_cast<std::uint16_t>(k));
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    // Cell 1 changes, so EqualsTo keeps the other 7 cells.
    card.Poke16(0x602, 50);
    ASSERT_TRUE(search.ContinueSearch(M::EqualsTo));
    ASSERT_EQ(engine().ResultCount(), 7u);
    const auto offsets = engine().CandidateOffsets();

    // Nothing has changed since the last snapshot, so no cell is greater and the step finds
    // nothing.
    EXPECT_FALSE(search.ContinueSearch(M::GreaterThan));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kDataNotFound});
    EXPECT_EQ(engine().SnapshotCount(), 2);
    EXPECT_EQ(engine().SearchNumber(), 1);
    EXPECT_EQ(engine().ResultCount(), 7u);
    EXPECT_EQ(engine().History().size(), 2u);
    EXPECT_EQ(engine().CandidateOffsets(), offsets);

    // The next comparison uses the same reference and candidates.
    card.Poke16(0x604, 1);  // was 2
    ASSERT_TRUE(search.ContinueSearch(M::LessThan));
    EXPECT_EQ(engine().CandidateOffsets(), std::vector<std::uint32_t>{0x604});
    // Candidate 0 is 0x604. It holds 2 in the first two snapshots and 1 in the third, so the
    // failed GreaterThan step stored no snapshot in between.
    EXPECT_EQ(engine().SnapshotValue(0, 0), 2u);
    EXPECT_EQ(engine().SnapshotValue(1, 0), 2u);
    EXPECT_EQ(engine().SnapshotValue(2, 0), 1u);
}

TEST_F(SearchOnFakeCard, ASearchKeepsTheRangeAndWidthItStartedWith) {
    SetRange(1, 0x700, 4);
    card.Poke16(0x702, 5);
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    // The new width and range go into the parameters but do not apply to the search already under
    // way.
    SetRange(2, 0x900, 64);  // as the Options dialog would, were it offered now
    card.Poke16(0x702, 4);
    ASSERT_TRUE(search.ContinueSearch(M::LessThan));
    EXPECT_EQ(engine().CandidateOffsets(), std::vector<std::uint32_t>{0x702});
    // A result line holds the address with the 0x80000000 base, then the old and new values as
    // four hex digits for width 2.
    EXPECT_EQ(CandidatesAsResultList(engine()).TextLine(0), "80000702 0005 0004");
    engine().Reset();
    // Only after Reset does the width of 4 from the new parameters take effect.
    EXPECT_EQ(engine().Width(), 4u) << "the next search takes the new parameters";
}

// The card falls silent in the middle of the snapshot of a step that starts
// with `candidates` candidates (0x10000 of the range's 0x10000 cells, or fewer).
void ExpectLinkFailureStopsTheStep(test::SearchOnFakeCard& t, std::uint32_t candidates) {
    t.SetRange(0, 0, 0x10000);
    ASSERT_TRUE(t.search.StartSearch(M::FirstDump));
    if (candidates != 0x10000) {
        // Every seventh cell from 0x100 gets a new value, so DifferentThan keeps exactly
        // `candidates` cells.
        for (std::uint32_t k = 0; k < candidates; ++k) t.card.Poke8(0x100 + 7 * k, 0x55);
        ASSERT_TRUE(t.search.ContinueSearch(M::DifferentThan));
        ASSERT_EQ(t.engine().ResultCount(), candidates);
    }
    const int snapshots = t.engine().SnapshotCount();
    // At least one cell changes, so the step would have found something had the link held.
    t.card.Poke8(0x100, 9);
    // The card goes silent after ten more reads. That is part way through the 32 range reads, or
    // through the per-candidate reads.
    t.card.readsBeforeSilence = t.card.reads.size() + 10;
    t.shell.boxes.clear();
    EXPECT_FALSE(t.search.ContinueSearch(M::DifferentThan));
    EXPECT_EQ(t.BoxTexts(), std::vector<std::string>{kCommunicationProblems});
    EXPECT_EQ(t.engine().SnapshotCount(), snapshots);
    EXPECT_EQ(t.engine().ResultCount(), candidates);
    // A failed step adds no History entry, no snapshot and no change to the candidates.
    EXPECT_EQ(t.engine().History().size(), static_cast<std::size_t>(snapshots));
    EXPECT_EQ(t.progress.back(), 0);
    EXPECT_EQ(t.shell.waitDepth, 0);
    const bool perCandidate = candidates < kCandidateReadThreshold;
    // The last read shows which read strategy was cut off. It is one byte per candidate below the
    // threshold, or one of the 32 chunks of 0x800 bytes over the whole range.
    EXPECT_EQ(t.card.reads.back().second, perCandidate ? 1u : 0x10000u / 32);
}

TEST_F(SearchOnFakeCard, ALinkFailureInTheMiddleOfAWholeRangeSnapshotStopsTheStep) {
    ExpectLinkFailureStopsTheStep(*this, 0x10000);
}

TEST_F(SearchOnFakeCard, ALinkFailureInTheMiddleOfACandidateSnapshotStopsTheStep) {
    ExpectLinkFailureStopsTheStep(*this, 100);
}

TEST_F(SearchOnFakeCard, TheConsoleMustBeInAGame) {
    struct Case {
        std::uint32_t status;
        std::size_t silence;
        const char* message;
    };
    // Status values 1 and 0 both mean "not in a game". A card that is silent from the first
    // exchange gives the communication message instead.
    for (const Case c : {Case{1, SIZE_MAX, kNotInGame}, Case{0, SIZE_MAX, kNotInGame},
                         Case{0x1234, 0, kCommunicationProblems}}) {
        SCOPED_TRACE(c.message);
        card.status = c.status;
        card.readsBeforeSilence = c.silence;
        shell.boxes.clear();
        EXPECT_FALSE(search.StartSearch(M::FirstDump));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
        // The status is checked before any memory is read, so no memory read happens in any of the
        // three cases.
        EXPECT_TRUE(card.reads.empty());
        EXPECT_EQ(engine().SnapshotCount(), 0);
    }
}

TEST_F(SearchOnFakeCard, ConfirmationAndDataCheckCancelStoreNothing) {
    SetRange(0, 0x100, 4);
    // With confirmation on, a first dump asks with OK and Cancel. Cancel stops the dump before
    // anything is read.
    search.confirmOption = true;
    shell.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(search.StartSearch(M::FirstDump));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "Ready to dump Memory ?");
    EXPECT_EQ(shell.boxes[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(card.reads.empty());

    search.confirmOption = false;
    // The data check is asked after the dump is read. Cancel there still stores no snapshot.
    search.dataCheckOption = true;
    shell.boxes.clear();
    shell.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(search.StartSearch(M::FirstDump));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kDataCheckQuestion);
    EXPECT_EQ(shell.boxes[0].title, kDataCheckTitle);
    EXPECT_FALSE(card.reads.empty()) << "the data was read before the question";
    EXPECT_EQ(engine().SnapshotCount(), 0);
    // Each status check lets the game run on, and so does the snapshot.
    EXPECT_EQ(card.resumes, 3);
}

TEST_F(SearchOnFakeCard, ModesWithoutAConfirmationTextAskNothing) {
    SetRange(0, 0x100, 4);
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    search.confirmOption = true;
    struct Case {
        M mode;
        const char* text;
    };
    // The expected texts include their trailing spaces exactly. An empty text marks a mode that
    // must not ask.
    for (const Case c : {Case{M::LessThan, "Start \"Less Than\" search ?     "},
                         Case{M::GreaterThan, "Start \"Greater Than\" search ?  "},
                         Case{M::DifferentThan, "Start \"Diff. Than\" search ?"},
                         Case{M::EqualsTo, "Start \"Equals To\" search?"}, Case{M::Restrict, ""},
                         Case{M::ChangeAmount, ""}, Case{M::BitsOff, ""}, Case{M::BitsOn, ""},
                         Case{M::SameAsSnapshot, ""}}) {
        SCOPED_TRACE(c.text);
        shell.boxes.clear();
        shell.answer(MessageAnswer::Cancel);
        const bool asks = *c.text != '\0';
        search.ContinueSearch(c.mode);
        if (asks) {
            ASSERT_EQ(shell.boxes.size(), 1u);
            EXPECT_EQ(shell.boxes[0].text, c.text);
        }
        // Modes that don't ask may still show boxes, such as a not-found message, but none of
        // those boxes may offer OK and Cancel.
        for (const auto& box : shell.boxes) {
            if (asks) continue;
            EXPECT_NE(box.buttons, MessageButtons::OkCancel) << box.text;
        }
        // The queued Cancel may go unused, so it is dropped to keep it from answering the next
        // case.
        shell.answers.clear();
    }
}

TEST_F(SearchOnFakeCard, TheMemoryEditorsHoldKeepsTheGameFrozen) {
    SetRange(0, 0x100, 4);
    // While the memory editor holds the console, the game is never resumed, for the status check
    // or for the snapshot.
    search.consoleHeld = [] { return true; };
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    EXPECT_EQ(card.resumes, 0);
    search.consoleHeld = [] { return false; };
    ASSERT_TRUE(search.ContinueSearch(M::EqualsTo));
    // Once released, the game is resumed twice in the step: once after the status check and once
    // after the snapshot.
    EXPECT_EQ(card.resumes, 2);
}

TEST_F(SearchOnFakeCard, ReinitializeAsksFirst) {
    SetRange(0, 0x100, 4);
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    shell.answer(MessageAnswer::Cancel);
    EXPECT_FALSE(search.ReinitializeSearch());
    EXPECT_EQ(engine().SnapshotCount(), 1);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, kRestartSearch);
    EXPECT_EQ(shell.boxes[0].icon, MessageIcon::Exclamation);
    // No Cancel is queued this time, so the reset goes ahead and clears snapshots, results, search
    // number and History.
    EXPECT_TRUE(search.ReinitializeSearch());
    EXPECT_EQ(engine().SnapshotCount(), 0);
    EXPECT_EQ(engine().ResultCount(), 0u);
    EXPECT_EQ(engine().SearchNumber(), 0);
    EXPECT_TRUE(engine().History().empty());
}

}  // namespace
}  // namespace tavik
