#pragma once

#include <string>

#include "results/whole_file.h"

namespace tavik {

// The message of a report or interval export that could not be written.
inline constexpr const char* kTextWriteError = "書き込みエラー";

// Writes `text` as it is, byte for byte, with WriteFileAtomically: a failure
// leaves no half-written file and an older one as it was.
FileStatus WriteTextFile(const std::string& path, const std::string& text);

}  // namespace tavik
