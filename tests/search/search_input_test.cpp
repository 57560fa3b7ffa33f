// What the option dialogs read from their fields, and the history lines.
#include <gtest/gtest.h>

#include "search/history_text.h"
#include "search/number_parsing.h"

namespace tavik {
namespace {

// The cases show that a trailing H or h marks hexadecimal, so "134H" is 0x134 = 308 and "-78h" is
// -0x78 = -120. A single leading + or - is allowed. Values wrap modulo 2^32, so both "FFFFFFFFh"
// and "4294967295" read as -1.
TEST(SearchInput, SignedNumbers) {
    struct Case {
        const char* text;
        std::int32_t value;
        ParseStatus status;
    };
    // An empty field gives Empty rather than Invalid. Thirty-two characters are refused as Invalid
    // even though the digits spell 7. Whenever the status is not Ok, the expected value is 0.
    constexpr Case kCases[] = {
        {"5567", 5567, ParseStatus::Ok},
        {"-788", -788, ParseStatus::Ok},
        {"134H", 308, ParseStatus::Ok},
        {"-78h", -120, ParseStatus::Ok},
        {"+7", 7, ParseStatus::Ok},
        {"FFFFFFFFh", -1, ParseStatus::Ok},
        {"4294967295", -1, ParseStatus::Ok},  // modulo 2^32
        {"12A", 0, ParseStatus::Invalid},
        {"1 2", 0, ParseStatus::Invalid},
        {"--1", 0, ParseStatus::Invalid},
        {"", 0, ParseStatus::Empty},
        {"00000000000000000000000000000007", 0, ParseStatus::Invalid},  // 32 characters
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const ParsedNumber parsed = ParseSignedNumber(c.text);
        EXPECT_EQ(parsed.value, c.value);
        EXPECT_EQ(parsed.status, c.status);
    }
}

// Each field is a hex offset or address in main RAM, with kRamBase put in front. The start is
// rounded down and the end up to a 0x100-byte block, so "80010000"-"801234AB" becomes
// 0x80010000-0x801234FF. An empty end closes the start's own block.
TEST(SearchInput, SearchRangeIsRoundedToBlocksInsideMainRam) {
    struct Case {
        const char* start;
        const char* end;
        bool accepted;
        std::uint32_t s;
        std::uint32_t e;
    };
    // "1234"-"1200" is kept because 0x1234 rounds down to 0x1200, the block the end rounds up
    // within. "1300"-"12FF" is refused because the end's block lies wholly below the start.
    // "200000" starts just past the 2 MB of main RAM.
    constexpr Case kCases[] = {
        {"10", "1FFFFF", true, 0x80000000, 0x801FFFFF},
        {"80000000", "", true, 0x80000000, 0x800000FF},
        {"10000", "80010000", true, 0x80010000, 0x800100FF},
        {"80010000", "801234AB", true, 0x80010000, 0x801234FF},
        {"0", "801234", false, 0, 0},  // six digits: 0x801234 lies beyond main RAM
        {"200000", "1FFFFF", false, 0, 0},
        {"0", "A01FFFFF", false, 0, 0},
        {"1234", "1200", true, 0x80001200, 0x800012FF},  // one block
        {"1300", "12FF", false, 0, 0},                   // end below start
        {"1X", "1FFFFF", false, 0, 0},
        {"0", "1FFFFFG", false, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        const auto range = ReadSearchRange(c.start, c.end);
        // An ASSERT failure here returns from the whole test, so later cases are not run. It also
        // keeps the dereferences below from reading an empty optional.
        ASSERT_EQ(range.has_value(), c.accepted);
        if (!range) continue;
        EXPECT_EQ(range->start, c.s);
        EXPECT_EQ(range->end, c.e);
    }
}

// Without the upper limit only Min is read. The bounds become Min..Min and the Max text is
// overwritten with the Min text, which a Max of "junk" checks.
TEST(SearchInput, RestrictBounds) {
    struct Case {
        const char* min;
        const char* max;
        bool upper;
        BoundsError error;
        std::int32_t lo;
        std::int32_t hi;
    };
    // "10H"-"16" passes as 16..16 because the hex suffix applies to Min. Two empty fields with the
    // limit give 0..0 and no error. An unreadable field on either side gives InputError.
    constexpr Case kCases[] = {
        {"100", "", false, BoundsError::None, 100, 100},
        {"-1", "junk", false, BoundsError::None, -1, -1},  // Max is not read without the limit
        {"-5", "5", true, BoundsError::None, -5, 5},
        {"5", "-5", true, BoundsError::RangeContradiction, 0, 0},
        {"10H", "16", true, BoundsError::None, 16, 16},
        {"1Z", "5", true, BoundsError::InputError, 0, 0},
        {"1", "5Z", true, BoundsError::InputError, 0, 0},
        {"", "", true, BoundsError::None, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.min) + " / " + c.max);
        // This is a copy because ReadBounds may write into the Max text, and the literal cannot
        // take that.
        std::string maxText = c.max;
        Bounds bounds;
        EXPECT_EQ(ReadBounds(c.min, maxText, c.upper, bounds), c.error);
        if (c.error != BoundsError::None) continue;
        EXPECT_EQ(bounds.lo, c.lo);
        EXPECT_EQ(bounds.hi, c.hi);
        if (!c.upper) {
            EXPECT_EQ(maxText, c.min);
        }
    }
}

// The index takes two digits, and the count is right-aligned in eight columns after "Rslt =". The
// Restrict and change-amount lines repeat their bounds in hex with a trailing H, so -1 shows as
// FFFFFFFFH.
TEST(SearchInput, HistoryLines) {
    struct Case {
        int index;
        HistoryRecord record;
        const char* line;
    };
    // Index 0 is shown as the first dump although its first field equals that of the Restrict line
    // at index 1. The two bit steps print the fifth field as their bit count (2 and 32). The ninth
    // kind prints its sixth field as the search it names, No04.
    const Case kCases[] = {
        {0, {1, 12345, 7, 7, 1, 0}, "No00  First mem dump  Rslt =   12345"},
        {1,
         {1, 2, -1, 5, 1, 0},
         "No01  Restrict Search Rslt =       2 : Lo=-1 ｻ Hi=5 (FFFFFFFFH <> 5H)"},
        {2, {2, 10, 0, 0, 1, 0}, "No02  Less Than Srch  Rslt =      10"},
        {3, {3, 10, 0, 0, 1, 0}, "No03  Great Than Srch Rslt =      10"},
        {4, {4, 10, 0, 0, 1, 0}, "No04  Diff.Than Srch  Rslt =      10"},
        {5, {5, 10, 0, 0, 1, 0}, "No05  Equals To Srch  Rslt =      10"},
        {6,
         {6, 3, -2, 16, 1, 0},
         "No06　変化量指定　　　結果 =       3 : 値 = -2 → 16 (FFFFFFFEH → 10H)"},
        {7, {7, 3, 0, 0, 2, 0}, "No07　ビット・オフ　　結果 =       3 : ビット = 2"},
        {8, {8, 3, 0, 0, 32, 0}, "No08　ビット・オン　　結果 =       3 : ビット = 32"},
        {9, {9, 1, 0, 0, 1, 4}, "No09　No04と等しい値　結果 =       1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(HistoryLine(c.index, c.record), c.line);
    }
}

}  // namespace
}  // namespace tavik
