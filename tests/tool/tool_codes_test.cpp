// tavik-tool codes: lines of a result file activated as the Result/Code editor
// activates them, the table they give, and a code holding on the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/result_file.h"
#include "sim/game/demo_game_symbols.h"
#include "support/temp_dir.h"
#include "tool/tool_in_process.h"

namespace tavik {
namespace {

namespace game = sim::demo_game;

// This is where the console's code table is read. Each entry is an address word and a value word,
// and a zero address word ends the table.
constexpr std::uint32_t kCodeTable = 0x80000A00;

struct ToolCodes : ::testing::Test {
    test::TempDir dir;
    test::ToolOnConsole tool;

    // Each test starts with the console already past the game's start, so activated codes go into
    // a running game.
    ToolCodes() { tool.console.RunFor(500); }  // the game has started

    // A result file of `rows` lines of one width, each with `values` values.
    std::string WriteRst(int widthCode, std::vector<std::uint32_t> offsets,
                         std::vector<std::uint32_t> values) {
        std::vector<std::uint32_t> words;
        for (const std::uint32_t offset : offsets) {
            // Every line gets the same values, right after its own offset.
            words.push_back(offset);
            words.insert(words.end(), values.begin(), values.end());
        }
        ResultList list;
        // From the cases here: width code 0 is 1-byte lines, 1 is 2-byte lines and 2 is 4-byte
        // lines.
        list.Assign(widthCode, static_cast<std::int32_t>(values.size()), words);
        const std::string path = dir.File("codes.rst");
        EXPECT_EQ(SaveResultFile(path, list), ResultFileError::None);
        return path;
    }
    std::vector<std::uint32_t> ConsoleTable(int words) {
        std::vector<std::uint32_t> table;
        for (int k = 0; k < words; ++k) table.push_back(tool.link.ReadWord(kCodeTable + 4 * k));
        return table;
    }
};

TEST_F(ToolCodes, AnActivatedTimerHoldsAValueTheGameNeverGivesIt) {
    // Result files hold offsets within the 2 MB of main RAM, so the high address bits are masked
    // off.
    const std::uint32_t timer = game::kTimer.address & 0x1FFFFF;
    // With "--activate 0" and no column, the last value, 0x1234, is used, so the timer must hold
    // 0x1234 and never 0x0030.
    const std::string rst = WriteRst(1, {timer}, {0x0030, 0x1234});
    char peek[32];
    std::snprintf(peek, sizeof peek, "%08X:2", game::kTimer.address);
    const test::ToolRun run =
        tool.Run({"codes", "--rst", rst, "--activate", "0", "--run", "3000", "--peek", peek});
    ASSERT_EQ(run.status, 0) << run.err;
    char expected[128];
    // Expected output, in order: the table's one entry, the 00000000 that ends it, and the two
    // peeked bytes with the low byte first, 34 12, showing the value still held after 3000.
    std::snprintf(expected, sizeof expected, "%08X 00001234\n00000000\n%08X 34 12\n",
                  game::kTimer.address, game::kTimer.address);
    EXPECT_EQ(run.out, expected);
    EXPECT_TRUE(tool.console.GameRunning());
}

TEST_F(ToolCodes, FourByteLinesTakeTwoEntriesAndTwentyLinesAtMost) {
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t k = 0; k < 21; ++k) offsets.push_back(0x190000 + 8 * k);
    offsets[0] = 0x1000;
    const std::string rst = WriteRst(2, offsets, {0x12345678});

    test::ToolRun run = tool.Run({"codes", "--rst", rst, "--activate", "0:0"});
    ASSERT_EQ(run.status, 0) << run.err;
    // A 4-byte value is split into two 2-byte entries: 0x5678 at 80001000 and 0x1234 at 80001002.
    EXPECT_EQ(run.out, "80001000 00005678\n80001002 00001234\n00000000\n");
    EXPECT_EQ(ConsoleTable(5),
              (std::vector<std::uint32_t>{0x80001000, 0x5678, 0x80001002, 0x1234, 0}));

