#pragma once

#include <optional>

#include "display/ranged_int.h"
#include "platform/profile.h"

namespace tavik {

inline constexpr const char* kMemorySection = "Memory";

// Accepted ranges of the "Memory" numbers; anything outside takes the default.
// A character cell of 2..64 by 4..128 pixels covers every screen font from
// tiny to huge; the window widths in characters share the 16..200 of the Asm
// Display Options dialog; positions stay within +-30000 pixels (further off is
// no screen, and -32000 is where a minimised window used to be parked); a
// height below 32 pixels leaves no room for a line.
inline constexpr IntRange kCharWidthRange{2, 64};
inline constexpr IntRange kCharHeightRange{4, 128};
inline constexpr IntRange kModeWidthRange{16, 200};
inline constexpr IntRange kDisaWidthRange = kModeWidthRange;  // what the Asm Display Options accept
inline constexpr IntRange kWindowPositionRange{-30000, 30000};
inline constexpr IntRange kWindowHeightRange{32, 16384};

// The memory editor's sizes and place, section "Memory".
struct MemorySettings {
    int charWidth = 8;
    int charHeight = 18;
    int byteWidth = 80;
    int halfWidth = 72;
    int wordWidth = 68;
    int disaWidth = 105;
    // The frame's left and top; absent: the window opens where the launcher
    // puts a window without a place of its own.
    std::optional<int> windowX;
    std::optional<int> windowY;
    int windowHeight = 18 * 34;  // client height, "WindowCY"
};

MemorySettings LoadMemorySettings(const Profile& profile);
// "CharWidth" and "CharHeight"; with normalState (the window neither minimised
// nor maximised) also its place: "WindowX", "WindowY", "WindowCX" (character
// width times ByteWidth) and "WindowCY"; then the four mode widths. The widths
// are the user's choice and are kept whatever state the window is in.
void SaveMemorySettings(Profile& profile, const MemorySettings& settings, bool normalState);

}  // namespace tavik
