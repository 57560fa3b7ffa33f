// "Save mem Interval": the dialog's checks and defaults, and the writer from
// the file dialog to the file's bytes, failures included.
#include "interval/interval_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "interval/interval_entry.h"
#include "platform/cp932.h"
#include "support/code_image.h"
#include "support/fake_memory_source.h"
#include "support/fake_shell.h"
#include "support/file_size_limit.h"
#include "support/raw_file.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using test::FileBytes;

// Each case goes through ReadIntervalTexts, and it must be accepted exactly when no message is
// expected. The "zz" case gets the input error rather than the order error, so the texts are
// checked before the start and end are compared.
TEST(IntervalEntryTest, ChecksTextsInTheDialogsOrder) {
    struct Case {
        const char* start;
        const char* end;
        const char* message;  // null: accepted
        // These are compared only for accepted cases; rejected cases leave them at 0 and never
        // read them.
        PsxAddress first = 0;
        PsxAddress last = 0;
    };
    const Case kCases[] = {
        {"80010000", "8001FFFF", nullptr, 0x80010000, 0x8001FFFF},
        {"8001*0003", "8001001f", nullptr, 0x80010003, 0x8001001F},  // as the editor reads it
        {"", "10", nullptr, 0, 0x10},                                // an empty field is 0
        {"1F800000", "1F8003FF", nullptr, 0x1F800000, 0x1F8003FF},
        {"80010000", "80010000", nullptr, 0x80010000, 0x80010000},
        {"8001000G", "80010010", "入力に誤りがあります"},
        {"80010000", "0x80010010", "入力に誤りがあります"},
        {"zz", "0", "入力に誤りがあります"},  // the texts come before the order
        {"80010010", "8001000F", "範囲に矛盾があります"},
        {"801FFFF0", "80200010", "有効領域外です"},  // past the end of k0
        {"1F07FFF0", "1F800000", "有効領域外です"},  // two regions
        {"70000000", "70000010", "有効領域外です"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end);
        const IntervalEntry entry = ReadIntervalTexts(c.start, c.end);
        EXPECT_EQ(entry.accepted, c.message == nullptr);
        if (c.message != nullptr) {
            // ASSERT rather than EXPECT, because EXPECT_STREQ on a null message would compare
            // against nothing useful.
            ASSERT_NE(entry.message, nullptr);
            EXPECT_STREQ(entry.message, c.message);
        } else {
            EXPECT_EQ(entry.bounds.start, c.first);
            EXPECT_EQ(entry.bounds.end, c.last);
        }
    }
}

// The start is the base plus the offset, so 0x80000000 + 0x12340 = 0x80012340. The end is the
// start plus the size minus one, so 0x200 gives 0x8001253F.
TEST(IntervalEntryTest, DefaultsToTheScreen) {
    const IntervalBounds screen = DefaultInterval(0x80000000, 0x12340, 0x200);
    EXPECT_EQ(IntervalFieldText(screen.start), "80012340");
    EXPECT_EQ(IntervalFieldText(screen.end), "8001253F");
    // With a size of 0, the end is the start plus 0x10 with no minus one: 0x1F8003F0 gives
    // 0x1F800400.
    const IntervalBounds nothing = DefaultInterval(0x1F800000, 0x3F0, 0);
    EXPECT_EQ(nothing.start, 0x1F8003F0u);
    EXPECT_EQ(nothing.end, 0x1F800400u);  // 16 on, as the window always offered it
    EXPECT_EQ(IntervalFieldText(0x10), "00000010");
}

// The 16 bytes sit at 0x80010000, and the request 0x80010003–0x80010011 spans two 16-byte lines.
// That makes the export widen to 0x80010000 and 0x20 bytes.
struct IntervalCommandTest : ::testing::Test {
    IntervalCommandTest() {
        source.Put(0x80010000, {0x00, 0x0A, 0x41, 0x61, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,
                                0x38, 0x39, 0x3A, 0x3B, 0x3C});
        request.start = 0x80010003;
        request.end = 0x80010011;
    }

    // The lambda is the fifth dependency. When the command calls it, it records how many reads
    // have happened and the shell's wait depth, so the tests can check the order of calls.
    IntervalOutcome Run() {
        return SaveIntervalAsText(request, {source,
                                            shell,
                                            disassembler,
                                            {},
                                            [this] {
                                                readsBeforeFlush = source.reads.size();
                                                depthInFlush = shell.waitDepth;
                                            },
                                            Utf8ToCp932});
    }

