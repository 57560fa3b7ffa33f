// The cheat file ".cht" byte for byte as Tavik writes it, its keys read as
// RetroArch reads them, RetroArch's own form of a code, and the files that
// are no cheat files or hold nothing to take, refused naming the line, the
// result list left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cheat_test_files.h"
#include "results/cheat_file.h"
#include "results/cheat_rows.h"
#include "results/result_file.h"

namespace tavik {
namespace {

// The flat lists passed to Assign hold rows of one address followed by values: three numbers per
// row when the second argument is 2, two when it is 1. WorkingList gives row 0 active column 1 and
// marks row 1, which the refusal tests later check are untouched.
struct CheatFiles : test::CheatFilesOnDisk {
    // A list the user works on: one line marked, one code on.
    static ResultList WorkingList() {
        ResultList list;
        list.Assign(1, 2, {0x11048, 0x5A, 0x32, 0x1104C, 1, 2});
        list.SetActiveColumn(0, 1);
        list.cursorRow = 1;
        list.ToggleMark();
        return list;
    }
};

// Row 0 takes column 1 (0x32) and row 2 takes column 0 (0xFFFF). Row 1 has no active column, so it
// makes no code, the count is 2, and the entries are numbered cheat0 and cheat1 with no gap.
TEST_F(CheatFiles, ActiveCodesWrittenByteForByte) {
    ResultList list;
    list.Assign(1, 2, {0x11048, 0x5A, 0x32, 0x1104C, 1, 2, 0x11050, 0xFFFF, 0});
    list.SetActiveColumn(0, 1);
    list.SetActiveColumn(2, 0);
    list.cursorRow = 1;
    list.ToggleMark();  // marks play no part in the active code list
    const CheatSelection selection = SelectCheatCodes(list, CheatRows::Active);
    ASSERT_TRUE(selection.ok()) << selection.error;

    const std::string path = dir.File("codes.cht");
    ASSERT_EQ(SaveCheatFile(path, selection.codes), CheatFileStatus::Ok);
    EXPECT_EQ(Read(path),
              "cheats = 2\n"
              "\n"
              "cheat0_desc = \"80011048 (2 bytes) = 0032\"\n"
              "cheat0_code = \"80011048 0032\"\n"
              "cheat0_enable = false\n"
              "\n"
              "cheat1_desc = \"80011050 (2 bytes) = FFFF\"\n"
              "cheat1_code = \"80011050 FFFF\"\n"
              "cheat1_enable = false\n");
    // CodeLinesText writes the same code lines as the .cht file, one per line, without
    // descriptions.
    EXPECT_EQ(CodeLinesText(selection.codes), "80011048 0032\n80011050 FFFF\n");
}

// A 4-byte value is split into two 16-bit lines: 0x12345678 at 1FFFFC becomes 5678 at 801FFFFC and
// 1234 at 801FFFFE, joined by '+' in the .cht file but on separate lines in the text form.
TEST_F(CheatFiles, AWordIsOneCodeOfTwoLines) {
    ResultList list;
    list.Assign(2, 1, {0x1FFFFC, 0x12345678});
    list.SetActiveColumn(0, 0);
    const CheatSelection selection = SelectCheatCodes(list, CheatRows::Active);
    ASSERT_TRUE(selection.ok()) << selection.error;
    EXPECT_EQ(EncodeCheatFile(selection.codes),
              "cheats = 1\n"
              "\n"
              "cheat0_desc = \"801FFFFC (4 bytes) = 12345678\"\n"
              "cheat0_code = \"801FFFFC 5678+801FFFFE 1234\"\n"
              "cheat0_enable = false\n");
    EXPECT_EQ(CodeLinesText(selection.codes), "801FFFFC 5678\n801FFFFE 1234\n");
}

TEST_F(CheatFiles, NoCodesIsACountOfNothing) {
    EXPECT_EQ(EncodeCheatFile({}), "cheats = 0\n");
    EXPECT_EQ(CodeLinesText({}), "");
}

TEST_F(CheatFiles, KeysAsRetroArchReadsThem) {
    const std::string code = "cheat0_code = \"8009C6E4 03E7\"\n";
    struct Case {
        const char* what;
        std::string text;
        std::string desc;
        std::string lines;  // cheat0's, as Tavik writes them
        bool enabled = false;
        int fileLine = 2;
    };
    const Case cases[] = {
        {"a value runs to the next quote",
         "cheats = 1\n" + code + "cheat0_desc = \"Disable \"The Glow\"\"\n", "Disable ",
         "8009C6E4 03E7"},
        {"a description over two lines",
         "cheats = 1\n" + code + "cheat0_desc = \"Infinite\nHealth\"\n", "Infinite",
         "8009C6E4 03E7"},
        {"an unclosed quote runs to the line's end",
         "cheats = 1\n" + code + "cheat0_desc = \"Lives\n", "Lives", "8009C6E4 03E7"},
        {"a key given twice: the last counts",
         "cheats = 1\ncheat0_code = \"8009C6E4 0001\"\ncheat0_desc = \"x\"\n" + code +
             "cheat0_desc = \"Health\"\n",
         "Health", "8009C6E4 03E7", false, 4},
        {"enable 1", "cheats = 1\n" + code + "cheat0_enable = 1\n", "", "8009C6E4 03E7", true},
        {"enable true, quoted", "cheats = 1\n" + code + "cheat0_enable = \"true\"\n", "",
         "8009C6E4 03E7", true},
        {"enable in capitals is off", "cheats = 1\n" + code + "cheat0_enable = TRUE\n", "",
         "8009C6E4 03E7"},
        {"the count at the end, quoted", code + "cheats = \"1\"\n", "", "8009C6E4 03E7", false, 1},
        {"no blanks, tabs, comments after a value",
         "cheats=1\n# Infinite Health\n\tcheat0_desc=\"Health\" # max\ncheat0_code=8009C6E4+03E7 # "
         "999\n",
         "Health", "8009C6E4 03E7", false, 4},
        {"a bare value runs to a blank", "cheats = 1\ncheat0_code = 8009C6E4 03E7\n", "", ""},
        {"an empty value", "cheats = 1\n" + code + "cheat0_desc =\n", "", "8009C6E4 03E7"},
        {"lines without '=', unknown keys and keys numbered otherwise",
         "cheats = 1\nCheats for Demo Racer\ntitle = \"Demo Racer\"\n" + code +
             "cheat00_code = \"80000000 0001\"\ncheatA_code = \"80000000 0001\"\n"
             "cheat0_handler = \"0\"\ncheat0_rumble_type = \"0\"\n",
         "", "8009C6E4 03E7", false, 4},
        {"CR line ends", "cheats = 1\rcheat0_desc = \"Time\"\r\r" + code.substr(0, code.size() - 1),
         "Time", "8009C6E4 03E7", false, 4},
        {"CR LF line ends and a byte-order mark",
         "\xEF\xBB\xBF"
         "cheats = 1\r\n\r\ncheat0_desc = \"Time\"\r\ncheat0_code = \"8009C6E4 03E7\"\r\n",
         "Time", "8009C6E4 03E7", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheatFileRead read = DecodeCheatFile(c.text);
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.codes.size(), 1u);
        EXPECT_EQ(read.codes[0].desc, c.desc);
        EXPECT_EQ(CodeText(read.codes[0].lines), c.lines);
        EXPECT_EQ(read.codes[0].enabled, c.enabled);
        EXPECT_EQ(read.codes[0].fileLine, c.fileLine);
    }
}

// Here cheat0_code is empty and the address is decimal (69712 is 0x11050). memory_search_size 3
// gives an 8-bit "30" line, 4 a 16-bit "80" line, and 5 two 16-bit lines; values are decimal, so
// 999 gives 03E7 and big-endian 4660 (0x1234) gives 3412.
TEST_F(CheatFiles, RetroArchsOwnFormOfACode) {
    // cheat0 as RetroArch's cheat manager saves a code it applies itself.
    const auto file = [](const std::string& keys) {
        return "cheats = 1\ncheat0_desc = \"Lives\"\ncheat0_code = \"\"\ncheat0_handler = \"1\"\n"
               "cheat0_address = \"69712\"\n" +  // 011050
               keys;
    };
    struct Case {
        const char* what;
        std::string keys;
        std::string lines;  // what it writes, when a line can hold it
        CodeKind reason = CodeKind::Cell;
    };
    // Cases that cannot become lines leave lines empty and give the reason: 2097152 is 0x200000,
    // past main RAM, and a 32-bit write at 2097150 runs over its end.
    const Case cases[] = {
        {"8 bits", "cheat0_value = \"9\"\ncheat0_memory_search_size = \"3\"\n", "30011050 0009"},
        {"8 bits when no size is given", "cheat0_value = \"255\"\n", "30011050 00FF"},
        {"16 bits", "cheat0_value = \"999\"\ncheat0_memory_search_size = \"4\"\n", "80011050 03E7"},
        {"32 bits", "cheat0_value = \"305419896\"\ncheat0_memory_search_size = \"5\"\n",
         "80011050 5678+80011052 1234"},
        {"16 bits big-endian",
         "cheat0_value = \"4660\"\ncheat0_memory_search_size = \"4\"\n"
         "cheat0_big_endian = \"true\"\n",
         "80011050 3412"},
        {"little-endian",
         "cheat0_value = \"4660\"\ncheat0_memory_search_size = \"4\"\n"
         "cheat0_big_endian = \"false\"\ncheat0_cheat_type = \"1\"\ncheat0_repeat_count = \"1\"\n"
         "cheat0_address_bit_position = \"0\"\n",
         "80011050 1234"},
        {"4 bits", "cheat0_value = \"9\"\ncheat0_memory_search_size = \"2\"\n", "",
         CodeKind::OtherType},
        {"a value over 8 bits", "cheat0_value = \"256\"\n", "", CodeKind::Unreadable},
        {"a value in hex", "cheat0_value = \"0x10\"\n", "", CodeKind::Unreadable},
        {"increase", "cheat0_value = \"1\"\ncheat0_cheat_type = \"2\"\n", "", CodeKind::Increment},
        {"decrease", "cheat0_value = \"1\"\ncheat0_cheat_type = \"3\"\n", "", CodeKind::Increment},
        {"run the next if equal", "cheat0_value = \"1\"\ncheat0_cheat_type = \"4\"\n", "",
         CodeKind::Conditional},
        {"run the next if greater", "cheat0_value = \"1\"\ncheat0_cheat_type = \"7\"\n", "",
         CodeKind::Conditional},
        {"switched off", "cheat0_value = \"1\"\ncheat0_cheat_type = \"0\"\n", "",
         CodeKind::OtherType},
        {"repeated", "cheat0_value = \"1\"\ncheat0_repeat_count = \"8\"\n", "", CodeKind::Slide},
        {"16 bits on an odd address",
         "cheat0_value = \"1\"\ncheat0_memory_search_size = \"4\"\n"
         "cheat0_address = \"69713\"\n",
         "", CodeKind::Unaligned},
        {"past main RAM", "cheat0_value = \"1\"\ncheat0_address = \"2097152\"\n", "",
         CodeKind::OutsideMainRam},
        {"32 bits over main RAM's end",
         "cheat0_value = \"1\"\ncheat0_memory_search_size = \"5\"\n"
         "cheat0_address = \"2097150\"\n",
         "", CodeKind::OutsideMainRam},
        {"no value", "", "", CodeKind::NoCode},
        // The emulator's handler takes the code when there is one.
        {"a code beside",
         "cheat0_value = \"9\"\ncheat0_handler = \"0\"\ncheat0_code = \"8009C6E4 03E7\"\n",
         "8009C6E4 03E7"},
        {"RetroArch's handler takes address and value",
         "cheat0_value = \"9\"\ncheat0_code = \"8009C6E4 03E7\"\n", "30011050 0009"},
    };
    // The last two cases rely on the last key winning: an added cheat0_handler = "0" overrides the
    // "1" from file(), so the code text is taken, while without it the address and value are used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheatFileRead read = DecodeCheatFile(file(c.keys));
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.codes.size(), 1u);
        EXPECT_EQ(CodeText(read.codes[0].lines), c.lines);
        EXPECT_EQ(read.codes[0].reason, c.reason);
        EXPECT_EQ(read.codes[0].desc, "Lives");
    }
}

