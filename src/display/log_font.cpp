/*
 * Reads and writes the stored display-font record field by field in the "Font" section. Two tables
 * pair each key with a member pointer: the integer fields carry their own range, and the byte
 * fields share 0..255. LoadLogFont treats a missing "lfHeight" as no stored font. It then reads
 * every field, rejects the whole record at the first value out of range, and checks the face name
 * through IsUsableLogFont. SaveLogFont writes the same keys back.
 */
#include "display/log_font.h"

#include <array>
#include <cstdint>

#include "display/ranged_int.h"

namespace tavik {

namespace {

// Absence of "lfHeight" shows as this default; no real height is that big.
constexpr int kNoFont = 65535;

// A height may be negative (character height) or positive (cell height), so the range is
// symmetric.
constexpr IntRange kHeightRange{-kMaxFontPixels, kMaxFontPixels};
constexpr IntRange kWidthRange{0, kMaxFontPixels};
// Angles are in tenths of a degree: -3600..3600 is one full turn either way.
constexpr IntRange kAngleRange{-kFullTurn, kFullTurn};
constexpr IntRange kWeightRange{0, kMaxFontWeight};
constexpr IntRange kByteRange{0, 255};

struct IntField {
    const char* key;
    // Member pointers let one loop read, check and write every field through font.*f.field.
    std::int32_t LogFont::*field;
    IntRange range;
};
constexpr std::array<IntField, 5> kIntFields{{
    {"lfHeight", &LogFont::lfHeight, kHeightRange},
    {"lfWidth", &LogFont::lfWidth, kWidthRange},
    {"lfEscapement", &LogFont::lfEscapement, kAngleRange},
    {"lfOrientation", &LogFont::lfOrientation, kAngleRange},
    {"lfWeight", &LogFont::lfWeight, kWeightRange},
}};

struct ByteField {
    const char* key;
    std::uint8_t LogFont::*field;
};
constexpr std::array<ByteField, 8> kByteFields{{
    {"lfItalic", &LogFont::lfItalic},
    {"lfUnderline", &LogFont::lfUnderline},
    {"lfStrikeOut", &LogFont::lfStrikeOut},
    {"lfCharSet", &LogFont::lfCharSet},
    {"lfOutPrecision", &LogFont::lfOutPrecision},
    {"lfClipPrecision", &LogFont::lfClipPrecision},
    {"lfQuality", &LogFont::lfQuality},
    {"lfPitchAndFamily", &LogFont::lfPitchAndFamily},
}};

constexpr const char* kFaceKey = "lfFaceName";

// A missing field is 0, as it always was; one that is not a number reads as
// out of every range, so it marks the record damaged.
int ReadField(const Profile& profile, const char* key) {
    if (!profile.contains(kFontSection, key)) return 0;
    // A value present but not a number comes back as INT32_MIN, outside every range here,
    // including the height's -200.
    return profile.getInt(kFontSection, key, INT32_MIN);
}

}  // namespace

bool IsUsableLogFont(const LogFont& font) {
    for (const auto& f : kIntFields)
        if (!f.range.Contains(font.*f.field)) return false;
    // The face name must be 1..127 bytes; an empty name fails.
    return !font.lfFaceName.empty() && font.lfFaceName.size() <= kMaxFaceNameBytes;
}

std::optional<LogFont> LoadLogFont(const Profile& profile) {
    // An absent key reads as 65535, far beyond the 200-pixel limit; a stored 65535 is treated as
    // absent too.
    if (profile.getInt(kFontSection, "lfHeight", kNoFont) == kNoFont) return std::nullopt;
    LogFont font;
    for (const auto& f : kIntFields) {
        const int value = ReadField(profile, f.key);
        // The first bad field rejects the whole record, and the fields read so far are dropped.
        if (!f.range.Contains(value)) return std::nullopt;
        font.*f.field = value;
    }
    for (const auto& f : kByteFields) {
        const int value = ReadField(profile, f.key);
        if (!kByteRange.Contains(value)) return std::nullopt;
        // The range check comes before the cast, so 300 is rejected rather than stored as 44.
        font.*f.field = static_cast<std::uint8_t>(value);
    }
    font.lfFaceName = profile.getString(kFontSection, kFaceKey, "");
    // The integer fields were checked already; this adds the face-name test.
    if (!IsUsableLogFont(font)) return std::nullopt;
    return font;
}

void SaveLogFont(Profile& profile, const LogFont& font) {
    for (const auto& f : kIntFields) profile.writeInt(kFontSection, f.key, font.*f.field);
    // The byte fields go through writeInt, so they are stored as numbers rather than characters.
    for (const auto& f : kByteFields) profile.writeInt(kFontSection, f.key, font.*f.field);
    profile.writeString(kFontSection, kFaceKey, font.lfFaceName);
}

}  // namespace tavik
