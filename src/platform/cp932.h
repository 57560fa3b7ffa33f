#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// Label, comment and observe-window texts are kept as CP932 (Shift-JIS)
// bytes, the way the project file holds them; the screens show UTF-8. These
// are the only crossings between the two.

// Whether a byte starts a two-byte character (81-9F, E0-FC).
constexpr bool IsCp932LeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The length of the longest start of `text` that fits `maxBytes`, ends before
// any zero byte and never ends between the two bytes of a character. A lead
// byte with no second byte at the very end is dropped too.
std::size_t Cp932FitLength(std::string_view text, std::size_t maxBytes);
inline std::string_view Cp932Fit(std::string_view text, std::size_t maxBytes) {
    return text.substr(0, Cp932FitLength(text, maxBytes));
}

// CP932 to UTF-8. A byte or pair that is no CP932 character becomes "?", so
// a damaged text still shows, one mark per bad byte.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932; a character CP932 has no code for (or a malformed UTF-8
// byte) becomes "?".
std::string Utf8ToCp932(std::string_view utf8);
// The same, but nothing when any character has no CP932 code: what an input
// field uses to refuse a key rather than store a "?".
std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8);

}  // namespace tavik
