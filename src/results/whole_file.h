#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace tavik {

enum class FileStatus {
    Ok,
    CannotOpen,  // missing or unreadable
    WrongSize,   // not the size the caller needs (short or too long)
    ReadError,
    WriteError,
};

// Files are read in one piece, so a failure never leaves half a result behind.

// Fills `into` from a file that holds exactly into.size() bytes; on any
// failure `into` may be partly overwritten, so pass a staging area.
FileStatus ReadFileExactly(const std::string& path, std::span<std::uint8_t> into);

// The whole file when it is at most `maxSize` bytes (else WrongSize).
FileStatus ReadWholeFile(const std::string& path, std::size_t maxSize,
                         std::vector<std::uint8_t>& bytes);

// WriteFileAtomically in this header's terms, for callers not moved over yet:
// new code calls WriteFileAtomically.
inline FileStatus WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteFileAtomically(path, bytes).ok() ? FileStatus::Ok : FileStatus::WriteError;
}

}  // namespace tavik
