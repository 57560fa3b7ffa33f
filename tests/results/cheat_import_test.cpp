// Cheat files as emulator users download them, imported: every code a
// result line can hold becomes a line holding what the code writes, every
// other code is counted in one message by why it was left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cheat_test_files.h"
#include "results/cheat_rows.h"

namespace tavik {
namespace {

using CheatImportTest = test::CheatFilesOnDisk;
using test::Row;

// Runs cheat texts shaped like real downloads through ImportCheatFile and checks what it leaves in
// a result list. Each Downloaded case is written to disk and imported over a list that already
// holds a three-column line. Each is then checked three ways: the summary message, the reported
// row count, and the list's width and rows via ExpectImported. The cases cover separators, letter
// case, line ends, a byte-order mark, quoted and repeated keys, the count line, RetroArch's own
// address and value fields, and the reasons a code is counted as left out.
struct Downloaded {
    const char* what;
    std::string text;
    // The width the list takes: 0 for one-byte 30 codes, 1 for two-byte 80 codes, 2 for a word
    // written as two 80 lines. With mixed widths, the two width cases show the import keeping the
    // width most taken codes share, and on a tie the first code's width. Codes of the other widths
    // are counted as left out.
    int widthCode;
    // Offsets keep only the main-RAM part of the code's address, so 8009C6E4 becomes 0x9C6E4. For
    // a word, the half at the higher address gives the top sixteen bits, so 800A1B20 FFFF with
    // 800A1B22 000F gives 0x000FFFFF.
    std::vector<Row> rows;  // what the taken codes write, in file order
    // Codes taken, then after "left out:" one count per reason; the noun follows the count, as in
    // "1 code taken" against "2 codes taken".
    std::string message;
};

// A whole file as collections have them: a byte-order mark, CR LF, a
// description over two lines and one with quotes inside, a placeholder, a
// condition, an encrypted code, codes of three widths, a key given twice,
// the count quoted at the end and higher than the codes.
const char* const kRacer =
    "\xEF\xBB\xBF"
    "cheat0_desc = \"Infinite Turbo\"\r\n"
    "cheat0_code = \"8009C6E4 000A\"\r\n"
    "cheat0_enable = false\r\n"
    "\r\n"
    "cheat1_desc = \"Max Speed\r\n"
    "(Press Select)\"\r\n"
    "cheat1_code = \"D009C6F0 0100+8009C6E8 7FFF\"\r\n"
    "cheat1_enable = false\r\n"
    "\r\n"
    "cheat2_desc = \"Disable \"Fog\"\"\r\n"
    "cheat2_code = \"8009c6ec 0000\"\r\n"
    "cheat2_enable = 1\r\n"
    "\r\n"
    "cheat3_desc = \"Laps (fill in)\"\r\n"
    "cheat3_code = \"3009C6F2 00??\"\r\n"
    "\r\n"
    "cheat4_desc = \"Unlock All Tracks\"\r\n"
    "cheat4_code = \"800A1B20+FFFF+800A1B22+FFFF\"\r\n"
    "\r\n"
    "cheat5_desc = \"Always First (encrypted)\"\r\n"
    "cheat5_code = \"$85B3F1A2 0E6C\"\r\n"
    "\r\n"
    "cheat6_desc = \"Always First\"\r\n"
    "cheat6_code = \"3009C6F4 0001\"\r\n"
    "\r\n"
    "cheat2_code = \"8009C6EC 0001\"\r\n"
    "cheats = \"9\"\r\n";

// As RetroArch's cheat manager saves codes: one the emulator applies, one
// RetroArch applies itself from its address and value, every value quoted.
const char* const kSavedByRetroArch =
    "cheats = \"2\"\n"
    "\n"
    "cheat0_address = \"0\"\n"
    "cheat0_big_endian = \"false\"\n"
    "cheat0_cheat_type = \"1\"\n"
    "cheat0_code = \"8009C6E4+03E7\"\n"
    "cheat0_desc = \"Infinite Health\"\n"
    "cheat0_enable = \"false\"\n"
    "cheat0_handler = \"0\"\n"
    "cheat0_memory_search_size = \"3\"\n"
    "cheat0_repeat_count = \"1\"\n"
    "cheat0_rumble_type = \"0\"\n"
    "cheat0_value = \"0\"\n"
    "cheat1_address = \"640744\"\n"
    "cheat1_big_endian = \"false\"\n"
    "cheat1_cheat_type = \"1\"\n"
    "cheat1_code = \"\"\n"
    "cheat1_desc = \"Max Magic\"\n"
    "cheat1_enable = \"true\"\n"
    "cheat1_handler = \"1\"\n"
    "cheat1_memory_search_size = \"4\"\n"
    "cheat1_repeat_count = \"1\"\n"
    "cheat1_rumble_type = \"0\"\n"
    "cheat1_value = \"999\"\n";

// Each case starts from a list holding one line with three values, so matching rows exactly with
// one value column shows the import replaces what the list held rather than adding to it.
TEST_F(CheatImportTest, FilesAsEmulatorUsersHaveThem) {
    // In RetroArch's file, cheat1 has an empty code, so its decimal address 640744 and value 999
    // are read as offset 0x9C6E8 and value 0x03E7. In kRacer, the later cheat2_code replaces the
    // earlier one. cheat1 is a condition, cheat3 has a placeholder, cheat5 is encrypted, cheat4 is
    // a word and cheat6 a byte code, so the two 2-byte codes set the width. A count of 9 above the
    // codes found leaves none past the count.
    const Downloaded cases[] = {
        {"parted by '+', blanks, ':' and '-', lower-case hex",
         "cheats = 4\n"
         "cheat0_code = \"8009C6E4+03E7\"\n"
         "cheat1_code = \"8009c6e8 0001\"\n"
         "cheat2_code = \"800A1B20:FFFF\"\n"
         "cheat3_code = \"800A1B24-0063\"\n",
         1,
         {{0x9C6E4, 0x03E7}, {0x9C6E8, 0x0001}, {0xA1B20, 0xFFFF}, {0xA1B24, 0x0063}},
         "4 codes taken"},
        {"words of two 80 lines, either half first",
         "cheats = 2\n"
         "cheat0_code = \"800A1B20+FFFF+800A1B22+000F\"\n"
         "cheat1_code = \"800A1B26 0001+800A1B24 0002\"\n",
         2,
         {{0xA1B20, 0x000FFFFF}, {0xA1B24, 0x00010002}},
         "2 codes taken"},
        {"placeholders, encrypted codes and code types no line holds",
         "cheats = 11\n"
         "cheat0_code = \"8009C6E4 ????\"\n"
         "cheat1_code = \"800A1B40 0063\"\n"
         "cheat2_code = \"800A1B20 00??\"\n"
         "cheat3_code = \"$85B3F1A2 0E6C\"\n"
         "cheat4_code = \"D009C6E4 0000+8009C6E4 03E7\"\n"
         "cheat5_code = \"E009C6E4 0001+3009C6E6 0063\"\n"
         "cheat6_code = \"50000A02 0000+8009C6E4 03E7\"\n"
         "cheat7_code = \"1009C6E4 0001\"\n"
         "cheat8_code = \"1109C6E4 0001\"\n"
         "cheat9_code = \"C2000000 0010+80000000 0000\"\n"
         "cheat10_code = \"8009C6EC 270F\"\n",
         1,
         {{0xA1B40, 0x0063}, {0x9C6EC, 0x270F}},
         "2 codes taken; left out: 2 with placeholders, 1 encrypted, 2 condition codes, 2 "
         "increment or decrement codes, 1 slide code, 1 of another type"},
        {"odd shapes",
         "cheats = 3\n"
         "cheat0_code = \"A7051C80 007D0064\"\n"
         "cheat1_code = \"D00A+546C+8009+C6E4\"\n"
         "cheat2_code = \"3009C6F2 0005\"\n",
         0,
         {{0x9C6F2, 0x05}},
         "1 code taken; left out: 2 unreadable"},
        {"a description over two lines and one with quotes inside",
         "cheats = 2\n"
         "cheat0_desc = \"Infinite\n"
         "Health\"\n"
         "cheat0_code = \"8009C6E4 03E7\"\n"
         "cheat1_desc = \"Disable \"The Glow\"\"\n"
         "cheat1_code = \"800A1B20 0000\"\n",
         1,
         {{0x9C6E4, 0x03E7}, {0xA1B20, 0x0000}},
         "2 codes taken"},
        {"fewer codes than counted, a key given twice, enable 1 and true",
         "cheats = 5\n"
         "cheat0_code = \"8009C6E4 0001\"\n"
         "cheat0_enable = 1\n"
         "cheat2_code = \"8009C6E8 0002\"\n"
         "cheat2_enable = true\n"
         "cheat0_code = \"8009C6E4 03E7\"\n",
         1,
         {{0x9C6E4, 0x03E7}, {0x9C6E8, 0x0002}},
         "2 codes taken"},
        {"the count quoted at the end, CR LF, a byte-order mark",
         "\xEF\xBB\xBF"
         "cheat0_desc = \"Lives\"\r\n"
         "cheat0_code = \"30011050 0009\"\r\n"
         "cheat1_code = \"30011051 0001\"\r\n"
         "cheats = \"2\"\r\n",
         0,
         {{0x11050, 0x09}, {0x11051, 0x01}},
         "2 codes taken"},
        {"CR line ends",
         "cheats = 1\rcheat0_desc = \"Time\"\rcheat0_code = \"80011048 0032\"\r",
         1,
         {{0x11048, 0x0032}},
         "1 code taken"},
        {"RetroArch's address and value, no code",
         kSavedByRetroArch,
         1,
         {{0x9C6E4, 0x03E7}, {0x9C6E8, 0x03E7}},
         "2 codes taken"},
        {"1-byte and 2-byte codes: the more common width",
         "cheats = 5\n"
         "cheat0_code = \"8009C6E4 03E7\"\n"
         "cheat1_code = \"3009C6F2 0005\"\n"
         "cheat2_code = \"3009C6F3 0001\"\n"
         "cheat3_code = \"8009C6E8 0001\"\n"
         "cheat4_code = \"3009C6F4 00FF\"\n",
         0,
         {{0x9C6F2, 0x05}, {0x9C6F3, 0x01}, {0x9C6F4, 0xFF}},
         "3 codes taken; left out: 2 of other widths"},
        {"as many of each width: the first code's",
         "cheats = 2\n"
         "cheat0_code = \"8009C6E4 03E7\"\n"
         "cheat1_code = \"3009C6F2 0005\"\n",
         1,
         {{0x9C6E4, 0x03E7}},
         "1 code taken; left out: 1 of another width"},
        {"no code, past the count, and 30 and 80 lines no line holds",
         "cheats = 5\n"
         "cheat0_code = \"80011048 0032\"\n"
         "cheat1_desc = \"Coming soon\"\n"
         "cheat2_code = \"80011049 0001\"\n"
         "cheat3_code = \"80011048 0001+8001104C 0002\"\n"
         "cheat4_code = \"80200000 0001\"\n"
         "cheat5_code = \"8001104C 0001\"\n",
         1,
         {{0x11048, 0x0032}},
         "1 code taken; left out: 1 outside main RAM, 1 writing more than one value, 1 "
         "unaligned, 1 without a code, 1 past the count"},
        {"a whole downloaded file",
         kRacer,
         1,
         {{0x9C6E4, 0x000A}, {0x9C6EC, 0x0001}},
         "2 codes taken; left out: 1 with placeholders, 1 encrypted, 1 condition code, 2 of "
         "other widths"},
    };
    // In the "no code, past the count" case, cheats = 5 makes cheat5 past the count although it is
    // a valid code, and cheat1 has only a description. cheat2, cheat3 and cheat4 fall to
    // alignment, several values and main RAM.
    for (const Downloaded& c : cases) {
        // Names the case in any failure, since all cases run inside one test.
        SCOPED_TRACE(c.what);
        // Each case writes the same file name, overwriting the previous case's text.
        const std::string path = Write("codes.cht", c.text);
        ResultList list;
        list.Assign(2, 3, {0x100, 1, 2, 3});  // the list the user had
        const CheatImport import = ImportCheatFile(path, list);
        // ASSERT returns from the whole test, so cases after a failed import do not run; the
        // import's error text is printed with the failure.
        ASSERT_TRUE(import.ok()) << import.error;
        EXPECT_EQ(import.message, c.message);
        // rows is the import's own count of lines produced, compared as its int32 type.
        EXPECT_EQ(import.rows, static_cast<std::int32_t>(c.rows.size()));
        test::ExpectImported(list, c.widthCode, c.rows);
    }
}

}  // namespace
}  // namespace tavik
