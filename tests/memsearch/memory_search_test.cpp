// The byte, string and fuzzy searches: how typed texts are read, and what the
// scans find in known memory, block by block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memsearch/memory_search.h"
#include "memsearch/memory_search_scan.h"
#include "support/fake_memory_source.h"

namespace tavik {
namespace {

using test::FakeMemorySource;
using Bytes = std::vector<std::uint8_t>;
using Numbers = std::vector<std::uint32_t>;
constexpr auto kDec = NumberBase::Decimal;
constexpr auto kHex = NumberBase::Hexadecimal;

// --- typed texts ---

TEST(SearchText, PreparesNumberTexts) {
    // PrepareNumberText turns commas, spaces and tabs into single spaces, trims both ends and
    // lower-cases letters. A text made only of separators comes out empty.
    const std::pair<const char*, const char*> kCases[] = {
        {"12,34 56", "12 34 56"},
        {"  AB,Cd\t", "ab cd"},
        {",,", ""},
        {" \t ", ""},
    };
    for (const auto& [typed, prepared] : kCases) EXPECT_EQ(PrepareNumberText(typed), prepared);
}

// ParseByteText reads space-separated tokens in the chosen base, each at most 255, and one bad
// token fails the whole text. 256 decimal and 100 hex (256) are too large, "1f" is not decimal,
// and a tab, a sign or a 0x prefix is not read.
TEST(SearchText, ReadsBytesInTheBaseBelow256) {
    struct Case {
        const char* text;
        NumberBase base;
        std::optional<Bytes> bytes;
    };
    const Case kCases[] = {
        {"12 34 56", kHex, Bytes{0x12, 0x34, 0x56}},
        {"ff 0 a", kHex, Bytes{0xFF, 0x00, 0x0A}},
        {"255  7", kDec, Bytes{255, 7}},
        {"100", kDec, Bytes{100}},
        {"256", kDec, std::nullopt},
        {"100", kHex, std::nullopt},
        {"1f", kDec, std::nullopt},
        {"12\t34", kHex, std::nullopt},
        {"-1", kDec, std::nullopt},
        {"0x12", kHex, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseByteText(c.text, c.base), c.bytes);
    }
}

// ParseFuzzyText reads numbers up to 0xFFFFFFFF and returns them sorted from largest to smallest,
// keeping repeats, so "1 0 1" gives 1, 1, 0. One value above 32 bits fails the text.
TEST(SearchText, ReadsUpToSixteenFuzzyNumbersLargestFirst) {
    struct Case {
        const char* text;
        NumberBase base;
        std::optional<Numbers> numbers;
    };
    const Case kCases[] = {
        {"2 300", kDec, Numbers{300, 2}},
        {"34 1234", kHex, Numbers{0x1234, 0x34}},
        {"1 0 1", kDec, Numbers{1, 1, 0}},
        {"4294967295", kDec, Numbers{0xFFFFFFFF}},
        {"ffffffff 80000000", kHex, Numbers{0xFFFFFFFF, 0x80000000}},
        {"4294967296", kDec, std::nullopt},
        {"100000000", kHex, std::nullopt},
        {"12 g", kHex, std::nullopt},
        // Tokens past the sixteenth are not read at all.
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 zz 99", kDec,
         Numbers{16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseFuzzyText(c.text, c.base), c.numbers);
    }
}

// AcceptSearchEntry stores the prepared text and the base even for a bad text, but it sets the
// kind and the pattern only when the text reads as Ok. Invalid and Empty leave the last pattern in
// force.
TEST(SearchText, AcceptsTheDialogsFieldsAndKeepsTheLastPatternOnBadInput) {
    MemorySearchState state;
    EXPECT_EQ(AcceptSearchEntry(state, SearchKind::Bytes, {"12,34 56", kHex, false}),
              SearchInput::Ok);
    EXPECT_EQ(state.numberText, "12 34 56");
    EXPECT_EQ(state.base, kHex);
    EXPECT_EQ(state.kind, SearchKind::Bytes);
    EXPECT_EQ(state.pattern, (Bytes{0x12, 0x34, 0x56}));
    EXPECT_EQ(state.PatternLength(), 3u);

    // A bad text is kept as prepared, for the next dialog; F8 still repeats 12 34 56.
    EXPECT_EQ(AcceptSearchEntry(state, SearchKind::Fuzzy, {" 1F,ZZ ", kDec, false}),
              SearchInput::Invalid);
    EXPECT_EQ(state.numberText, "1f zz");
    EXPECT_EQ(state.base, kDec);
    EXPECT_EQ(state.kind, SearchKind::Bytes);
    EXPECT_EQ(state.pattern, (Bytes{0x12, 0x34, 0x56}));

    EXPECT_EQ(AcceptSearchEntry(state, SearchKind::Bytes, {" , ", kHex, false}),
              SearchInput::Empty);
    EXPECT_EQ(state.PatternLength(), 3u);

    // A fuzzy entry fills numbers, largest first, and PatternLength then counts those numbers
    // rather than bytes.
    EXPECT_EQ(AcceptSearchEntry(state, SearchKind::Fuzzy, {"300,2", kDec, false}), SearchInput::Ok);
    EXPECT_EQ(state.kind, SearchKind::Fuzzy);
    EXPECT_EQ(state.numbers, (Numbers{300, 2}));
    EXPECT_EQ(state.PatternLength(), 2u);
}

// String texts are stored as typed and turned into console code-page bytes: one byte for each
// half-width katakana and two for the kanji. Each case starts from a fresh state, so a text that
// fails keeps an empty pattern, and the kind becomes String only on Ok.
TEST(SearchText, TakesTheStringAsTypedInTheConsolesCodePage) {
    struct Case {
        const char* typed;
        SearchInput input;
        Bytes pattern;
    };
    const Case kCases[] = {
        {" aB c ", SearchInput::Ok, Bytes{' ', 'a', 'B', ' ', 'c', ' '}},
        {"ﾗｲﾌ", SearchInput::Ok, Bytes{0xD7, 0xB2, 0xCC}},  // half-width katakana, one byte each
        {"漢a", SearchInput::Ok, Bytes{0x8A, 0xBF, 'a'}},
        {"\xF0\x9F\x98\x80", SearchInput::Invalid, Bytes{}},  // no CP932 code
        {"", SearchInput::Empty, Bytes{}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        MemorySearchState state;
        EXPECT_EQ(AcceptSearchEntry(state, SearchKind::String, {c.typed, kDec, true}), c.input);
        EXPECT_EQ(state.stringText, c.typed);
        EXPECT_TRUE(state.caseSensitive);
        EXPECT_EQ(state.pattern, c.pattern);
        EXPECT_EQ(state.kind == SearchKind::String, c.input == SearchInput::Ok);
    }
}

// --- the sequence scan ---

constexpr PsxAddress kRamStart = 0x80000000;
constexpr std::uint32_t kRamEnd = 0xFFF;  // four blocks

// FindSequence tests each start offset from `from` onward against the pattern, reading the region
// one 1024-byte block at a time.
struct SequenceScan : ::testing::Test {
    SearchResult Find(std::uint32_t from, const Bytes& pattern, bool foldCase = false,
                      const SearchCancel& cancel = {}) {
        return FindSequence({source, kRamStart, kRamEnd, true}, from, pattern, foldCase, cancel);
    }
    FakeMemorySource source{kRamStart, kRamEnd + 1};
};

// The start offset itself is tested, so 0x500 finds the pair at 0x500 and 0x501 finds the next one
// at 0x700. A match may straddle a block edge (0x3FE to 0x401) or end on the last byte, 0xFFF, but
// no match runs past the region's end.
TEST_F(SequenceScan, FindsTheFirstMatchFromTheStartOnIncludingIt) {
    source.Put(kRamStart + 0x000, {0xA1, 0xA2});
    source.Put(kRamStart + 0x3FE, {0xB1, 0xB2, 0xB3, 0xB4});  // across the first block's end
    source.Put(kRamStart + 0x500, {0xC1, 0xC2});
    source.Put(kRamStart + 0x700, {0xC1, 0xC2});
    source.Put(kRamStart + 0xFFD, {0xD1, 0xD2, 0xD3});  // the region's last bytes
    struct Case {
        std::uint32_t from;
        Bytes pattern;
        SearchOutcome outcome;
        std::uint32_t offset;
    };
    const Case kCases[] = {
        {0x000, {0xA1, 0xA2}, SearchOutcome::Found, 0x000},
        {0x001, {0xA1, 0xA2}, SearchOutcome::NotFound, 0},
        {0x000, {0xB1, 0xB2, 0xB3, 0xB4}, SearchOutcome::Found, 0x3FE},
        {0x500, {0xC1, 0xC2}, SearchOutcome::Found, 0x500},
        {0x501, {0xC1, 0xC2}, SearchOutcome::Found, 0x700},
        {0x000, {0xD1, 0xD2, 0xD3}, SearchOutcome::Found, 0xFFD},
        {0xFFD, {0xD1, 0xD2, 0xD3}, SearchOutcome::Found, 0xFFD},
        {0x000, {0xD2, 0xD3, 0x00}, SearchOutcome::NotFound, 0},  // would run past the end
        {0x000, {0xC2, 0xC1}, SearchOutcome::NotFound, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "from " << std::hex << c.from << " at " << c.offset);
        const SearchResult result = Find(c.from, c.pattern);
        EXPECT_EQ(result.outcome, c.outcome);
        if (result.found()) {
            EXPECT_EQ(result.offset, c.offset);
        }
    }
}

// Starting at 0x123, the first read is still the whole block at offset 0. The two-byte match at
// 0x7FF ends at 0x800, so block 2 is read too, and the search stops there without reading block 3.
TEST_F(SequenceScan, ReadsEachBlockOnceAsTheSearchReachesIt) {
    source.Put(kRamStart + 0x7FF, {0x11, 0x22});
    EXPECT_EQ(Find(0x123, {0x11, 0x22}).offset, 0x7FFu);
    const std::vector<FakeMemorySource::Access> expected{
        {kRamStart + 0x000, 1024}, {kRamStart + 0x400, 1024}, {kRamStart + 0x800, 1024}};
    EXPECT_EQ(source.reads, expected);
}

// A start is tried only when the whole pattern fits before the end. From 0xFFF two bytes would
// need 0x1000, offset 0x1000 lies past the region, and 0x1001 bytes exceed its 0x1000, so none of
// these reads anything.
TEST_F(SequenceScan, StartBeyondTheLastPlaceFindsNothingWithoutReading) {
    EXPECT_EQ(Find(0xFFF, {0x00, 0x00}).outcome, SearchOutcome::NotFound);
    EXPECT_EQ(Find(0x1000, {0x00}).outcome, SearchOutcome::NotFound);
    EXPECT_EQ(Find(0, Bytes(0x1001)).outcome, SearchOutcome::NotFound);
    EXPECT_TRUE(source.reads.empty());
}

// With folding only letters compare alike across case. "A[" is skipped even though '[' and '{'
// also differ by 0x20, so the search for "a{" goes on to 0x500. Without folding, "A{" occurs
// nowhere.
TEST_F(SequenceScan, FoldsOnlyTheLettersWhenCaseDoesNotCount) {
    source.PutText(kRamStart + 0x100, "ABC");
    source.PutText(kRamStart + 0x200, "aBc");
    source.PutText(kRamStart + 0x300, "abc");
    source.PutText(kRamStart + 0x400, "A[");  // '[' is not the upper case of '{'
    source.PutText(kRamStart + 0x500, "a{");
    const auto text = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
    EXPECT_EQ(Find(0, text("abc"), true).offset, 0x100u);
    EXPECT_EQ(Find(0x101, text("abc"), true).offset, 0x200u);
    EXPECT_EQ(Find(0, text("abc"), false).offset, 0x300u);
    EXPECT_EQ(Find(0, text("a{"), true).offset, 0x500u);
    EXPECT_EQ(Find(0, text("A{"), false).outcome, SearchOutcome::NotFound);
}

// The failing address 0x500 lies in the second block, so the read at 0x400 is the last one, and
// the 0x55 at 0x900 is never reached. The error is shown once.
TEST_F(SequenceScan, AFailedReadEndsTheSearch) {
    source.Put(kRamStart + 0x900, {0x55});
    source.failAt = kRamStart + 0x500;
    EXPECT_EQ(Find(0, {0x55}).outcome, SearchOutcome::ReadFailed);
    EXPECT_EQ(source.reads.back().address, kRamStart + 0x400);
    EXPECT_EQ(source.shownErrors, 1);
}

// Positions 0 to 1023 pass before the first check. A match at 2000 is therefore found after one
// ask that says go on, and an ask that says stop ends the search at that first check.
TEST_F(SequenceScan, AsksToStopOnceEveryBlockOfPositions) {
    source.Put(kRamStart + 0x7D0, {0x77});  // position 2000
    int asked = 0;
    const SearchResult goOn = Find(0, {0x77}, false, [&] { return ++asked, false; });
    EXPECT_EQ(goOn.offset, 0x7D0u);
    EXPECT_EQ(asked, 1);  // after positions 0 to 1023
    asked = 0;
    EXPECT_EQ(Find(0, {0x77}, false, [&] { return ++asked, true; }).outcome,
              SearchOutcome::Cancelled);
    EXPECT_EQ(asked, 1);
}

// --- the fuzzy scan ---

constexpr PsxAddress kScratchStart = 0x1F800000;
// The scratch pad region, 0x400 bytes, fits in one block.
constexpr std::uint32_t kScratchLimit = 0x3FF;

struct FuzzyScan : ::testing::Test {
    SearchResult Find(std::uint32_t from, Numbers numbers, const SearchCancel& cancel = {}) {
        return FindFuzzy({source, kScratchStart, kScratchLimit, false}, from, numbers, cancel);
    }
    FakeMemorySource source{kScratchStart, kScratchLimit + 1};
};

// FuzzyWidth is the number of bytes a value needs: 0xFF still fits in one, 0x100 takes two, and
// 0x1000000 takes four.
TEST_F(FuzzyScan, NumbersTakeTheirWidthByValue) {
    const std::pair<std::uint32_t, int> kCases[] = {
        {0x00, 1},    {0xFF, 1},     {0x100, 2},     {0xFFFF, 2},
        {0x10000, 3}, {0xFFFFFF, 3}, {0x1000000, 4}, {0xFFFFFFFF, 4},
    };
    for (const auto& [number, width] : kCases) EXPECT_EQ(FuzzyWidth(number), width) << number;
}

// All numbers must lie in separate places within 64 consecutive bytes, each stored little-endian
// in its own width. Bytes 32 apart at 0x120 and 0x140 are found at 0x120 in either order, while
// 0x100 and 0x140 span 65 bytes and nothing is found. 300 (0x12C) must appear as 2C 01 side by
// side, and 0x34 cannot reuse the low byte of 0x1234.
TEST_F(FuzzyScan, FindsNumbersInAnyOrderInsideOneWindow) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, Bytes>> memory;
        Numbers numbers;  // largest first
        SearchOutcome outcome;
        std::uint32_t offset;
    };
    const Case kCases[] = {
        {"02 before 01", {{0x120, {0x02}}, {0x140, {0x01}}}, {2, 1}, SearchOutcome::Found, 0x120},
        {"01 before 02", {{0x120, {0x01}}, {0x140, {0x02}}}, {2, 1}, SearchOutcome::Found, 0x120},
        {"65 bytes apart", {{0x100, {0x01}}, {0x140, {0x02}}}, {2, 1}, SearchOutcome::NotFound, 0},
        {"300 as a half word and 2 apart",
         {{0x200, {0x02}}, {0x230, {0x2C, 0x01}}},
         {300, 2},
         SearchOutcome::Found,
         0x200},
        {"300 split is no half word",
         {{0x200, {0x2C, 0x00, 0x01, 0x02}}},
         {300, 2},
         SearchOutcome::NotFound,
         0},
        {"34 12 holds 34 only once",
         {{0x300, {0x34, 0x12}}},
         {0x1234, 0x34},
         SearchOutcome::NotFound,
         0},
        {"34 again",
         {{0x2F0, {0x34}}, {0x300, {0x34, 0x12}}},
         {0x1234, 0x34},
         SearchOutcome::Found,
         0x2F0},
        {"a number twice needs two places", {{0x80, {0x05}}}, {5, 5}, SearchOutcome::NotFound, 0},
        {"twice, twice found", {{0x80, {0x05, 0x05}}}, {5, 5}, SearchOutcome::Found, 0x80},
        {"three and four bytes",
         {{0x10, {0x00, 0x00, 0x00, 0x01}}, {0x20, {0x56, 0x34, 0x12}}},
         {0x01000000, 0x123456},
         SearchOutcome::Found,
         0x10},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own fresh memory, since several cases put different bytes at the same
        // offsets.
        FakeMemorySource memory{kScratchStart, kScratchLimit + 1};
        // Zero is in no case, so the zeros around the bytes never stand in.
        for (const auto& [offset, bytes] : c.memory)
            for (std::size_t i = 0; i < bytes.size(); ++i)
                memory.Put(kScratchStart + offset + static_cast<std::uint32_t>(i), {bytes[i]});
        const SearchResult result =
            FindFuzzy({memory, kScratchStart, kScratchLimit, false}, 0, c.numbers, {});
        EXPECT_EQ(result.outcome, c.outcome);
        if (result.found()) {
            EXPECT_EQ(result.offset, c.offset);
        }
    }
}

// The window at 0x3C0 covers 0x3C0 to 0x3FF, the last 64 bytes. From 0x3C1 no full window remains,
// so the scan reads nothing. The found offset is where the number lies, 0x3FF, not the window's
// start.
TEST_F(FuzzyScan, LastWindowStartsSixtyFourBytesBeforeTheEnd) {
    source.Put(kScratchStart + 0x3FF, {0x07});
    EXPECT_EQ(Find(0x3C0, {7}).offset, 0x3FFu);
    source.reads.clear();
    EXPECT_EQ(Find(0x3C1, {7}).outcome, SearchOutcome::NotFound);
    EXPECT_TRUE(source.reads.empty());
}

TEST_F(FuzzyScan, StopsOnAFailedReadAndWhenAsked) {
    source.failAt = kScratchStart + 0x3F0;
    EXPECT_EQ(Find(0, {9}).outcome, SearchOutcome::ReadFailed);
    // The scratch pad has fewer windows than a block: asked only in longer searches.
    FakeMemorySource longer{kRamStart, kRamEnd + 1};
    int asked = 0;
    // Asked once per 1024 windows, this callback lets the first check pass and stops the search at
    // the second.
    const SearchCancel cancel = [&] { return ++asked == 2; };
    EXPECT_EQ(FindFuzzy({longer, kRamStart, kRamEnd, false}, 0, Numbers{9}, cancel).outcome,
              SearchOutcome::Cancelled);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(longer.reads.back().address, kRamStart + 0x800);  // windows 1024-2047 reach block 2
}

}  // namespace
}  // namespace tavik
