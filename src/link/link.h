#pragma once

#include <array>
#include <cstdint>

#include "link/command_backend.h"
#include "platform/clock.h"
#include "platform/port_io.h"
#include "protocol/cartridge_protocol.h"
#include "protocol/register_order.h"

namespace tavik {

inline constexpr std::uint32_t kNoAddress = 0xFFFFFFFF;
inline constexpr std::uint16_t kDefaultPortBase = 0x310;

// The program's one gateway to the console: the byte layer over the link
// card's ports and the cartridge's command set built on it.
//
// Only the handshake has time limits in the protocol itself. We also bound
// every wait inside a command (busy flag, marker bytes, the break signal): a
// card that stops mid-command fails the command after kStallLimitMs without a
// byte, and the command reports it like a handshake failure.
class CLink {
  public:
    static constexpr std::uint32_t kHandshakeLimitMs = 1000;
    static constexpr std::uint32_t kStallLimitMs = 3000;
    static constexpr int kHandshakeAttempts = 3;

    CLink(PortIo& port, Clock& clock) : port_(&port), clock_(&clock) {}

    // The backend can change at run time (the settings dialog picks the target).
    void SetPortIo(PortIo& port) { port_ = &port; }
    PortIo& portIo() const { return *port_; }
    // Commands go to `backend` instead of the ports while one is attached
    // (null: the cartridge again).
    void SetRemote(CommandBackend* backend) { remote_ = backend; }
    CommandBackend* remote() const { return remote_; }
    // Registers can be read and set: a Caetla-type cartridge or a debugger stub.
    bool HasRegisterAccess() const { return isCaetla != 0 || remote_ != nullptr; }
    Clock& clock() const { return *clock_; }

    // --- byte layer ---
    void WaitReady();
    std::uint8_t PeekByte();
    std::uint8_t ExchangeByte(std::uint8_t value);
    std::uint8_t ReceiveByte() { return ExchangeByte(0x00); }
    void SendWord(std::uint32_t word);
    std::uint32_t ReceiveWord();
    int Handshake();  // 0 on success, -1 on time-out
    bool SendCommand(std::uint8_t code);

    // True when a wait inside the current command ran into kStallLimitMs.
    // Cleared by the next SendCommand.
    bool stalled() const { return stalled_; }

    // --- command set ---
    bool ReadMemory(PsxAddress address, std::uint32_t count, std::uint8_t* buffer);
    bool WriteMemory(PsxAddress address, std::uint32_t count, const std::uint8_t* data);
    bool Halt();
    bool Resume();
    // -1 when the link fails (no Resume is sent then), else the 32-bit status:
    // 0 or 1 = no game running, anything else = a game is running.
    std::int64_t QueryStatus(bool resume);
    bool GetRegisters();
    bool SetRegister(int index, std::uint32_t value);
    bool SetBreakpoint(PsxAddress address);
    void ClearBreakpoint();
    void DetectCaetla();
    bool AcknowledgeBreak();
    std::uint32_t ReadWord(PsxAddress address);  // little-endian; 0 when the read fails
    static bool IsReadableRange(PsxAddress start, PsxAddress end);

    std::uint32_t BreakControl() const {
        return BreakControlWord(breakOnRead, breakOnWrite, breakOnExecute);
    }

    // --- state (names as the windows know them) ---
    std::uint16_t portBase = kDefaultPortBase;
    int breakOnRead = 0;
    int breakOnWrite = 1;
    int breakOnExecute = 1;
    std::uint32_t dataMask = 0xFFFFFFFF;
    std::uint32_t execMask = 0xFFFFFFFF;
    int conditional = 0;
    std::uint32_t condLow = 0;
    std::uint32_t condHigh = 0xFFFFFFFF;
    std::uint32_t breakPc = kNoAddress;
    std::array<std::uint32_t, 32> regs{};
    int isCaetla = 0;

  private:
    std::uint16_t dataPort() const { return portBase; }
    std::uint16_t statusPort() const { return static_cast<std::uint16_t>(portBase + 2); }
    bool WaitForByte(std::uint8_t wanted, bool passive);  // bounded marker wait
    bool WaitHandshakeStep(std::uint8_t wanted);

    PortIo* port_;
    Clock* clock_;
    CommandBackend* remote_ = nullptr;
    bool stalled_ = false;
};

}  // namespace tavik
