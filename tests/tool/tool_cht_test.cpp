// tavik-tool cht: result files as the cheat files emulators read and back,
// run as a script runs the tool, with no console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "results/result_file.h"
#include "support/temp_dir.h"
#include "tool/run_tool.h"

namespace tavik::test {
namespace {

struct ToolChtTest : ::testing::Test {
    // A console the call would fail to open: a command that passes never
    // opened one.
    ToolRun Run(std::vector<std::string> args) {
        // Putting the option ahead of the subcommand makes every call name an absent program file,
        // so a command that tried to start the console would fail instead of passing.
        args.insert(args.begin(), {"--exe", dir.File("missing.exe")});
        return RunTool(TAVIK_TOOL, args, dir);
    }
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        // Binary mode keeps bytes such as "\r\n" exactly as given, and the temporary stream closes
        // at the end of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Two 2-byte lines with two values each, as a search leaves them.
    std::string WriteRst() {
        ResultList list;
        list.Assign(1, 2, {0x11048, 0x5A, 0x32, 0x1104C, 0x0001, 0xFFFF});
        const std::string path = dir.File("found.rst");
        // EXPECT rather than ASSERT because the helper returns a value; a failed save is still
        // recorded and the test goes on with the path.
        EXPECT_EQ(SaveResultFile(path, list), ResultFileError::None);
        return path;
    }

    TempDir dir;
};

TEST_F(ToolChtTest, ExportsEveryLineOrTheChosenCells) {
    const std::string rst = WriteRst();
    const std::string out = dir.File("codes.cht");
    // With no --row, each line becomes one code from its last value (0x32 and 0xFFFF), and the
    // address is 0x80000000 plus the offset, so 0x11048 gives 80011048.
    const ToolRun all = Run({"cht", "export", rst, out});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "2 codes\n");
    EXPECT_EQ(ReadFileBytes(out),
              "cheats = 2\n"
              "\n"
              "cheat0_desc = \"80011048 (2 bytes) = 0032\"\n"
              "cheat0_code = \"80011048 0032\"\n"
              "cheat0_enable = false\n"
              "\n"
              "cheat1_desc = \"8001104C (2 bytes) = FFFF\"\n"
              "cheat1_code = \"8001104C FFFF\"\n"
              "cheat1_enable = false\n");

    const ToolRun chosen = Run({"cht", "export", "--row", "1:0", rst, out});
    EXPECT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(chosen.out, "1 code\n");
    EXPECT_EQ(ReadFileBytes(out),
              "cheats = 1\n"
              "\n"
              "cheat0_desc = \"8001104C (2 bytes) = 0001\"\n"
              "cheat0_code = \"8001104C 0001\"\n"
              "cheat0_enable = false\n");

