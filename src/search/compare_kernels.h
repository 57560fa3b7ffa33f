#pragma once

#include <cstdint>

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

// Little-endian cell value, zero-extended.
template <typename T>
inline T LoadCell(const std::uint8_t* p) {
    if constexpr (sizeof(T) == 1) {
        return *p;
    } else if constexpr (sizeof(T) == 2) {
        return static_cast<T>(p[0] | (p[1] << 8));
    } else {
        return static_cast<T>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                              (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
    }
}

template <typename T>
inline void StoreCell(std::uint8_t* p, T value) {
    for (std::size_t k = 0; k < sizeof(T); ++k) p[k] = static_cast<std::uint8_t>(value >> (8 * k));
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
