// The stored display font, section "Font".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "display/log_font.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

struct FontFile {
    test::TempDir dir;
    std::string path = dir.File("Tavik.ini");
    Profile profile{path};

    void Write(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(profile.load().status, Profile::LoadStatus::Loaded);
    }
};

const char* const kStoredFont =
    "[Font]\nlfHeight=-16\nlfWidth=0\nlfEscapement=0\nlfOrientation=0\nlfWeight=700\n"
    "lfItalic=1\nlfUnderline=0\nlfStrikeOut=0\nlfCharSet=128\nlfOutPrecision=3\n"
    "lfClipPrecision=2\nlfQuality=1\nlfPitchAndFamily=49\nlfFaceName=Noto Sans Mono CJK JP\n";

TEST(LogFontTest, RoundTripWritesTheSameFile) {
    FontFile file;
    file.Write(kStoredFont);
    const auto font = LoadLogFont(file.profile);
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->lfHeight, -16);
    EXPECT_EQ(font->lfWeight, 700);
    EXPECT_EQ(font->lfItalic, 1);
    EXPECT_EQ(font->lfCharSet, 128);  // a byte, not a negative char
    EXPECT_EQ(font->lfPitchAndFamily, 49);
    EXPECT_EQ(font->lfFaceName, "Noto Sans Mono CJK JP");

    FontFile out;
    SaveLogFont(out.profile, *font);
    ASSERT_TRUE(out.profile.save());
    std::ifstream in(out.path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), kStoredFont);
}

TEST(LogFontTest, AbsentWithoutAHeight) {
    FontFile empty;
    EXPECT_FALSE(LoadLogFont(empty.profile).has_value());
    FontFile faceOnly;
    faceOnly.Write("[Font]\nlfFaceName=Mono\n");
    EXPECT_FALSE(LoadLogFont(faceOnly.profile).has_value());
    FontFile marker;  // the value that means "none stored"
    marker.Write("[Font]\nlfHeight=65535\nlfFaceName=Mono\n");
    EXPECT_FALSE(LoadLogFont(marker.profile).has_value());
}

TEST(LogFontTest, MissingFieldsAreZero) {
    FontFile file;
    file.Write("[Font]\nlfHeight=-12\nlfFaceName=Mono\n");
    LogFont expected;
    expected.lfHeight = -12;
    expected.lfFaceName = "Mono";
    EXPECT_EQ(LoadLogFont(file.profile), expected);
}

TEST(LogFontTest, ADamagedRecordIsIgnored) {
    const std::string damaged[] = {
        "lfHeight=-16\nlfFaceName=\n",
        "lfHeight=-16\n",
        "lfHeight=5000\nlfFaceName=Mono\n",
        "lfHeight=-201\nlfFaceName=Mono\n",
        "lfHeight=-16\nlfWidth=-3\nlfFaceName=Mono\n",
        "lfHeight=-16\nlfWeight=1001\nlfFaceName=Mono\n",
        "lfHeight=-16\nlfWeight=bold\nlfFaceName=Mono\n",
        "lfHeight=-16\nlfEscapement=3601\nlfFaceName=Mono\n",
        "lfHeight=-16\nlfItalic=256\nlfFaceName=Mono\n",
        "lfHeight=-16\nlfCharSet=-128\nlfFaceName=Mono\n",
        "lfHeight=-16\nlfFaceName=" + std::string(128, 'M') + "\n",
    };
    for (const std::string& record : damaged) {
        FontFile file;
        file.Write("[Font]\n" + record);
        EXPECT_FALSE(LoadLogFont(file.profile).has_value()) << record;
    }
    const std::string accepted[] = {
        "lfHeight=200\nlfFaceName=Mono\n",
        "lfHeight=0\nlfWeight=1000\nlfItalic=255\nlfFaceName=Mono\n",
        "lfHeight=-16\nlfFaceName=" + std::string(127, 'M') + "\n",
    };
    for (const std::string& record : accepted) {
        FontFile file;
        file.Write("[Font]\n" + record);
        EXPECT_TRUE(LoadLogFont(file.profile).has_value()) << record;
    }
}

}  // namespace
}  // namespace tavik
