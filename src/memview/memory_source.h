#pragma once

#include <cstdint>
#include <span>

#include "protocol/memory_regions.h"

namespace tavik {

// Where the memory editor's cache gets its bytes and puts the typed ones: the
// console through the link, or a fake in tests. With showErrors the source
// tells the user why it could not go on (the status check's messages).
class MemorySource {
  public:
    virtual ~MemorySource() = default;
    // True when the console is in a game, so memory may be read and written.
    virtual bool CheckInGame(bool showErrors) = 0;
    // Fills `out` from `address`; false when the transfer failed (the bytes
    // in `out` are then meaningless).
    virtual bool Read(PsxAddress address, std::span<std::uint8_t> out, bool showErrors) = 0;
    virtual bool Write(PsxAddress address, std::span<const std::uint8_t> data, bool showErrors) = 0;
};

}  // namespace tavik
