#pragma once

#include <array>
#include <cstdint>

#include "protocol/memory_regions.h"

namespace tavik {

// The byte protocol between the PC and the cartridge's command loop, as both
// ends know it: the link on the PC side, the firmware model in the simulated
// console.

// Command codes of the cartridge's command loop.
enum class LinkCommand : std::uint8_t {
    ReadMemory = 0x01,
    Halt = 0x02,
    QueryStatus = 0x07,
    WriteMemory = 0x09,
    GetRegisters = 0x0B,
    Breakpoint = 0x0C,
    Resume = 0x0D,
    SetRegister = 0x0E,
};

// The attention handshake that opens every command: 'i' -> 'd', 'n' -> 'o'.
inline constexpr std::uint8_t kAttention = 0x69;          // 'i'
inline constexpr std::uint8_t kAttentionReply = 0x64;     // 'd'
inline constexpr std::uint8_t kHandshakeEnd = 0x6E;       // 'n'
inline constexpr std::uint8_t kHandshakeEndReply = 0x6F;  // 'o'
// A hit breakpoint shows the same 'd' until the PC acknowledges it.
inline constexpr std::uint8_t kBreakSignal = kAttentionReply;

// Markers inside the memory transfers.
inline constexpr std::array<std::uint8_t, 4> kReadSync{0x12, 0x34, 0x56, 0x78};
inline constexpr std::array<std::uint8_t, 2> kTransferOk{0x4F, 0x4B};  // "OK"

// QueryStatus: 0 or 1 means no game runs; the firmware answers these two.
inline constexpr std::uint32_t kStatusNoGame = 1;
inline constexpr std::uint32_t kStatusInGame = 2;

// Console memory the protocol relies on.
inline constexpr PsxAddress kBreakPcAddress = 0x800005FC;
inline constexpr PsxAddress kCaetlaSignatureAddress = 0x1F000041;
inline constexpr std::array<char, 6> kCaetlaSignature{'C', 'a', 'e', 't', 'l', 'a'};
inline constexpr PsxAddress kCodeTableAddress = 0x80000A00;

// Control word of the CPU's breakpoint register for the three enables.
inline constexpr std::uint32_t kBreakControlDisarmed = 0xE0800000;
constexpr std::uint32_t BreakControlWord(bool onRead, bool onWrite, bool onExecute) {
    std::uint32_t word = onRead ? 0xE6800000u : kBreakControlDisarmed;
    if (onWrite) word |= 0x0A000000u;
    if (onExecute) word |= 0x01000000u;
    return word;
}

}  // namespace tavik
