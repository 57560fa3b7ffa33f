#pragma once

#include <string>
#include <string_view>

#include "display/ranged_int.h"

namespace tavik {

// A window width typed into the Asm Display Options dialog.
struct WidthEntry {
    enum class Status { Ok, NotANumber, OutOfRange };
    Status status = Status::NotANumber;
    int value = 0;
};

// Decimal digits with an optional sign and surrounding blanks.
WidthEntry ReadWidthEntry(std::string_view text, IntRange range);
// What the user is told when the entry is refused; empty when it is Ok.
std::string WidthEntryMessage(const WidthEntry& entry, IntRange range);

}  // namespace tavik
