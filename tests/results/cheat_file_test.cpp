// The cheat file ".cht" byte for byte as Tavik writes it, the forms other
// programs write that it reads, and the damaged files it refuses whole,
// naming the line, with the result list left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "results/cheat_file.h"
#include "results/cheat_rows.h"
#include "results/result_file.h"
#include "cheat_test_files.h"

namespace tavik {
namespace {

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
              "cheat0_code = \"80011048+0032\"\n"
              "cheat0_enable = false\n"
              "\n"
              "cheat1_desc = \"80011050 (2 bytes) = FFFF\"\n"
              "cheat1_code = \"80011050+FFFF\"\n"
              "cheat1_enable = false\n");
    EXPECT_EQ(CodeLinesText(selection.codes), "80011048 0032\n80011050 FFFF\n");
}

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
              "cheat0_code = \"801FFFFC+5678+801FFFFE+1234\"\n"
              "cheat0_enable = false\n");
    EXPECT_EQ(CodeLinesText(selection.codes), "801FFFFC 5678\n801FFFFE 1234\n");
}

TEST_F(CheatFiles, NoCodesIsACountOfNothing) {
    EXPECT_EQ(EncodeCheatFile({}), "cheats = 0\n");
    EXPECT_EQ(CodeLinesText({}), "");
}

TEST_F(CheatFiles, FormsOtherProgramsWrite) {
    // Quoted values, CR LF, a BOM, comments, keys out of order, lower-case
    // hex, blanks in the code, fields Tavik does not use.
    const std::string text =
        "\xEF\xBB\xBF# lives and time\r\n"
        "cheats = \"2\"\r\n"
        "\r\n"
        "cheat1_code = \"80011048 0032\"\r\n"
        "cheat1_desc = \"Time\"  # keep it\r\n"
        "  cheat0_desc = \"Lives = 9\"\r\n"
        "cheat0_code = \"8001104c 0009\"\r\n"
        "cheat0_enable = \"TRUE\"\r\n"
        "cheat0_handler = \"0\"\r\n"
        "cheat1_enable=false";
    const CheatFileRead read = DecodeCheatFile(text);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.codes.size(), 2u);
    EXPECT_EQ(read.codes[0].desc, "Lives = 9");
    EXPECT_TRUE(read.codes[0].enabled);
    EXPECT_EQ(CodeText(read.codes[0].lines), "8001104C+0009");
    EXPECT_EQ(read.codes[0].fileLine, 7);
    EXPECT_EQ(read.codes[1].desc, "Time");
    EXPECT_FALSE(read.codes[1].enabled);
    EXPECT_EQ(CodeText(read.codes[1].lines), "80011048+0032");
}

