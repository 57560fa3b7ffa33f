// The stored display font, section "Font".
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "display/log_font.h"
#include "support/profile_file.h"

namespace tavik {
namespace {

using test::ProfileFile;

// This is the record exactly as the saver writes it, field order included, so loading it and
// saving again must give the same text byte for byte.
const char* const kStoredFont =
    "[Font]\nlfHeight=-16\nlfWidth=0\nlfEscapement=0\nlfOrientation=0\nlfWeight=700\n"
    "lfItalic=1\nlfUnderline=0\nlfStrikeOut=0\nlfCharSet=128\nlfOutPrecision=3\n"
    "lfClipPrecision=2\nlfQuality=1\nlfPitchAndFamily=49\nlfFaceName=Noto Sans Mono CJK JP\n";

TEST(LogFontTest, RoundTripWritesTheSameFile) {
    ProfileFile file;
    file.Write(kStoredFont);
    const auto font = LoadLogFont(file.profile);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->lfHeight, -16);
    EXPECT_EQ(font->lfWeight, 700);
    EXPECT_EQ(font->lfItalic, 1);
    EXPECT_EQ(font->lfCharSet, 128);  // a byte, not a negative char
    EXPECT_EQ(font->lfPitchAndFamily, 49);
    EXPECT_EQ(font->lfFaceName, "Noto Sans Mono CJK JP");

    ProfileFile out;
    SaveLogFont(out.profile, *font);
    EXPECT_EQ(out.Saved(), kStoredFont);
}

// A font is returned only when a usable height is stored. A face name alone is not enough, and
// 65535 counts as no height.
TEST(LogFontTest, AbsentWithoutAHeight) {
    ProfileFile empty;
    EXPECT_FALSE(LoadLogFont(empty.profile).has_value());
    ProfileFile faceOnly;
    faceOnly.Write("[Font]\nlfFaceName=Mono\n");
    EXPECT_FALSE(LoadLogFont(faceOnly.profile).has_value());
    ProfileFile marker;  // the value that means "none stored"
    marker.Write("[Font]\nlfHeight=65535\nlfFaceName=Mono\n");
    EXPECT_FALSE(LoadLogFont(marker.profile).has_value());
}

// Fields the record leaves out load as zero, and only the height and face name differ from a
// default LogFont.
TEST(LogFontTest, MissingFieldsAreZero) {
    ProfileFile file;
    file.Write("[Font]\nlfHeight=-12\nlfFaceName=Mono\n");
    LogFont expected;
    expected.lfHeight = -12;
    expected.lfFaceName = "Mono";
    EXPECT_EQ(LoadLogFont(file.profile), expected);
}

TEST(LogFontTest, ADamagedRecordIsIgnored) {
    // A single bad field rejects the whole record. That covers an empty or missing face name or
    // one of 128 characters, a height outside -200 to 200, a negative width, a weight above 1000
    // or not a number, an escapement above 3600, an italic above 255, and a negative charset.
    const std::pair<std::string, bool> kRecords[] = {
        {"lfHeight=-16\nlfFaceName=\n", false},
        {"lfHeight=-16\n", false},
        {"lfHeight=5000\nlfFaceName=Mono\n", false},
        {"lfHeight=-201\nlfFaceName=Mono\n", false},
        {"lfHeight=-16\nlfWidth=-3\nlfFaceName=Mono\n", false},
        {"lfHeight=-16\nlfWeight=1001\nlfFaceName=Mono\n", false},
        {"lfHeight=-16\nlfWeight=bold\nlfFaceName=Mono\n", false},
        {"lfHeight=-16\nlfEscapement=3601\nlfFaceName=Mono\n", false},
        {"lfHeight=-16\nlfItalic=256\nlfFaceName=Mono\n", false},
        {"lfHeight=-16\nlfCharSet=-128\nlfFaceName=Mono\n", false},
        {"lfHeight=-16\nlfFaceName=" + std::string(128, 'M') + "\n", false},
        // The limits themselves are taken.
        {"lfHeight=200\nlfFaceName=Mono\n", true},
        {"lfHeight=0\nlfWeight=1000\nlfItalic=255\nlfFaceName=Mono\n", true},
        {"lfHeight=-16\nlfFaceName=" + std::string(127, 'M') + "\n", true},
    };
    for (const auto& [record, taken] : kRecords) {
        // A fresh file for each record keeps cases apart, and the record is printed when one
        // fails.
        ProfileFile file;
        file.Write("[Font]\n" + record);
        EXPECT_EQ(LoadLogFont(file.profile).has_value(), taken) << record;
    }
}

}  // namespace
}  // namespace tavik
