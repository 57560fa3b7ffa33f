/*
 * Turns a code kept in RetroArch's address/value keys into the same 30 or 80 lines a code string
 * gives, so both forms end in CodeLinesToCell. ManagerFormLines reads each numeric field through
 * Field and rules out, in a fixed order, the forms a result line cannot hold. It then swaps the
 * bytes of a big-endian value and leaves the line building to CellToCodeLines.
 */
#include "results/cheat_manager_form.h"

#include <cstdint>
#include <optional>

#include "protocol/memory_regions.h"

namespace tavik {

namespace {

constexpr std::uint32_t kSetValue = 1;
constexpr std::uint32_t kEightBits = 3;
constexpr std::uint32_t kThirtyTwoBits = 5;

// A field's number; `absent` when the code has no such key.
std::optional<std::uint32_t> Field(const CheatFields& fields, std::string_view name,
                                   std::uint32_t absent) {
    const auto found = fields.find(name);
    // A key that is present but not a number, an empty value included, gives nullopt and so
    // Unreadable.
    return found == fields.end() ? absent : ReadDecimal(found->second->value);
}

std::uint32_t SwapBytes(std::uint32_t value, int bytes) {
    std::uint32_t swapped = 0;
    // Reverses the lowest `bytes` bytes: 0x1234 with 2 gives 0x3412.
    for (int k = 0; k < bytes; ++k) swapped = (swapped << 8) | ((value >> (8 * k)) & 0xFF);
    return swapped;
}

}  // namespace

CodeKind ManagerFormLines(const CheatFields& fields, std::vector<CodeLine>& lines) {
    const auto address = Field(fields, "address", 0);
    const auto value = Field(fields, "value", 0);
    const auto size = Field(fields, "memory_search_size", kEightBits);
    const auto type = Field(fields, "cheat_type", kSetValue);
    const auto repeats = Field(fields, "repeat_count", 1);
    if (!address || !value || !size || !type || !repeats) return CodeKind::Unreadable;
    if (*type >= 4 && *type <= 7) return CodeKind::Conditional;
    if (*type == 2 || *type == 3) return CodeKind::Increment;
    // Type 0 (off) and sizes 0-2 (sub-byte writes) end up here.
    if (*type != kSetValue || *size < kEightBits || *size > kThirtyTwoBits)
        return CodeKind::OtherType;
    // A repeat count of 0 or 1 is a single write.
    if (*repeats > 1) return CodeKind::Slide;
    const int widthCode = static_cast<int>(*size - kEightBits);
    const int bytes = 1 << widthCode;
    // For example, size 3 (8 bits) with value 256 does not fit a byte; a word takes any 32-bit
    // value.
    if (bytes < 4 && (*value >> (8 * bytes)) != 0) return CodeKind::Unreadable;
    // The address is a plain offset here; CellToCodeLines still refuses a cell whose last bytes
    // cross the end of main RAM.
    if (*address >= kMainRamSize) return CodeKind::OutsideMainRam;
    const auto bigEndian = fields.find("big_endian");
    const std::uint32_t written = bigEndian != fields.end() && ReadSwitch(bigEndian->second->value)
                                      ? SwapBytes(*value, bytes)
                                      : *value;
    switch (CellToCodeLines(widthCode, *address, written, lines)) {
        case CellFit::Ok:
            return CodeKind::Cell;
        case CellFit::OutsideMainRam:
            return CodeKind::OutsideMainRam;
        case CellFit::Unaligned:
            break;
    }
    return CodeKind::Unaligned;
}

}  // namespace tavik
