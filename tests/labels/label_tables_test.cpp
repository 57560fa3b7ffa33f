// The label and comment tables: slot rules, cuts, and the UTF-8 the
// disassembler, the rows and the Jump dialog read.
#include <gtest/gtest.h>

#include <string>

#include "disasm/disassembler.h"
#include "labels/comment_table.h"
#include "labels/label_table.h"
#include "navigation/jump_dialog_model.h"

namespace tavik {
namespace {

const std::string kKanji = "\x93\xFA\x96\x7B";  // 日本

TEST(LabelTable, SetsReplacesAndRemovesInPlace) {
    LabelTable labels;
    EXPECT_TRUE(labels.SetLabel(0x80010000, "first"));
    EXPECT_TRUE(labels.SetLabel(0x80010010, "second"));
    EXPECT_TRUE(labels.SetLabel(0x80010020, "third"));
    // A new text for a labelled address stays in its slot.
    EXPECT_TRUE(labels.SetLabel(0x80010010, "renamed"));
    EXPECT_EQ(labels.Find(0x80010010), 1u);
    EXPECT_EQ(labels.FindLabel(0x80010010), "renamed");
    // An empty text frees the slot; the next new label takes the lowest free one.
    EXPECT_TRUE(labels.SetLabel(0x80010000, ""));
    EXPECT_EQ(labels.FindLabel(0x80010000), std::nullopt);
    EXPECT_TRUE(labels.SetLabel(0x80010030, "fourth"));
    EXPECT_EQ(labels.Find(0x80010030), 0u);
    EXPECT_EQ(labels.UsedCount(), 3u);
    // Removing what is not there changes nothing.
    EXPECT_TRUE(labels.SetLabel(0x12345678, ""));
    EXPECT_EQ(labels.UsedCount(), 3u);
    // Only the exact address matches.
    EXPECT_EQ(labels.FindLabel(0x80010031), std::nullopt);
}

TEST(LabelTable, AFullTableStoresNothingNewButStillReplaces) {
    CommentTable comments;
    for (PsxAddress i = 0; i < kAddressTextCapacity; ++i)
        ASSERT_TRUE(comments.SetComment(0x80000000 + 4 * i, "c"));
    EXPECT_FALSE(comments.SetComment(0x90000000, "one too many"));
    EXPECT_EQ(comments.FindComment(0x90000000), std::nullopt);
    EXPECT_EQ(comments.UsedCount(), kAddressTextCapacity);
    EXPECT_TRUE(comments.SetComment(0x80000000, "replaced"));
    EXPECT_EQ(comments.FindComment(0x80000000), "replaced");
}

TEST(LabelTable, CutsTextsToTheirFields) {
    LabelTable labels;
    CommentTable comments;
    labels.SetLabel(1, "abcdefghijklmnopqrst");                          // 20 characters
    comments.SetComment(1, "0123456789012345678901234567890123456789");  // 40
    EXPECT_EQ(labels.FindLabel(1), "abcdefghijklmno");
    EXPECT_EQ(comments.FindComment(1), "0123456789012345678901234567890");
    // Eight kanji are 16 bytes: the eighth does not fit and is not split.
    labels.SetLabel(2, kKanji + kKanji + kKanji + kKanji);
    EXPECT_EQ(labels.FindLabel(2), kKanji + kKanji + kKanji + "\x93\xFA");
    // Text after a zero byte is not part of it.
    comments.SetComment(2, std::string_view("a\0bc", 4));
    EXPECT_EQ(comments.FindComment(2), "a");
}

TEST(LabelTable, CommentCutAtAnOddLengthKeepsWholeKanji) {
    CommentTable comments;
    std::string text = "a";
    for (int i = 0; i < 8; ++i) text += kKanji;  // 1 + 32 bytes
    comments.SetComment(2, text);
    // 31 bytes allowed: "a" and fifteen whole kanji.
    EXPECT_EQ(comments.FindComment(2)->size(), 31u);
    EXPECT_EQ(comments.FindComment(2), text.substr(0, 31));
    text = "ab";
    for (int i = 0; i < 8; ++i) text += kKanji;  // 2 + 32 bytes
    comments.SetComment(3, text);
    EXPECT_EQ(comments.FindComment(3), text.substr(0, 30));
}

TEST(LabelTable, ScreensReadUtf8) {
    LabelTable labels;
    CommentTable comments;
    labels.SetLabel(0x80010020, "\xD7\xCD\xDE\xD9");  // ﾗﾍﾞﾙ
    comments.SetComment(0x80010000, kKanji);
    EXPECT_EQ(labels.FindLabelText(0x80010020), "ﾗﾍﾞﾙ");
    EXPECT_EQ(comments.FindCommentText(0x80010000), "日本");

    // The disassembler names a branch target by its label.
    CDisassembler disasm;
    disasm.SetLabels(&labels);
    DisasmLine line;
    disasm.Decode(line, 0x80010000, 0x10000007);  // beq zero,zero,$80010020
    EXPECT_NE(line.operands.find("ﾗﾍﾞﾙ"), std::string::npos) << line.operands;

    // The Jump dialog lists and finds them in UTF-8.
    JumpSources sources;
    sources.labels = &labels;
    sources.comments = &comments;
    EXPECT_EQ(JumpListItems(JumpListMode::Label, sources), std::vector<std::string>{"ﾗﾍﾞﾙ"});
    EXPECT_EQ(ResolveJumpText(JumpListMode::Comment, "日本", sources).address, 0x80010000u);
}

TEST(LabelTable, LoadedRecordsSkipEmptyTextsAndRepeatedAddresses) {
    LabelTable labels;
    EXPECT_TRUE(labels.AddLoaded(0x10, "one"));
    EXPECT_FALSE(labels.AddLoaded(0x20, std::string_view("\0xyz", 4)));
    EXPECT_FALSE(labels.AddLoaded(0x10, "again"));
    EXPECT_TRUE(labels.AddLoaded(0x30, "two"));
    EXPECT_EQ(labels.FindLabel(0x10), "one");
    EXPECT_EQ(labels.Find(0x30), 1u);
    EXPECT_EQ(labels.UsedCount(), 2u);
    const std::vector<AddressText> used = labels.UsedSlots();
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[1].address, 0x30u);
    EXPECT_EQ(used[1].text, "two");
}

}  // namespace
}  // namespace tavik
