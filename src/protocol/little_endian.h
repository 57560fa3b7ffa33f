#pragma once

#include <cstdint>

namespace tavik {

// Console memory is little-endian: the word whose first byte is `bytes[0]`.
constexpr std::uint32_t LoadLittle32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

}  // namespace tavik
