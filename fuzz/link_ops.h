#pragma once

// The link fuzz program's input: a short list of CLink commands, then the
// bytes the card answers with. Shared with the seed writer, which records a
// real card's answers (the simulated console's) to the same commands.
//
//   byte 0        number of commands (1-8, taken modulo 8)
//   8 per command the command, a 32-bit address, a 16-bit count, one extra byte
//   the rest      the card's replies, one per port read

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/check_in_game.h"
#include "link/link.h"
#include "platform/shell.h"

namespace tavik::fuzz {

struct LinkOp {
    enum Code : std::uint8_t {
        Read,
        Write,
        Status,
        Registers,
        SetRegister,
        Breakpoint,
        ClearBreakpoint,
        Acknowledge,
        Halt,
        Resume,
        DetectCaetla,
        ReadWord,
        CheckInGame,
        kCodes
    };
    Code code = Status;
    std::uint32_t address = 0;
    std::uint16_t count = 0;
    std::uint8_t extra = 0;
};

inline constexpr std::size_t kLinkOpBytes = 8;
inline constexpr std::size_t kMaxLinkOps = 8;

inline std::vector<std::uint8_t> EncodeLinkOps(std::span<const LinkOp> ops) {
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(ops.size() - 1)};
    for (const LinkOp& op : ops) {
        out.push_back(op.code);
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(op.address >> (8 * k)));
        out.push_back(static_cast<std::uint8_t>(op.count));
        out.push_back(static_cast<std::uint8_t>(op.count >> 8));
        out.push_back(op.extra);
    }
    return out;
}

// The commands at the front of `bytes`; `used` says how many bytes they took.
inline std::vector<LinkOp> DecodeLinkOps(std::span<const std::uint8_t> bytes, std::size_t& used) {
    std::vector<LinkOp> ops;
    used = 0;
    if (bytes.empty()) return ops;
    const std::size_t wanted = bytes[0] % kMaxLinkOps + 1;
    used = 1;
    while (ops.size() < wanted && bytes.size() - used >= kLinkOpBytes) {
        const std::uint8_t* at = bytes.data() + used;
        LinkOp op;
        op.code = static_cast<LinkOp::Code>(at[0] % LinkOp::kCodes);
        op.address = std::uint32_t{at[1]} | std::uint32_t{at[2]} << 8 | std::uint32_t{at[3]} << 16 |
                     std::uint32_t{at[4]} << 24;
        op.count = static_cast<std::uint16_t>(at[5] | at[6] << 8);
        op.extra = at[7];
        ops.push_back(op);
        used += kLinkOpBytes;
    }
    return ops;
}

// What a command gave, for the fuzz program's checks.
struct LinkOpOutcome {
    bool ok = false;
    std::vector<std::uint8_t> bytes;  // a read's buffer, exactly `count` long
};

// Runs one command the way the program's windows call it. Reads go into a
// buffer of exactly their count, so a byte too many is an overflow.
inline LinkOpOutcome RunLinkOp(CLink& link, Shell& shell, const LinkOp& op) {
    LinkOpOutcome outcome;
    switch (op.code) {
        case LinkOp::Read:
            outcome.bytes.resize(op.count);
            outcome.ok = link.ReadMemory(op.address, op.count, outcome.bytes.data());
            break;
        case LinkOp::Write: {
            std::vector<std::uint8_t> bytes(op.count % 512, op.extra);
            outcome.ok = link.WriteMemory(op.address, static_cast<std::uint32_t>(bytes.size()),
                                          bytes.data());
            break;
        }
        case LinkOp::Status:
            outcome.ok = link.QueryStatus((op.extra & 1) != 0) != -1;
            break;
        case LinkOp::Registers:
            link.isCaetla = op.extra & 1;
            outcome.ok = link.GetRegisters();
            break;
        case LinkOp::SetRegister:
            outcome.ok = link.SetRegister(op.extra % kTransferredRegisters, op.address);
            break;
        case LinkOp::Breakpoint:
            link.breakOnRead = op.extra & 1;
            link.breakOnWrite = (op.extra >> 1) & 1;
            link.breakOnExecute = (op.extra >> 2) & 1;
            outcome.ok = link.SetBreakpoint(op.address);
            break;
        case LinkOp::ClearBreakpoint:
            link.ClearBreakpoint();
            outcome.ok = true;
            break;
        case LinkOp::Acknowledge:
            link.isCaetla = op.extra & 1;
            outcome.ok = link.AcknowledgeBreak();
            break;
        case LinkOp::Halt:
            outcome.ok = link.Halt();
            break;
        case LinkOp::Resume:
            outcome.ok = link.Resume();
            break;
        case LinkOp::DetectCaetla:
            link.DetectCaetla();
            outcome.ok = true;
            break;
        case LinkOp::ReadWord:
            outcome.ok = link.ReadWord(op.address) != 0;
            break;
        case LinkOp::CheckInGame:
            outcome.ok = tavik::CheckInGame(link, shell, true, (op.extra & 1) != 0);
            break;
        case LinkOp::kCodes:
            break;
    }
    return outcome;
}

}  // namespace tavik::fuzz
