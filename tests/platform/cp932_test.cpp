// CP932 texts of labels, comments and observe titles: the crossings to and
// from UTF-8, and cuts that never split a two-byte character.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace tavik {
namespace {

// "ﾗﾍﾞﾙ" (half-width katakana, one byte each) and "日本語" (two bytes each).
const std::string kKatakanaCp932 = "\xD7\xCD\xDE\xD9";
const std::string kKatakanaUtf8 = "ﾗﾍﾞﾙ";
const std::string kKanjiCp932 = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string kKanjiUtf8 = "日本語";

TEST(Cp932, ConvertsBothWays) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case kCases[] = {
        {"main_loop", "main_loop"},
        {kKatakanaCp932, kKatakanaUtf8},
        {kKanjiCp932, kKanjiUtf8},
        {"a" + kKanjiCp932 + "z", "a日本語z"},
        // 5C and 7E stay ASCII; the full-width forms have codes of their own.
        {"\\~\x81\x5F", "\\~＼"},
        {"", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
        EXPECT_EQ(Utf8ToCp932Exact(c.utf8), c.cp932);
    }
}

TEST(Cp932, MarksWhatHasNoCharacterWithAQuestionMark) {
    // A lead byte at the end, a pair with no character, a lone byte 80.
    EXPECT_EQ(Cp932ToUtf8("ab\x93"), "ab?");
    EXPECT_EQ(Cp932ToUtf8("\x85\x40x"), "?x");
    EXPECT_EQ(Cp932ToUtf8("\x80"
                          "A"),
              "?A");
    // A lead byte before a byte that cannot follow it: only the lead is lost.
    EXPECT_EQ(Cp932ToUtf8("\x93 A"), "? A");

    // Characters CP932 lacks, and bytes that are no UTF-8.
    EXPECT_EQ(Utf8ToCp932("a😀b"), "a?b");
    EXPECT_EQ(Utf8ToCp932("a\xFF"
                          "b"),
              "a?b");
    EXPECT_EQ(Utf8ToCp932Exact("a😀b"), std::nullopt);
    EXPECT_EQ(Utf8ToCp932Exact("a\xC3"), std::nullopt);
}

TEST(Cp932, FitsNeverSplitACharacter) {
    // "a日本語" is 1 + 3 × 2 bytes: odd limits fall between the two bytes of a
    // kanji and keep only the whole ones before it.
    const std::string text = "a" + kKanjiCp932;
    struct Case {
        std::size_t max;
        std::size_t length;
    };
    const Case kCases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 5}, {7, 7}, {99, 7}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.max);
        EXPECT_EQ(Cp932FitLength(text, c.max), c.length);
    }
    // Half-width katakana are single bytes: any limit cuts between them.
    EXPECT_EQ(Cp932Fit(kKatakanaCp932, 3), "\xD7\xCD\xDE");
    // A 16-byte field of kanji only: 15 bytes cut to 14.
    EXPECT_EQ(Cp932FitLength(kKanjiCp932 + kKanjiCp932 + kKanjiCp932, 15), 14u);
}

TEST(Cp932, FitsEndAtAZeroAndDropADanglingLeadByte) {
    using namespace std::string_literals;
    EXPECT_EQ(Cp932Fit("abc\0def"s, 15), "abc");
    // A lead byte whose second byte is the terminator or missing.
    EXPECT_EQ(Cp932Fit("ab\x93\0"s, 15), "ab");
    EXPECT_EQ(Cp932Fit("ab\x93"s, 15), "ab");
    EXPECT_EQ(Cp932Fit("\0abc"s, 15), "");
}

}  // namespace
}  // namespace tavik
