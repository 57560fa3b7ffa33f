#pragma once

#include <cstdint>
#include <string>

namespace tavik {

// How one field of the Set Value dialog reads its text.
enum class ValueTextStatus {
    Empty,     // no text: the value becomes 0 and both fields empty
    Valid,     // the value is set and both fields show it
    Invalid,   // the value stays and both fields show it again
    LoneSign,  // "+" or "-" on its own while typing: value and texts stay
};

struct ParsedValueText {
    ValueTextStatus status = ValueTextStatus::Empty;
    std::uint32_t value = 0;
};

// Hex field: digits 0-9, A-F, a-f only, kept in 32 bits as they shift in.
ParsedValueText ParseValueHex(const std::string& text);
// Decimal field: an optional sign and digits 0-9. Anything that does not fit
// 32 bits (below -2147483648 or above 4294967295) is invalid rather than wrapped.
ParsedValueText ParseValueDecimal(const std::string& text);

// The state behind the Set Value dialog's two fields: the value and the text
// each field should show. Both parsers refuse texts over 31 characters.
class SetValueFields {
  public:
    explicit SetValueFields(std::int32_t value);

    // The user changed a field's text; afterwards HexText and DecimalText are
    // what the fields should show (the dialog writes only those that differ).
    void HexEdited(const std::string& text);
    void DecimalEdited(const std::string& text);

    std::int32_t Value() const { return value_; }
    const std::string& HexText() const { return hex_; }
    const std::string& DecimalText() const { return decimal_; }

  private:
    void Apply(const ParsedValueText& parsed);
    void ShowValue();

    std::int32_t value_;
    std::string hex_;
    std::string decimal_;
};

}  // namespace tavik
