// The Set Value dialog's two fields: how each reads its text and how the other follows.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "entry/set_value_fields.h"

namespace tavik {
namespace {

using S = ValueTextStatus;

// One row of a parser table. The expected value is 0 for every status except Valid.
struct ParseCase {
    const char* text;
    S status;
    std::uint32_t value;
};

void ExpectParses(ParsedValueText (*parse)(const std::string&), std::span<const ParseCase> cases) {
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedValueText parsed = parse(c.text);
        EXPECT_EQ(parsed.status, c.status);
        EXPECT_EQ(parsed.value, c.value);
    }
}

// The 31-character limit matches the fields' maxLength of 31: 32 characters are Invalid even when
// the value is only 1. The hex field takes no sign, so "-1" is Invalid.
TEST(SetValueParsers, HexField) {
    const ParseCase kCases[] = {
        {"", S::Empty, 0},
        {"1F", S::Valid, 0x1F},
        {"ffffffff", S::Valid, 0xFFFFFFFF},
        {"123456789", S::Valid, 0x23456789},  // the hex field keeps the last eight digits
        {"1g", S::Invalid, 0},
        {"-1", S::Invalid, 0},
        {"8001*0000", S::Invalid, 0},                         // no "*" in a value
        {"0000000000000000000000000000001", S::Valid, 1},     // 31 characters
        {"00000000000000000000000000000001", S::Invalid, 0},  // 32
    };
    ExpectParses(ParseValueHex, kCases);
}

// Both the signed and the unsigned spelling of a 32-bit value are accepted, from -2147483648 up to
// 4294967295; one step past either end is Invalid. A sign is allowed only once and only at the
// front, and a sign on its own has its own status, LoneSign.
TEST(SetValueParsers, DecimalFieldRefusesWhatDoesNotFit32Bits) {
    const ParseCase kCases[] = {
        {"", S::Empty, 0},
        {"-1", S::Valid, 0xFFFFFFFF},
        {"+5", S::Valid, 5},
        {"-", S::LoneSign, 0},
        {"+", S::LoneSign, 0},
        {"4294967295", S::Valid, 0xFFFFFFFF},
        {"4294967296", S::Invalid, 0},
        {"-2147483648", S::Valid, 0x80000000},
        {"-2147483649", S::Invalid, 0},
        {"99999999999999999999", S::Invalid, 0},  // would wrap a 64-bit sum too
        {"12a", S::Invalid, 0},
        {"1-", S::Invalid, 0},
        {"--1", S::Invalid, 0},
        {"0000000000000000000000000000007", S::Valid, 7},     // 31 characters
        {"00000000000000000000000000000007", S::Invalid, 0},  // 32
    };
    ExpectParses(ParseValueDecimal, kCases);
}

// Value() is checked as a signed 32-bit number, so FFFFFFFF is expected as -1.
void ExpectFields(const SetValueFields& fields, std::int32_t value, const char* hex,
                  const char* decimal) {
    EXPECT_EQ(fields.Value(), value);
    EXPECT_EQ(fields.HexText(), hex);
    EXPECT_EQ(fields.DecimalText(), decimal);
}

TEST(SetValueFields, OpensWithTheValueInBothFields) {
    // The decimal field shows the value signed, while the hex field shows its 32-bit pattern.
    ExpectFields(SetValueFields(-1), -1, "FFFFFFFF", "-1");
    ExpectFields(SetValueFields(0x1F), 0x1F, "1F", "31");
}

TEST(SetValueFields, AnInvalidCharacterBringsBackTheValue) {
    SetValueFields fields(1);
    // A bad character in either field sets both texts back to the current value.
    fields.HexEdited("1g");
    ExpectFields(fields, 1, "1", "1");
    fields.DecimalEdited("1x");
    ExpectFields(fields, 1, "1", "1");
}

TEST(SetValueFields, ClearingAFieldEmptiesBothAndMeansZero) {
    SetValueFields fields(1234);
    // Emptying one field sets the value to 0 and empties the other field too.
    fields.DecimalEdited("");
    ExpectFields(fields, 0, "", "");
    fields.HexEdited("g");  // from empty fields, a bad character shows the 0
    ExpectFields(fields, 0, "0", "0");
}

TEST(SetValueFields, EachFieldRewritesTheOther) {
    SetValueFields fields(0);
    fields.DecimalEdited("-1");
    ExpectFields(fields, -1, "FFFFFFFF", "-1");
    // The edited field is rewritten as well: "00ff" loses its leading zeros and becomes "FF", and
    // the decimal field shows 255.
    fields.HexEdited("00ff");
    ExpectFields(fields, 255, "FF", "255");
    fields.DecimalEdited("4294967295");  // the unsigned spelling of -1
    ExpectFields(fields, -1, "FFFFFFFF", "-1");
}

TEST(SetValueFields, ALoneSignWaitsForItsDigits) {
    SetValueFields fields(25);
    fields.DecimalEdited("-");
    // A lone sign keeps the old value of 25, so the hex field still shows "19" while the decimal
    // field keeps the "-" as typed.
    ExpectFields(fields, 25, "19", "-");
    fields.DecimalEdited("-7");
    ExpectFields(fields, -7, "FFFFFFF9", "-7");
    fields.DecimalEdited("+");
    ExpectFields(fields, -7, "FFFFFFF9", "+");
}

TEST(SetValueFields, ADigitBeyond32BitsIsUndone) {
    SetValueFields fields(0);
    fields.DecimalEdited("429496729");
    // The decimal parser refuses 4294967296, so this edit is undone and the fields keep the last
    // valid 429496729.
    fields.DecimalEdited("4294967296");
    ExpectFields(fields, 429496729, "19999999", "429496729");
}

}  // namespace
}  // namespace tavik
