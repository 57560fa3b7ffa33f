#pragma once

// Console memory without a link, for the memory editor's model, its reports
// and its searches. Made empty, it is the whole console: every region reads,
// each byte its Pattern until written, and the writable regions take writes.
// Made with stretches, only they read and write, zero until put. Every call
// is recorded; reads fail on request (all of them, or those touching
// `failAt`) the way a dead link does, leaving junk in the buffer.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "memview/memory_source.h"

namespace tavik::test {

class FakeMemorySource final : public MemorySource {
  public:
    struct Access {
        PsxAddress address;
        std::size_t count;
        bool operator==(const Access&) const = default;
    };
    struct Written {
        PsxAddress address;
        std::vector<std::uint8_t> bytes;
    };

    FakeMemorySource() : patterned_(true) {
        for (const MemoryRegion& region : kMemoryRegions)
            stretches_.push_back({region.first, region.last - region.first + 1, region.writable});
    }
    FakeMemorySource(PsxAddress first, std::uint32_t size) : patterned_(false) {
        AddStretch(first, size);
    }
    // Main RAM in its three windows (each holding its own bytes), nothing else.
    static FakeMemorySource MainRam() {
        FakeMemorySource memory(kMemoryRegions[0].first, kMainRamSize);
        for (const MemoryRegion& region : kMemoryRegions)
            if (region.first != kMemoryRegions[0].first &&
                region.last - region.first + 1 == kMainRamSize)
                memory.AddStretch(region.first, kMainRamSize);
        return memory;
    }
    void AddStretch(PsxAddress first, std::uint32_t size) {
        stretches_.push_back({first, size, true});
    }

    static std::uint8_t Pattern(PsxAddress address) {
        return static_cast<std::uint8_t>(address * 7 + (address >> 8));
    }

    bool CheckInGame(bool showErrors) override {
        ++checks;
        if (!inGame && showErrors) ++shownErrors;
        return inGame;
    }
    bool Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) override {
        reads.push_back({address, out.size()});
        const bool hitsFailure = failAt && *failAt >= address && *failAt - address < out.size();
        if (failReads || hitsFailure || Find(address, out.size()) == nullptr) {
            if (showErrors) ++shownErrors;
            std::fill(out.begin(), out.end(), 0xEE);  // junk a dead transfer leaves
            return false;
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = Peek(address + static_cast<std::uint32_t>(i));
        return true;
    }
    bool Write(PsxAddress address, std::span<const std::uint8_t> data, bool showErrors) override {
        writes.push_back({address, {data.begin(), data.end()}});
        const Stretch* stretch = Find(address, data.size());
        if (failWrites || stretch == nullptr || !stretch->writable) {
            if (showErrors) ++shownErrors;
            return false;
        }
        for (const std::uint8_t byte : data) bytes_[address++] = byte;
        return true;
    }

    std::uint8_t Peek(PsxAddress address) const {
        const auto it = bytes_.find(address);
        if (it != bytes_.end()) return it->second;
        return patterned_ ? Pattern(address) : 0;
    }
    void Put(PsxAddress address, std::initializer_list<std::uint8_t> bytes) {
        for (const std::uint8_t byte : bytes) bytes_[address++] = byte;
    }
    void PutText(PsxAddress address, std::string_view text) {
        for (const char c : text) bytes_[address++] = static_cast<std::uint8_t>(c);
    }
    // Little-endian words from `address` on.
    void PutWords(PsxAddress address, std::initializer_list<std::uint32_t> words) {
        for (const std::uint32_t word : words)
            for (int i = 0; i < 4; ++i)
                bytes_[address++] = static_cast<std::uint8_t>(word >> (8 * i));
    }
    void ClearLog() {
        reads.clear();
        writes.clear();
        checks = 0;
        shownErrors = 0;
    }

    bool inGame = true;
    bool failReads = false;
    bool failWrites = false;
    std::optional<PsxAddress> failAt;
    int checks = 0;
    int shownErrors = 0;  // failures reported while showErrors was set
    std::vector<Access> reads;
    std::vector<Written> writes;

  private:
    struct Stretch {
        PsxAddress first;
        std::uint32_t size;
        bool writable;
    };
    const Stretch* Find(PsxAddress address, std::size_t count) const {
        for (const Stretch& s : stretches_)
            if (address >= s.first && address - s.first + count <= s.size) return &s;
        return nullptr;
    }

    bool patterned_;
    std::vector<Stretch> stretches_;
    std::map<PsxAddress, std::uint8_t> bytes_;
};

}  // namespace tavik::test
