// tavik-tool psa: a project file as text, and the reason a damaged one would
// be refused, run as a script runs the tool.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "labels/project_file.h"
#include "support/temp_dir.h"
#include "tool/run_tool.h"

namespace tavik::test {
namespace {

// Each test gets a fresh temporary directory, and Run starts the built tool there as a separate
// process.
struct ToolPsaTest : ::testing::Test {
    ToolRun Run(const std::vector<std::string>& args) { return RunTool(TAVIK_TOOL, args, dir); }

    // Marks are added out of order, and show is expected to list them by ascending address. Only
    // observe slots 0 and 2 are set, and they are shown as windows 1 and 3. Slot 2 has only an
    // address, so show prints its defaults: length 100, byte, interval 10, title Window.
    std::string WriteProject() {
        MarkList marks;
        marks.Add(0x80010008);
        marks.Add(0x1F800000);
        LabelTable labels;
        labels.SetLabel(0x80010000, "main");
        // This label and the comment below are stored as raw bytes; show must print them as the
        // text named in their comments.
        labels.SetLabel(0x80010020, "\xD7\xCD\xDE\xD9");  // ﾗﾍﾞﾙ
        CommentTable comments;
        comments.SetComment(0x80010000, "\x93\xFA\x96\x7B\x8C\xEA start");  // 日本語
        WatchSlotTable observe;
        observe[0].address = 0x80011050;
        observe[0].length = 0x10;
        observe[0].view = WatchView::Word;
        observe[0].autoRefresh = true;
        observe[0].stopOnChange = true;
        observe[0].interval = 5;
        observe[0].title = "ライフ";
        observe[2].address = 0x1F800000;
        const std::string path = dir.File("game.psa");
        // EXPECT rather than ASSERT, so the path is still returned and the test goes on when the
        // write fails.
        EXPECT_TRUE(WriteProjectFile(path, marks, labels, comments, observe).ok());
        return path;
    }

    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    TempDir dir;
};

TEST_F(ToolPsaTest, ShowsEveryPartOfAProject) {
    const std::string path = WriteProject();
    const ToolRun run = Run({"psa", "show", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "marks 2\n"
              "1F800000\n"
              "80010008\n"
              "labels 2\n"
              "80010000 main\n"
              "80010020 ﾗﾍﾞﾙ\n"
              "comments 1\n"
              "80010000 日本語 start\n"
              "window 1 80011050 length 10 word interval 5 refresh stop title ライフ\n"
              "window 2 undefined\n"
              "window 3 1F800000 length 100 byte interval 10 title Window\n"
              "window 4 undefined\n"
              "window 5 undefined\n"
              "window 6 undefined\n"
              "window 7 undefined\n"
              "window 8 undefined\n");
}

TEST_F(ToolPsaTest, ChecksWhatOpenProjectWouldTake) {
    const std::string good = WriteProject();
    const ToolRun ok = Run({"psa", "check", good});
    EXPECT_EQ(ok.status, 0);
    // Only defined windows are counted: two of the eight.
    EXPECT_EQ(ok.out, "ok: 2 marks, 2 labels, 1 comments, 2 observe windows defined\n");
    EXPECT_EQ(ok.err, "");

    std::string bytes = ReadFileBytes(good);
    std::string manyMarks = bytes;
    // The mark count is stored low byte first at offset 16, and this value is one over the limit
    // of 1000.
    manyMarks[16] = static_cast<char>(0xE9);  // 1001 = 0x3E9
    manyMarks[17] = 0x03;
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    // The cut-short file lacks its last four bytes, which hold the end marker; the missing file is
    // never written.
    const Case kCases[] = {
        {"a text file", WriteFile("notes.psa", "PSX Disassemble, but text\n"),
         "not a project file (no \"PSX Disassemble\" signature)"},
        {"1001 marks", WriteFile("marks.psa", manyMarks), "1001 marks (at most 1000)"},
        {"cut short", WriteFile("short.psa", bytes.substr(0, bytes.size() - 4)),
         "the end marker FFFFFFFF is missing"},
        {"missing", dir.File("missing.psa"), "cannot open the project file"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // check and show must refuse a damaged file in the same way: status 1, nothing on standard
        // output, and one line with the reason followed by the path.
        for (const char* action : {"check", "show"}) {
            const ToolRun run = Run({"psa", action, c.path});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "tavik-tool: " + c.reason + ": " + c.path + "\n");
        }
    }
}

// A missing action or file, an unknown action and an extra argument are usage errors: status 2,
// with a usage line naming the psa form.
TEST_F(ToolPsaTest, RefusesWrongUse) {
    const std::string path = WriteProject();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"psa"}, {"psa", "show"}, {"psa", "list", path}, {"psa", "show", path, path}}) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: tavik-tool"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("psa show|check FILE"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tavik::test
