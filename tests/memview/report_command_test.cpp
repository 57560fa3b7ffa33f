// The analysis report commands as the editor runs them: question, read, file,
// beep and message, and what each failure leaves behind.
#include "memview/report_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/code_image.h"
#include "support/fake_memory_source.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using test::FileBytes;

// Fixture memory puts two calls to one target at the start of the code area and an slti in its
// last word. The JAL report therefore lists 80012340 with 002, and the SLTI report lists $0010
// with 001, which shows the scan reaches the final word.
struct ReportCommandTest : ::testing::Test {
    ReportCommandTest() {
        source.PutWords(0x80010000, {test::Jal(0x80012340), test::Jal(0x80012340)});
        // 0x801FFFFC is 0x80010000 + 0x1F0000 - 4, the last word the report reads.
        source.PutWords(0x801FFFFC, {0x28820010});  // slti v0,a0,$0010
    }

    // The flush callback records how many reads the source had made when it ran and counts each
    // call. A readsBeforeFlush of 0 therefore means the edits were written back before the code
    // area was read.
    ReportOutcome Run(ReportKind kind, std::string directory) {
        ReportRun run{source, shell, disassembler, {}, std::move(directory), [this] {
                          readsBeforeFlush = source.reads.size();
                          ++flushes;
                      }};
        return RunReport(kind, run);
    }
    // Text and title are joined with " / " so one string comparison checks both.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : shell.boxes) texts.push_back(box.text + " / " + box.title);
        return texts;
    }
    // Lists the temp directory so a test can check that no report file was created.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path))
            names.push_back(entry.path().filename().string());
        return names;
    }

    test::FakeMemorySource source = test::FakeMemorySource::MainRam();
    test::FakeShell shell;
    CDisassembler disassembler;
    test::TempDir dir;
    int flushes = 0;
    // The starting value 99 makes a check for 0 fail if the flush callback never ran.
    std::size_t readsBeforeFlush = 99;
};

// Each case clears boxes, reads and beeps but not flushes or wait cursors. After the three cases
// those totals are 3.
TEST_F(ReportCommandTest, WritesEachReportAfterTheQuestionAndSaysSo) {
    struct Case {
        ReportKind kind;
        const char* file;
        const char* question;
        const char* done;
        std::string content;
    };
    // Expected file contents follow from the fixture words: two JAL words give 002, and one slti
    // gives 001.
    const Case kCases[] = {
        {ReportKind::Absolute, "TavikABS.txt",
         "領域(0x80010000 - 0x80200000)の命令が\n同領域内を絶対参照しているｱﾄﾞﾚｽを検索します.\n"
         "（およそ30秒から60秒かかります）",
         "\"TavikABS.txt\"に出力しました。",
         BuildReport(ReportKind::Absolute, {}, {}, {})},  // the legend: no load or store here
        {ReportKind::Jal, "TavikJAL.txt",
         "領域(0x80010000 - 0x80200000)の範囲内で\nJAL命令による呼び出し箇所数を検索します.\n"
         "（およそ10秒かかります）",
         "\"TavikJAL.txt\"に出力しました。", "address : time(s)\r\n80012340: 002\r\n"},
        {ReportKind::Slti, "TavikSLTI.txt",
         "領域(0x80010000 - 0x80200000)の範囲内で\nSTLI命令による比較数値を検索します.\n"
         "（およそ10秒かかります）",
         "\"TavikSLTI.txt\"に出力しました。",
         "slti reg, reg, #$XXXX\r\n$XXXX: time(s)\r\n$0010: 001\r\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        shell.boxes.clear();
        source.reads.clear();
        shell.beeps = 0;
        EXPECT_EQ(Run(c.kind, dir.path.string()), ReportOutcome::Written);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{std::string(c.question) + " / Tavik",
                                                        std::string(c.done) + " / Tavik"}));
        // Only the question box is checked for its buttons; OkCancel is what lets
        // CancelDoesNothing answer Cancel.
        EXPECT_EQ(shell.boxes.at(0).buttons, MessageButtons::OkCancel);
        EXPECT_EQ(shell.beeps, 1);
        EXPECT_EQ(FileBytes(dir.File(c.file)), c.content);
        // One read of the whole code area, after the editor wrote its edits back.
        ASSERT_EQ(source.reads.size(), 1u);
        EXPECT_EQ(source.reads[0].address, 0x80010000u);
        // 0x1F0000 is 0x80200000 - 0x80010000, the whole range the question names.
        EXPECT_EQ(source.reads[0].count, 0x1F0000u);
        EXPECT_EQ(readsBeforeFlush, 0u);
    }
    EXPECT_EQ(flushes, 3);
    EXPECT_EQ(shell.waitCursors, 3);
    // A depth of 0 after three wait cursors means each one was released.
    EXPECT_EQ(shell.waitDepth, 0);
}

// Cancel stops right after the question: no flush, no read, no file, no beep and no second box.
TEST_F(ReportCommandTest, CancelDoesNothing) {
    shell.answer(MessageAnswer::Cancel);
    EXPECT_EQ(Run(ReportKind::Jal, dir.path.string()), ReportOutcome::Cancelled);
    EXPECT_TRUE(source.reads.empty());
    EXPECT_EQ(flushes, 0);
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(shell.beeps, 0);
    EXPECT_EQ(shell.boxes.size(), 1u);
}

// On a failed read, the only error message is the one the source itself shows. There is no box
// after the question and no beep, and the wait cursor is released.
TEST_F(ReportCommandTest, FailedReadWritesNothingAndKeepsAnOlderReport) {
    source.failReads = true;
    EXPECT_EQ(Run(ReportKind::Slti, dir.path.string()), ReportOutcome::ReadFailed);
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(source.shownErrors, 1);   // the link's own message
    EXPECT_EQ(shell.boxes.size(), 1u);  // the question, nothing after it
    EXPECT_EQ(shell.beeps, 0);
    EXPECT_EQ(shell.waitDepth, 0);

    {
        // Written in binary so FileBytes can compare the exact bytes later.
        std::ofstream old(dir.File("TavikJAL.txt"), std::ios::binary);
        old << "older report";
    }
    // A second failed read, this time with an older JAL report already on disk. Its unchanged
    // bytes show that the file is not opened or truncated before the read succeeds.
    EXPECT_EQ(Run(ReportKind::Jal, dir.path.string()), ReportOutcome::ReadFailed);
    EXPECT_EQ(FileBytes(dir.File("TavikJAL.txt")), "older report");
}

TEST_F(ReportCommandTest, FileThatCannotBeCreatedIsAFailure) {
    // A directory path that is never created, so the report file cannot be opened in it.
    const std::string missing = dir.File("no such folder");
    EXPECT_EQ(Run(ReportKind::Jal, missing), ReportOutcome::WriteFailed);
    // The second box pairs the write error text with the system's error message.
    EXPECT_EQ(BoxTexts().back(), "書き込みエラー: No such file or directory / Tavik");
    EXPECT_EQ(shell.boxes.size(), 2u);  // no completion message
    EXPECT_EQ(shell.beeps, 0);
    EXPECT_EQ(shell.waitDepth, 0);
    EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace tavik
