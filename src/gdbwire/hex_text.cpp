/*
 * Converts between bytes and the remote protocol's hex text: digit pairs for raw bytes,
 * little-endian pairs for 32-bit register words, and plain big-endian numbers of up to eight
 * digits. Each parser returns null rather than a partial value on bad input.
 */
#include "gdbwire/hex_text.h"

#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"

namespace tavik {

namespace {
constexpr char kDigits[] = "0123456789abcdef";

}  // namespace

std::string BytesToHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High nibble first: 0xA5 becomes "a5".
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> HexToBytes(std::string_view text) {
    // An odd length is refused before any digit is read.
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return bytes;
}

// Least significant byte first: 0x12345678 becomes "78563412".
std::string LittleWordHex(std::uint32_t value) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return BytesToHex(bytes);
}

std::optional<std::uint32_t> ParseLittleWordHex(std::string_view eightDigits) {
    // Exactly eight digits, so the four bytes read below always exist.
    if (eightDigits.size() != 8) return std::nullopt;
    const auto bytes = HexToBytes(eightDigits);
    if (!bytes) return std::nullopt;
    const auto& b = *bytes;
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

std::optional<std::uint32_t> ParseHexNumber(std::string_view text) {
    // At most eight digits, so shifting in four bits per digit never loses any: "ffffffff" gives
    // the largest value, 0xFFFFFFFF.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string HexNumber(std::uint32_t value) {
    return LowerHexDigits(value, 1);
}

}  // namespace tavik
