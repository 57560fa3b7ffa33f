#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/profile.h"

namespace tavik {

inline constexpr const char* kFontSection = "Font";

// The stored description of the display font, field for field as the "Font"
// section keeps it. Heights follow the desktop convention: negative is the
// character height in pixels, positive the cell height, 0 the default size.
struct LogFont {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;  // UTF-8

    bool operator==(const LogFont&) const = default;
};

// Limits of a usable record: a face name of 1..127 bytes (family names here are
// UTF-8 and may be longer than the old 31-character field), a height of at most
// 200 pixels either way, a width of 0..200, a weight of 0..1000, angles within
// a full turn (tenths of a degree) and every byte field 0..255.
inline constexpr std::size_t kMaxFaceNameBytes = 127;
inline constexpr int kMaxFontPixels = 200;
inline constexpr int kMaxFontWeight = 1000;
inline constexpr int kFullTurn = 3600;

// The stored font, present when "lfHeight" is. A damaged record (a field out of
// its range, an empty or overlong face name) is ignored as a whole: half a font
// is not the one the user chose, and the default font serves instead.
std::optional<LogFont> LoadLogFont(const Profile& profile);
// Every field; the byte fields as numbers 0..255, the face name as text.
void SaveLogFont(Profile& profile, const LogFont& font);
bool IsUsableLogFont(const LogFont& font);

}  // namespace tavik
