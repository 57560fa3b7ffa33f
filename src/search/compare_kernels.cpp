// The comparison passes: one loop per width and mode over contiguous memory,
// so the hot path has no per-cell dispatch.
#include "search/compare_kernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavik {

namespace {

template <SearchMode M>
inline bool Survives(std::uint32_t oldValue, std::uint32_t newValue, const RuleParams& rule) {
    if constexpr (M == SearchMode::Restrict) {
        return rule.lo <= newValue && newValue <= rule.hi;
    } else if constexpr (M == SearchMode::LessThan) {
        return newValue < oldValue;
    } else if constexpr (M == SearchMode::GreaterThan) {
        return newValue > oldValue;
    } else if constexpr (M == SearchMode::DifferentThan) {
        return newValue != oldValue;
    } else if constexpr (M == SearchMode::ChangeAmount) {
        // Modulo 2^32 on purpose: old + lo and old + hi are the values the
        // cell may now hold, so a lower bound that wraps past zero keeps
        // nothing rather than everything.
        return oldValue + rule.lo <= newValue && newValue <= oldValue + rule.hi;
    } else if constexpr (M == SearchMode::BitsOff) {
        return (oldValue | newValue) == oldValue &&
               static_cast<std::uint32_t>(std::popcount(newValue)) ==
                   static_cast<std::uint32_t>(std::popcount(oldValue)) - rule.bitCount;
    } else if constexpr (M == SearchMode::BitsOn) {
        return (oldValue & newValue) == oldValue &&
               static_cast<std::uint32_t>(std::popcount(newValue)) ==
                   static_cast<std::uint32_t>(std::popcount(oldValue)) + rule.bitCount;
    } else {  // FirstDump keeps all; EqualsTo and SameAsSnapshot keep equal values
        if constexpr (M == SearchMode::FirstDump) return true;
        return newValue == oldValue;
    }
}

// Modes whose rule gives the same answer on the cell's own width as on the
// zero-extended 32-bit values: those compare narrow, more cells per vector.
template <SearchMode M>
constexpr bool kNarrowRule =
    M == SearchMode::LessThan || M == SearchMode::GreaterThan || M == SearchMode::DifferentThan ||
    M == SearchMode::EqualsTo || M == SearchMode::SameAsSnapshot;

template <typename T, SearchMode M>
inline bool SurvivesNarrow(T oldValue, T newValue) {
    if constexpr (M == SearchMode::LessThan)
        return newValue < oldValue;
    else if constexpr (M == SearchMode::GreaterThan)
        return newValue > oldValue;
    else if constexpr (M == SearchMode::DifferentThan)
        return newValue != oldValue;
    else
        return newValue == oldValue;
}

// Cells per block of the fast path.
constexpr std::uint32_t kBlock = 64;

// End of the block that starts at `i`: kBlock cells on, or the range's end.
inline std::uint32_t BlockEnd(std::uint32_t i, std::uint64_t end) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(end, std::uint64_t{i} + kBlock));
}

// True when none of the kBlock states is kNotCandidate. Written as a plain
// reduction so that it compiles to a few vector compares.
inline bool AllCandidates(const std::uint8_t* states) {
    std::uint8_t lowest = 0xFF;
    for (std::uint32_t k = 0; k < kBlock; ++k) lowest = std::min(lowest, states[k]);
    return lowest != kNotCandidate;
}

// Bit k set when bytes[k] equals `value`, for the kBlock bytes.
inline std::uint64_t MaskOfEqual(const std::uint8_t* bytes, std::uint8_t value) {
    static_assert(kBlock == 64, "the mask is one 64-bit word");
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
    for (int part = 0; part < 4; ++part) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        const auto bits =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
        mask |= std::uint64_t{bits} << (16 * part);
    }
#else
    for (std::uint32_t k = 0; k < kBlock; ++k) mask |= std::uint64_t{bytes[k] == value} << k;
#endif
    return mask;
}

// One block in which every cell is a candidate: the rule runs over straight
// arrays (the compiler vectorises it), then the survivors are packed by
// walking the set bits of a mask, so a pass that keeps little costs little.
template <typename T, SearchMode M>
inline std::uint32_t CompareFullBlock(const std::uint8_t* image, std::uint8_t* states,
                                      const std::uint8_t* reference, std::uint8_t* survivors,
                                      const RuleParams& rule) {
    std::uint8_t keep[kBlock];
    for (std::uint32_t k = 0; k < kBlock; ++k) {
        const T oldValue = LoadCell<T>(reference + k * sizeof(T));
        const T newValue = LoadCell<T>(image + k * sizeof(T));
        if constexpr (kNarrowRule<M>)
            keep[k] = SurvivesNarrow<T, M>(oldValue, newValue) ? 1 : 0;
        else
            keep[k] = Survives<M>(oldValue, newValue, rule) ? 1 : 0;
    }
    for (std::uint32_t k = 0; k < kBlock; ++k)
        states[k] = static_cast<std::uint8_t>(kFailed - keep[k]);
    const std::uint64_t mask = MaskOfEqual(keep, 1);
    if (mask == ~std::uint64_t{0}) {
        std::memcpy(survivors, image, kBlock * sizeof(T));
        return kBlock;
    }
    std::uint32_t kept = 0;
    for (std::uint64_t rest = mask; rest != 0; rest &= rest - 1) {
        const int k = std::countr_zero(rest);
        std::memcpy(survivors + kept * sizeof(T), image + k * sizeof(T), sizeof(T));
        ++kept;
    }
    return kept;
}

