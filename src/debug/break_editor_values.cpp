#include "debug/break_editor_values.h"

#include <cstdio>

#include "link/link.h"

namespace tavik {

namespace {

std::string Hex(const char* format, std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<std::uint32_t> ParseBreakHex(std::string_view text) {
    if (text.empty() || text.size() > kBreakFieldChars) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

BreakEditorValues BreakEditorValues::From(const CLink& link) {
    BreakEditorValues values;
    values.onRead = link.breakOnRead != 0;
    values.onWrite = link.breakOnWrite != 0;
    values.onExecute = link.breakOnExecute != 0;
    values.dataMask = Hex("%08X", link.dataMask);
    values.execMask = Hex("%08X", link.execMask);
    values.conditional = link.conditional != 0;
    values.low = Hex("%X", link.condLow);
    values.high = Hex("%X", link.condHigh);
    return values;
}

bool BreakEditorValues::ApplyTo(CLink& link) const {
    const auto data = ParseBreakHex(dataMask);
    if (!data) return false;
    const auto exec = ParseBreakHex(execMask);
    if (!exec) return false;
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
