#pragma once

#include <optional>
#include <string>

#include "protocol/memory_regions.h"

namespace tavik {

// The message of every address field that refuses its text.
inline constexpr const char* kAddressNotValid = "Address not Valid!";

// The Memory Location field: a typed hexadecimal address, where an empty or
// invalid text is refused (none) and the dialog stays open.
std::optional<PsxAddress> ReadMemoryLocation(const std::string& text);

// "%X": how an address field shows its value when it opens.
std::string AddressFieldText(PsxAddress value);

}  // namespace tavik
