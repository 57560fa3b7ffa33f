// The result file byte for byte, the files a reader must refuse, and the text export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "results/result_file.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ResultFiles : ::testing::Test {
    test::TempDir dir;
    std::string File(const char* name) const { return dir.File(name); }
    void Write(const std::string& path, const Bytes& bytes) const {
        std::ofstream file(path, std::ios::binary);
        // Binary mode keeps the bytes exactly as given, so the files can be compared byte for byte
        // without newline translation.
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Read(const std::string& path) const {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

void PutWord(Bytes& out, std::uint32_t word) {
    // Writes the low byte first. For example, 0x12345678 becomes 78 56 34 12.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(word >> (8 * k)));
}

// A file with the given header and `rows` rows of (1 + values) words.
Bytes ResultBytes(std::uint32_t width, std::uint32_t rows, std::uint32_t values,
                  std::size_t dataRows) {
    // The header is three words: width code, row count and values per row. Each data row is its
    // offset (row * 4) followed by the values 0, 1, 2 and so on.
    Bytes bytes;
    PutWord(bytes, width);
    PutWord(bytes, rows);
    PutWord(bytes, values);
    // dataRows is separate from the header's row count, so a test can build a file whose body
    // disagrees with its header.
    for (std::size_t row = 0; row < dataRows; ++row) {
        PutWord(bytes, static_cast<std::uint32_t>(row * 4));
        for (std::uint32_t v = 0; v < values; ++v) PutWord(bytes, v);
    }
    return bytes;
}

// One row of two values: 1, then `value` (what a reader must check against the width).
Bytes ValueBytes(std::uint32_t width, std::uint32_t value) {
    Bytes bytes;
    // Header: width code, one row, two values. Then the row: offset 0x1000, value 1 and the value
    // under test, 24 bytes in all.
    for (const std::uint32_t word : {width, 1u, 2u, 0x1000u, 1u, value}) PutWord(bytes, word);
    return bytes;
}

ResultList TwoRowList() {
    ResultList list;
    // Assign takes the width code, the values per row and flat words, each row being its offset
    // followed by its values. Here row 0 is offset 0x10 with values 0x12345678 and 0, and row 1 is
    // offset 0x1FFFFC with values 1 and 2.
    list.Assign(2, 2, {0x10, 0x12345678, 0, 0x1FFFFC, 1, 2});
    return list;
}

TEST_F(ResultFiles, SaveAndLoadKeepRowsAndDropMarks) {
    ResultList list = TwoRowList();
    // Marks one row, so the test can check that the saved bytes and the loaded list carry no mark.
    list.ToggleMark();
    const std::string path = File("a.rst");
    ASSERT_EQ(SaveResultFile(path, list), ResultFileError::None);
    // The expected file is the header 2, 2, 2 followed by the six row words, with nothing for the
    // mark.
    Bytes expected;
    for (std::uint32_t w : {2u, 2u, 2u, 0x10u, 0x12345678u, 0u, 0x1FFFFCu, 1u, 2u})
        PutWord(expected, w);
    EXPECT_EQ(Read(path), expected);

    ResultList loaded;
    ASSERT_EQ(LoadResultFile(path, loaded), ResultFileError::None);
    EXPECT_EQ(loaded.WidthCode(), 2);
    EXPECT_EQ(loaded.RowCount(), 2);
    EXPECT_EQ(loaded.ValuesPerRow(), 2);
    // The offset appears as an address with the 0x80000000 bit set. Width code 2 prints eight hex
    // digits per value.
    EXPECT_EQ(loaded.TextLine(0), "80000010 12345678 00000000");
    EXPECT_EQ(loaded.TextLine(1), "801FFFFC 00000001 00000002");
    EXPECT_EQ(loaded.CountMarked(), 0);
}

TEST_F(ResultFiles, TheReaderTakesOnlyWholeFilesWithinTheLimits) {
    struct Case {
        const char* name;
        Bytes bytes;
        ResultFileError error;
    };
    // Two copies of a valid 36-byte file: one loses its last byte and the other gains one, so
    // neither size fits the header.
    Bytes rowShort = ResultBytes(1, 2, 3, 2);
    rowShort.pop_back();
    Bytes rowLong = ResultBytes(1, 2, 3, 2);
    rowLong.push_back(0);
    // The limits shown are 32 values per row, 32,000 rows, width codes 0 to 2, and values that fit
    // the width (FF for 1-byte, FFFF for 2-byte). A row count of FFFFFFFF is refused as negative.
    const Case kCases[] = {
        {"32 values per row", ResultBytes(0, 1, 32, 1), ResultFileError::None},
        {"33 values per row", ResultBytes(0, 1, 33, 1), ResultFileError::BadHeader},
        {"no rows", ResultBytes(1, 0, 5, 0), ResultFileError::None},
        {"width code 3", ResultBytes(3, 1, 1, 1), ResultFileError::BadHeader},
        {"negative row count", ResultBytes(1, 0xFFFFFFFF, 1, 0), ResultFileError::BadHeader},
        {"32,000 rows", ResultBytes(1, 32000, 1, 32000), ResultFileError::None},
        {"32,001 rows", ResultBytes(1, 32001, 1, 32001), ResultFileError::BadHeader},
        {"header promises more rows", ResultBytes(1, 3, 3, 2), ResultFileError::SizeMismatch},
        {"last word cut short", rowShort, ResultFileError::SizeMismatch},
        {"a byte too many", rowLong, ResultFileError::SizeMismatch},
        {"1-byte value 100", ValueBytes(0, 0x100), ResultFileError::BadValue},
        {"2-byte value 10000", ValueBytes(1, 0x10000), ResultFileError::BadValue},
        {"1-byte value FF", ValueBytes(0, 0xFF), ResultFileError::None},
        {"4-byte value FFFFFFFF", ValueBytes(2, 0xFFFFFFFF), ResultFileError::None},
        {"half a header", Bytes{1, 0, 0, 0, 1, 0}, ResultFileError::BadHeader},
        {"empty", Bytes{}, ResultFileError::BadHeader},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = File("case.rst");
        Write(path, c.bytes);
        // The list starts with two known rows, so a refused load can be checked against them.
        ResultList list = TwoRowList();
        EXPECT_EQ(LoadResultFile(path, list), c.error);
        // An accepted file replaces the list, so only refusals are checked further.
        if (c.error == ResultFileError::None) continue;
        EXPECT_EQ(list.RowCount(), 2) << "a refused file leaves the list as it was";
        EXPECT_EQ(list.TextLine(0), "80000010 12345678 00000000");
        // Every refusal must have a message to show the user.
        EXPECT_FALSE(ResultFileMessage(c.error, path).empty());
    }
    ResultList list = TwoRowList();
    EXPECT_EQ(LoadResultFile(File("missing.rst"), list), ResultFileError::CannotOpen);
    EXPECT_EQ(list.RowCount(), 2);
}

TEST_F(ResultFiles, HugeFilesAreRefusedBeforeTheyAreRead) {
    const std::string path = File("huge.rst");
    {
        // This header passes the limits, so only the size can refuse the file. 31,999 rows of 33
        // words need 12 + 31999 × 33 × 4 = 4,223,880 bytes.
        std::ofstream file(path, std::ios::binary);
        const Bytes header = ResultBytes(2, 31999, 32, 0);
        file.write(reinterpret_cast<const char*>(header.data()), 12);
        // Seeking to 64 MiB and writing one byte makes the file that long without writing the
        // bytes in between.
        file.seekp(64 * 1024 * 1024);
        file.put(0);
    }
    ResultList list;
    EXPECT_EQ(LoadResultFile(path, list), ResultFileError::SizeMismatch);
    EXPECT_TRUE(list.Empty());
}

TEST_F(ResultFiles, TextExportWritesTheChosenRowsWithCrLf) {
    ResultList list = TwoRowList();
    // Marks row 1 only, so the Marked case writes just the second line.
    list.cursorRow = 1;
    list.ToggleMark();
    const std::string path = File("rows.txt");
    struct Case {
        ResultList::TextRows which;
        std::int32_t visible;
        std::int32_t top;
        const char* text;
    };
    // OnScreen writes `visible` rows starting at topRow and stops at the last row. With top 1 and
    // 5 visible, only row 1 exists to be written.
    const Case kCases[] = {
        {ResultList::TextRows::All, 0, 0,
         "80000010 12345678 00000000\r\n801FFFFC 00000001 00000002\r\n"},
        {ResultList::TextRows::Marked, 0, 0, "801FFFFC 00000001 00000002\r\n"},
        {ResultList::TextRows::OnScreen, 1, 0, "80000010 12345678 00000000\r\n"},
        {ResultList::TextRows::OnScreen, 5, 1, "801FFFFC 00000001 00000002\r\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        list.topRow = c.top;
        ASSERT_EQ(SaveResultText(path, list, c.which, c.visible), ResultFileError::None);
        const Bytes bytes = Read(path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.text);
    }
    std::string reason;
    // The optional reason receives the operating system's text for the failure.
    EXPECT_EQ(SaveResultText(File("no/such/dir.txt"), list, ResultList::TextRows::All, 0, &reason),
              ResultFileError::CannotWrite);
    EXPECT_EQ(reason, "No such file or directory");
    // Saving over the temporary directory's own path fails, because it is a directory.
    EXPECT_EQ(SaveResultFile(dir.path.string(), list, &reason), ResultFileError::CannotWrite);
    EXPECT_EQ(reason, "Is a directory");
    // The reason follows the window's text on its line; the file has a line of its own.
    EXPECT_EQ(ResultFileMessage(ResultFileError::CannotWrite, "x.txt", "No space left on device"),
              "書き込みエラー: No space left on device\nx.txt");
}

TEST_F(ResultFiles, AnEmptyListWritesNoFile) {
    ResultList list;
    // Saving an empty list reports success but creates no file.
    EXPECT_EQ(SaveResultFile(File("e.rst"), list), ResultFileError::None);
    EXPECT_FALSE(std::filesystem::exists(File("e.rst")));
}

}  // namespace
}  // namespace tavik
