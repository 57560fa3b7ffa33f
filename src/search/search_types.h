#pragma once

#include <cstdint>

#include "protocol/memory_regions.h"

namespace tavik {

// How a comparison decides which candidates survive; the values are stored in
// history records and so must not change.
enum class SearchMode : std::int32_t {
    FirstDump = 0,
    Restrict = 1,
    LessThan = 2,
    GreaterThan = 3,
    DifferentThan = 4,
    EqualsTo = 5,
    ChangeAmount = 6,
    BitsOff = 7,
    BitsOn = 8,
    SameAsSnapshot = 9,
};
inline constexpr int kSearchModeCount = 10;

inline constexpr int kMaxSnapshots = 32;
// Below this many candidates a snapshot reads only the candidates' cells.
inline constexpr std::uint32_t kCandidateReadThreshold = 0x8000;
// The most candidates the result file carries (Show Results is offered up to it).
inline constexpr std::uint32_t kMaxExportedResults = 32000;
inline constexpr std::uint32_t kRamBase = 0x80000000;
inline constexpr std::uint32_t kRamOffsetMask = 0x1FFFFF;

constexpr std::uint32_t WidthOf(int widthCode) {
    return 1u << widthCode;
}
constexpr bool IsValidWidthCode(int widthCode) {
    return widthCode >= 0 && widthCode <= 2;
}

// What the dialogs set before an operation.
struct SearchParameters {
    PsxAddress start = 0x80000000;  // inclusive
    PsxAddress end = 0x801FFFFF;    // inclusive
    int widthCode = 1;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::uint32_t bitCount = 1;
    int snapshotIndex = 0;  // reference of SameAsSnapshot
};

// How snapshot k was obtained; record k belongs to snapshot k.
struct HistoryRecord {
    std::int32_t mode = 0;
    std::int32_t results = 0;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::uint32_t bitCount = 0;
    std::int32_t snapshotIndex = 0;
};

}  // namespace tavik
