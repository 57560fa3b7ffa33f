// The settings file: defaults, round trips byte for byte, damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so CR bytes and multi-byte UTF-8 come back unchanged for the byte-for-byte
// comparisons below.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode with truncation, so the file holds exactly the given bytes, CRs and NULs included;
// it does not create folders, which is why callers run create_directories first.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Each test gets its own scratch directory, and the settings file sits one level down in a "Tavik"
// folder that does not exist yet, so each test decides whether that folder or file is present.
struct ProfileFile : ::testing::Test {
    test::TempDir scratch;
    fs::path dir = scratch.path;
    fs::path file = dir / "Tavik" / "Tavik.ini";
};

// With no file on disk, load reports Missing, and every getter hands back the caller's default
// unchanged, negative ones included.
TEST_F(ProfileFile, FirstStartHasNoFileAndEveryKeyTakesItsDefault) {
    Profile profile(file);
    EXPECT_EQ(profile.load().status, Profile::LoadStatus::Missing);
    EXPECT_EQ(profile.getInt("TVK", "Port", 784), 784);
    EXPECT_EQ(profile.getInt("TVK", "DataMask", -1), -1);
    EXPECT_EQ(profile.getString("Main", "Dir", ""), "");
    EXPECT_FALSE(profile.contains("Main", "WindowX"));
}

// The scratch folder has no "Tavik" subfolder here, so a successful save must also create it.
TEST_F(ProfileFile, SavedKeysReadBackAndTheFileIsPlainUtf8) {
    Profile profile(file);
    profile.load();
    profile.writeInt("Main", "WindowX", 120);
    profile.writeInt("Main", "WindowY", -8);
    profile.writeString("Main", "Dir", "/home/user/ゲーム");
    profile.writeInt("TVK", "Port", 0x310);
    profile.writeInt("TVK", "DataMask", static_cast<int>(0xFFFFFFFFu));
    profile.writeInt("MemoryColor", "ダンプリスト:背景", 11010048);
    profile.writeInt("Main", "WindowX", 121);  // rewriting keeps the key's place
    std::string error;
    ASSERT_TRUE(profile.save(&error)) << error;

    // Sections come in the order they were first written, and keys in first-write order within
    // them, with one blank line between sections and none at the end; 0x310 is stored as decimal
    // 784 and 0xFFFFFFFF, passed through int, as -1.
    EXPECT_EQ(ReadFile(file),
              "[Main]\nWindowX=121\nWindowY=-8\nDir=/home/user/ゲーム\n\n"
              "[TVK]\nPort=784\nDataMask=-1\n\n"
              "[MemoryColor]\nダンプリスト:背景=11010048\n");

    Profile again(file);
    EXPECT_EQ(again.load().status, Profile::LoadStatus::Loaded);
    EXPECT_EQ(again.getInt("Main", "WindowX", 0), 121);
    EXPECT_EQ(again.getInt("Main", "WindowY", 0), -8);
    EXPECT_EQ(again.getString("Main", "Dir", ""), "/home/user/ゲーム");
    EXPECT_EQ(again.getInt("TVK", "DataMask", 0), -1);
    EXPECT_EQ(again.getInt("MemoryColor", "ダンプリスト:背景", 0), 11010048);
}

