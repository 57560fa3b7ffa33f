/*
 * Splits a cheat file's text into lines and each line into a key and a value. It keeps the last
 * value of every key with its 1-based line number, plus the first line that fits no form.
 * ReadDecimal, ReadSwitch and EscapeControls then turn single values into numbers, switches and
 * printable message text.
 */
#include "results/cheat_config.h"

#include "numbers/hex_digits.h"

namespace tavik {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Ten digits cover every 32-bit value, and a longer string is refused before the loop, so the
// 64-bit sum there cannot overflow.
constexpr std::size_t kMaxDecimalDigits = 10;  // 4294967295

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

// The next line of `text` (taken off it), without its line end.
std::string_view NextLine(std::string_view& text) {
    // Both CR and LF end a line here; a CR followed directly by LF is taken off as one line end,
    // so "a\r\nb" gives "a" then "b", with no empty line between them.
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        // A last line without a line end leaves nothing, which ends the caller's loop.
        text = {};
    } else {
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
    return line;
}

// One line as a key and its value; false when the reader drops it.
bool ReadEntry(std::string_view line, std::string_view& key, std::string_view& value) {
    std::size_t at = 0;
    while (at < line.size() && !IsBlank(line[at]) && line[at] != '=') ++at;
    key = line.substr(0, at);
    std::string_view rest = SkipBlanks(line.substr(at));
    // The value may still be empty: "key =" is kept with an empty value.
    if (key.empty() || rest.empty() || rest.front() != '=') return false;
    rest = SkipBlanks(rest.substr(1));
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        // Without a closing quote, find returns npos and substr keeps the rest of the line.
        value = rest.substr(0, rest.find('"'));
    } else {
        std::size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        value = rest.substr(0, end);
    }
    return true;
}

}  // namespace

CheatConfig ReadCheatConfig(std::string_view text) {
    CheatConfig config;
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    // number counts every physical line, blank and comment lines included, so it matches the line
    // number an editor shows.
    for (int number = 1; !text.empty(); ++number) {
        const std::string_view line = SkipBlanks(NextLine(text));
        if (line.empty() || line.front() == '#') continue;
        std::string_view key;
        std::string_view value;
        if (ReadEntry(line, key, value)) {
            // When a key repeats, insert_or_assign keeps the later line's value and its line
            // number.
            config.keys.insert_or_assign(std::string(key), CheatKey{std::string(value), number});
        } else if (config.oddLine == 0) {
            config.oddLine = number;
            config.oddText = line;
        }
    }
    return config;
}

std::optional<std::uint32_t> ReadDecimal(std::string_view text) {
    if (text.empty() || text.size() > kMaxDecimalDigits) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // For example, "4294967296" has ten digits but exceeds UINT32_MAX, so it is refused here.
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool ReadSwitch(std::string_view text) {
    return text == "true" || text == "1";
}

std::string EscapeControls(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable; only bytes below 0x20
        // and DEL are rewritten.
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\t') {
            shown += "\\t";
        } else {
            shown += "\\x" + Hex2Digits(byte);
        }
    }
    return shown;
}

}  // namespace tavik
