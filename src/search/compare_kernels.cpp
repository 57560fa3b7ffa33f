// The comparison passes: one loop per width and mode over contiguous memory,
// so the hot path has no per-cell dispatch.
#include "search/compare_kernels.h"

#include <array>
#include <bit>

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
        // Modulo 2^32 on purpose: a negative lower bound below the old value
        // wraps high and keeps nothing, as users of the original tool expect.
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

template <typename T, SearchMode M>
std::uint32_t ComparePassFor(const ComparePass& pass) {
    const std::uint8_t* image = pass.image;
    std::uint8_t* states = pass.states;
    const std::uint8_t* reference = pass.reference;
    std::uint8_t* survivors = pass.survivors;
    const RuleParams rule = pass.rule;
    std::uint32_t j = 0;
    std::uint32_t kept = 0;
    for (std::uint32_t i = pass.first; i <= pass.last; ++i) {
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
    for (std::uint32_t i = first; i <= last; ++i) {
        const std::uint8_t state = states[i];
        if (state == kNotCandidate) continue;
        if (state == kCandidate) {
            for (std::size_t k = 0; k < W; ++k) values[write * W + k] = values[read * W + k];
            ++write;
        }
        ++read;
    }
    return static_cast<std::uint32_t>(write);
}

}  // namespace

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