// The file is written by hand with CRLF line ends, a ';' comment line and blanks around '='; all
// of these still read as Loaded.
TEST_F(ProfileFile, ValuesAreReadAsSignedDecimalWithFallbacks) {
    fs::create_directories(file.parent_path());
    WriteFile(file,
              "; written by hand\r\n[TVK]\r\nPort = 800\r\nDataMask=4294967295\r\nAdrsMask=abc\r\n"
              "Caetla=12x\r\nBig=99999999999\r\n");
    Profile profile(file);
    ASSERT_EQ(profile.load().status, Profile::LoadStatus::Loaded);
    // "Port = 800" reads as 800, so blanks around the '=' and the value are trimmed.
    EXPECT_EQ(profile.getInt("TVK", "Port", 0), 800);
    EXPECT_EQ(profile.getInt("TVK", "DataMask", 0), -1);  // the same 32 bits
    // Not decimal ("abc"), trailing junk ("12x") and more than 32 bits (99999999999) each fall
    // back to the given default instead of a partial number.
    EXPECT_EQ(profile.getInt("TVK", "AdrsMask", 7), 7);
    EXPECT_EQ(profile.getInt("TVK", "Caetla", 7), 7);
    EXPECT_EQ(profile.getInt("TVK", "Big", 7), 7);
}

// For each damaged file: status Damaged, a message naming the path, defaults for every key, and a
// save that refuses, so a user's broken file is never replaced by defaults.
TEST_F(ProfileFile, DamagedFileGivesDefaultsAMessageAndIsNeverOverwritten) {
    struct Case {
        const char* what;
        std::string content;
    };
    // The first content is built with an explicit length of 9 because it begins with a NUL that
    // would otherwise end the string.
    const Case cases[] = {
        {"binary garbage", std::string("\x00\x01\xFE\xFF[TVK]", 9)},
        {"invalid UTF-8", "[TVK]\nPort=\xC3\x28\n"},
        {"a line that is no key", "[TVK]\nPort=784\nthis is not a setting\n"},
        {"a key before any section", "Port=784\n"},
        {"an unclosed section", "[TVK\nPort=784\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(file.parent_path());
        WriteFile(file, c.content);
        Profile profile(file);
        const auto result = profile.load();
        EXPECT_EQ(result.status, Profile::LoadStatus::Damaged);
        EXPECT_NE(result.message.find(file.string()), std::string::npos) << result.message;
        EXPECT_EQ(profile.getInt("TVK", "Port", 784), 784);

        // Even after a write, save must fail with a reason, and the damaged bytes on disk must
        // stay exactly as they were.
        profile.writeInt("TVK", "Port", 800);
        std::string error;
        EXPECT_FALSE(profile.save(&error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadFile(file), c.content);
    }
}

// A path that exists but cannot be read as a file counts as Damaged, not Missing, so nothing will
// be written over it.
TEST_F(ProfileFile, UnreadablePathIsReportedAsDamaged) {
    fs::create_directories(file);  // a directory where the file should be
    Profile profile(file);
    EXPECT_EQ(profile.load().status, Profile::LoadStatus::Damaged);
}

// A plain file named "Tavik" blocks the folder the save would create, so save must fail and
// explain why.
TEST_F(ProfileFile, SaveReportsAPlaceThatCannotBeWritten) {
    WriteFile(dir / "Tavik", "a file where the folder should be");
    Profile profile(file);
    profile.load();
    profile.writeInt("TVK", "Port", 784);
    std::string error;
    EXPECT_FALSE(profile.save(&error));
    EXPECT_FALSE(error.empty());
}

// A newline inside a value is stored as a blank, so the reloaded entry is "/a WindowX=5" and no
// separate WindowX key appears.
TEST_F(ProfileFile, LineBreaksInAStringCannotSplitTheEntry) {
    Profile profile(file);
    profile.load();
    profile.writeString("Main", "Dir", "/a\nWindowX=5");
    ASSERT_TRUE(profile.save());
    Profile again(file);
    ASSERT_EQ(again.load().status, Profile::LoadStatus::Loaded);
    EXPECT_EQ(again.getString("Main", "Dir", ""), "/a WindowX=5");
    EXPECT_FALSE(again.contains("Main", "WindowX"));
}

// A CR that does not end a line is treated as a blank and trimmed with the others, so "Dir =
// /games \r " reads as "/games" and a save and reload keep that value.
TEST_F(ProfileFile, StrayCarriageReturnsAreBlanksSoASaveChangesNoValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"[Main]\r\nDir=/games\r\r\n", "/games"},
        {"[Main]\nDir = /games \r \n", "/games"},
        {"[Main]\r\r\nDir=\r\n", ""},
    };
    for (const auto& [text, value] : cases) {
        fs::create_directories(file.parent_path());
        WriteFile(file, text);
        Profile profile(file);
        ASSERT_EQ(profile.load().status, Profile::LoadStatus::Loaded) << text;
        EXPECT_EQ(profile.getString("Main", "Dir", "?"), value) << text;
        ASSERT_TRUE(profile.save());
        Profile again(file);
        ASSERT_EQ(again.load().status, Profile::LoadStatus::Loaded);
        EXPECT_EQ(again.getString("Main", "Dir", "?"), value) << text;
    }
}

