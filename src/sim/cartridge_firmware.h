#pragma once

#include <array>
#include <cstdint>

#include "protocol/cartridge_protocol.h"
#include "sim/memory_map.h"

namespace tavik::sim {

// What the cartridge reaches inside the console: memory, the CPU registers of
// the frozen game and the CPU's debug breakpoint.
class CartridgeHost {
  public:
    virtual ~CartridgeHost() = default;
    virtual MemoryMap& Memory() = 0;
    virtual bool GameLoaded() const = 0;
    virtual std::uint32_t Register(int mipsNumber) const = 0;
    virtual void SetRegister(int mipsNumber, std::uint32_t value) = 0;
    virtual void SetBreakpoint(std::uint32_t address, std::uint32_t control, std::uint32_t dataMask,
                               std::uint32_t execMask) = 0;
};

// The cartridge's command loop as the PC sees it through the link card: each
// byte the PC writes is consumed at once and the byte the data port then shows
// is the reply. Any byte sequence is accepted; an unexpected one is ignored or
// restarts the handshake, never more.
class CartridgeFirmware {
  public:
    static constexpr std::uint8_t kIdle = 0x00;

    explicit CartridgeFirmware(CartridgeHost& host) : host_(host) {}

    // The PC wrote `value` to the data port.
    void Receive(std::uint8_t value);
    // What the data port shows.
    std::uint8_t DataPort() const { return data_; }

    // True while the game runs (after Resume, until a handshake or a hit).
    bool GameRunning() const { return running_; }

    // True while a command takes its arguments or data, where an attention
    // byte is just another byte of the command.
    bool InCommand() const {
        return phase_ != Phase::Idle && phase_ != Phase::Attention && phase_ != Phase::BreakSignal;
    }
    // Back to the command loop, as if the command had ended (a PC that gave
    // up mid-command knocks again).
    void AbandonCommand() { FinishCommand(); }

    // The CPU stopped at a breakpoint: freeze the game and signal 'd' until
    // the PC acknowledges with the word 0.
    void OnBreak(std::uint32_t breakAddress);

    // Power-on state: the game runs, nothing pending, breakpoint disarmed.
    void Reset();

  private:
    enum class Phase : std::uint8_t {
        Idle,           // frozen in the command loop, waiting for 'i'
        Attention,      // got 'i', waiting for 'n'
        Command,        // handshake done, waiting for the command code
        ReadSync,       // sending the sync bytes 12 34 56 78
        ReadHeader,     // receiving address and count of a block (count 0 ends)
        ReadData,       // sending the block's bytes
        ReadChecksum,   // sending the block's 8-bit sum
        ReadOk,         // sending 'O', 'K'
        WriteHeader,    // receiving address and count
        WritePad,       // the 0x00 byte before the data
        WriteData,      // receiving the data bytes
        SendBytes,      // sending a prepared reply (status word, registers)
        BreakWords,     // receiving the four breakpoint words
        RegisterIndex,  // receiving the register index
        RegisterValue,  // receiving the register value
        BreakSignal,    // showing 'd' until the word 0 comes
    };

    void StartHandshake();
    void StartCommand(std::uint8_t code);
    void FinishCommand();
    void Resume();
    void SignalBreak();
    void BeginWords(Phase next);
    bool CollectWord(std::uint8_t value);  // true when the fourth byte arrived
    void StartReadBlock();
    void WriteDataByte(std::uint8_t value);
    void PrepareStatus();
    void PrepareRegisters();
    void ApplyBreakpoint();
    // The byte at `address` of the console as the cartridge reads it; 0 where
    // nothing answers.
    std::uint8_t ConsoleByte(std::uint32_t address);
    // In phases where the PC only sends 0x00, an 'i' means the PC gave up the
    // command and starts a new one.
    bool ResyncOnAttention(std::uint8_t value);

    CartridgeHost& host_;
    Phase phase_ = Phase::Idle;
    std::uint8_t data_ = kIdle;
    bool running_ = true;
    bool breakPending_ = false;

    // Word assembly (most significant byte first) for the argument words.
    std::array<std::uint32_t, 4> words_{};
    std::uint32_t wordValue_ = 0;
    int wordBytes_ = 0;
    int wordIndex_ = 0;

    // Block transfer state.
    std::uint32_t address_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t done_ = 0;
    std::uint8_t* block_ = nullptr;  // contiguous memory of the block, when it has one
    std::uint8_t sum_ = 0;
    int step_ = 0;  // sync byte, 'O'/'K', zero-byte count of the break acknowledgement

    // Prepared replies.
    std::array<std::uint8_t, 120> reply_{};
    int replyLength_ = 0;
    int replyIndex_ = 0;
    std::uint8_t registerIndex_ = 0;

    // The breakpoint words as the PC last sent them: address, control, data mask, exec mask.
    std::array<std::uint32_t, 4> breakWords_{0, kBreakControlDisarmed, 0xFFFFFFFF, 0xFFFFFFFF};
};

}  // namespace tavik::sim
