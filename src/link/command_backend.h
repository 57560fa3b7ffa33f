#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "protocol/memory_regions.h"
#include "protocol/register_order.h"

namespace tavik {

// The cartridge's command set carried by something other than its byte
// protocol (a debugger stub over TCP). CLink hands each command to it when
// one is attached, after the same address checks, so the windows and the
// hold rule see no difference. Every command holds the target stopped
// afterwards, as the cartridge's handshake does, until Resume.
class CommandBackend {
  public:
    virtual ~CommandBackend() = default;

    virtual bool ReadMemory(PsxAddress address, std::uint32_t count, std::uint8_t* buffer) = 0;
    virtual bool WriteMemory(PsxAddress address, std::uint32_t count, const std::uint8_t* data) = 0;
    virtual bool Halt() = 0;
    virtual bool Resume() = 0;
    // -1 when the target cannot be reached, else a status word as the
    // cartridge gives it (kStatusNoGame, kStatusInGame).
    virtual std::int64_t QueryStatus() = 0;
    virtual bool GetRegisters(std::array<std::uint32_t, kTransferredRegisters>& block) = 0;
    virtual bool SetRegister(int blockIndex, std::uint32_t value) = 0;
    // The cartridge's breakpoint words; a disarmed control word clears it.
    virtual bool SetBreakpoint(PsxAddress address, std::uint32_t control, std::uint32_t dataMask,
                               std::uint32_t execMask) = 0;
    // A look for a hit without waiting: true while one waits to be acknowledged.
    virtual bool BreakSignalled() = 0;
    // Takes the hit (waiting for it a bounded time) and gives its PC.
    virtual bool AcknowledgeBreak(std::uint32_t& breakPc) = 0;

    // Why the last command failed, in one line.
    virtual std::string LastError() const = 0;
};

}  // namespace tavik