// Each refusal must give the message, a newline and the path, and leave the working list exactly
// as it was: same encoded bytes, same active column, same mark.
TEST_F(CheatFiles, FilesWithNothingToTakeAreRefusedNamingTheLine) {
    const std::string code = "cheat0_code = \"8009C6E4 03E7\"\n";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // The first text is built with an explicit length of 17 because it starts with NUL. The
    // expected errors show control bytes escaped as \xNN or \t, and the long line cut after 39
    // 'a's, before the two-byte é, ending in "...".
    const Case cases[] = {
        {"a file of no keys, control characters shown escaped",
         std::string("\x00\x01SAVE\x1B[2J\t\x7F\nmore", 17),
         "line 1: not a cheat file: \"\\x00\\x01SAVE\\x1B[2J\\t\\x7F\" is not KEY = VALUE, and no "
         "line gives cheats = N"},
        {"the first line that is no key",
         "# exported\n\nvideo_driver = \"gl\"\n" + std::string(39, 'a') + "\xC3\xA9" + "bc\n",
         "line 4: not a cheat file: \"" + std::string(39, 'a') +
             "...\" is not KEY = VALUE, and no line gives cheats = N"},
        {"keys but no count", "video_driver = \"gl\"\n" + code,
         "Not a cheat file: no line gives cheats = N"},
        {"an empty file", "", "Not a cheat file: no line gives cheats = N"},
        {"a count that is no number", "# codes\ncheats = ten\n" + code,
         "line 2: cheats = \"ten\" is not a number of codes"},
        {"a count past 32 bits", "cheats = 4294967296\n" + code,
         "line 1: cheats = \"4294967296\" is not a number of codes"},
        {"a count with a tab", "cheats = \"\t1\"\n" + code,
         "line 1: cheats = \"\\t1\" is not a number of codes"},
        {"a count of nothing", "cheats = 0\n" + code,
         "line 1: cheats = 0: the file holds no codes"},
        {"a count and no codes", "cheats = 2\ncheat_code = \"8009C6E4 03E7\"\n",
         "line 1: cheats = 2, but the file holds no codes"},
        {"no code a line can hold",
         "cheats = 3\n\ncheat1_desc = \"Lives (fill in)\"\ncheat1_code = \"3009C6F2 00??\"\n"
         "cheat0_code = \"D009C6F0 0100+8009C6E8 7FFF\"\n",
         "line 4: no code can be taken; left out: 1 with placeholders, 1 condition code"},
        {"codes past the count only", "cheats = 1\n\ncheat1_code = \"8009C6E4 03E7\"\n",
         "line 3: no code can be taken; left out: 1 past the count"},
        {"a description only", "cheats = 1\ncheat0_desc = \"Lives\"\n",
         "line 2: no code can be taken; left out: 1 without a code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("refused.cht", c.text);
        // The list is rebuilt for each case, so a change made by one refusal cannot hide behind
        // another.
        ResultList list = WorkingList();
        const std::vector<std::uint8_t> before = EncodeResultFile(list);
        const CheatImport import = ImportCheatFile(path, list);
        EXPECT_EQ(import.error, c.error + "\n" + path);
        EXPECT_EQ(EncodeResultFile(list), before);
        EXPECT_EQ(list.ActiveColumn(0), 1);
        EXPECT_TRUE(list.Marked(1));
    }
}

// Refusals on opening, a size limit checked before content, and a failed write that reports the
// system's reason and creates no folder along the missing path.
TEST_F(CheatFiles, FilesThatCannotBeReadOrWritten) {
    ResultList list = WorkingList();
    const std::vector<std::uint8_t> before = EncodeResultFile(list);

    const std::string missing = dir.File("missing.cht");
    EXPECT_EQ(ImportCheatFile(missing, list).error, "Cannot open the cheat file\n" + missing);

    // Past 4 MiB a file is no cheat list, however it starts.
    std::string huge = "cheats = 0\n";
    // The text starts with a well-formed count line but is padded with '#' to one byte past
    // kMaxCheatFileSize, so size alone must refuse it.
    huge.resize(kMaxCheatFileSize + 1, '#');
    const std::string big = Write("big.cht", huge);
    EXPECT_EQ(ImportCheatFile(big, list).error, "Not a cheat file (larger than 4 MiB)\n" + big);
    EXPECT_EQ(EncodeResultFile(list), before);

    const std::string nowhere = dir.File("no/such/folder/out.cht");
    std::string reason;
    EXPECT_EQ(SaveCheatFile(nowhere, {}, &reason), CheatFileStatus::CannotWrite);
    EXPECT_EQ(reason, "No such file or directory");
    // CheatFileMessage puts a heading before the reason and the path on the next line.
    EXPECT_EQ(CheatFileMessage(CheatFileStatus::CannotWrite, nowhere, reason),
              "書き込みエラー: No such file or directory\n" + nowhere);
    EXPECT_FALSE(std::filesystem::exists(dir.File("no")));
}

}  // namespace
}  // namespace tavik
