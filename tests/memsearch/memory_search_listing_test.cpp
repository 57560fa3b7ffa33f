// The listing search over known instruction words: the line each word makes
// from the chosen columns, the token match, both directions and the history.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "disasm/disassembler.h"
#include "memsearch/memory_search_listing.h"
#include "support/fake_lookups.h"
#include "support/fake_memory_source.h"

namespace tavik {
namespace {

using test::FakeMemorySource;

// ListingLineMatches splits the pattern at runs of spaces and needs each token, in the case typed,
// to appear after the end of the token before it. So "lw lw" fails on "lw v0,$1050(v0) ", which
// holds lw once, but passes on "lw v0,lw ". "lw sp" fails where sp only comes before lw, and a
// pattern with no token matches nothing.
TEST(ListingMatch, TokensInTheirOrderEachAfterTheLast) {
    struct Case {
        const char* line;
        const char* pattern;
        bool matches;
    };
    const Case kCases[] = {
        {"lw ra,$0010(sp) ", "lw sp", true},        {"lw ra,$0010(sp) ", "lw   sp ", true},
        {"addiu sp,sp,#$ffe8 lw ", "lw sp", false}, {"lw ra,$0010(sp) ", "LW sp", false},
        {"lw v0,$1050(v0) ", "lw lw", false},       {"lw v0,lw ", "lw lw", true},
        {"sw ra,$0010(sp) ", "ra,$0010(sp)", true}, {"sw ra,$0010(sp) ", "", false},
        {"sw ra,$0010(sp) ", "   ", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ListingLineMatches(c.line, c.pattern), c.matches)
            << '"' << c.line << "\" / \"" << c.pattern << '"';
}

// The fixture's region starts here. kEnd is its last offset, so the fake memory below is kEnd + 1
// = 0x1000 bytes, or 1024 words.
constexpr PsxAddress kBase = 0x80000000;
constexpr std::uint32_t kEnd = 0xFFF;
// As the line cases below show, the five flags switch on the address, data word, label,
// instruction and comment columns in that order. kDefaultListingColumns gives label and
// instruction only.
constexpr ListingColumns kAll{true, true, true, true, true};
constexpr auto kUp = ListingDirection::Up;
constexpr auto kDown = ListingDirection::Down;

// Eight known words: a short routine at 0x100 to 0x118 and a jr ra at offset 0. Labels sit on the
// sw, on the jal's target, and on the address that the lui at 0x108 and the lw at 0x10C build
// together (0x80010000 + 0x1050 = 0x80011050), which the LuiToAddress test needs.
struct ListingScan : ::testing::Test {
    ListingScan() {
        memory.PutWords(kBase + 0x100, {
                                           0x27BDFFE8,  // 100 addiu sp,sp,#$ffe8
                                           0xAFBF0010,  // 104 sw ra,$0010(sp)
                                           0x3C028001,  // 108 lui v0,#$8001
                                           0x8C421050,  // 10C lw v0,$1050(v0)
                                           0x0C004000,  // 110 jal $80010000
                                           0x00000000,  // 114 nop
                                           0x8FBF0010,  // 118 lw ra,$0010(sp)
                                       });
        memory.PutWords(kBase, {0x03E00008});  // 000 jr ra
        texts.labels[kBase + 0x104] = "Start";
        texts.labels[0x80010000] = "Main";
        texts.labels[0x80011050] = "lives";
        texts.comments[kBase + 0x118] = "restore ra";
        // The disassembler gets the same label tables, so a jump target decodes to its label, as
        // in "jal Main".
        disasm.SetLabels(&texts);
    }
    SearchResult Scan(std::uint32_t caret, ListingDirection direction, std::string_view pattern,
                      const ListingColumns& columns = kDefaultListingColumns, bool upper = false,
                      const SearchCancel& cancel = {}) {
        const ListingText text{disasm, &texts, upper};
        return ScanListing({memory, kBase, kEnd, true}, caret, direction, pattern, columns, text,
                           {}, cancel);
    }
    // The line of the word at `offset` as the scan builds it.
    std::string Line(std::uint32_t offset, const ListingColumns& columns, bool upper) {
        DisasmLine line;
        std::uint32_t word = 0;
        std::array<std::uint8_t, 4> bytes{};
        memory.Read(kBase + offset, bytes, false);
        // The bytes are taken little-endian: for 50 10 42 8C at 0x10C the loop yields 0x8C421050,
        // with bytes[3] ending in the top eight bits.
        for (int i = 3; i >= 0; --i) word = word << 8 | bytes[static_cast<std::size_t>(i)];
        disasm.Decode(line, kBase + offset, word);
        std::string out;
        BuildListingLine(out, columns, {disasm, &texts, upper}, kBase + offset, word, line);
        return out;
    }

    FakeMemorySource memory{kBase, kEnd + 1};
    test::TextTables texts;
    CDisassembler disasm;
};

// The expected lines keep the builder's spacing exactly, trailing spaces included, because the
// token match runs on this text. An empty label, as at 0x118, adds no extra space between data and
// instruction.
TEST_F(ListingScan, BuildsTheLineFromTheChosenColumns) {
    struct Case {
        std::uint32_t offset;
        ListingColumns columns;
        bool upper;
        const char* line;
    };
    const Case kCases[] = {
        {0x104, kAll, false, "80000104 afbf0010 Start sw ra,$0010(sp) "},
        {0x104, kDefaultListingColumns, false, "Start sw ra,$0010(sp) "},
        {0x110, kDefaultListingColumns, false, "jal Main "},
        {0x118, kAll, false, "80000118 8fbf0010 lw ra,$0010(sp) restore ra"},
        {0x118, {true, false, false, false, true}, false, "80000118 restore ra"},
        {0x114, {false, true, false, true, false}, false, "00000000 nop  "},
        // Large Chars: address, data and instruction as shown, label and
        // comment texts (the jump's target label too) as they are.
        {0x104, kAll, true, "80000104 AFBF0010 Start SW RA,$0010(SP) "},
        {0x110, kAll, true, "80000110 0C004000 JAL Main "},
        {0x118, kAll, true, "80000118 8FBF0010 LW RA,$0010(SP) restore ra"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Line(c.offset, c.columns, c.upper), c.line);
    }
}

// The scan starts at the word after the one holding the caret and tests word by word in the chosen
// direction. For example, "lw then sp" from 0x100 down passes the sw, the lui and lw v0,$1050(v0),
// which has no sp after its lw, and stops at 0x118.
TEST_F(ListingScan, FindsTheNextMatchingWordInEitherDirection) {
    struct Case {
        const char* name;
        std::uint32_t caret;
        ListingDirection direction;
        const char* pattern;
        ListingColumns columns;
        bool upper;
        SearchOutcome outcome;
        std::uint32_t offset;
    };
    // Data words match in the case the listing shows them: lower-case hex under Small Chars,
    // upper-case under Large Chars. Labels keep their own case, so "START" finds nothing.
    const Case kCases[] = {
        {"lw then sp", 0x100, kDown, "lw sp", kDefaultListingColumns, false, SearchOutcome::Found,
         0x118},
        {"sp then lw", 0x100, kDown, "sp lw", kDefaultListingColumns, false,
         SearchOutcome::NotFound, 0},
        {"the caret's word is skipped", 0x104, kDown, "sw", kDefaultListingColumns, false,
         SearchOutcome::NotFound, 0},
        {"from inside a word", 0x102, kDown, "sw", kDefaultListingColumns, false,
         SearchOutcome::Found, 0x104},
        {"upwards", 0x118, kUp, "(sp)", kDefaultListingColumns, false, SearchOutcome::Found, 0x104},
        {"upwards to offset 0", 0x100, kUp, "jr ra", kDefaultListingColumns, false,
         SearchOutcome::Found, 0x000},
        {"address column", 0x000, kDown, "80000108", kAll, false, SearchOutcome::Found, 0x108},
        {"address column off", 0x000, kDown, "80000108", kDefaultListingColumns, false,
         SearchOutcome::NotFound, 0},
        {"data word",
         0x000,
         kDown,
         "8c421050",
         {false, true, false, false, false},
         false,
         SearchOutcome::Found,
         0x10C},
        {"data word as Small Chars shows it",
         0x000,
         kDown,
         "8C421050",
         {false, true, false, false, false},
         false,
         SearchOutcome::NotFound,
         0},
        {"data word as Large Chars shows it",
         0x000,
         kDown,
         "8C421050",
         {false, true, false, false, false},
         true,
         SearchOutcome::Found,
         0x10C},
        {"label", 0x000, kDown, "Start", kDefaultListingColumns, false, SearchOutcome::Found,
         0x104},
        {"label column off",
         0x000,
         kDown,
         "Start",
         {false, false, false, true, false},
         false,
         SearchOutcome::NotFound,
         0},
        {"label under Large Chars", 0x000, kDown, "START", kAll, true, SearchOutcome::NotFound, 0},
        {"comment", 0x000, kDown, "restore", kAll, false, SearchOutcome::Found, 0x118},
        {"comment column off", 0x000, kDown, "restore", kDefaultListingColumns, false,
         SearchOutcome::NotFound, 0},
        {"comment under Large Chars", 0x000, kDown, "restore ra", kAll, true, SearchOutcome::Found,
         0x118},
        {"no column",
         0x000,
         kDown,
         "lw",
         {false, false, false, false, false},
         false,
         SearchOutcome::NotFound,
         0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Only the columns turned on take part: the address and comment cases fail with the
        // default columns, and with every column off nothing matches.
        const SearchResult result = Scan(c.caret, c.direction, c.pattern, c.columns, c.upper);
        EXPECT_EQ(result.outcome, c.outcome);
        if (result.found()) {
            EXPECT_EQ(result.offset, c.offset);
        }
    }
}

TEST_F(ListingScan, PairsTheLuiWithTheWordAfterItInBothDirections) {
    // With this option the lui at 0x108 and the lw at 0x10C read as lw v0,lives, since $8001 in
    // the upper half plus $1050 gives the labelled 0x80011050.
    disasm.SetOption(DisasmOption::LuiToAddress, true);
    // Forwards from the lui itself: the word before the first tested one primes the pairing.
    EXPECT_EQ(Scan(0x108, kDown, "lw v0,lives").offset, 0x10Cu);
    // Backwards the word before each tested word primes it.
    EXPECT_EQ(Scan(0x118, kUp, "lw v0,lives").offset, 0x10Cu);
    // Under Large Chars the instruction is upper-cased but the label keeps its case, so "LW
    // V0,lives" still matches, and so does "lives" alone.
    EXPECT_EQ(Scan(0x118, kUp, "LW V0,lives", kDefaultListingColumns, true).offset, 0x10Cu);
    EXPECT_EQ(Scan(0x118, kUp, "lives", kDefaultListingColumns, true).offset, 0x10Cu);
}

// The caret's own word is never tested. Going down from the last word (0xFFC) or from inside it
// (0xFFF), or going up from inside the first word (0x003), no word is left, so nothing is read.
TEST_F(ListingScan, NothingToScanPastEitherEndReadsNothing) {
    EXPECT_EQ(Scan(0xFFC, kDown, "nop").outcome, SearchOutcome::NotFound);
    EXPECT_EQ(Scan(0xFFF, kDown, "nop").outcome, SearchOutcome::NotFound);
    EXPECT_EQ(Scan(0x003, kUp, "nop").outcome, SearchOutcome::NotFound);
    EXPECT_TRUE(memory.reads.empty());
    // One word before the end: only the last word is tested.
    EXPECT_EQ(Scan(0xFF8, kDown, "nop").offset, 0xFFCu);
    // Going up from 0x004 the only word left is offset 0, the jr ra.
    EXPECT_EQ(Scan(0x004, kUp, "jr").offset, 0x000u);
}

TEST_F(ListingScan, StopsOnAFailedReadAndWhenAsked) {
    // With a failure set at 0x800 and a pattern found nowhere, the down scan reaches that address
    // and ends with ReadFailed, shown once.
    memory.failAt = kBase + 0x800;
    EXPECT_EQ(Scan(0x100, kDown, "xyz").outcome, SearchOutcome::ReadFailed);
    EXPECT_EQ(memory.shownErrors, 1);
    memory.failAt.reset();
    // The callback counts its calls and asks to stop on the third, so the up scan passes three
    // checks before it returns Cancelled.
    int asked = 0;
    EXPECT_EQ(Scan(0xFFC, kUp, "xyz", kDefaultListingColumns, false, [&] { return ++asked == 3; })
                  .outcome,
              SearchOutcome::Cancelled);
    EXPECT_EQ(asked, 3);                            // once every 256 words
    EXPECT_EQ(memory.reads.back().address, kBase);  // down to the first block
}

// RememberListingPattern copies the entry in history[0] into the list below it unless it equals
// the newest stored one, and it leaves history[0] as typed. The list holds at most nine: after a
// to l only l down to d remain.
TEST(ListingHistory, MovesDownWhenTheNewPatternDiffersFromTheLast) {
    ListingSearchState state;
    state.history[0] = "lw sp";
    RememberListingPattern(state);
    EXPECT_EQ(state.history[1], "lw sp");
    EXPECT_EQ(ListingHistoryItems(state), std::vector<std::string>{"lw sp"});
    RememberListingPattern(state);  // the same again: no second copy
    EXPECT_EQ(ListingHistoryItems(state), std::vector<std::string>{"lw sp"});

    for (const char* pattern : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}) {
        state.history[0] = pattern;
        RememberListingPattern(state);
    }
    EXPECT_EQ(state.history[0], "l");
    const std::vector<std::string> items{"l", "k", "j", "i", "h", "g", "f", "e", "d"};
    EXPECT_EQ(ListingHistoryItems(state), items);

    state.history[4].clear();  // the list ends at the first empty entry
    EXPECT_EQ(ListingHistoryItems(state), (std::vector<std::string>{"l", "k", "j"}));
}

}  // namespace
}  // namespace tavik