TEST_F(CheatFiles, DamagedFilesAreRefusedWholeNamingTheLine) {
    const std::string code = "cheat0_code = \"80011048+0032\"\n";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"no equals sign", "cheats = 1\ncheat0_code \"80011048+0032\"\n",
         "line 2: no \"=\" (a line is KEY = VALUE)"},
        {"no key", "cheats = 1\n= \"80011048+0032\"\n", "line 2: no key before \"=\""},
        {"no value", "cheats = 1\ncheat0_desc =\n" + code, "line 2: no value after \"=\""},
        {"unterminated quotes", "cheats = 1\ncheat0_desc = \"Lives\n" + code,
         "line 2: unterminated quotes"},
        {"text after the quotes", "cheats = 1\ncheat0_desc = \"Lives\" 9\n" + code,
         "line 2: text after the closing quote"},
        {"a bare value with blanks", "cheats = 1\n" + code + "cheat0_enable = no way\n",
         "line 3: a value with blanks or quotes must stand in quotes"},
        {"bad hex", "cheats = 1\ncheat0_code = \"8001104G+0032\"\n",
         "line 2: cheat0_code: bad hex \"8001104G\""},
        {"a short value", "cheats = 1\ncheat0_code = \"80011048+032\"\n",
         "line 2: cheat0_code: \"032\" is not 4 hex digits"},
        {"an address without value", "cheats = 1\ncheat0_code = \"80011048+0032+8001104A\"\n",
         "line 2: cheat0_code: 8001104A has no value"},
        {"an address past main RAM", "cheats = 1\ncheat0_code = \"80200000+0032\"\n",
         "line 2: cheat0_code: 80200000 0032 lies outside main RAM (000000-1FFFFF)"},
        {"a word's high half past main RAM",
         "cheats = 1\ncheat0_code = \"801FFFFE+0000+80200000+0000\"\n",
         "line 2: cheat0_code: 80200000 0000 lies outside main RAM (000000-1FFFFF)"},
        {"a byte code with a 16-bit value", "cheats = 1\ncheat0_code = \"30011050+0100\"\n",
         "line 2: cheat0_code: 30011050 0100 writes one byte but its value is over 00FF"},
        {"a count that is no number", "cheats = two\n" + code,
         "line 1: cheats must be a decimal count"},
        {"a negative count", "cheats = -1\n" + code, "line 1: cheats must be a decimal count"},
        {"more codes than a list holds", "cheats = 32001\n" + code,
         "line 1: more codes than a result list holds (32000)"},
        {"fewer codes than counted", "cheats = 2\n" + code,
         "line 1: cheats = 2 but cheat1 has no cheat1_code"},
        {"a code past the count", "cheats = 1\n" + code + "cheat1_code = \"80011048+0001\"\n",
         "line 3: cheat1 is beyond cheats = 1"},
        {"a code past a later count",
         "cheat0_code = \"80011048+0001\"\ncheat1_desc = \"x\"\ncheats = 1\n",
         "line 2: cheat1 is beyond cheats = 1"},
        {"no count", code, "no \"cheats = N\" line"},
        {"a code without its code key", "cheats = 1\ncheat0_desc = \"Lives\"\n",
         "line 1: cheats = 1 but cheat0 has no cheat0_code"},
        {"a key that is not numbered", "cheats = 1\n" + code + "cheatA_desc = \"x\"\n",
         "line 3: unknown key cheatA_desc (keys are cheats and cheatK_name)"},
        {"a number with a leading zero", "cheats = 1\n" + code + "cheat00_desc = \"x\"\n",
         "line 3: unknown key cheat00_desc (keys are cheats and cheatK_name)"},
        {"a key of no code", "cheats = 1\n" + code + "title = \"Demo\"\n",
         "line 3: unknown key title (keys are cheats and cheatK_name)"},
        {"the same code twice", "cheats = 1\n" + code + "\n" + code,
         "line 4: duplicate key cheat0_code (first on line 2)"},
        {"the count twice", "cheats = 1\n" + code + "cheats = 1\n",
         "line 3: duplicate key cheats (first on line 1)"},
        {"enable neither true nor false", "cheats = 1\n" + code + "cheat0_enable = yes\n",
         "line 3: cheat0_enable must be true or false"},
        {"two widths", "cheats = 2\n" + code + "cheat1_code = \"30011050+0003\"\n",
         "cheat1 (line 3) writes 1 byte, cheat0 (line 2) 2 bytes: a result list holds one "
         "width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("damaged.cht", c.text);
        ResultList list = WorkingList();
        const std::vector<std::uint8_t> before = EncodeResultFile(list);
        const CheatImport import = ImportCheatFile(path, list);
        EXPECT_EQ(import.error, c.error + "\n" + path);
        EXPECT_EQ(EncodeResultFile(list), before);
        EXPECT_EQ(list.ActiveColumn(0), 1);
        EXPECT_TRUE(list.Marked(1));
    }
}

TEST_F(CheatFiles, FilesThatCannotBeReadOrWritten) {
    ResultList list = WorkingList();
    const std::vector<std::uint8_t> before = EncodeResultFile(list);

    const std::string missing = dir.File("missing.cht");
    EXPECT_EQ(ImportCheatFile(missing, list).error, "Cannot open the cheat file\n" + missing);

    // Past 4 MiB a file is no cheat list, however it starts.
    std::string huge = "cheats = 0\n";
    huge.resize(kMaxCheatFileSize + 1, '#');
    const std::string big = Write("big.cht", huge);
    EXPECT_EQ(ImportCheatFile(big, list).error, "Not a cheat file (larger than 4 MiB)\n" + big);
    EXPECT_EQ(EncodeResultFile(list), before);

    const std::string nowhere = dir.File("no/such/folder/out.cht");
    EXPECT_EQ(SaveCheatFile(nowhere, {}), CheatFileStatus::CannotWrite);
    EXPECT_EQ(CheatFileMessage(CheatFileStatus::CannotWrite, nowhere),
              "書き込みエラー\n" + nowhere);
    EXPECT_FALSE(std::filesystem::exists(dir.File("no")));
}

}  // namespace
}  // namespace tavik
