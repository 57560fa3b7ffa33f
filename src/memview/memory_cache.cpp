/*
 * Keeps a 2 KB ring of console bytes with a known bit and a dirty bit for each byte. MoveTo
 * empties the window, Reload marks read bytes known without overwriting dirty ones, SetByte marks
 * edits, and Flush writes the dirty runs back and clears their bits. The readers return
 * std::nullopt for any byte that is outside the window or not yet read, so a half-word or word is
 * returned only when all of its bytes are known.
 */
#include "memview/memory_cache.h"

#include <algorithm>

namespace tavik {

std::optional<std::uint8_t> MemoryCache::Byte(std::uint32_t offset) const {
    if (!Covers(offset) || !known_[Slot(offset)]) return std::nullopt;
    return bytes_[Slot(offset)];
}

// Little-endian: 0x34 at offset and 0x12 at offset + 1 give 0x1234.
std::optional<std::uint16_t> MemoryCache::Half(std::uint32_t offset) const {
    const auto low = Byte(offset);
    const auto high = Byte(offset + 1);
    if (!low || !high) return std::nullopt;
    return static_cast<std::uint16_t>(*low | *high << 8);
}

std::optional<std::uint32_t> MemoryCache::Word(std::uint32_t offset) const {
    std::uint32_t word = 0;
    for (std::uint32_t i = 0; i < 4; ++i) {
        const auto byte = Byte(offset + i);
        if (!byte) return std::nullopt;
        word |= std::uint32_t{*byte} << (8 * i);
    }
    return word;
}

bool MemoryCache::SetByte(std::uint32_t offset, std::uint8_t value) {
    if (!Byte(offset)) return false;
    bytes_[Slot(offset)] = value;
    dirty_.set(Slot(offset));
    return true;
}

bool MemoryCache::MoveTo(std::uint32_t start) {
    if (Dirty()) return false;
    // Rounds down to a half, so 0x1234 becomes 0x1000. Only known_ is cleared: the old bytes_ stay
    // hidden until a read marks them known again.
    start_ = start / kHalf * kHalf;
    known_.reset();
    return true;
}

bool MemoryCache::Reload(MemorySource& source, PsxAddress base, std::uint32_t limit,
                         bool showErrors) {
    if (!source.CheckInGame(showErrors)) return false;
    std::array<std::uint8_t, kHalf> buffer;
    for (std::uint32_t half = 0; half < 2; ++half) {
        const std::uint32_t first = start_ + half * kHalf;
        if (first > limit) break;  // nothing of the region there (the Scratch Pad's second half)
        // Clamped to the region end. With limit 0x5FF and start 0, the first half reads 1024 bytes
        // and the second reads 0x5FF - 0x400 + 1 = 512.
        const std::uint32_t count = std::min(kHalf, limit - first + 1);
        // A dead link would only fail again on the second half.
        if (!source.Read(base | first, std::span(buffer.data(), count), showErrors)) return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t slot = Slot(first + i);
            if (!dirty_[slot]) bytes_[slot] = buffer[i];
            known_.set(slot);
        }
    }
    return true;
}

bool MemoryCache::Flush(MemorySource& source, PsxAddress base, bool showErrors) {
    if (!Dirty()) return true;
    if (!source.CheckInGame(showErrors)) return false;
    std::array<std::uint8_t, kSize> run;
    std::uint32_t offset = start_;
    // Example: dirty offsets 0x10, 0x11 and 0x14 give two writes, two bytes at 0x10 and one byte
    // at 0x14.
    while (offset < end()) {
        if (!dirty_[Slot(offset)]) {
            ++offset;
            continue;
        }
        const std::uint32_t first = offset;
        std::uint32_t length = 0;
        for (; offset < end() && dirty_[Slot(offset)]; ++offset)
            run[length++] = bytes_[Slot(offset)];
        if (!source.Write(base | first, std::span<const std::uint8_t>(run.data(), length),
                          showErrors))
            return false;
        // The bits are cleared per run, only after that run's write succeeds, so a later failure
        // leaves the remaining runs dirty for the next flush.
        for (std::uint32_t i = first; i < offset; ++i) dirty_.reset(Slot(i));
    }
    return true;
}

}  // namespace tavik
