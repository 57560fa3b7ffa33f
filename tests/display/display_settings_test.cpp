// The memory editor's "Memory" and "Disasm" sections and the typed window width.
#include <gtest/gtest.h>

#include <string>

#include "disasm/disasm_line.h"
#include "display/disasm_flags.h"
#include "display/memory_settings.h"
#include "display/width_entry.h"
#include "support/profile_file.h"

namespace tavik {
namespace {

using test::ProfileFile;

// With an empty profile every size takes its default, neither window coordinate is set, and the
// height is 34 character heights of the default 18, so 612.
TEST(MemorySettingsTest, DefaultsWithoutAProfile) {
    ProfileFile file;
    const MemorySettings s = LoadMemorySettings(file.profile);
    EXPECT_EQ(s.charWidth, 8);
    EXPECT_EQ(s.charHeight, 18);
    EXPECT_EQ(s.byteWidth, 80);
    EXPECT_EQ(s.halfWidth, 72);
    EXPECT_EQ(s.wordWidth, 68);
    EXPECT_EQ(s.disaWidth, 105);
    EXPECT_FALSE(s.windowX.has_value());
    EXPECT_FALSE(s.windowY.has_value());
    EXPECT_EQ(s.windowHeight, 18 * 34);
}

// With true as the third argument the position and both window sizes are written. WindowCX=720
// appears although the test sets no width field, so the saver works it out from the other
// settings.
TEST(MemorySettingsTest, SavesTheSectionAndReadsItBack) {
    ProfileFile file;
    MemorySettings s;
    s.charWidth = 9;
    s.charHeight = 20;
    s.disaWidth = 120;
    s.windowX = -40;
    s.windowY = 30;
    s.windowHeight = 500;
    SaveMemorySettings(file.profile, s, true);
    // A new section gets the keys in this fixed order, with the four window keys between the
    // character sizes and the column widths.
    EXPECT_EQ(file.Saved(),
              "[Memory]\nCharWidth=9\nCharHeight=20\nWindowX=-40\nWindowY=30\nWindowCX=720\n"
              "WindowCY=500\nByteWidth=80\nHalfWidth=72\nWordWidth=68\nDisaWidth=120\n");

    // The file is read back through load() before LoadMemorySettings, so the values must survive
    // as written text and not only in memory.
    ASSERT_EQ(file.profile.load().status, Profile::LoadStatus::Loaded);
    const MemorySettings back = LoadMemorySettings(file.profile);
    EXPECT_EQ(back.charWidth, 9);
    EXPECT_EQ(back.charHeight, 20);
    EXPECT_EQ(back.disaWidth, 120);
    EXPECT_EQ(back.windowX, -40);
    EXPECT_EQ(back.windowY, 30);
    EXPECT_EQ(back.windowHeight, 500);
}

// With false and an x of -32000, the stored WindowX, WindowY, WindowCX and WindowCY are left as
// they were while every other key is still written. Keys already in the section keep their place
// and new keys follow them.
TEST(MemorySettingsTest, AMinimisedWindowKeepsItsStoredPlace) {
    ProfileFile file;
    file.Write("[Memory]\nWindowX=100\nWindowY=50\nWindowCX=640\nWindowCY=400\n");
    MemorySettings s = LoadMemorySettings(file.profile);
    s.windowX = -32000;  // where a minimised window sits
    s.byteWidth = 90;
    SaveMemorySettings(file.profile, s, false);
    EXPECT_EQ(file.Saved(),
              "[Memory]\nWindowX=100\nWindowY=50\nWindowCX=640\nWindowCY=400\nCharWidth=8\n"
              "CharHeight=18\nByteWidth=90\nHalfWidth=72\nWordWidth=68\nDisaWidth=105\n");
}

// Each value is stored alone; the field named takes what the last column says.
struct RangeCase {
    const char* line;
    // A pointer to member lets one loop check whichever int field a case names.
    int MemorySettings::*field;
    int expected;
};

// The cases mark the accepted ranges: CharWidth 2 to 64, CharHeight up to 128 with 3 rejected, and
// DisaWidth 16 to 200. Zero, negative, huge or non-numeric values, and any value past a limit,
// give the field its default.
TEST(MemorySettingsTest, OutOfRangeValuesFallBackToTheDefault) {
    const RangeCase cases[] = {
        {"CharWidth=0", &MemorySettings::charWidth, 8},
        {"CharWidth=-8", &MemorySettings::charWidth, 8},
        {"CharWidth=5000", &MemorySettings::charWidth, 8},
        {"CharWidth=seven", &MemorySettings::charWidth, 8},
        {"CharWidth=2", &MemorySettings::charWidth, 2},
        {"CharWidth=64", &MemorySettings::charWidth, 64},
        {"CharWidth=65", &MemorySettings::charWidth, 8},
        {"CharHeight=0", &MemorySettings::charHeight, 18},
        {"CharHeight=3", &MemorySettings::charHeight, 18},
        {"CharHeight=128", &MemorySettings::charHeight, 128},
        {"CharHeight=129", &MemorySettings::charHeight, 18},
        {"ByteWidth=0", &MemorySettings::byteWidth, 80},
        {"HalfWidth=-72", &MemorySettings::halfWidth, 72},
        {"WordWidth=100000", &MemorySettings::wordWidth, 68},
        {"DisaWidth=15", &MemorySettings::disaWidth, 105},
        {"DisaWidth=16", &MemorySettings::disaWidth, 16},
        {"DisaWidth=200", &MemorySettings::disaWidth, 200},
        {"DisaWidth=201", &MemorySettings::disaWidth, 105},
        {"WindowCY=0", &MemorySettings::windowHeight, 18 * 34},
        {"WindowCY=-300", &MemorySettings::windowHeight, 18 * 34},
        {"WindowCY=99999999", &MemorySettings::windowHeight, 18 * 34},
    };
    for (const auto& c : cases) {
        // A fresh file for each case keeps one stored value from affecting the next, and streaming
        // c.line names the failing case.
        ProfileFile file;
        file.Write(std::string("[Memory]\n") + c.line + "\n");
        EXPECT_EQ(LoadMemorySettings(file.profile).*c.field, c.expected) << c.line;
    }
}

// The default window height comes from the character height that was accepted: 20 gives 20 × 34 =
// 680, while a rejected 0 falls back to 18 first, so 612.
TEST(MemorySettingsTest, DefaultHeightFollowsAValidCharacterHeightOnly) {
    ProfileFile file;
    file.Write("[Memory]\nCharHeight=20\n");
    EXPECT_EQ(LoadMemorySettings(file.profile).windowHeight, 20 * 34);
    ProfileFile damaged;
    damaged.Write("[Memory]\nCharHeight=0\n");
    EXPECT_EQ(LoadMemorySettings(damaged.profile).windowHeight, 18 * 34);
}

// The coordinates are judged separately: an x of -32000 is dropped so the window is left unplaced,
// but a y of -30000 is kept.
TEST(MemorySettingsTest, APositionFarOffEveryScreenIsLeftToTheDesktop) {
    ProfileFile file;
    file.Write("[Memory]\nWindowX=-32000\nWindowY=-30000\n");
    const MemorySettings s = LoadMemorySettings(file.profile);
    EXPECT_FALSE(s.windowX.has_value());
    EXPECT_EQ(s.windowY, -30000);
}

// Each of the six options and Comment is saved as 0 or 1.
TEST(DisasmFlagsTest, SectionRoundTripAndDamagedValues) {
    ProfileFile file;
    // An empty profile loads as default-constructed flags.
    EXPECT_EQ(LoadDisasmFlags(file.profile), DisasmFlags{});
    DisasmFlags flags;
    flags.options[1] = true;
    flags.options[5] = true;
    flags.comment = false;
    SaveDisasmFlags(file.profile, flags);
    EXPECT_EQ(file.Saved(),
              "[Disasm]\nOption0=0\nOption1=1\nOption2=0\nOption3=0\nOption4=0\nOption5=1\n"
              "Comment=0\n");
    ASSERT_EQ(file.profile.load().status, Profile::LoadStatus::Loaded);
    EXPECT_EQ(LoadDisasmFlags(file.profile), flags);

    ProfileFile damaged;
    // A value other than 0 or 1 leaves its field at the default, so Option0=2 and Option3=-1 stay
    // off and Comment=7 keeps the default comment setting. Only Option2=1 changes anything.
    damaged.Write("[Disasm]\nOption0=2\nOption2=1\nOption3=-1\nComment=7\n");
    DisasmFlags expected;
    expected.options[2] = true;
    EXPECT_EQ(LoadDisasmFlags(damaged.profile), expected);
}

// ApplyTo and From must round-trip the flags exactly. The decodes then show that the
// disassembler's output follows them.
TEST(DisasmFlagsTest, CopiedIntoAndOutOfTheDisassembler) {
    DisasmFlags flags;
    flags.options[static_cast<int>(DisasmOption::Move)] = true;
    flags.options[static_cast<int>(DisasmOption::GpRelative)] = true;
    flags.comment = false;
    CDisassembler disassembler;
    flags.ApplyTo(disassembler);
    EXPECT_EQ(DisasmFlags::From(disassembler), flags);

    // The disassembler decodes by them: addu v0,a1,zero shows as mov, no comment.
    DisasmLine line;
    // The word 0x00A01021 is addu v0,a1,zero. With Move on it reads as mov, and with comment off
    // the comment stays empty.
    disassembler.Decode(line, 0x80010000, 0x00A01021);
    EXPECT_EQ(line.mnemonic, "mov");
    EXPECT_EQ(line.comment, "");

    flags.comment = true;
    flags.options[static_cast<int>(DisasmOption::Move)] = false;
    flags.ApplyTo(disassembler);
    EXPECT_EQ(DisasmFlags::From(disassembler), flags);
    // The same DisasmLine is reused, so this decode must overwrite both the mnemonic and the
    // comment left by the first.
    disassembler.Decode(line, 0x80010000, 0x00A01021);
    EXPECT_EQ(line.mnemonic, "addu");
    EXPECT_NE(line.comment, "");
}

TEST(WidthEntryTest, ReadsTheTypedWidth) {
    struct Case {
        const char* text;
        WidthEntry::Status status;
        int value;
        const char* message;
    };
    // The range message is built from the bounds in kDisaWidthRange.
    const char* kRange = "Please enter an integer between 16 and 200.";
    const char* kNumber = "Please enter an integer.";
    // Surrounding spaces and a leading plus are accepted. A number outside the range keeps its
    // parsed value, except one too large for an int, which reports 0. Empty text, trailing
    // letters, an inner space and hex are all NotANumber.
    const Case cases[] = {
        {"105", WidthEntry::Status::Ok, 105, ""},
        {" 16 ", WidthEntry::Status::Ok, 16, ""},
        {"+200", WidthEntry::Status::Ok, 200, ""},
        {"15", WidthEntry::Status::OutOfRange, 15, kRange},
        {"201", WidthEntry::Status::OutOfRange, 201, kRange},
        {"-20", WidthEntry::Status::OutOfRange, -20, kRange},
        {"99999999999", WidthEntry::Status::OutOfRange, 0, kRange},
        {"", WidthEntry::Status::NotANumber, 0, kNumber},
        {"12a", WidthEntry::Status::NotANumber, 0, kNumber},
        {"1 2", WidthEntry::Status::NotANumber, 0, kNumber},
        {"0x20", WidthEntry::Status::NotANumber, 0, kNumber},
    };
    for (const auto& c : cases) {
        const WidthEntry entry = ReadWidthEntry(c.text, kDisaWidthRange);
        EXPECT_EQ(entry.status, c.status) << c.text;
        // No value is defined when no number was read, so it is compared only for the other
        // statuses.
        if (c.status != WidthEntry::Status::NotANumber) {
            EXPECT_EQ(entry.value, c.value) << c.text;
        }
        EXPECT_EQ(WidthEntryMessage(entry, kDisaWidthRange), c.message) << c.text;
    }
}

}  // namespace
}  // namespace tavik
