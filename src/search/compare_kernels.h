#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "search/search_types.h"

namespace tavik {

// Candidate states in the map.
inline constexpr std::uint8_t kNotCandidate = 0;
inline constexpr std::uint8_t kCandidate = 1;
inline constexpr std::uint8_t kFailed = 2;

// The mode's parameters as 32-bit patterns.
struct RuleParams {
    std::uint32_t lo = 0;
    std::uint32_t hi = 0;
    std::uint32_t bitCount = 0;
};

// One comparison pass over the element indices first..last.
struct ComparePass {
    const std::uint8_t* image;      // element i at byte i * width
    std::uint8_t* states;           // one byte per element index
    const std::uint8_t* reference;  // one value per candidate, in order
    std::uint8_t* survivors;        // receives the new values of the survivors
    std::uint32_t first;
    std::uint32_t last;
    RuleParams rule;
};

// Marks failing candidates kFailed and returns how many survived.
using CompareKernel = std::uint32_t (*)(const ComparePass& pass);

// The pass for a width and a mode, chosen once per comparison.
CompareKernel PickCompareKernel(int widthCode, SearchMode mode);

// Drops, in place, the values of candidates marked kFailed from a snapshot
// that holds one value per candidate (states 1 and 2) of first..last.
// Returns the number of values kept.
std::uint32_t CompactSnapshot(int widthCode, const std::uint8_t* states, std::uint32_t first,
                              std::uint32_t last, std::uint8_t* values);

// Every state `from` among first..last becomes `to`.
void ReplaceStates(std::uint8_t* states, std::uint32_t first, std::uint32_t last, std::uint8_t from,
                   std::uint8_t to);

// Little-endian cell value, zero-extended.
template <typename T>
inline T LoadCell(const std::uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        T value;
        std::memcpy(&value, p, sizeof(T));
        return value;
    } else {
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < sizeof(T); ++k) value |= std::uint32_t{p[k]} << (8 * k);
        return static_cast<T>(value);
    }
}

template <typename T>
inline void StoreCell(std::uint8_t* p, T value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &value, sizeof(T));
    } else {
        for (std::size_t k = 0; k < sizeof(T); ++k)
            p[k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

inline std::uint32_t LoadCell(int widthCode, const std::uint8_t* p) {
    switch (widthCode) {
        case 0:
            return LoadCell<std::uint8_t>(p);
        case 1:
            return LoadCell<std::uint16_t>(p);
        default:
            return LoadCell<std::uint32_t>(p);
    }
}

}  // namespace tavik
