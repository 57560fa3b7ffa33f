#pragma once

#include <cstdint>
#include <vector>

// Instruction words for the round trip, the cross-check and the benchmark.
namespace tavik::test {

// Bits that the form of `word` does not use; a canonical encoding has them
// all zero. All ones for encodings that have no canonical form (bc with rs 12).
std::uint32_t UnusedBitsMask(std::uint32_t word);
inline bool IsCanonical(std::uint32_t word) {
    return (word & UnusedBitsMask(word)) == 0;
}

// `perSlot` words for every encoding slot (each primary opcode, SPECIAL
// function, REGIMM code, coprocessor form and COP0 function, defined or not),
// with random fields, boundary immediates (0, 1, 7FFF, 8000, FFFF) and the
// registers 0 and 31; unused bits are cleared.
std::vector<std::uint32_t> EncodingSlotWords(std::uint32_t seed, int perSlot);

std::vector<std::uint32_t> RandomWords(std::uint32_t seed, std::size_t count);

// The program words of the demo game the simulated console runs.
std::vector<std::uint32_t> DemoGameCode();

}  // namespace tavik::test