    test::FakeMemorySource source = test::FakeMemorySource::MainRam();
    test::FakeShell shell;
    CDisassembler disassembler;
    IntervalRequest request;
    test::TempDir dir;
    // The values 99 and -1 can't come from a real call, so they show whether the callback ran at
    // all.
    std::size_t readsBeforeFlush = 99;
    int depthInFlush = -1;
};

TEST_F(IntervalCommandTest, WritesTheFileTheDialogNamed) {
    const std::string path = dir.File("listing.txt");
    shell.chooseFile(path);
    request.style.upperCase = true;
    EXPECT_EQ(Run(), IntervalOutcome::Written);

    // 0x00 and 0x0A show as 0xA5 in the character column. The second line has nothing put in the
    // source and comes out as zeros, so its column is sixteen 0xA5 bytes.
    EXPECT_EQ(FileBytes(path),
              "80010000  00 0A 41 61 31 32 33 34 35 36 37 38 39 3A 3B 3C  \xA5\xA5"
              "Aa123456789:;<\r\n"
              "80010010  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  " +
                  std::string(16, '\xA5') + "\r\n");
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_EQ(shell.fileRequests[0].filter, "Mem--Asm (*.txt)|*.txt|");
    EXPECT_EQ(shell.fileRequests[0].defaultExt, "txt");
    EXPECT_TRUE(shell.fileRequests[0].overwritePrompt);
    // One read of the aligned interval, after the edits went back, under the wait cursor.
    ASSERT_EQ(source.reads.size(), 1u);
    EXPECT_EQ(source.reads[0].address, 0x80010000u);
    // 0x20 bytes is both aligned lines, fetched in a single read.
    EXPECT_EQ(source.reads[0].count, 0x20u);
    // A count of 0 means the callback ran before the read. A depth of 1 means it ran inside the
    // wait cursor, which is back to 0 once Run returns.
    EXPECT_EQ(readsBeforeFlush, 0u);
    EXPECT_EQ(depthInFlush, 1);
    EXPECT_EQ(shell.waitDepth, 0);
    EXPECT_TRUE(shell.boxes.empty());
    // Only the named file exists afterwards, with nothing else left in the folder.
    EXPECT_EQ(test::FolderEntries(dir.path), std::vector<std::string>{"listing.txt"});
}

TEST_F(IntervalCommandTest, CancelledFileDialogReadsNothing) {
    shell.chooseFile(std::nullopt);
    EXPECT_EQ(Run(), IntervalOutcome::Cancelled);
    EXPECT_TRUE(source.reads.empty());
    // The value is still 99, so a cancelled dialog returns before the callback is ever called.
    EXPECT_EQ(readsBeforeFlush, 99u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST_F(IntervalCommandTest, FailedReadLeavesTheOldFile) {
    const std::string path = dir.File("listing.txt");
    {
        std::ofstream old(path, std::ios::binary);
        old << "old listing";
    }
    shell.chooseFile(path);
    source.failReads = true;
    EXPECT_EQ(Run(), IntervalOutcome::ReadFailed);
    // The old bytes survive, so a failed read never opens the target for writing. The error is
    // reported through the source, not through a shell box.
    EXPECT_EQ(FileBytes(path), "old listing");
    EXPECT_EQ(source.shownErrors, 1);  // the link's own message
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(shell.waitDepth, 0);
}

// The window's own text, then the system's reason on the same line.
TEST_F(IntervalCommandTest, FileThatCannotBeWrittenSaysWriteErrorAndWhy) {
    struct Case {
        const char* what;
        std::string path;
        std::string text;
        std::size_t sizeLimit = 0;  // 0: none
    };
    const Case kCases[] = {
        {"a folder that does not exist", dir.File("no such folder/listing.txt"),
         "書き込みエラー: No such file or directory"},
        {"a folder in the file's place", dir.path.string(), "書き込みエラー: Is a directory"},
        {"the disk fills up", dir.File("listing.txt"), "書き込みエラー: File too large", 40},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The boxes are cleared so that each case counts only its own box.
        shell.boxes.clear();
        shell.chooseFile(c.path);
        IntervalOutcome outcome;
        if (c.sizeLimit != 0) {
            // The limit object lives only for this Run call. At 40 bytes it is smaller than one
            // listing line, so the write fails partway.
            const test::FileSizeLimit diskFull(c.sizeLimit);
            outcome = Run();
        } else {
            outcome = Run();
        }
        EXPECT_EQ(outcome, IntervalOutcome::WriteFailed);
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, c.text);
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        EXPECT_EQ(shell.beeps, 0);
        // The folder is empty in every case, so a failed write leaves no file behind, not even a
        // partial one.
        EXPECT_EQ(test::FolderEntries(dir.path), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tavik
