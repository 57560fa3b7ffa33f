#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavik {

enum class FileStatus {
    Ok,
    CannotOpen,  // missing or unreadable
    WrongSize,   // not the size the caller needs (short or too long)
    ReadError,
};

// Files are read in one piece, so a failure never leaves half a result behind.

// Fills `into` from a file that holds exactly into.size() bytes; on any
// failure `into` may be partly overwritten, so pass a staging area.
FileStatus ReadFileExactly(const std::string& path, std::span<std::uint8_t> into);

// The whole file when it is at most `maxSize` bytes (else WrongSize).
FileStatus ReadWholeFile(const std::string& path, std::size_t maxSize,
                         std::vector<std::uint8_t>& bytes);

}  // namespace tavik
