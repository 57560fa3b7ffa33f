#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavik {

// A run-length packing for hunt files. Console memory and candidate bitmaps
// are mostly long runs of one byte, which this takes down to two bytes per
// 130; the rest is copied in blocks of up to 128 bytes with one byte more.
// A control byte 0..127 copies the next n + 1 bytes; 128..255 repeats the next
// byte n - 125 times.
std::vector<std::uint8_t> PackBytes(std::span<const std::uint8_t> bytes);
// The bytes PackBytes was given, when `packed` unpacks to exactly `size`
// bytes; nothing for anything else.
std::optional<std::vector<std::uint8_t>> UnpackBytes(std::span<const std::uint8_t> packed,
                                                     std::size_t size);

// The CRC-32 of zlib and PNG, to tell a damaged file from a whole one.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace tavik
