#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "memview/memory_source.h"

namespace tavik::test {

// Console memory for the editor's model without a link: every address holds
// its pattern byte until written. Records every call, and fails on request.
class FakeMemorySource final : public MemorySource {
  public:
    struct Write {
        PsxAddress address;
        std::vector<std::uint8_t> bytes;
    };
    struct Read {
        PsxAddress address;
        std::uint32_t count;
    };

    static std::uint8_t Pattern(PsxAddress address) {
        return static_cast<std::uint8_t>(address * 7 + (address >> 8));
    }

    bool CheckInGame(bool showErrors) override;
    bool Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) override;
    bool Write(PsxAddress address, std::span<const std::uint8_t> data, bool showErrors) override;

    std::uint8_t Peek(PsxAddress address) const;
    void Poke(PsxAddress address, std::initializer_list<std::uint8_t> bytes);
    void ClearLog();

    bool inGame = true;
    bool failReads = false;
    bool failWrites = false;
    int checks = 0;
    int shownErrors = 0;  // failures reported while showErrors was set
    std::vector<struct Read> reads;
    std::vector<struct Write> writes;

  private:
    std::map<PsxAddress, std::uint8_t> memory_;
};

}  // namespace tavik::test