template <typename T, SearchMode M>
std::uint32_t ComparePassFor(const ComparePass& pass) {
    const std::uint8_t* image = pass.image;
    std::uint8_t* states = pass.states;
    const std::uint8_t* reference = pass.reference;
    std::uint8_t* survivors = pass.survivors;
    const RuleParams rule = pass.rule;
    std::uint32_t j = 0;
    std::uint32_t kept = 0;
    std::uint32_t i = pass.first;
    const std::uint64_t end = std::uint64_t{pass.last} + 1;
    while (i < end) {
        if (end - i >= kBlock && AllCandidates(states + i)) {
            kept += CompareFullBlock<T, M>(image + std::size_t{i} * sizeof(T), states + i,
                                           reference + std::size_t{j} * sizeof(T),
                                           survivors + std::size_t{kept} * sizeof(T), rule);
            i += kBlock;
            j += kBlock;
            continue;
        }
        // A block with gaps (or the tail): cell by cell.
        const std::uint32_t blockEnd = BlockEnd(i, end);
        for (; i < blockEnd; ++i) {
            if (states[i] == kNotCandidate) continue;
            const T oldValue = LoadCell<T>(reference + std::size_t{j} * sizeof(T));
            ++j;
            const T newValue = LoadCell<T>(image + std::size_t{i} * sizeof(T));
            const bool keep = Survives<M>(oldValue, newValue, rule);
            // Written unconditionally and overwritten by the next survivor: no
            // unpredictable branch on the outcome.
            StoreCell<T>(survivors + std::size_t{kept} * sizeof(T), newValue);
            kept += keep ? 1 : 0;
            states[i] = keep ? kCandidate : kFailed;
        }
    }
    return kept;
}

template <typename T>
constexpr std::array<CompareKernel, kSearchModeCount> KernelsFor() {
    return {
        ComparePassFor<T, SearchMode::FirstDump>,     ComparePassFor<T, SearchMode::Restrict>,
        ComparePassFor<T, SearchMode::LessThan>,      ComparePassFor<T, SearchMode::GreaterThan>,
        ComparePassFor<T, SearchMode::DifferentThan>, ComparePassFor<T, SearchMode::EqualsTo>,
        ComparePassFor<T, SearchMode::ChangeAmount>,  ComparePassFor<T, SearchMode::BitsOff>,
        ComparePassFor<T, SearchMode::BitsOn>,        ComparePassFor<T, SearchMode::SameAsSnapshot>,
    };
}

constexpr std::array<std::array<CompareKernel, kSearchModeCount>, 3> kKernels{
    KernelsFor<std::uint8_t>(), KernelsFor<std::uint16_t>(), KernelsFor<std::uint32_t>()};

template <std::size_t W>
std::uint32_t CompactFor(const std::uint8_t* states, std::uint32_t first, std::uint32_t last,
                         std::uint8_t* values) {
    std::size_t read = 0;
    std::size_t write = 0;
    std::uint32_t i = first;
    const std::uint64_t end = std::uint64_t{last} + 1;
    while (i < end) {
        // A block without gaps holds kBlock values in a row: whole blocks of
        // survivors move in one piece, and otherwise only the survivors move.
        if (end - i >= kBlock && AllCandidates(states + i)) {
            const std::uint64_t survivors = MaskOfEqual(states + i, kCandidate);
            if (survivors == ~std::uint64_t{0}) {
                if (write != read) std::memmove(values + write * W, values + read * W, kBlock * W);
                write += kBlock;
            } else {
                for (std::uint64_t rest = survivors; rest != 0; rest &= rest - 1) {
                    const auto k = static_cast<std::size_t>(std::countr_zero(rest));
                    std::memmove(values + write * W, values + (read + k) * W, W);
                    ++write;
                }
            }
            read += kBlock;
            i += kBlock;
            continue;
        }
        const std::uint32_t blockEnd = BlockEnd(i, end);
        for (; i < blockEnd; ++i) {
            const std::uint8_t state = states[i];
            if (state == kNotCandidate) continue;
            std::memmove(values + write * W, values + read * W, W);
            write += state == kCandidate ? 1 : 0;
            ++read;
        }
    }
    return static_cast<std::uint32_t>(write);
}

}  // namespace

void ReplaceStates(std::uint8_t* states, std::uint32_t first, std::uint32_t last, std::uint8_t from,
                   std::uint8_t to) {
    // An unconditional store of a selected value: vectorised, and no
    // mispredicted branch per cell when the outcomes are mixed.
    for (std::uint64_t i = first; i <= last; ++i) states[i] = states[i] == from ? to : states[i];
}

CompareKernel PickCompareKernel(int widthCode, SearchMode mode) {
    return kKernels[static_cast<std::size_t>(widthCode)][static_cast<std::size_t>(mode)];
}

std::uint32_t CompactSnapshot(int widthCode, const std::uint8_t* states, std::uint32_t first,
                              std::uint32_t last, std::uint8_t* values) {
    switch (widthCode) {
        case 0:
            return CompactFor<1>(states, first, last, values);
        case 1:
            return CompactFor<2>(states, first, last, values);
        default:
            return CompactFor<4>(states, first, last, values);
    }
}

}  // namespace tavik
