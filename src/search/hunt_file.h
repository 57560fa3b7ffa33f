#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "search/hunt_state.h"

namespace tavik {

// The hunt file ".hnt": a search kept to go on with later. The 8-byte
// signature "TavikHnt", the format version, the size and CRC-32 of the body
// unpacked, then the body packed (PackBytes). The body, every number 32-bit
// little-endian: the options (start, end, width code, lo, hi, bit count,
// snapshot index); the history (count, six numbers a record); the candidate
// bitmap (size, bytes); the snapshots (count, then size and bytes each); the
// steps (count, then each: first dropped cell, dropped count, the bitmap's
// size and bytes, the count of older snapshots and their values' size and
// bytes each).
inline constexpr char kHuntSignature[] = "TavikHnt";
inline constexpr std::size_t kHuntSignatureBytes = 8;
inline constexpr std::uint32_t kHuntVersion = 1;

enum class HuntFileError {
    None,
    CannotOpen,    // missing, a folder, unreadable
    NotAHunt,      // the signature differs
    NewerVersion,  // written by a later Tavik
    Damaged,       // short, a count that does not match, a wrong CRC
    WrongWidth,    // a hunt of another width than the one asked for
    CannotWrite,
};

struct HuntFileStatus {
    HuntFileError error = HuntFileError::None;
    std::string reason;  // English, one line; for a failed write the system's reason
    bool ok() const { return error == HuntFileError::None; }
};

std::vector<std::uint8_t> EncodeHunt(const HuntState& hunt);
// The two halves of EncodeHunt: the body unpacked, and the file around a body
// (the fuzzer makes up bodies and needs their CRC right to reach the parser).
std::vector<std::uint8_t> EncodeHuntBody(const HuntState& hunt);
std::vector<std::uint8_t> HuntFileFromBody(std::span<const std::uint8_t> body);
// Replaces `hunt` only when the bytes are a whole hunt file the engine can take.
HuntFileStatus DecodeHunt(std::span<const std::uint8_t> bytes, HuntState& hunt);

HuntFileStatus LoadHunt(const std::string& path, HuntState& hunt);
// Written atomically: the old file stays whole until the new one replaces it.
HuntFileStatus SaveHunt(const std::string& path, const HuntState& hunt);

// The message for the user: one line saying what is wrong, then the path.
std::string HuntFileMessage(const HuntFileStatus& status, const std::string& path);

}  // namespace tavik
