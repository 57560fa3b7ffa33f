/*
 * Parses the Set Value dialog's hex and decimal texts into a 32-bit word and keeps the value and
 * both field texts consistent. An edit stores the typed text, parses it, and Apply chooses by
 * status: reset everything, reformat both texts from the value, or leave the typed text alone.
 */
#include "entry/set_value_fields.h"

#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"

namespace tavik {

ParsedValueText ParseValueHex(const std::string& text) {
    if (text.empty()) return {ValueTextStatus::Empty, 0};
    if (text.size() > kMaxNumberText) return {ValueTextStatus::Invalid, 0};
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return {ValueTextStatus::Invalid, 0};
        // Digits beyond eight push the oldest out of the 32 bits: "123456789" keeps 0x23456789.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return {ValueTextStatus::Valid, value};
}

ParsedValueText ParseValueDecimal(const std::string& text) {
    if (text.empty()) return {ValueTextStatus::Empty, 0};
    if (text.size() > kMaxNumberText) return {ValueTextStatus::Invalid, 0};
    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (negative || text[0] == '+') ++at;
    if (at == text.size()) return {ValueTextStatus::LoneSign, 0};
    // Negative values reach down to -2^31, positive ones up to 2^32 - 1 (the
    // value as an unsigned word).
    const std::uint64_t limit = negative ? 0x80000000u : 0xFFFFFFFFu;
    std::uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') return {ValueTextStatus::Invalid, 0};
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after every digit keeps the 64-bit magnitude at most limit*10+9, so it never
        // overflows.
        if (magnitude > limit) return {ValueTextStatus::Invalid, 0};
    }
    const auto value = static_cast<std::uint32_t>(magnitude);
    // The negation is unsigned: "-1" gives 0xFFFFFFFF and "-2147483648" gives 0x80000000, both
    // int32 bit patterns.
    return {ValueTextStatus::Valid, negative ? 0u - value : value};
}

SetValueFields::SetValueFields(std::int32_t value) : value_(value) {
    ShowValue();
}

void SetValueFields::HexEdited(const std::string& text) {
    hex_ = text;
    Apply(ParseValueHex(text));
}

void SetValueFields::DecimalEdited(const std::string& text) {
    decimal_ = text;
    Apply(ParseValueDecimal(text));
}

void SetValueFields::Apply(const ParsedValueText& parsed) {
    switch (parsed.status) {
        case ValueTextStatus::Empty:
            value_ = 0;
            hex_.clear();
            decimal_.clear();
            return;
        case ValueTextStatus::Valid:
            // Words above INT32_MAX are stored as negatives: "4294967295" stores -1, and ShowValue
            // then rewrites the decimal field as "-1".
            value_ = static_cast<std::int32_t>(parsed.value);
            ShowValue();
            return;
        case ValueTextStatus::Invalid:
            // An invalid text is overwritten by the texts of the value that was already there. For
            // example, "12G" in hex goes back to the previous hex text.
            ShowValue();
            return;
        case ValueTextStatus::LoneSign:
            return;  // the next digit completes the number
    }
}

void SetValueFields::ShowValue() {
    // Hex shows the value's 32-bit pattern, so -1 appears as eight F digits.
    hex_ = HexUnpadded(static_cast<std::uint32_t>(value_));
    decimal_ = std::to_string(value_);
}

}  // namespace tavik
