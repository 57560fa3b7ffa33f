// What the Jump To Address dialog lists in each mode and where its text leads.
#include <gtest/gtest.h>

#include "entry/address_entry.h"
#include "navigation/jump_dialog_model.h"

namespace tavik {
namespace {

using Items = std::vector<std::string>;

// The fixture fills each list out of order: three marks, two edits given high address first, and
// three history entries. JumpSources points at all of them.
struct JumpDialogModelTest : ::testing::Test {
    JumpDialogModelTest() {
        for (const PsxAddress a : {0x80010000u, 0x1F800010u, 0x00000004u}) marks.Toggle(a);
        edited.AddEdited(0x80010004, 0x12345678);
        edited.AddEdited(0x80010000, 0xDEADBEEF);
        // The history is added as 80010000, BFC00000, 1F800000 and listed newest first.
        for (const PsxAddress a : {0x80010000u, 0xBFC00000u, 0x1F800000u}) history.Add(a);
    }
    JumpTextResult Resolve(JumpListMode mode, const std::string& text) const {
        return ResolveJumpText(mode, text, sources);
    }

    // Slot order is not text order, and two slots may carry one text.
    VectorAddressTexts labels{{{0x80020000, "main"},
                               {0x80030000, "Zeta"},
                               {0x80040000, "alpha"},
                               {0x80050000, "main"},
                               {0x80060000, "Main"}}};
    VectorAddressTexts comments{{{0x80010008, "ﾀｲﾏｰ"}, {0x8001000C, "lives"}}};
    MarkList marks;
    EditedList edited;
    JumpHistory history;
    // Declared after the tables so its pointers refer to members that are already constructed.
    JumpSources sources{&labels, &comments, &marks, &edited, &history};
};

TEST_F(JumpDialogModelTest, CaptionsPerMode) {
    EXPECT_STREQ(JumpCaption(JumpListMode::Label), "ﾗﾍﾞﾙを選んでｼﾞｬﾝﾌﾟ");
    EXPECT_STREQ(JumpCaption(JumpListMode::Comment), "ｺﾒﾝﾄを選んでｼﾞｬﾝﾌﾟ");
    EXPECT_STREQ(JumpCaption(JumpListMode::Marked), "Jump To Selection");
    EXPECT_STREQ(JumpCaption(JumpListMode::Edited), "値を編集したｱﾄﾞﾚｽへｼﾞｬﾝﾌﾟ");
    EXPECT_STREQ(JumpCaption(JumpListMode::Absolute), "Jump Absolute Window ");
}

// Labels sort ignoring case, with the upper-case spelling first when two differ only in case; the
// duplicate "main" is listed once. Comments sort by bytes, so ASCII comes before half-width
// katakana. Marks and edits list as upper-case hex in ascending address order. The history keeps
// its own order.
TEST_F(JumpDialogModelTest, ListsSortedExceptTheHistory) {
    EXPECT_EQ(JumpListItems(JumpListMode::Label, sources),
              (Items{"alpha", "Main", "main", "Zeta"}));
    EXPECT_EQ(JumpListItems(JumpListMode::Comment, sources), (Items{"lives", "ﾀｲﾏｰ"}));
    EXPECT_EQ(JumpListItems(JumpListMode::Marked, sources),
              (Items{"00000004", "1F800010", "80010000"}));
    EXPECT_EQ(JumpListItems(JumpListMode::Edited, sources),
              (Items{"80010000 : DEADBEEF", "80010004 : 12345678"}));
    EXPECT_EQ(JumpListItems(JumpListMode::Absolute, sources),
              (Items{"1F800000", "BFC00000", "80010000"}));
}

// Every list text is accepted; an address comes only from an exact match. A label shared by two
// slots resolves to the first slot, 0x80020000. Marked text is upper-cased before matching, and
// 80010004 is edited but not marked.
TEST_F(JumpDialogModelTest, ListTextsLeadToTheirAddresses) {
    struct Case {
        JumpListMode mode;
        const char* text;
        std::optional<PsxAddress> address;
    };
    const Case kCases[] = {
        {JumpListMode::Label, "main", 0x80020000},  // the first slot with the text
        {JumpListMode::Label, "Main", 0x80060000},  // case counts
        {JumpListMode::Label, "mai", std::nullopt},
        {JumpListMode::Label, "", std::nullopt},
        {JumpListMode::Comment, "ﾀｲﾏｰ", 0x80010008},
        {JumpListMode::Comment, "Lives", std::nullopt},
        {JumpListMode::Marked, "1f800010", 0x1F800010},  // upper-cased first
        {JumpListMode::Marked, "1F80001", std::nullopt},
        {JumpListMode::Marked, "80010004", std::nullopt},
        {JumpListMode::Edited, "80010004 : 12345678", 0x80010004},
        {JumpListMode::Edited, "80010000 : deadbeef", std::nullopt},  // exact text only
        {JumpListMode::Edited, "80010000", std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const JumpTextResult result = Resolve(c.mode, c.text);
        EXPECT_TRUE(result.accepted);
        EXPECT_EQ(result.address, c.address);
    }
}

TEST_F(JumpDialogModelTest, AbsoluteTextIsATypedAddress) {
    struct Case {
        const char* text;
        bool accepted;
        std::optional<PsxAddress> address;
    };
    const Case kCases[] = {
        {"8001*0000", true, 0x80010000},
        {"a0001234", true, 0xA0001234},
        {"FFFFFFFF", true, 0xFFFFFFFF},  // an address like any other, not "none"
        {"", true, std::nullopt},        // closes without a move
        {"0x80010000", false, std::nullopt},
        {"main", false, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const JumpTextResult result = Resolve(JumpListMode::Absolute, c.text);
        EXPECT_EQ(result.accepted, c.accepted);
        EXPECT_EQ(result.address, c.address);
    }
}

TEST_F(JumpDialogModelTest, OnlyAbsoluteJumpsEnterTheHistory) {
    // A label jump is not recorded. BFC00000 is already listed and keeps its place, and the new
    // 80011234 goes to the front.
    RecordJump(JumpListMode::Label, 0x80020000, history);
    RecordJump(JumpListMode::Absolute, 0xBFC00000, history);  // listed: stays in its place
    RecordJump(JumpListMode::Absolute, 0x80011234, history);
    EXPECT_EQ(JumpListItems(JumpListMode::Absolute, sources),
              (Items{"80011234", "1F800000", "BFC00000", "80010000"}));
}

// Default sources have no tables: every list is empty and a marked text matches nothing, but an
// absolute text still parses on its own.
TEST(JumpDialogModel, MissingTablesListAndMatchNothing) {
    const JumpSources none;
    for (const JumpListMode mode :
         {JumpListMode::Label, JumpListMode::Comment, JumpListMode::Marked, JumpListMode::Edited,
          JumpListMode::Absolute}) {
        EXPECT_TRUE(JumpListItems(mode, none).empty());
    }
    EXPECT_EQ(ResolveJumpText(JumpListMode::Marked, "00000000", none).address, std::nullopt);
    EXPECT_EQ(ResolveJumpText(JumpListMode::Absolute, "10", none).address, 0x10u);
}

TEST(MemoryLocationText, ReadsTypedAddresses) {
    struct Case {
        const char* text;
        std::optional<PsxAddress> address;
    };
    const Case kCases[] = {
        {"8001*0000", 0x80010000},
        {"123456789", 0x23456789},  // the leading digit falls off
        {"0x80010000", std::nullopt},
        {"", std::nullopt},
        {"00000000000000000000000000000001", std::nullopt},  // 32 characters
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadMemoryLocation(c.text), c.address);
    }
    EXPECT_EQ(AddressFieldText(0x80010000), "80010000");
    // The address field drops leading zeros: 0x1234 shows as "1234".
    EXPECT_EQ(AddressFieldText(0x1234), "1234");
}

}  // namespace
}  // namespace tavik
