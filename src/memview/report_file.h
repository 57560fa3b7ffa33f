#pragma once

namespace tavik {

// The message of a report or interval export that could not be written; the
// system's reason follows it ("書き込みエラー: No space left on device").
inline constexpr const char* kTextWriteError = "書き込みエラー";

}  // namespace tavik
