#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "memview/memory_source.h"

namespace tavik {

// The memory editor's 2 KB window on one region: two 1 KB halves used as a
// ring (the byte at offset x lives at slot x mod 2048), covering
// [start, start + 2048) with start a multiple of 1024.
//
// Beyond the bytes it keeps two maps. KNOWN: a byte is known only after a read
// of its address succeeded; unknown bytes show as "??" and cannot be typed
// into. DIRTY: the bytes the user changed. A flush writes only the dirty runs,
// because other windows write console memory (the code table at 80000A00)
// while the editor holds the console, and writing back a whole stale 2 KB
// would undo their work.
class MemoryCache {
  public:
    static constexpr std::uint32_t kSize = 2048;
    static constexpr std::uint32_t kHalf = 1024;

    std::uint32_t start() const { return start_; }
    std::uint32_t end() const { return start_ + kSize; }
    bool Covers(std::uint32_t offset) const { return offset >= start_ && offset - start_ < kSize; }

    // The byte at an offset, if it is in the window and known.
    std::optional<std::uint8_t> Byte(std::uint32_t offset) const;
    // Little-endian values whose bytes are all known.
    std::optional<std::uint16_t> Half(std::uint32_t offset) const;
    std::optional<std::uint32_t> Word(std::uint32_t offset) const;

    bool Dirty() const { return dirty_.any(); }
    bool IsDirty(std::uint32_t offset) const { return Covers(offset) && dirty_[Slot(offset)]; }

    // An edit: refused outside the window and on an unknown byte.
    bool SetByte(std::uint32_t offset, std::uint8_t value);

    // Places the window at `start` (rounded down to 1024) with every byte
    // unknown. Refused while edits are unwritten: they belong to their
    // addresses and must not be lost or moved.
    bool MoveTo(std::uint32_t start);

    // Reads both halves (only the parts at or below `limit`) from
    // base OR offset. A refused or failed read changes nothing: bytes that
    // were unknown stay unknown. Edited bytes keep the user's value.
    bool Reload(MemorySource& source, PsxAddress base, std::uint32_t limit, bool showErrors);

    // Writes every contiguous run of edited bytes with one write each and
    // forgets the edits that reached the console. True when nothing is left
    // to write; on a failure the unwritten edits stay.
    bool Flush(MemorySource& source, PsxAddress base, bool showErrors);

  private:
    static std::size_t Slot(std::uint32_t offset) { return offset % kSize; }

    std::uint32_t start_ = 0;
    std::array<std::uint8_t, kSize> bytes_{};
    std::bitset<kSize> known_;
    std::bitset<kSize> dirty_;
};

}  // namespace tavik