    std::vector<std::string> args{"codes", "--rst", rst};
    // Twenty-one activations, one more than the table takes.
    for (int row = 0; row < 21; ++row) {
        args.push_back("--activate");
        args.push_back(std::to_string(row));
    }
    run = tool.Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavik-tool: これ以上はﾃｽﾄ出来ません\n");
    EXPECT_TRUE(run.out.empty());
    // The table of the twenty lines taken stays: 40 entries, then the end.
    const std::vector<std::uint32_t> table = ConsoleTable(81);
    EXPECT_EQ(table[78], 0x80000000u + 0x190000 + 8 * 19 + 2);
    EXPECT_EQ(table[80], 0u);
}

TEST_F(ToolCodes, RefusalsAndUsageErrors) {
    const std::string oneByte = WriteRst(0, {0x1000}, {1, 2});
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the start of standard error
    };
    // "--activate 1" on this one-line file with two values becomes cell 1:1, because a missing
    // column defaults to the last one.
    const Case cases[] = {
        {{"codes", "--rst", oneByte, "--activate", "0"},
         1,
         "tavik-tool: １ﾊﾞｲﾄﾃﾞｰﾀはﾃｽﾄで出来ません\n"},
        {{"codes", "--rst", oneByte}, 2, "tavik-tool: codes needs at least one --activate"},
        {{"codes", "--rst", oneByte, "--activate", "1"}, 2, "tavik-tool: no cell 1:1 in"},
        {{"codes", "--rst", oneByte, "--activate", "0:2"}, 2, "tavik-tool: no cell 0:2 in"},
        {{"codes", "--rst", oneByte, "--activate", "-1"}, 2, "tavik-tool: --activate takes ROW"},
        {{"codes", "--rst", oneByte, "--activate", "0", "--peek", "80000000"},
         2,
         "tavik-tool: --peek takes ADDR:LEN"},
        {{"codes", "--rst", dir.File("missing.rst"), "--activate", "0"},
         1,
         "tavik-tool: Cannot open the result file: " + dir.File("missing.rst") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const test::ToolRun run = tool.Run(c.args);
        EXPECT_EQ(run.status, c.status);
        // Only the start of stderr is compared, because usage errors may go on with more text.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_TRUE(run.out.empty());
    }
    // None of the cases, refused or misused, may leave an entry in the table.
    EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0}) << "nothing was activated";
}

// A line the code table cannot write is a refused activation, not an empty
// table: exit 1 with the reason, and no code goes to the console.
TEST_F(ToolCodes, ALineNoCodeCanWriteIsRefusedWithTheReason) {
    struct Case {
        int widthCode;
        std::uint32_t offset;
        std::string err;
    };
    // Each offending line is refused for its own reason. 0x11049 and 0x190001 are odd addresses.
    // 0x200000 lies past main RAM. The 4-byte line at 0x1FFFFE starts inside RAM but runs past
    // 801FFFFF. 0xFFFFFFFF is reported as FFFFFFFF.
    const Case cases[] = {
        {1, 0x11049, "The line of 80011049 is not on a 2-byte boundary: no code writes it"},
        {2, 0x190001, "The line of 80190001 is not on a 2-byte boundary: no code writes it"},
        {1, 0x200000,
         "The line of 80200000 lies outside main RAM (80000000-801FFFFF): no code writes it"},
        {2, 0x1FFFFE,
         "The line of 801FFFFE lies outside main RAM (80000000-801FFFFF): no code writes it"},
        {1, 0xFFFFFFFF,
         "The line of FFFFFFFF lies outside main RAM (80000000-801FFFFF): no code writes it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const std::string rst = WriteRst(c.widthCode, {0x1000, c.offset}, {0x1234});
        const test::ToolRun run = tool.Run({"codes", "--rst", rst, "--activate", "1"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tavik-tool: " + c.err + "\n");
        EXPECT_TRUE(run.out.empty()) << run.out;
        // The refusal comes before anything is written, so the table still begins with its end
        // marker.
        EXPECT_EQ(ConsoleTable(1), std::vector<std::uint32_t>{0});
    }
}

}  // namespace
}  // namespace tavik
