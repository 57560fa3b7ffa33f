// ParseHexAddress, the one reader of typed addresses, against a plain model
// of its rule, and the address fields built on it (Memory Location, the
// transfer fields, observe windows, Save Interval, the search range) and the
// tool's stricter reader, each consistent with it.
#include <cstdint>
#include <string>

#include "entry/address_entry.h"
#include "fuzz_support.h"
#include "interval/interval_entry.h"
#include "numbers/hex_address.h"
#include "search/number_parsing.h"
#include "tool/cli_hex.h"
#include "transfer/memory_transfer.h"
#include "watch/create_watch_form.h"

namespace {

using namespace tavik;

// The rule as the fields document it: '*' skipped, hex digits shifted in and
// only the last eight kept, anything else invalid, 31 characters at most.
ParsedAddress Model(const std::string& text) {
    if (text.empty()) return {0, ParseStatus::Empty};
    if (text.size() > kMaxNumberText) return {0, ParseStatus::Invalid};
    std::string digits;
    for (const char c : text) {
        if (c == '*') continue;
        if (HexDigitValue(c) < 0) return {0, ParseStatus::Invalid};
        digits += c;
    }
    if (digits.size() > 8) digits = digits.substr(digits.size() - 8);
    return {digits.empty() ? 0u : static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)),
            ParseStatus::Ok};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    const ParsedAddress parsed = ParseHexAddress(text);
    const ParsedAddress model = Model(text);
    TAVIK_FUZZ_CHECK(parsed.status == model.status && parsed.value == model.value);

    // What each field does with the reading.
    const auto location = ReadMemoryLocation(text);
    TAVIK_FUZZ_CHECK(location.has_value() == (parsed.status == ParseStatus::Ok));
    if (location) {
        TAVIK_FUZZ_CHECK(*location == parsed.value);
        TAVIK_FUZZ_CHECK(ReadMemoryLocation(AddressFieldText(*location)) == location);
    }
    const PsxAddress transfer = ReadTransferField(text, 0x12345678);
    if (text.find('*') != std::string::npos || parsed.status == ParseStatus::Invalid)
        TAVIK_FUZZ_CHECK(transfer == 0x12345678);
    else
        TAVIK_FUZZ_CHECK(transfer == parsed.value);
    TAVIK_FUZZ_CHECK(ReadTransferField(TransferFieldText(transfer), 0) == transfer);

    const ParsedAddress watch = ParseWatchHex(text);
    const ParsedAddress beforeColon = ParseHexAddress(text.substr(0, text.find(':')));
    TAVIK_FUZZ_CHECK(watch.status == beforeColon.status && watch.value == beforeColon.value);

    // Two fields: the text split at its first line break.
    const std::size_t cut = text.find('\n');
    const std::string first = text.substr(0, cut);
    const std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 1);
    const IntervalEntry interval = ReadIntervalTexts(first, second);
    if (interval.accepted) {
        TAVIK_FUZZ_CHECK(interval.bounds.start <= interval.bounds.end);
        TAVIK_FUZZ_CHECK(CheckIntervalBounds(interval.bounds.start, interval.bounds.end) ==
                         nullptr);
    } else {
        TAVIK_FUZZ_CHECK(interval.message != nullptr);
    }
    if (const auto range = ReadSearchRange(first, second)) {
        TAVIK_FUZZ_CHECK(range->start < range->end);
        TAVIK_FUZZ_CHECK((range->start & 0xFF) == 0 && (range->end & 0xFF) == 0xFF);
        TAVIK_FUZZ_CHECK(range->start >= 0x80000000 && range->end < 0x80000000 + kMainRamSize);
    }

    // The tool: 0x and one to eight digits only, then the same value.
    if (const auto hex = tool::ParseHex(text)) {
        const bool prefixed = text.size() > 2 && text[0] == '0' && (text[1] | 0x20) == 'x';
        const std::string digits = prefixed ? text.substr(2) : text;
        TAVIK_FUZZ_CHECK(!digits.empty() && digits.size() <= 8);
        TAVIK_FUZZ_CHECK(digits.find('*') == std::string::npos);
        TAVIK_FUZZ_CHECK(*hex == ParseHexAddress(digits).value);
    }
    return 0;
}
