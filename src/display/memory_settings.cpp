/*
 * Loads and saves the memory editor's "Memory" section. Each number is read within its range and
 * otherwise falls back to the MemorySettings default. A window position stays empty when it cannot
 * be used. The default window height depends on the character height read just before it. Saving
 * always writes the cell size and the four mode widths, and writes the window's place only in
 * normal state.
 */
#include "display/memory_settings.h"

namespace tavik {

namespace {

constexpr int kDefaultLines = 34;  // default window height in character lines

// A position that is absent or outside +-30000 leaves the optional empty, so the window opens
// without a place of its own.
std::optional<int> ReadPosition(const Profile& profile, const char* key) {
    // As written: 4294967295 is out of range, not the -1 its 32 bits make.
    return profile.findInt(kMemorySection, key, kWindowPositionRange.min,
                           kWindowPositionRange.max);
}

}  // namespace

MemorySettings LoadMemorySettings(const Profile& profile) {
    // Fallbacks come from a default-built MemorySettings, so they always match the struct's
    // initialisers.
    const MemorySettings defaults;
    MemorySettings s;
    s.charWidth =
        ReadRangedInt(profile, kMemorySection, "CharWidth", kCharWidthRange, defaults.charWidth);
    s.charHeight =
        ReadRangedInt(profile, kMemorySection, "CharHeight", kCharHeightRange, defaults.charHeight);
    s.byteWidth =
        ReadRangedInt(profile, kMemorySection, "ByteWidth", kModeWidthRange, defaults.byteWidth);
    s.halfWidth =
        ReadRangedInt(profile, kMemorySection, "HalfWidth", kModeWidthRange, defaults.halfWidth);
    s.wordWidth =
        ReadRangedInt(profile, kMemorySection, "WordWidth", kModeWidthRange, defaults.wordWidth);
    s.disaWidth =
        ReadRangedInt(profile, kMemorySection, "DisaWidth", kModeWidthRange, defaults.disaWidth);
    s.windowX = ReadPosition(profile, "WindowX");
    s.windowY = ReadPosition(profile, "WindowY");
    // The default is the just-loaded charHeight times 34 lines: a stored CharHeight of 20 gives
    // 680 when WindowCY is missing or outside 32..16384.
    s.windowHeight = ReadRangedInt(profile, kMemorySection, "WindowCY", kWindowHeightRange,
                                   s.charHeight * kDefaultLines);
    return s;
}

void SaveMemorySettings(Profile& profile, const MemorySettings& s, bool normalState) {
    profile.writeInt(kMemorySection, "CharWidth", s.charWidth);
    profile.writeInt(kMemorySection, "CharHeight", s.charHeight);
    if (normalState) {
        // An empty position is not written, so any value saved earlier stays in the profile.
        if (s.windowX) profile.writeInt(kMemorySection, "WindowX", *s.windowX);
        if (s.windowY) profile.writeInt(kMemorySection, "WindowY", *s.windowY);
        // WindowCX is derived rather than kept: 8 * 80 = 640 with the defaults, and
        // LoadMemorySettings never reads it.
        profile.writeInt(kMemorySection, "WindowCX", s.charWidth * s.byteWidth);
        profile.writeInt(kMemorySection, "WindowCY", s.windowHeight);
    }
    // The mode widths are written whatever the window state.
    profile.writeInt(kMemorySection, "ByteWidth", s.byteWidth);
    profile.writeInt(kMemorySection, "HalfWidth", s.halfWidth);
    profile.writeInt(kMemorySection, "WordWidth", s.wordWidth);
    profile.writeInt(kMemorySection, "DisaWidth", s.disaWidth);
}

}  // namespace tavik
