#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"  // kDataNotFound

namespace tavik {

// What F8 repeats: the last confirmed search of the three dialog searches.
enum class SearchKind : int { Bytes = 0, String = 1, Fuzzy = 2 };
// How the byte and fuzzy search texts are read ("Dec." / "Hex.").
enum class NumberBase : int { Decimal = 0, Hexadecimal = 1 };

inline constexpr std::size_t kMaxSearchText = 255;  // characters of the search field
inline constexpr std::size_t kMaxFuzzyNumbers = 16;
inline constexpr const char* kSearchInputError = "入力に誤りがあります";

// The byte, string and fuzzy searches of one editor window: the texts the
// dialogs show again and the pattern F8 repeats.
struct MemorySearchState {
    std::string numberText;  // byte and fuzzy text, kept as prepared (see PrepareNumberText)
    std::string stringText;  // as typed, UTF-8
    NumberBase base = NumberBase::Decimal;
    bool caseSensitive = false;
    SearchKind kind = SearchKind::Bytes;
    std::vector<std::uint8_t> pattern;   // the bytes, or the string as CP932 bytes
    std::vector<std::uint32_t> numbers;  // fuzzy numbers, largest first

    // Bytes, characters or numbers of the last confirmed search; 0 disables F8.
    std::size_t PatternLength() const {
        return kind == SearchKind::Fuzzy ? numbers.size() : pattern.size();
    }
};

// The fields of the search dialog when OK is pressed.
struct SearchEntry {
    std::string text;  // UTF-8
    NumberBase base = NumberBase::Decimal;
    bool caseSensitive = false;
};

enum class SearchInput {
    Ok,       // a new pattern: search from the caret
    Empty,    // nothing to search: stop silently
    Invalid,  // kSearchInputError
};

// Stores what the dialog of `kind` held on OK (the byte and fuzzy texts as
// prepared, the string as typed) and, when it makes a search, the pattern and
// kind F8 repeats. The string is searched as the CP932 bytes games hold text
// in; a character CP932 has no code for is invalid input, as no memory can
// hold it. An empty or invalid text leaves the last pattern in place.
SearchInput AcceptSearchEntry(MemorySearchState& state, SearchKind kind, const SearchEntry& entry);

// The byte and fuzzy texts before they are read: commas become blanks, the
// ends are trimmed and letters made lower case.
std::string PrepareNumberText(std::string_view typed);

// One byte per blank-separated token of a prepared text, each below 256
// ("0"-"9", with Hex also "a"-"f"). Empty for a text without tokens; nullopt
// for any other character or a larger value.
std::optional<std::vector<std::uint8_t>> ParseByteText(std::string_view prepared, NumberBase base);

// The first 16 numbers of a prepared text (later tokens are not read), each a
// 32-bit value, sorted largest first; nullopt as ParseByteText.
std::optional<std::vector<std::uint32_t>> ParseFuzzyText(std::string_view prepared,
                                                         NumberBase base);

}  // namespace tavik
