// Every comparison mode at every width, one cell at a time, through the link.
#include <gtest/gtest.h>

#include "link/check_in_game.h"
#include "search/search_fixture.h"
#include "search/search_messages.h"

namespace tavik {
namespace {

using test::SearchOnFakeCard;
using M = SearchMode;

// Bit k of a case's widths runs it at width code k, so kW1, kW2 and kW4 each pick one width, and
// kAll, their union, runs all three.
constexpr unsigned kW1 = 1, kW2 = 2, kW4 = 4, kAll = 7;

// One single-cell search: oldValue is in memory at the first dump and newValue at the compared
// search. lo, hi and bits fill the search parameters, and survives is both the expected return of
// ContinueSearch and whether the cell is kept.
struct ModeCase {
    const char* name;
    M mode;
    unsigned widths;  // which widths the case runs at
    std::uint32_t oldValue;
    std::uint32_t newValue;
    std::int32_t lo;
    std::int32_t hi;
    std::uint32_t bits;
    bool survives;
};

// Values at a width's top show where width matters. lo and hi of -1 are expected to match a full
// cell only at 32 bits, and a change of -1 from 0 wraps only at word width, so 0 to 0xFF at byte
// width is dropped. Under BitsOff the new value may only clear bits of the old one, so 0b110 to
// 0b011, which sets bit 0, is dropped.
constexpr ModeCase kModeCases[] = {
    {"less: lower", M::LessThan, kAll, 5, 4, 0, 0, 0, true},
    {"less: same", M::LessThan, kAll, 5, 5, 0, 0, 0, false},
    {"less: higher", M::LessThan, kAll, 5, 6, 0, 0, 0, false},
    {"less: top of the width", M::LessThan, kW1, 0xFF, 0xFE, 0, 0, 0, true},
    {"greater: higher", M::GreaterThan, kAll, 5, 6, 0, 0, 0, true},
    {"greater: same", M::GreaterThan, kAll, 5, 5, 0, 0, 0, false},
    {"greater: unsigned top", M::GreaterThan, kW4, 0x7FFFFFFF, 0x80000000, 0, 0, 0, true},
    {"different: changed", M::DifferentThan, kAll, 5, 9, 0, 0, 0, true},
    {"different: same", M::DifferentThan, kAll, 5, 5, 0, 0, 0, false},
    {"equals: same", M::EqualsTo, kAll, 7, 7, 0, 0, 0, true},
    {"equals: changed", M::EqualsTo, kAll, 7, 8, 0, 0, 0, false},
    {"restrict: exact value", M::Restrict, kAll, 0, 100, 100, 100, 0, true},
    {"restrict: outside", M::Restrict, kAll, 0, 101, 90, 100, 0, false},
    {"restrict: inside", M::Restrict, kAll, 0, 95, 90, 100, 0, true},
    {"restrict -1: only 4-byte cells are all ones", M::Restrict, kW4, 0, 0xFFFFFFFF, -1, -1, 0,
     true},
    {"restrict -1: a full byte is 255, not -1", M::Restrict, kW1, 0, 0xFF, -1, -1, 0, false},
    {"restrict -1: a full half word is 65535", M::Restrict, kW2, 0, 0xFFFF, -1, -1, 0, false},
    {"change -1: 5 to 4", M::ChangeAmount, kAll, 5, 4, -1, -1, 0, true},
    {"change -1: 5 to 3", M::ChangeAmount, kAll, 5, 3, -1, -1, 0, false},
    {"change -1: byte 0 to 255 does not wrap", M::ChangeAmount, kW1, 0, 0xFF, -1, -1, 0, false},
    {"change -1: half 0 to FFFF does not wrap", M::ChangeAmount, kW2, 0, 0xFFFF, -1, -1, 0, false},
    {"change -1: word 0 to FFFFFFFF wraps at 32 bits", M::ChangeAmount, kW4, 0, 0xFFFFFFFF, -1, -1,
     0, true},
    {"change -5..5 from 2: lower bound wraps, nothing", M::ChangeAmount, kAll, 2, 2, -5, 5, 0,
     false},
    {"change 1..3: +2", M::ChangeAmount, kAll, 10, 12, 1, 3, 0, true},
    {"change 1..3: +4", M::ChangeAmount, kAll, 10, 14, 1, 3, 0, false},
    {"bits off 1: one bit cleared", M::BitsOff, kAll, 0b111, 0b101, 0, 0, 1, true},
    {"bits off 1: two bits cleared", M::BitsOff, kAll, 0b111, 0b100, 0, 0, 1, false},
    {"bits off 1: a bit set elsewhere", M::BitsOff, kAll, 0b110, 0b011, 0, 0, 1, false},
    {"bits off 0: unchanged", M::BitsOff, kAll, 5, 5, 0, 0, 0, true},
    {"bits off 0: changed", M::BitsOff, kAll, 5, 4, 0, 0, 0, false},
    {"bits off 32: all of a word", M::BitsOff, kW4, 0xFFFFFFFF, 0, 0, 0, 32, true},
    {"bits off 32: a byte has 8", M::BitsOff, kW1, 0xFF, 0, 0, 0, 32, false},
    {"bits off 8: all of a byte", M::BitsOff, kW1, 0xFF, 0, 0, 0, 8, true},
    {"bits on 2: two bits set", M::BitsOn, kAll, 0b0001, 0b0111, 0, 0, 2, true},
    {"bits on 2: an old bit lost", M::BitsOn, kAll, 0b0001, 0b0110, 0, 0, 2, false},
    {"bits on 0: unchanged", M::BitsOn, kAll, 9, 9, 0, 0, 0, true},
    {"bits on 0: changed", M::BitsOn, kAll, 9, 11, 0, 0, 0, false},
    {"bits on 32: all of a word", M::BitsOn, kW4, 0, 0xFFFFFFFF, 0, 0, 32, true},
    {"bits on 32: more than a half word has", M::BitsOn, kW2, 0, 0xFFFF, 0, 0, 32, false},
    {"bits on 16: all of a half word", M::BitsOn, kW2, 0, 0xFFFF, 0, 0, 16, true},
};

TEST_F(SearchOnFakeCard, EachModeKeepsExactlyTheCellsItsRuleAccepts) {
    // One cell, shared by every case and width.
    constexpr std::uint32_t kOffset = 0x10010;
    for (const ModeCase& c : kModeCases) {
        for (int widthCode = 0; widthCode < 3; ++widthCode) {
            // Skips the widths a case does not list; for kW4 only widthCode 2 passes.
            if ((c.widths & (1u << widthCode)) == 0) continue;
            SCOPED_TRACE(std::string(c.name) + " at width " + std::to_string(WidthOf(widthCode)));
            // Resetting the engine and clearing the boxes keep one case's snapshots and messages
            // out of the next.
            engine().Reset();
            shell.boxes.clear();
            SetRange(widthCode, kOffset, 1);
            // The old value is in the card when the first dump is taken and is replaced before the
            // compared search reads again.
            card.Poke(widthCode, kOffset, c.oldValue);
            ASSERT_TRUE(search.StartSearch(M::FirstDump));
            card.Poke(widthCode, kOffset, c.newValue);
            // Parameters are set after the first dump, so only the compared search uses them.
            search.Params().lo = c.lo;
            search.Params().hi = c.hi;
            search.Params().bitCount = c.bits;
            EXPECT_EQ(search.ContinueSearch(c.mode), c.survives);
            // A kept cell adds the new snapshot; a search that keeps nothing leaves only the first
            // dump.
            EXPECT_EQ(engine().SnapshotCount(), c.survives ? 2 : 1);
            // The one candidate remains even when the search keeps nothing, so a failed step costs
            // no results.
            EXPECT_EQ(engine().ResultCount(), 1u);
            if (c.survives) {
                EXPECT_TRUE(shell.boxes.empty());
                EXPECT_EQ(engine().SnapshotValue(1, 0), c.newValue);
            } else {
                // A search that keeps nothing reports it in exactly one message box.
                EXPECT_EQ(BoxTexts(), std::vector<std::string>{kDataNotFound});
            }
        }
    }
}

TEST_F(SearchOnFakeCard, SameAsSnapshotComparesWithTheChosenSnapshot) {
    SetRange(1, 0x100, 3);  // three half words
    card.Poke16(0x100, 10);
    card.Poke16(0x102, 20);
    card.Poke16(0x104, 30);
    // Snapshot 0 now holds 10, 20 and 30.
    ASSERT_TRUE(search.StartSearch(M::FirstDump));
    card.Poke16(0x100, 11);
    card.Poke16(0x102, 21);
    card.Poke16(0x104, 31);
    // All three rose by one, so all are kept and snapshot 1 holds 11, 21 and 31.
    ASSERT_TRUE(search.ContinueSearch(M::GreaterThan));
    card.Poke16(0x100, 10);  // back to snapshot 0's value
    card.Poke16(0x102, 21);  // still snapshot 1's value
    card.Poke16(0x104, 99);

    // Only 0x100 equals its snapshot 0 value. 0x102 matches snapshot 1, not the chosen one, and
    // 0x104 matches neither.
    search.Params().snapshotIndex = 0;
    ASSERT_TRUE(search.ContinueSearch(M::SameAsSnapshot));
    EXPECT_EQ(engine().CandidateOffsets(), std::vector<std::uint32_t>{0x100});
    // Three records: the first dump, GreaterThan and this search, whose record keeps the reference
    // index it used.
    ASSERT_EQ(engine().History().size(), 3u);
    EXPECT_EQ(engine().History()[2].snapshotIndex, 0);

    // The newest snapshot as reference behaves as Equals To.
    search.Params().snapshotIndex = engine().SnapshotCount() - 1;
    // Snapshot 2, just taken, holds 10 at 0x100 and the card still holds 10, so the one candidate
    // stays.
    EXPECT_TRUE(search.ContinueSearch(M::SameAsSnapshot));
    EXPECT_EQ(engine().ResultCount(), 1u);
}

}  // namespace
}  // namespace tavik
