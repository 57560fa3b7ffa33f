#include "entry/address_entry.h"

#include <cstdio>

#include "numbers/hex_address.h"

namespace tavik {

std::optional<PsxAddress> ReadMemoryLocation(const std::string& text) {
    const ParsedAddress parsed = ParseHexAddress(text);
    if (parsed.status != ParseStatus::Ok) return std::nullopt;
    return parsed.value;
}

std::string AddressFieldText(PsxAddress value) {
    char text[9];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

}  // namespace tavik
