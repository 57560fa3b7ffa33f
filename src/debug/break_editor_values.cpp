/*
 * Converts between the link's breakpoint settings and the Break Point Editor's field texts. From
 * writes the masks as eight hex digits and the limits unpadded. ApplyTo parses every needed field
 * before it writes anything back.
 */
#include "debug/break_editor_values.h"

#include "link/link.h"
#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"

namespace tavik {

std::optional<std::uint32_t> ParseBreakHex(std::string_view text) {
    if (text.empty() || text.size() > kBreakFieldChars) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        // Digits past the eighth push the first ones out of 32 bits, e.g. "123456789" reads as
        // 0x23456789.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

BreakEditorValues BreakEditorValues::From(const CLink& link) {
    BreakEditorValues values;
    values.onRead = link.breakOnRead != 0;
    values.onWrite = link.breakOnWrite != 0;
    values.onExecute = link.breakOnExecute != 0;
    values.dataMask = Hex8Digits(link.dataMask);
    values.execMask = Hex8Digits(link.execMask);
    values.conditional = link.conditional != 0;
    values.low = HexUnpadded(link.condLow);
    values.high = HexUnpadded(link.condHigh);
    return values;
}

bool BreakEditorValues::ApplyTo(CLink& link) const {
    const auto data = ParseBreakHex(dataMask);
    if (!data) return false;
    const auto exec = ParseBreakHex(execMask);
    if (!exec) return false;
    // When the conditional box is clear, the limit fields are never parsed and the link keeps the
    // limits it has.
    std::uint32_t lowValue = link.condLow;
    std::uint32_t highValue = link.condHigh;
    if (conditional) {
        const auto lowRead = ParseBreakHex(low);
        if (!lowRead) return false;
        const auto highRead = ParseBreakHex(high);
        if (!highRead) return false;
        lowValue = *lowRead;
        highValue = *highRead;
    }
    // This point is reached only when every needed field parsed, so the link changes all at once
    // or not at all.
    link.breakOnRead = onRead ? 1 : 0;
    link.breakOnWrite = onWrite ? 1 : 0;
    link.breakOnExecute = onExecute ? 1 : 0;
    link.dataMask = *data;
    link.execMask = *exec;
    link.conditional = conditional ? 1 : 0;
    link.condLow = lowValue;
    link.condHigh = highValue;
    return true;
}

}  // namespace tavik
