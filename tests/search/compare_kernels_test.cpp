// The comparison and compaction passes against a plain cell-by-cell version
// of the rules, over random candidate maps: ranges that start and end off a
// 64-cell block, blocks with gaps, and passes that keep everything or nothing.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "search/compare_kernels.h"

namespace tavik {
namespace {

using M = SearchMode;

// This is the plain form of each mode's rule, checked one cell at a time against the reference
// value.
bool ReferenceSurvives(M mode, std::uint32_t oldValue, std::uint32_t newValue,
                       const RuleParams& rule) {
    const auto bits = [](std::uint32_t v) { return static_cast<std::uint32_t>(std::popcount(v)); };
    switch (mode) {
        case M::FirstDump:
            return true;
        case M::Restrict:
            return rule.lo <= newValue && newValue <= rule.hi;
        case M::LessThan:
            return newValue < oldValue;
        case M::GreaterThan:
            return newValue > oldValue;
        case M::DifferentThan:
            return newValue != oldValue;
        case M::EqualsTo:
        case M::SameAsSnapshot:
            return newValue == oldValue;
        case M::ChangeAmount:
            // The sums wrap in unsigned arithmetic, so a lo of -2 works. For example, old 5 with
            // lo -2 and hi 1 accepts 3 to 6.
            return oldValue + rule.lo <= newValue && newValue <= oldValue + rule.hi;
        case M::BitsOff:
            // The new value must keep only bits the old value had, and exactly bitCount fewer of
            // them. For example, 0b1011 to 0b0011 passes with bitCount 1.
            return (oldValue | newValue) == oldValue &&
                   bits(newValue) == bits(oldValue) - rule.bitCount;
        case M::BitsOn:
            // The new value must keep all of the old value's bits and add exactly bitCount more.
            return (oldValue & newValue) == oldValue &&
                   bits(newValue) == bits(oldValue) + rule.bitCount;
    }
    return false;
}

// Writes the value little-endian in WidthOf(widthCode) bytes, the same layout LoadCell reads.
void Store(int widthCode, std::uint8_t* p, std::uint32_t value) {
    for (std::uint32_t k = 0; k < WidthOf(widthCode); ++k)
        p[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

// How the candidates of a layout are spread over its range.
enum class Spread { All, Sparse, Dense, Runs };
// How the new image relates to the reference values (Front: mixed in the
// first third, unchanged after, so whole blocks survive behind failures).
enum class Change { Mixed, None, All, Front };

struct Layout {
    std::uint32_t first;
    std::uint32_t cells;
    Spread spread;
    Change change;
};

// The image has width bytes per cell, indexed by cell number. The states have one byte per cell.
// The reference packs one old value per candidate in address order.
struct Pass {
    std::vector<std::uint8_t> image;
    std::vector<std::uint8_t> states;
    std::vector<std::uint8_t> reference;  // one value per candidate
    std::uint32_t candidates = 0;
};

Pass MakePass(int widthCode, const Layout& layout, std::mt19937& random) {
    const std::uint32_t width = WidthOf(widthCode);
    const std::uint32_t end = layout.first + layout.cells;
    Pass pass;
    // Cells after the range too, so a pass that reads past its end would see them.
    pass.states.resize(end + 70);
    pass.image.resize(std::size_t{end + 70} * width);
    // Random states outside the range must come through every pass unchanged.
    for (auto& state : pass.states) state = random() % 2 ? kCandidate : kNotCandidate;
    for (std::uint32_t i = layout.first; i < end; ++i) {
        bool candidate = true;
        switch (layout.spread) {
            case Spread::All:
                break;
            case Spread::Sparse:
                candidate = random() % 4 == 0;
                break;
            case Spread::Dense:
                candidate = random() % 50 != 0;
                break;
            case Spread::Runs:  // whole blocks in and out
                // Counting 64-cell blocks from the range start, blocks 1, 4, 7 and so on are left
                // out, giving whole blocks in and out.
                candidate = ((i - layout.first) / 64) % 3 != 1;
                break;
        }
        pass.states[i] = candidate ? kCandidate : kNotCandidate;
    }
    // Width 4 takes the full mask directly, because shifting 1 by 32 bits is undefined. Widths 1
    // and 2 give 0xFF and 0xFFFF.
    const std::uint32_t mask = widthCode == 2 ? 0xFFFFFFFF : (1u << (8 * width)) - 1;
    // Random bytes fill non-candidates as well, so a pass that wrongly reads them gets noise.
    for (auto& byte : pass.image) byte = static_cast<std::uint8_t>(random());
    for (std::uint32_t i = layout.first; i < end; ++i) {
        if (pass.states[i] == kNotCandidate) continue;
        std::uint8_t* cell = pass.image.data() + std::size_t{i} * width;
        // Small values, so that equal, neighbouring and bit-related values are common.
        const std::uint32_t oldValue =
            random() % 3 == 0 ? static_cast<std::uint32_t>(random()) & mask : random() % 8;
        std::uint32_t newValue = oldValue;
        const bool mixed = layout.change == Change::Mixed ||
                           (layout.change == Change::Front && i - layout.first < layout.cells / 3);
        // Under All, every candidate changes. Under Mixed, or in the first third under Front,
        // about two in three change.
        const bool changes = layout.change == Change::All || (mixed && random() % 3 != 0);
        if (changes) {
            switch (random() % 4) {
                case 0:
                    newValue = (oldValue + 1 + random() % 3) & mask;
                    break;
                case 1:
                    newValue = (oldValue - 1 - random() % 3) & mask;
                    break;
                case 2:
                    newValue = oldValue ^ (1u << (random() % (8 * width)));
                    break;
                default:
                    newValue = static_cast<std::uint32_t>(random()) & mask;
                    break;
            }
            // A change that happened to come out equal is nudged by one, so a cell marked as
            // changed always differs.
            if (newValue == oldValue) newValue = (oldValue + 1) & mask;
        }
        Store(widthCode, cell, newValue);
        // The reference grows one cell per candidate, so its order follows the candidates'
        // addresses.
        pass.reference.resize(std::size_t{pass.candidates + 1} * width);
        Store(widthCode, pass.reference.data() + std::size_t{pass.candidates} * width, oldValue);
        ++pass.candidates;
    }
    return pass;
}

TEST(CompareKernels, MatchThePlainRulesOverRandomCandidateMaps) {
    const Layout kLayouts[] = {
        {0, 64, Spread::All, Change::Mixed},     {0, 64, Spread::All, Change::None},
        {0, 64, Spread::All, Change::All},       {5, 1, Spread::All, Change::Mixed},
        {1, 63, Spread::All, Change::Mixed},     {63, 65, Spread::All, Change::Mixed},
        {100, 1000, Spread::All, Change::Mixed}, {100, 1000, Spread::All, Change::None},
        {100, 1000, Spread::All, Change::All},   {64, 640, Spread::Runs, Change::Mixed},
        {37, 700, Spread::Runs, Change::None},   {37, 700, Spread::Runs, Change::All},
        {3, 900, Spread::Sparse, Change::Mixed}, {128, 777, Spread::Dense, Change::Mixed},
        {129, 777, Spread::Dense, Change::None}, {0, 1, Spread::Sparse, Change::Mixed},
        {70, 900, Spread::All, Change::Front},   {6, 1100, Spread::Runs, Change::Front},
    };
    // A fixed seed makes a failure repeat on every run.
    std::mt19937 random(20261212);
    for (int widthCode = 0; widthCode < 3; ++widthCode) {
        const std::uint32_t width = WidthOf(widthCode);
        for (int m = 0; m < kSearchModeCount; ++m) {
            const auto mode = static_cast<M>(m);
            for (std::size_t l = 0; l < std::size(kLayouts); ++l) {
                const Layout& layout = kLayouts[l];
                SCOPED_TRACE("width " + std::to_string(width) + ", mode " + std::to_string(m) +
                             ", layout " + std::to_string(l));
                const Pass pass = MakePass(widthCode, layout, random);
                RuleParams rule;
                // lo falls between -4 and 4, stored as wrapped unsigned, and hi lies 0 to 5 above
                // it.
                rule.lo = static_cast<std::uint32_t>(static_cast<std::int32_t>(random() % 9) - 4);
                rule.hi = rule.lo + random() % 6;
                // bitCount is usually 0 to 2. Now and then it is 0 or 32, to reach the edges of
                // the bit rules.
                rule.bitCount = random() % 4 == 0 ? (random() % 2 ? 0 : 32) : random() % 3;
                // last is inclusive, as the passes take it.
                const std::uint32_t last = layout.first + layout.cells - 1;

                // The plain version: cell by cell, as the rules read.
                std::vector<std::uint8_t> wantStates = pass.states;
                std::vector<std::uint32_t> wantSurvivors;
                std::uint32_t j = 0;
                for (std::uint32_t i = layout.first; i <= last; ++i) {
                    if (wantStates[i] == kNotCandidate) continue;
                    const std::uint32_t oldValue =
                        LoadCell(widthCode, pass.reference.data() + std::size_t{j++} * width);
                    const std::uint32_t newValue =
                        LoadCell(widthCode, pass.image.data() + std::size_t{i} * width);
                    const bool keep = ReferenceSurvives(mode, oldValue, newValue, rule);
                    // A failing candidate becomes kFailed rather than kNotCandidate, because
                    // compaction still needs to skip its value.
                    wantStates[i] = keep ? kCandidate : kFailed;
                    if (keep) wantSurvivors.push_back(newValue);
                }

                std::vector<std::uint8_t> states = pass.states;
                std::vector<std::uint8_t> survivors(std::size_t{pass.candidates} * width + 1);
                const ComparePass compare{pass.image.data(),
                                          states.data(),
                                          pass.reference.data(),
                                          survivors.data(),
                                          layout.first,
                                          last,
                                          rule};
                // The chosen pass rewrites the states in place, packs each survivor's new value
                // into survivors and returns how many survived.
                const std::uint32_t kept = PickCompareKernel(widthCode, mode)(compare);
                ASSERT_EQ(kept, wantSurvivors.size());
                // The whole state vector is compared, so any change before first or after last
                // fails the test.
                ASSERT_EQ(states, wantStates);
                for (std::uint32_t k = 0; k < kept; ++k)
                    ASSERT_EQ(LoadCell(widthCode, survivors.data() + std::size_t{k} * width),
                              wantSurvivors[k])
                        << "survivor " << k;

                // An older snapshot loses exactly the failed candidates' values.
                std::vector<std::uint8_t> older = pass.reference;
                std::vector<std::uint8_t> wantOlder;
                j = 0;
                for (std::uint32_t i = layout.first; i <= last; ++i) {
                    // A kFailed cell still uses up one reference slot but is left out of the
                    // expected result.
                    if (states[i] == kNotCandidate) continue;
                    const auto at = pass.reference.begin() + std::ptrdiff_t{j++} * width;
                    if (states[i] == kCandidate) wantOlder.insert(wantOlder.end(), at, at + width);
                }
                // Compaction works in place on the older snapshot. It uses the states left by the
                // pass, keeps the values of kCandidate cells and returns their count.
                ASSERT_EQ(
                    CompactSnapshot(widthCode, states.data(), layout.first, last, older.data()),
                    kept);
                // Bytes past the kept values are not part of the result, so they are cut off
                // before the comparison.
                older.resize(std::size_t{kept} * width);
                ASSERT_EQ(older, wantOlder);

                // The failed states end as non-candidates, and only inside the range.
                ReplaceStates(states.data(), layout.first, last, kFailed, kNotCandidate);
                for (std::uint32_t i = layout.first; i <= last; ++i)
                    if (wantStates[i] == kFailed) wantStates[i] = kNotCandidate;
                ASSERT_EQ(states, wantStates);
            }
        }
    }
}

}  // namespace
}  // namespace tavik
