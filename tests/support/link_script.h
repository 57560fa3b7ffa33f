#pragma once

#include <cstdint>
#include <vector>

namespace tavik::test {

// Byte sequences of the link protocol as a card or the PC puts them on the
// wire, for scripting a ScriptedPort and checking what the PC wrote.
std::vector<std::uint8_t> Word(std::uint32_t word);  // most significant byte first
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts);

// What the PC writes to open a command: 'i', 'n', code.
std::vector<std::uint8_t> CommandOpening(std::uint8_t code);

// The card's replies to a whole ReadMemory returning `data`, after the
// opening: one stray byte, the sync markers, then the data, `checksum` and
// the closing "OK" (replies to the PC's zero words are zeros).
std::vector<std::uint8_t> ReadMemoryReplies(const std::vector<std::uint8_t>& data,
                                            std::uint8_t checksum);
std::uint8_t Sum8(const std::vector<std::uint8_t>& data);

}  // namespace tavik::test
