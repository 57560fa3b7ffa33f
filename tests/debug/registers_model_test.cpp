// The registers window's texts: change marks across refreshes, and how a
// typed field reads as a value.
#include <gtest/gtest.h>

#include <string>

#include "debug/registers_model.h"
#include "debug/registers_parse.h"

namespace tavik {
namespace {

constexpr int kV0 = 1;
constexpr int kSp = 29;

TEST(RegistersRefresh, MarksWhatChangedSinceTheLastDisplayButNothingAtFirst) {
    RegistersModel model;
    RegisterBlock regs{};
    regs[kV0] = 0xABCD;
    regs[kSp] = 0x801FFF00;
    regs[kAtBlockIndex] = 0xFFFFFFFF;

    model.Refresh(regs);  // everything differs from the initial zeros: still no mark
    EXPECT_TRUE(model.refreshedOnce);
    EXPECT_EQ(model.texts[kV0], " 0000ABCD");
    EXPECT_EQ(model.texts[kSp], " 801FFF00");
    EXPECT_EQ(model.texts[kAtBlockIndex], " FFFFFFFF");
    EXPECT_EQ(model.texts[0], " 00000000");

    regs[kV0] = 0xABCE;
    model.Refresh(regs);
    EXPECT_EQ(model.texts[kV0], "*0000ABCE");
    EXPECT_TRUE(IsChangedRegisterText(model.texts[kV0]));
    EXPECT_EQ(model.texts[kSp], " 801FFF00");
    EXPECT_FALSE(IsChangedRegisterText(model.texts[kSp]));
    EXPECT_EQ(model.shownValues[kV0], 0xABCEu);

    model.Refresh(regs);  // the same values again: the mark goes
    EXPECT_EQ(model.texts[kV0], " 0000ABCE");
}

TEST(RegistersRefresh, AModelKeptAcrossWindowsComparesWithTheLastValuesShown) {
    RegistersModel model;
    RegisterBlock regs{};
    regs[kV0] = 1;
    model.Refresh(regs);
    // The window closes; the registers change; a new window shows them.
    regs[kV0] = 2;
    model.Refresh(regs);
    EXPECT_EQ(model.texts[kV0], "*00000002");
}

TEST(RegisterText, ReadsHexDigitsSkippingSpacesAndMarks) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"**", 0},
        {" 00001234", 0x1234},
        {"*0000FFFF", 0xFFFF},
        {"12 34 56 78", 0x12345678},
        {"deadBEEF", 0xDEADBEEF},
        {"123456789", 0x23456789},                 // a ninth digit pushes the first out
        {"000000000000000000000000000000F", 0xF},  // 31 characters: the most a field holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = ParseRegisterText(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }
}

TEST(RegisterText, RefusesAnyOtherCharacterAndOverlongText) {
    const char* const cases[] = {
        "12G4",
        "0x10",
        "-1",
        "+1",
        "1\t2",
        "12_34",
        "\xEF\xBC\xA1",                      // a full-width A
        "0000000000000000000000000000000F",  // 32 characters
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseRegisterText(text).has_value());
    }
}

}  // namespace
}  // namespace tavik
