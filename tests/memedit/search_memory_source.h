/*
 * Stands in for console memory in the search tests. Reads and writes reach only the byte stretches
 * the test adds, each zero-filled until set. Every read is recorded in reads whether it succeeds
 * or not; writes are recorded only when they land. failAt makes any read whose range covers that
 * address fail, counting shownErrors only when the caller asked for errors to be shown. The Put
 * helpers fill stretches directly without being recorded.
 */
#pragma once

// Console memory for the search tests: stretches of addresses with bytes put
// by the test (zero elsewhere), every read recorded. A read outside them, or
// one that touches `failAt`, fails as a dead link does.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "memview/memory_source.h"

namespace tavik::test {

class SearchMemorySource final : public MemorySource {
  public:
    struct Access {
        PsxAddress address;
        std::size_t count;
        bool operator==(const Access&) const = default;
    };

    SearchMemorySource(PsxAddress first, std::uint32_t size) { AddStretch(first, size); }
    void AddStretch(PsxAddress first, std::uint32_t size) {
        stretches_.push_back({first, std::vector<std::uint8_t>(size)});
    }

    bool CheckInGame(bool) override { return true; }
    bool Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) override {
        reads.push_back({address, out.size()});
        std::uint8_t* bytes = Bytes(address, out.size());
        // The test is written as a subtraction so the sum can't overflow: a 16-byte read at 0x100
        // fails for failAt 0x10F but not for 0x110.
        const bool hitsFailure = failAt && *failAt >= address && *failAt - address < out.size();
        if (bytes == nullptr || hitsFailure) {
            if (showErrors) ++shownErrors;
            return false;
        }
        std::copy_n(bytes, out.size(), out.begin());
        return true;
    }
    bool Write(PsxAddress address, std::span<const std::uint8_t> data, bool) override {
        std::uint8_t* bytes = Bytes(address, data.size());
        if (bytes == nullptr) return false;
        std::copy(data.begin(), data.end(), bytes);
        writes.push_back({address, data.size()});
        return true;
    }

    void Put(PsxAddress address, std::initializer_list<std::uint8_t> bytes) {
        // Put and PutText write straight into a stretch, and they need the whole range to lie
        // inside one stretch.
        std::copy(bytes.begin(), bytes.end(), Bytes(address, bytes.size()));
    }
    void PutText(PsxAddress address, std::string_view text) {
        std::copy(text.begin(), text.end(), Bytes(address, text.size()));
    }
    // Little-endian instruction words from `address` on.
    void PutWords(PsxAddress address, std::initializer_list<std::uint32_t> words) {
        std::uint8_t* bytes = Bytes(address, 4 * words.size());
        for (const std::uint32_t word : words)
            for (int i = 0; i < 4; ++i) *bytes++ = static_cast<std::uint8_t>(word >> (8 * i));
    }

    std::vector<Access> reads;
    std::vector<Access> writes;
    std::optional<PsxAddress> failAt;
    int shownErrors = 0;

  private:
    struct Stretch {
        PsxAddress first;
        std::vector<std::uint8_t> bytes;
    };
    // Returns the first stretch that holds the whole range; a range that crosses from one stretch
    // into an adjacent one is not found.
    std::uint8_t* Bytes(PsxAddress address, std::size_t count) {
        for (Stretch& s : stretches_)
            if (address >= s.first && address - s.first + count <= s.bytes.size())
                return s.bytes.data() + (address - s.first);
        return nullptr;
    }
    std::vector<Stretch> stretches_;
};

}  // namespace tavik::test
