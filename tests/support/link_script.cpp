/*
 * Builds the byte sequences that a scripted card replies with, or that the PC is expected to
 * write, for tests to feed ScriptedPort or compare with what it recorded.
 */
#include "support/link_script.h"

namespace tavik::test {

std::vector<std::uint8_t> Word(std::uint32_t word) {
    return {static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
            static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
}

// Parts are appended in the order given, and an empty part adds nothing.
std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::uint8_t> CommandOpening(std::uint8_t code) { return {0x69, 0x6E, code}; }

std::vector<std::uint8_t> ReadMemoryReplies(const std::vector<std::uint8_t>& data,
                                            std::uint8_t checksum) {
    // The replies follow the order of the PC's writes that draw them: a code byte and sync bytes,
    // zeros for the address and count words, the data, the checksum, zeros for the closing words,
    // then the last two bytes.
    return Concat({{0x00 /* code */, 0x55, 0x12, 0x34, 0x56, 0x78},
                   std::vector<std::uint8_t>(8, 0x00),  // address and count
                   data,
                   {checksum},
                   std::vector<std::uint8_t>(8, 0x00),  // closing zero words
                   {0x4F, 0x4B}});
}

std::uint8_t Sum8(const std::vector<std::uint8_t>& data) {
    std::uint8_t sum = 0;
    // The sum wraps modulo 256. For example, 0xFF plus 0x02 gives 0x01.
    for (auto b : data) sum = static_cast<std::uint8_t>(sum + b);
    return sum;
}

}  // namespace tavik::test
