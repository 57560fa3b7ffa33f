#pragma once

// Console memory for the report and export commands: main RAM as a plain
// image (zero until put), the other regions unreadable. Records every read and
// fails on request, the way a dead link does.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "memview/memory_source.h"

namespace tavik::test {

class ImageSource final : public MemorySource {
  public:
    struct Read {
        PsxAddress address;
        std::size_t count;
    };

    bool CheckInGame(bool showErrors) override {
        if (!inGame && showErrors) ++shownErrors;
        return inGame;
    }
    bool Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) override {
        reads.push_back({address, out.size()});
        const MemoryRegion* region = FindRegion(address);
        const bool mainRam = region != nullptr && region->last - region->first + 1 == kMainRamSize;
        if (failReads || !mainRam || out.size() > region->last - address + 1) {
            if (showErrors) ++shownErrors;
            std::fill(out.begin(), out.end(), 0xEE);  // junk a dead transfer leaves
            return false;
        }
        std::copy_n(ram.begin() + (address - region->first), out.size(), out.begin());
        return true;
    }
    bool Write(PsxAddress, std::span<const std::uint8_t>, bool) override { return false; }

    // Little-endian words from a main RAM address (any of its three windows).
    void Put(PsxAddress address, std::initializer_list<std::uint32_t> words) {
        std::uint32_t at = address & (kMainRamSize - 1);
        for (const std::uint32_t word : words)
            for (int i = 0; i < 4; ++i) ram.at(at++) = static_cast<std::uint8_t>(word >> (8 * i));
    }
    void PutBytes(PsxAddress address, std::initializer_list<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), ram.begin() + (address & (kMainRamSize - 1)));
    }

    std::vector<std::uint8_t> ram = std::vector<std::uint8_t>(kMainRamSize);
    bool inGame = true;
    bool failReads = false;
    int shownErrors = 0;
    std::vector<struct Read> reads;
};

}  // namespace tavik::test
