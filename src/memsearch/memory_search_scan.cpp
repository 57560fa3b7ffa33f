/*
 * Searches a region's bytes through SearchBlocks, which reads each 1 KB block the first time a
 * candidate position reaches into it. FindSequence compares the pattern at each offset. FindFuzzy
 * looks in each 64-byte window for a separate place for every number. Both test a position, then
 * stop if it is the last one, then ask the cancel poll, so the last position is tested when
 * reached.
 */
#include "memsearch/memory_search_scan.h"

#include <algorithm>
#include <bit>

#include "memsearch/memory_search_blocks.h"

namespace tavik {

namespace {

// Positions between two questions to the cancel callback: one block's worth.
constexpr std::uint32_t kScanPollStride = SearchBlocks::kBlockSize;

std::uint8_t FoldCase(std::uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 'a' + 'A') : byte;
}

}  // namespace

// One byte per offset and one flag per block: an end bound of 0x1FFFFF gives 2 MiB and 2048 flags.
SearchBlocks::SearchBlocks(const ScanRange& range)
    : range_(range),
      bytes_(std::size_t{range.endBound} + 1),
      read_(std::size_t{range.endBound} / kBlockSize + 1) {}

bool SearchBlocks::ReadBlock(std::uint32_t block) {
    const std::uint32_t start = block * kBlockSize;
    // The last block can be short: an end bound of 0x5FF gives block 1 (start 0x400) 512 bytes.
    const std::uint32_t size = std::min(kBlockSize, range_.endBound - start + 1);
    if (!range_.source.Read(range_.base | start, std::span(bytes_.data() + start, size),
                            range_.showErrors))
        return false;
    read_[block] = true;
    return true;
}

// Example: 0xFF takes 1 byte, 0x100 takes 2, and 0x1000000 takes 4.
int FuzzyWidth(std::uint32_t number) {
    if (number < 0x100) return 1;
    if (number < 0x10000) return 2;
    if (number > 0xFFFFFF) return 4;
    return 3;
}

SearchResult FindSequence(const ScanRange& range, std::uint32_t from,
                          std::span<const std::uint8_t> pattern, bool foldCase,
                          const SearchCancel& cancel) {
    const std::uint64_t length = pattern.size();
    // Done in 64 bits, so endBound + 1 cannot wrap when the end bound is 0xFFFFFFFF.
    if (length == 0 || length > std::uint64_t{range.endBound} + 1) return {};
    // The last start where the pattern still fits: an end bound of 0x3FF and 4 bytes give 0x3FC.
    const std::uint32_t last = range.endBound - static_cast<std::uint32_t>(length - 1);
    if (from > last) return {};

    std::vector<std::uint8_t> wanted(pattern.begin(), pattern.end());
    // The pattern is folded once, so each comparison folds only the memory byte.
    if (foldCase) std::transform(wanted.begin(), wanted.end(), wanted.begin(), FoldCase);
    const auto equal = [foldCase](std::uint8_t want, std::uint8_t memory) {
        return want == (foldCase ? FoldCase(memory) : memory);
    };

    SearchBlocks blocks(range);
    CancelPoll poll(cancel, kScanPollStride);
    for (std::uint32_t at = from;; ++at) {
        if (!blocks.Cover(at, at + static_cast<std::uint32_t>(length - 1)))
            return {SearchOutcome::ReadFailed};
        const std::uint8_t* bytes = blocks.At(at);
        if (std::equal(wanted.begin(), wanted.end(), bytes, equal))
            return {SearchOutcome::Found, at};
        if (at == last) return {};
        if (poll.Stop()) return {SearchOutcome::Cancelled};
    }
}

SearchResult FindFuzzy(const ScanRange& range, std::uint32_t from,
                       std::span<const std::uint32_t> numbers, const SearchCancel& cancel) {
    // A window needs 64 bytes; with an end bound of 0x3FF the last window starts at 0x3C0.
    if (numbers.empty() || range.endBound < kFuzzyWindow - 1) return {};
    const std::uint32_t last = range.endBound - (kFuzzyWindow - 1);
    if (from > last) return {};

    struct Wanted {
        std::uint32_t value;
        std::uint32_t width;
        std::uint64_t bits;  // the bytes it takes, at place 0
    };
    std::vector<Wanted> wanted;
    for (const std::uint32_t number : numbers) {
        const auto width = static_cast<std::uint32_t>(FuzzyWidth(number));
        // Width 3 gives the mask 0b111; shifted by the place, it marks the bytes a number takes.
        wanted.push_back({number, width, (std::uint64_t{1} << width) - 1});
    }

    SearchBlocks blocks(range);
    CancelPoll poll(cancel, kScanPollStride);
    for (std::uint32_t window = from;; ++window) {
        if (!blocks.Cover(window, window + kFuzzyWindow - 1)) return {SearchOutcome::ReadFailed};
        const std::uint8_t* bytes = blocks.At(window);
        std::uint64_t taken = 0;
        bool placed = true;
        for (const Wanted& number : wanted) {
            placed = false;
            for (std::uint32_t place = 0; place + number.width <= kFuzzyWindow; ++place) {
                const std::uint64_t bits = number.bits << place;
                // The low byte is compared first, as a cheap test before the full little-endian
                // value.
                if ((taken & bits) != 0 || bytes[place] != (number.value & 0xFF)) continue;
                std::uint32_t value = 0;
                // Little-endian: the bytes 34 12 at the place give 0x1234.
                for (std::uint32_t i = number.width; i-- > 0;)
                    value = value << 8 | bytes[place + i];
                if (value != number.value) continue;
                taken |= bits;
                placed = true;
                break;
            }
            // A number with no free place fails this window, and the later numbers are not tried.
            if (!placed) break;
        }
        if (placed) {
            // The lowest byte taken is the lowest set bit.
            return {SearchOutcome::Found,
                    window + static_cast<std::uint32_t>(std::countr_zero(taken))};
        }
        if (window == last) return {};
        if (poll.Stop()) return {SearchOutcome::Cancelled};
    }
}

}  // namespace tavik
