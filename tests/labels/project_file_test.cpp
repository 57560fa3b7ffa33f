// The ".psa" project file through the File commands, byte for byte: what is
// written, what comes back, and damaged files that must change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "labels/project_file.h"
#include "labels/project_session.h"
#include "support/fake_shell.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The file built by hand, independent of the writer.
struct FileBuilder {
    // Every helper appends to bytes in call order and returns *this, so a whole file reads as one
    // chain.
    Bytes bytes;
    FileBuilder& Raw(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Little endian: 0x80010000 is appended as 00 00 01 80.
    FileBuilder& Word(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    // Pads the text with zeros up to size, so text must be no longer than size. Field("main", 16)
    // gives 4 letters and 12 zeros.
    FileBuilder& Field(std::string_view text, std::size_t size) {
        Raw(text);
        bytes.insert(bytes.end(), size - text.size(), 0);
        return *this;
    }
    // Fifteen characters and one zero byte. That zero at index 15 is what the "no zero after the
    // signature" case overwrites.
    FileBuilder& Signature() { return Field("PSX Disassemble", 16); }
    // A 64-byte title, then six words with each bool written as 0 or 1, then a zero word: 92 bytes
    // per window.
    FileBuilder& Window(std::string_view title, std::uint32_t address, std::uint32_t length,
                        std::uint32_t view, bool refresh, bool stop, std::uint32_t interval) {
        return Field(title, 64)
            .Word(address)
            .Word(length)
            .Word(view)
            .Word(refresh)
            .Word(stop)
            .Word(interval)
            .Word(0);
    }
    // An unused observe slot is saved as this record: titled "Window", address 0xFFFFFFFF, length
    // 0x100, view 0 and interval 10.
    FileBuilder& UndefinedWindows(int count) {
        for (int i = 0; i < count; ++i) Window("Window", 0xFFFFFFFF, 0x100, 0, false, false, 10);
        return *this;
    }
};

Bytes ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of this statement, so the file is complete before
// the code under test reads it.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// "ﾗﾍﾞﾙ" and "日本語" in CP932; "ライフ" is the observe title.
const std::string kKatakana = "\xD7\xCD\xDE\xD9";
const std::string kThreeKanji = "\x93\xFA\x96\x7B\x8C\xEA";
// The title FillState sets in UTF-8 ("ライフ") is expected in the file as these CP932 bytes.
const std::string kLifeCp932 = "\x83\x89\x83\x43\x83\x74";

// Each test gets a fresh folder, shell, session and empty tables. State() encodes the tables so a
// test can compare them before and after an operation.
struct ProjectFileTest : ::testing::Test {
    // What the user has: everything a project replaces, as the bytes it saves to.
    Bytes State() const { return EncodeProject(marks, labels, comments, observe); }

    void FillState() {
        // The marks go in unsorted, and the written file lists them ascending as 0x1F800000,
        // 0x80000000, 0x80010008.
        for (const PsxAddress mark : {0x80010008u, 0x1F800000u, 0x80000000u}) marks.Add(mark);
        labels.SetLabel(0x80010000, "main");
        labels.SetLabel(0x80010020, kKatakana);
        comments.SetComment(0x80010000, kThreeKanji + " start");
        WatchSlot& lives = observe[0];
        lives.address = 0x80011050;
        lives.length = 0x10;
        lives.view = WatchView::Word;
        lives.autoRefresh = true;
        lives.stopOnChange = true;
        lives.interval = 5;
        lives.title = "ライフ";
        // Only the address and title are set here, and the other fields keep their defaults, which
        // encode as length 0x100, view 0 and interval 10.
        observe[3].address = 0x1F800000;
        observe[3].title = "scratch";
    }

    test::TempDir dir;
    test::FakeShell shell;
    ProjectSession session;
    MarkList marks;
    LabelTable labels;
    CommentTable comments;
    WatchSlotTable observe;
};

TEST_F(ProjectFileTest, AnEmptyProjectIs772Bytes) {
    const std::string path = dir.File("empty.psa");
    shell.chooseFile(path);
    ASSERT_TRUE(session.SaveAs(shell, marks, labels, comments, observe));
    // 16 signature + three zero counts (12) + window count 8 (4) + 8 × 92 windows (736) + end
    // marker (4) = 772.
    const Bytes expected = FileBuilder()
                               .Signature()
                               .Word(0)
                               .Word(0)
                               .Word(0)
                               .Word(8)
                               .UndefinedWindows(8)
                               .Word(0xFFFFFFFF)
                               .bytes;
    ASSERT_EQ(expected.size(), 772u);
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(session.path(), path);
    // One file request on a successful SaveAs, with this filter, extension and overwrite prompt,
    // and no message box.
    ASSERT_EQ(shell.fileRequests.size(), 1u);
    EXPECT_EQ(shell.fileRequests[0].filter, "PSX MemAsm Project (*.psa)|*.psa|");
    EXPECT_EQ(shell.fileRequests[0].defaultExt, "psa");
    EXPECT_TRUE(shell.fileRequests[0].overwritePrompt);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(ProjectFileTest, WritesEveryRecordExactly) {
    FillState();
    // A longer text first: the shorter one that replaces it leaves zeros behind.
    comments.SetComment(0x80000000, "a much longer comment than this");
    comments.SetComment(0x80000000, "short");
    const std::string path = dir.File("full.psa");
    // Bypasses the session and shell, so only the bytes are checked here.
    ASSERT_TRUE(WriteProjectFile(path, marks, labels, comments, observe).ok());
    // A label record is 4 + 16 bytes and a comment 4 + 32. Records follow slot order: "main" in
    // slot 0, the katakana in slot 1. WatchView::Word is written as 2.
    const Bytes expected = FileBuilder()
                               .Signature()
                               .Word(3)
                               .Word(0x1F800000)
                               .Word(0x80000000)
                               .Word(0x80010008)
                               .Word(2)
                               .Word(0x80010000)
                               .Field("main", 16)
                               .Word(0x80010020)
                               .Field(kKatakana, 16)
                               .Word(2)
                               .Word(0x80010000)
                               .Field(kThreeKanji + " start", 32)
                               .Word(0x80000000)
                               .Field("short", 32)
                               .Word(8)
                               .Window(kLifeCp932, 0x80011050, 0x10, 2, true, true, 5)
                               .UndefinedWindows(2)
                               .Window("scratch", 0x1F800000, 0x100, 0, false, false, 10)
                               .UndefinedWindows(4)
                               .Word(0xFFFFFFFF)
                               .bytes;
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(ProjectFileTest, OpensWhatItSavedAndSavesItAgainTheSame) {
    FillState();
    const std::string path = dir.File("round.psa");
    shell.chooseFile(path);
    ASSERT_TRUE(session.SaveAs(shell, marks, labels, comments, observe));
    const Bytes saved = ReadBytes(path);

    // The other tables start with 0x12345678 so the test shows Open replaces them instead of
    // merging. Open fills marks, labels and comments in place but returns the observe table.
    ProjectSession other;
    MarkList otherMarks;
    otherMarks.Add(0x12345678);
    LabelTable otherLabels;
    otherLabels.SetLabel(0x12345678, "old");
    CommentTable otherComments;
    shell.chooseFile(path);
    const std::optional<WatchSlotTable> loaded =
        other.Open(shell, otherMarks, otherLabels, otherComments);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(other.path(), path);
    EXPECT_EQ(*loaded, observe);
    EXPECT_EQ((*loaded)[0].title, "ライフ");
    EXPECT_EQ(otherMarks.Addresses(), marks.Addresses());
    EXPECT_EQ(otherLabels.FindLabel(0x12345678), std::nullopt);
    EXPECT_EQ(otherLabels.FindLabelText(0x80010020), "ﾗﾍﾞﾙ");
    EXPECT_EQ(otherComments.FindCommentText(0x80010000), "日本語 start");
    // Encoding the loaded state again must reproduce the saved file byte for byte.
    EXPECT_EQ(EncodeProject(otherMarks, otherLabels, otherComments, *loaded), saved);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(ProjectFileTest, LoadingTidiesWhatItTakes) {
    // Marks out of order and repeated; a label field with no terminator; a
    // comment ending in a lone lead byte; an empty label and a repeated
    // address, neither of which could ever show; an observe record out of range.
    const Bytes file = FileBuilder()
                           .Signature()
                           .Word(4)
                           .Word(0x80000010)
                           .Word(0x00000004)
                           .Word(0x80000010)
                           .Word(0xFFFFFFFC)
                           .Word(4)
                           .Word(0x100)
                           .Raw("ABCDEFGHIJKLMNOP")
                           .Word(0x200)
                           .Field("", 16)
                           .Word(0x100)
                           .Field("again", 16)
                           .Word(0x300)
                           .Field("ok", 16)
                           .Word(1)
                           .Word(0x100)
                           .Field("ab\x93", 32)
                           .Word(2)
                           .Window(kLifeCp932, 0x80011050, 0x800, 7, true, false, 0)
                           .Raw(std::string(64, 'x'))
                           .Word(0x80000000)
                           .Word(0)
                           .Word(1)
                           .Word(0)
                           .Word(0)
                           .Word(99999)
                           .Word(0x12345678)
                           .Word(0xFFFFFFFF)
                           .bytes;
    ProjectData data;
    ASSERT_TRUE(DecodeProject(file, data).ok());
    EXPECT_EQ(data.marks, (std::vector<PsxAddress>{0x00000004, 0x80000010, 0xFFFFFFFC}));
    EXPECT_EQ(data.labels.FindLabel(0x100), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(data.labels.Find(0x300), 1u);
    EXPECT_EQ(data.labels.UsedCount(), 2u);
    EXPECT_EQ(data.comments.FindComment(0x100), "ab");
    EXPECT_EQ(data.observe[0].title, "ライフ");
    EXPECT_EQ(data.observe[0].length, 0x400u);
    EXPECT_EQ(data.observe[0].view, WatchView::Byte);
    EXPECT_EQ(data.observe[0].interval, 1u);
    EXPECT_EQ(data.observe[1].title, std::string(63, 'x'));
    EXPECT_EQ(data.observe[1].length, 1u);
    EXPECT_EQ(data.observe[1].view, WatchView::HalfWord);
    EXPECT_EQ(data.observe[1].interval, 36000u);
    // Windows the file does not have are undefined.
    EXPECT_EQ(data.observe[2], WatchSlot{});
    EXPECT_EQ(data.observe[7], WatchSlot{});
}

TEST_F(ProjectFileTest, RefusesDamagedFilesAndChangesNothing) {
    FillState();
    const std::string good = dir.File("good.psa");
    ASSERT_TRUE(WriteProjectFile(good, marks, labels, comments, observe).ok());
    const Bytes valid = ReadBytes(good);
    // 16 signature + 4 count + 3 marks × 4 = 32. Two labels of 20 bytes put comments at 76, and
    // one comment of 36 bytes puts windows at 116.
    const std::size_t labelsAt = 16 + 4 + 4 * 3;
    const std::size_t commentsAt = labelsAt + 4 + 20 * 2;
    const std::size_t windowsAt = commentsAt + 4 + 36 * 1;
    // Overwrites one little-endian word at the given offset in a copy of the valid file.
    const auto with = [&](std::size_t at, std::uint32_t word) {
        Bytes bytes = valid;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(word >> (8 * i));
        return bytes;
    };
    const auto cut = [&](std::size_t size) { return Bytes(valid.begin(), valid.begin() + size); };
    Bytes lowerCase = valid;
    lowerCase[0] = 'p';
    Bytes noZero = valid;
    noZero[15] = 'X';
    Bytes longer = valid;
    longer.push_back(0);
    // A correct signature followed by zeros, one byte over kMaxProjectBytes, so only the size
    // limit can reject it.
    Bytes huge(kMaxProjectBytes + 1, 0);
    std::copy(valid.begin(), valid.begin() + 16, huge.begin());

    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // The first four cases fail at the signature and give kNotAProjectFile, and the rest get past
    // it and give kProjectReadError. cut(24) stops after the first of three marks. Claiming three
    // labels where two are stored makes every later record start 20 bytes late.
    const Case kCases[] = {
        {"empty file", {}, kNotAProjectFile},
        {"shorter than the signature", cut(10), kNotAProjectFile},
        {"signature in lower case", lowerCase, kNotAProjectFile},
        {"no zero after the signature", noZero, kNotAProjectFile},
        {"signature only", cut(16), kProjectReadError},
        {"1001 marks", with(16, 1001), kProjectReadError},
        {"FFFFFFFF marks", with(16, 0xFFFFFFFF), kProjectReadError},
        {"1025 labels", with(labelsAt, 1025), kProjectReadError},
        {"1025 comments", with(commentsAt, 1025), kProjectReadError},
        {"9 observe windows", with(windowsAt, 9), kProjectReadError},
        {"a label more than the file holds", with(labelsAt, 3), kProjectReadError},
        {"ends inside the marks", cut(24), kProjectReadError},
        {"ends inside the last window", cut(valid.size() - 5), kProjectReadError},
        {"no end marker", cut(valid.size() - 4), kProjectReadError},
        {"a wrong end marker", with(valid.size() - 4, 0), kProjectReadError},
        {"a byte after the end marker", longer, kProjectReadError},
        {"larger than any project", huge, kProjectReadError},
    };
    // Every case must fail with exactly one box, leave the tables byte-identical, and leave the
    // session without a path. DecodeProject on the same bytes must fail with a non-empty reason.
    const Bytes before = State();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("damaged.psa");
        WriteBytes(path, c.bytes);
        shell.boxes.clear();
        shell.chooseFile(path);
        EXPECT_FALSE(session.Open(shell, marks, labels, comments).has_value());
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, c.message);
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        EXPECT_EQ(State(), before);
        EXPECT_EQ(session.path(), "");
        ProjectData data;
        const ProjectStatus status = DecodeProject(c.bytes, data);
        EXPECT_FALSE(status.ok());
        EXPECT_FALSE(status.reason.empty());
    }
}

TEST_F(ProjectFileTest, AFileThatCannotBeReadChangesNothing) {
    FillState();
    const Bytes before = State();
    // A file that does not exist and the folder itself both fail to read and show
    // kProjectReadError.
    for (const std::string& path : {dir.File("missing.psa"), dir.path.string()}) {
        SCOPED_TRACE(path);
        shell.boxes.clear();
        shell.chooseFile(path);
        EXPECT_FALSE(session.Open(shell, marks, labels, comments).has_value());
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, kProjectReadError);
        EXPECT_EQ(State(), before);
    }
    // Cancel in the file dialog: no box, nothing read.
    shell.boxes.clear();
    shell.chooseFile(std::nullopt);
    EXPECT_FALSE(session.Open(shell, marks, labels, comments).has_value());
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(ProjectFileTest, AFailedSaveLeavesTheOldFile) {
    const std::string path = dir.File("kept.psa");
    shell.chooseFile(path);
    ASSERT_TRUE(session.SaveAs(shell, marks, labels, comments, observe));
    const Bytes old = ReadBytes(path);
    // The disk is full: the new file cannot be written whole.
    FillState();
    bool saved = true;
    {
        // The limit is scoped so it covers only this Save. The old file must still read back
        // unchanged, and the session keeps its path.
        const test::FileSizeLimit diskFull(16);
        saved = session.Save(shell, marks, labels, comments, observe);
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "解析ﾌｧｲﾙの書き込みｴﾗｰ: File too large");
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(session.path(), path);

    // Save As into a folder that does not exist: the chosen path is kept.
    const std::string nowhere = dir.File("no/such/folder.psa");
    shell.chooseFile(nowhere);
    EXPECT_FALSE(session.SaveAs(shell, marks, labels, comments, observe));
    ASSERT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[1].text, "解析ﾌｧｲﾙの書き込みｴﾗｰ: No such file or directory");
    EXPECT_EQ(session.path(), nowhere);
}

TEST_F(ProjectFileTest, SaveAsksForANameOnlyTheFirstTime) {
    FillState();
    shell.chooseFile(std::nullopt);
    // With no path yet, Save asks for a name, and a cancel returns false and leaves the path
    // empty.
    EXPECT_FALSE(session.Save(shell, marks, labels, comments, observe));
    EXPECT_EQ(session.path(), "");
    const std::string path = dir.File("named.psa");
    shell.chooseFile(path);
    ASSERT_TRUE(session.Save(shell, marks, labels, comments, observe));
    labels.SetLabel(0x80010000, "");
    ASSERT_TRUE(session.Save(shell, marks, labels, comments, observe));
    // Two requests: the cancelled one and the one that named the file. The last Save asked for
    // nothing and wrote the state with the label removed.
    EXPECT_EQ(shell.fileRequests.size(), 2u);
    EXPECT_EQ(ReadBytes(path), State());
}

}  // namespace
}  // namespace tavik