    const ToolRun lines = Run({"cht", "export", "--lines", "--row", "1", "--row", "0:0", rst});
    EXPECT_EQ(lines.status, 0) << lines.err;
    EXPECT_EQ(lines.out, "80011048 005A\n8001104C FFFF\n");
    EXPECT_EQ(lines.err, "");
}

TEST_F(ToolChtTest, ImportsOneLinePerCodeAndSaysWhatItLeftOut) {
    const std::string cht = WriteFile("demo.cht",
                                      "cheats = 4\r\n"
                                      "cheat0_desc = \"Time\"\r\n"
                                      "cheat0_code = \"80011048+0032\"\r\n"
                                      "cheat1_code = \"D0011050 0000+80011048 0032\"\r\n"
                                      "cheat2_code = \"8001104c ffff\"\r\n"
                                      "cheat3_code = \"8001104E ????\"\r\n");
    const std::string rst = dir.File("imported.rst");
    const ToolRun run = Run({"cht", "import", cht, rst});
    EXPECT_EQ(run.status, 0) << run.err;
    // Only cheat0 and cheat2 are taken. cheat1 is left out whole, although its second code is a
    // plain write, because it holds a condition code.
    EXPECT_EQ(run.out, "2 codes taken; left out: 1 with placeholders, 1 condition code\n");
    EXPECT_EQ(run.err, "");
    ResultList expected;
    // Each imported code becomes one 2-byte line with one value. The 0x80000000 of 80011048 is
    // dropped, leaving offset 0x11048.
    expected.Assign(1, 1, {0x11048, 0x32, 0x1104C, 0xFFFF});
    const std::vector<std::uint8_t> bytes = EncodeResultFile(expected);
    // The file is compared byte for byte with the encoded list, so any difference in how import
    // encodes the file fails here.
    EXPECT_EQ(ReadFileBytes(rst), std::string(bytes.begin(), bytes.end()));

    // And back: the same codes, less those left out.
    const std::string again = dir.File("again.cht");
    // Exporting and importing again must give the same file, with no code lost and nothing left
    // out this time.
    ASSERT_EQ(Run({"cht", "export", rst, again}).status, 0);
    const ToolRun reread = Run({"cht", "import", again, dir.File("again.rst")});
    EXPECT_EQ(reread.out, "2 codes taken\n");
    EXPECT_EQ(ReadFileBytes(dir.File("again.rst")), ReadFileBytes(rst));
}

TEST_F(ToolChtTest, FilesItRefuseWriteNothing) {
    const std::string unreadable =
        WriteFile("unreadable.cht", "cheats = 1\ncheat0_code = \"8001104G+0032\"\n");
    // The error message must show these control bytes as \x escapes rather than send them to
    // stderr raw.
    const std::string binary = WriteFile("binary.cht", "\x1B]0;owned\x07\n");
    const std::string outside = WriteFile("outside.rst", "");
    ResultList far;
    // Offset 0x200000 is the first byte past the 2 MB of main RAM, so export must refuse this
    // line.
    far.Assign(1, 1, {0x200000, 1});
    ASSERT_EQ(SaveResultFile(outside, far), ResultFileError::None);
    const std::string missing = dir.File("missing.rst");
    const std::string target = dir.File("out");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"cht", "import", unreadable, target},
         "line 2: no code can be taken; left out: 1 unreadable: " + unreadable},
        // What the file holds never acts on the terminal.
        {{"cht", "import", binary, target},
         "line 1: not a cheat file: \"\\x1B]0;owned\\x07\" is not KEY = VALUE, and no line "
         "gives cheats = N: " +
             binary},
        {{"cht", "import", dir.File("missing.cht"), target},
         "Cannot open the cheat file: " + dir.File("missing.cht")},
        {{"cht", "export", missing, target}, "Cannot open the result file: " + missing},
        {{"cht", "export", outside, target},
         "The line of 80200000 lies outside main RAM (80000000-801FFFFF): no code writes it: " +
             outside},
        {{"cht", "export", WriteRst(), dir.File("no/such/folder/out.cht")},
         "cannot write " + dir.File("no/such/folder/out.cht") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const ToolRun run = Run(c.args);
        // A file that is refused exits with 1; wrong use of the command line exits with 2, as in
        // RefusesWrongUse.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tavik-tool: " + c.err + "\n");
        // Every case shares one target, so checking after each case shows that no refusal left
        // even a partial file.
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST_F(ToolChtTest, RefusesWrongUse) {
    const std::string rst = WriteRst();
    // The calls cover: no subcommand, an unknown one, export with no output, --lines with an
    // output file, a row that is not a number, row 2 of a two-line list, column 2 of two values,
    // an unknown option, and import with no output.
    const std::vector<std::vector<std::string>> calls = {
        {"cht"},
        {"cht", "convert", rst},
        {"cht", "export", rst},
        {"cht", "export", "--lines", rst, dir.File("out.cht")},
        {"cht", "export", "--row", "x", rst, dir.File("out.cht")},
        {"cht", "export", "--row", "2", rst, dir.File("out.cht")},
        {"cht", "export", "--row", "0:2", rst, dir.File("out.cht")},
        {"cht", "export", "--marked", rst, dir.File("out.cht")},
        {"cht", "import", rst},
    };
    for (const auto& args : calls) {
        SCOPED_TRACE(args.back());
        const ToolRun run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: tavik-tool"), std::string::npos) << run.err;
        // Every misuse prints the full usage, export's line included, even when the call was to
        // import.
        EXPECT_NE(run.err.find("cht export [--row ROW[:COL]]..."), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.cht")));
}

}  // namespace
}  // namespace tavik::test
