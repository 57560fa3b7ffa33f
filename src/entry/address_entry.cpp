/*
 * Reads the Memory Location field as a hexadecimal address and shows an address in that field as
 * unpadded hex.
 */
#include "entry/address_entry.h"

#include "numbers/hex_address.h"
#include "numbers/hex_digits.h"

namespace tavik {

std::optional<PsxAddress> ReadMemoryLocation(const std::string& text) {
    const ParsedAddress parsed = ParseHexAddress(text);
    if (parsed.status != ParseStatus::Ok) return std::nullopt;
    return parsed.value;
}

std::string AddressFieldText(PsxAddress value) {
    return HexUnpadded(value);
}

}  // namespace tavik
