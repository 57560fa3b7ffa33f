/*
 * Turns the text of the search dialogs into search patterns. PrepareNumberText normalises the byte
 * and fuzzy texts, and ParseTokens reads them as blank-separated numbers for ParseByteText and
 * ParseFuzzyText. AcceptSearchEntry stores the dialog's fields in the state and replaces the
 * pattern only when the text makes a search.
 */
#include "memsearch/memory_search.h"

#include <algorithm>
#include <functional>

#include "platform/cp932.h"

namespace tavik {

namespace {

// Only lower-case hex letters count, so a text must pass through PrepareNumberText first. In
// Decimal, every letter gives -1.
int DigitValue(char c, NumberBase base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == NumberBase::Hexadecimal && c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Every blank-separated token of `text` as a number below or at `max`; stops
// after `maxTokens` tokens without looking at the rest.
template <typename T>
std::optional<std::vector<T>> ParseTokens(std::string_view text, NumberBase base, std::uint64_t max,
                                          std::size_t maxTokens) {
    const std::uint64_t radix = base == NumberBase::Hexadecimal ? 16 : 10;
    std::vector<T> values;
    std::size_t at = 0;
    // A token is a run of non-blank characters; only the space separates tokens, so a tab inside
    // the text fails as a digit.
    while (values.size() < maxTokens) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string_view::npos) break;
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::uint64_t value = 0;
        for (std::size_t i = at; i < end; ++i) {
            const int digit = DigitValue(text[i], base);
            if (digit < 0) return std::nullopt;
            value = value * radix + static_cast<std::uint64_t>(digit);
            // The limit is checked after every digit, so value is at most max before the next
            // multiply and cannot wrap 64 bits. For example, hex "1ff" with a max of 0xFF reaches
            // 0x1ff and fails.
            if (value > max) return std::nullopt;
        }
        values.push_back(static_cast<T>(value));
        at = end;
    }
    // A text with no tokens gives an empty vector, not nullopt.
    return values;
}

}  // namespace

std::string PrepareNumberText(std::string_view typed) {
    std::string text(typed);
    // Commas become blanks before the trimming, so "12,34," reads as two tokens and the trailing
    // comma is trimmed away.
    std::replace(text.begin(), text.end(), ',', ' ');
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    // A last non-blank character always exists once a first one does. For example, " 1A 2b\n"
    // becomes "1a 2b".
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::optional<std::vector<std::uint8_t>> ParseByteText(std::string_view prepared, NumberBase base) {
    // prepared.size() bounds the token count by the number of characters, so every token is read.
    return ParseTokens<std::uint8_t>(prepared, base, 0xFF, prepared.size());
}

std::optional<std::vector<std::uint32_t>> ParseFuzzyText(std::string_view prepared,
                                                         NumberBase base) {
    // Tokens after the sixteenth are not read, so an invalid seventeenth token is no error.
    auto numbers = ParseTokens<std::uint32_t>(prepared, base, 0xFFFFFFFF, kMaxFuzzyNumbers);
    if (numbers) std::sort(numbers->begin(), numbers->end(), std::greater<>());
    return numbers;
}

// Each branch stores the fields before judging the text, so the dialog shows them again even after
// empty or invalid input. The pattern, numbers and kind change only when the result is Ok.
SearchInput AcceptSearchEntry(MemorySearchState& state, SearchKind kind, const SearchEntry& entry) {
    if (kind == SearchKind::String) {
        state.caseSensitive = entry.caseSensitive;
        state.stringText = entry.text;
        if (entry.text.empty()) return SearchInput::Empty;
        // A character the console's code page has no bytes for cannot be in memory.
        auto bytes = Utf8ToCp932Exact(entry.text);
        if (!bytes) return SearchInput::Invalid;
        state.pattern.assign(bytes->begin(), bytes->end());
        state.kind = SearchKind::String;
        return SearchInput::Ok;
    }

    state.base = entry.base;
    state.numberText = PrepareNumberText(entry.text);
    if (state.numberText.empty()) return SearchInput::Empty;
    if (kind == SearchKind::Bytes) {
        auto bytes = ParseByteText(state.numberText, state.base);
        if (!bytes) return SearchInput::Invalid;
        state.pattern = std::move(*bytes);
        state.kind = SearchKind::Bytes;
        return SearchInput::Ok;
    }
    auto numbers = ParseFuzzyText(state.numberText, state.base);
    if (!numbers) return SearchInput::Invalid;
    if (numbers->empty()) return SearchInput::Empty;
    state.numbers = std::move(*numbers);
    state.kind = SearchKind::Fuzzy;
    return SearchInput::Ok;
}

}  // namespace tavik