// A value the file cannot hold is refused at write time: the key keeps "/old" in memory, and after
// a save the reloaded file is still Loaded with "/old".
TEST_F(ProfileFile, AStringTheFileCannotHoldKeepsTheOldValueAndTheFileStaysReadable) {
    const std::pair<const char*, std::string> cases[] = {
        {"a directory named in Latin-1", "/caf\xE9"},
        {"a NUL byte", std::string("/a\0b", 4)},
    };
    for (const auto& [what, value] : cases) {
        SCOPED_TRACE(what);
        Profile profile(file);
        profile.load();
        profile.writeString("Main", "Dir", "/old");
        profile.writeString("Main", "Dir", value);
        EXPECT_EQ(profile.getString("Main", "Dir", ""), "/old");
        ASSERT_TRUE(profile.save());
        Profile again(file);
        ASSERT_EQ(again.load().status, Profile::LoadStatus::Loaded);
        EXPECT_EQ(again.getString("Main", "Dir", ""), "/old");
    }
}

// UTF-8 as RFC 3629 has it. A file holding a malformed sequence is damaged
// (defaults, the file left alone); a value holding one is not stored (the
// key keeps its value), so the file never holds what it could not read back.
TEST_F(ProfileFile, OnlyStrictUtf8IsReadOrStored) {
    // A clean case must load as Loaded and read back exactly; an unclean one must load as Damaged,
    // give the default and refuse to save.
    struct Case {
        const char* what;
        std::string bytes;
        bool clean;
    };
    const Case cases[] = {
        {"ASCII", "abc", true},
        {"the lowest two-byte form, U+0080", "\xC2\x80", true},
        {"the highest two-byte form, U+07FF", "\xDF\xBF", true},
        {"the lowest three-byte form, U+0800", "\xE0\xA0\x80", true},
        {"just below the surrogates, U+D7FF", "\xED\x9F\xBF", true},
        {"just above the surrogates, U+E000", "\xEE\x80\x80", true},
        {"U+FFFF", "\xEF\xBF\xBF", true},
        {"the lowest four-byte form, U+10000", "\xF0\x90\x80\x80", true},
        {"the highest code point, U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"Japanese text", "ゲーム", true},

        {"overlong '/' in two bytes", "\xC0\xAF", false},
        {"overlong U+007F in two bytes", "\xC1\xBF", false},
        {"overlong '/' in three bytes", "\xE0\x80\xAF", false},
        {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", false},
        {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", false},
        {"a lone high surrogate, U+D800", "\xED\xA0\x80", false},
        {"a lone low surrogate, U+DFFF", "\xED\xBF\xBF", false},
        {"a surrogate pair written as UTF-8", "\xED\xA0\xBD\xED\xB8\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"a lead byte of five bytes", "\xF8\x88\x80\x80\x80", false},
        {"FF", "\xFF", false},
        {"a lone continuation byte", "a\x80z", false},
        {"a three-byte form cut short at the end", "\xE3\x81", false},
        {"a four-byte form cut short at the end", "\xF0\x9F\x98", false},
        {"a second byte that continues nothing", "\xE3\x41\x81", false},
        {"a third byte that continues nothing", "\xE3\x81\x41", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(file.parent_path());
        // The tested bytes sit inside the Dir value, with another section after them.
        const std::string content = "[Main]\nDir=/games/" + c.bytes + "\n\n[TVK]\nPort=800\n";
        WriteFile(file, content);
        Profile loaded(file);
        const auto result = loaded.load();
        EXPECT_EQ(result.status,
                  c.clean ? Profile::LoadStatus::Loaded : Profile::LoadStatus::Damaged);
        if (c.clean) {
            EXPECT_EQ(loaded.getString("Main", "Dir", ""), "/games/" + c.bytes);
            ASSERT_TRUE(loaded.save());
        } else {
            EXPECT_EQ(loaded.getString("Main", "Dir", "none"), "none");
            EXPECT_FALSE(loaded.save());
        }
        // In both branches the file on disk is unchanged: a clean load saves the same bytes back,
        // and a damaged one is never written.
        EXPECT_EQ(ReadFile(file), content);

        // Removing the file makes the second half start from a Missing profile and test the write
        // path alone.
        fs::remove(file);
        Profile written(file);
        written.load();
        written.writeString("Main", "Dir", "/old");
        written.writeString("Main", "Dir", "/games/" + c.bytes);
        // Unclean bytes leave the key at "/old", so the saved file must always reload as Loaded.
        EXPECT_EQ(written.getString("Main", "Dir", ""), c.clean ? "/games/" + c.bytes : "/old");
        ASSERT_TRUE(written.save());
        Profile again(file);
        EXPECT_EQ(again.load().status, Profile::LoadStatus::Loaded);
    }
}

// findInt differs from getInt: it gives nullopt for anything that is not a signed decimal within
// [lowest, highest], with no wrapping, while blanks around the value are still trimmed.
TEST_F(ProfileFile, FindIntTakesOnlyNumbersInRangeAsWritten) {
    fs::create_directories(file.parent_path());
    WriteFile(file,
              "[K]\nPort=784\nNegative=-2147483648\nWrapped=4294967295\nLow=-1\nHigh=65536\n"
              "Text=12x\nEmpty=\nSpaced = 7 \n");
    Profile profile(file);
    ASSERT_EQ(profile.load().status, Profile::LoadStatus::Loaded);
    struct Case {
        const char* key;
        int lowest, highest;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"Port", 0, 0xFFFF, 784},
        {"Negative", INT32_MIN, INT32_MAX, INT32_MIN},
        {"Negative", 0, 1, std::nullopt},
        {"Wrapped", INT32_MIN, INT32_MAX, std::nullopt},  // not the -1 of getInt
        {"Low", 0, 0xFFFF, std::nullopt},
        {"High", 0, 0xFFFF, std::nullopt},
        {"Text", 0, 100, std::nullopt},
        {"Empty", 0, 100, std::nullopt},
        {"Spaced", 0, 100, 7},
        {"Absent", 0, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(profile.findInt("K", c.key, c.lowest, c.highest), c.expected);
    }
}

// The save fails after a successful load, its message names the file, and the folder listing holds
// only the original name, so no temporary file is left behind.
TEST_F(ProfileFile, AFailedSaveLeavesTheOldFileWholeAndNoTemporary) {
    fs::create_directories(file.parent_path());
    const std::string old = "[TVK]\nPort=784\n";
    WriteFile(file, old);
    Profile profile(file);
    ASSERT_EQ(profile.load().status, Profile::LoadStatus::Loaded);
    profile.writeInt("TVK", "Port", 800);
    // The settings file turned into a folder while the program ran.
    fs::remove(file);
    // The folder at the file's path has an entry inside, so it is not empty.
    fs::create_directories(file / "inside");
    std::string error;
    EXPECT_FALSE(profile.save(&error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Tavik.ini"});
}

// A key given twice in a section keeps its first place and its last value; a
// section given twice stays two sections, the first answering for a key both
// hold and taking the keys written later.
TEST_F(ProfileFile, RepeatedKeysAndSectionsKeepTheirPlaces) {
    // Section A appears twice and x is given twice in its first copy. x reads 3 (last value), y
    // reads 2 (the first A answers, not the later 9), and w reads 4 from the second A, the only
    // one that holds it.
    fs::create_directories(file.parent_path());
    WriteFile(file, "[A]\nx=1\ny=2\nx=3\n[B]\nz=1\n[A]\ny=9\nw=4\n");
    Profile profile(file);
    ASSERT_EQ(profile.load().status, Profile::LoadStatus::Loaded);
    EXPECT_EQ(profile.getInt("A", "x", 0), 3);
    EXPECT_EQ(profile.getInt("A", "y", 0), 2);
    EXPECT_EQ(profile.getInt("A", "w", 0), 4);
    profile.writeInt("A", "y", 7);
    profile.writeInt("A", "v", 5);
    profile.writeInt("A", "w", 6);
    ASSERT_TRUE(profile.save());
    // x is saved once, in its first place; y=7 and the new keys v and w go to the first A, while
    // the second A keeps its own y=9 and w=4.
    EXPECT_EQ(ReadFile(file), "[A]\nx=3\ny=7\nv=5\nw=6\n\n[B]\nz=1\n\n[A]\ny=9\nw=4\n");
    EXPECT_EQ(profile.getInt("A", "w", 0), 6);
}

// 7919 shares no factor with 100000, so k * 7919 % kKeys gives each name from 0 to 99999 exactly
// once (k=1 gives Key7919, k=2 gives Key15838), and the largest product, 99999 * 7919, still fits
// in an int.
TEST_F(ProfileFile, AHundredThousandKeysInOneSectionLoadInTheirOrder) {
    constexpr int kKeys = 100'000;
    // Names out of sorted order, so the saved order can only be the file's.
    std::string text = "[Main]\nDir=/games\n\n[Many]\n";
    for (int k = 0; k < kKeys; ++k)
        text += "Key" + std::to_string(k * 7919 % kKeys) + '=' + std::to_string(k) + '\n';
    fs::create_directories(file.parent_path());
    WriteFile(file, text);
    Profile profile(file);
    ASSERT_EQ(profile.load().status, Profile::LoadStatus::Loaded);
    int wrong = 0;
    // Mismatches are counted instead of asserted one by one, so a failure reports one line and not
    // a hundred thousand.
    for (int k = 0; k < kKeys; ++k)
        wrong += profile.getInt("Many", "Key" + std::to_string(k * 7919 % kKeys), -1) != k;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(profile.getString("Main", "Dir", ""), "/games");
    ASSERT_TRUE(profile.save());
    // EXPECT_TRUE on == keeps a failure from printing two multi-megabyte strings, as EXPECT_EQ
    // would.
    EXPECT_TRUE(ReadFile(file) == text) << "the saved file is the loaded one, byte for byte";
}

// The default path is XDG_CONFIG_HOME/Tavik/Tavik.ini when that variable is set, and otherwise
// HOME/.config/Tavik/Tavik.ini, or ./.config/... when HOME is unset.
TEST(ProfilePath, DefaultFollowsXdgConfigHome) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv, which may invalidate the pointer getenv returned; it is
    // restored at the end only if it was set.
    const std::string keep = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", "/home/someone/cfg", 1);  // only a name: nothing is written there
    EXPECT_EQ(Profile::defaultPath(), fs::path("/home/someone/cfg/Tavik/Tavik.ini"));
    unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    EXPECT_EQ(Profile::defaultPath(),
              fs::path(home != nullptr ? home : ".") / ".config/Tavik/Tavik.ini");
    if (saved != nullptr) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

}  // namespace
}  // namespace tavik
