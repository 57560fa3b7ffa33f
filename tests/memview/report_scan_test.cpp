// The three analysis reports from small images with known instructions, line
// for line as the files hold them.
#include "memview/report_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/code_image.h"
#include "support/report_text.h"

namespace tavik {
namespace {

using test::CodeImage;
using test::IType;
using test::Jal;
using namespace test;  // register names

// MIPS primary opcode values for the I-type instructions the tests build; andi (0x0C) is written
// inline below.
constexpr std::uint32_t kLui = 0x0F, kAddiu = 0x09, kOri = 0x0D, kSlti = 0x0A, kSltiu = 0x0B;
constexpr std::uint32_t kLb = 0x20, kLh = 0x21, kLwl = 0x22, kLw = 0x23, kLbu = 0x24, kLhu = 0x25;
constexpr std::uint32_t kSb = 0x28, kSh = 0x29, kSw = 0x2B;

// lui with rs zero, loading the given upper half into v0.
constexpr std::uint32_t LuiV0(std::uint32_t upper) {
    return IType(kLui, kZero, kV0, upper);
}
// op a0,$3456(v0): after LuiV0(0x8012) it reaches 80123456.
constexpr std::uint32_t AtV0(std::uint32_t op) {
    return IType(op, kV0, kA0, 0x3456);
}

// Shared legend text, so tests can compare only the lines that follow it.
const std::string& kLegend = test::kAbsoluteReportLegend;

// Passes the image bytes with default disassembler settings and all-zero registers unless a test
// gives its own.
std::string Absolute(const CodeImage& image, const CDisassembler& settings = {},
                     const std::array<std::uint32_t, 32>& registers = {}) {
    return AbsoluteReport(image.bytes, settings, registers);
}

// The lines after the legend.
std::string AbsoluteLines(const CodeImage& image, const CDisassembler& settings = {},
                          const std::array<std::uint32_t, 32>& registers = {}) {
    const std::string report = Absolute(image, settings, registers);
    // Checks that the report starts with the legend before stripping it, so a wrong header fails
    // here rather than being hidden.
    EXPECT_EQ(report.substr(0, kLegend.size()), kLegend);
    return report.substr(kLegend.size());
}

TEST(AbsoluteReportTest, WholeFileForOnePairedLoad) {
    // The lui at the first word is not analysed itself but pairs with the next.
    CodeImage image(kReportStart, 0x100);
    image.Put(kReportStart, {LuiV0(0x8012), AtV0(kLw)});
    // A pair is reported as one line: the reached address, then the access flags, then a
    // three-digit count.
    EXPECT_EQ(Absolute(image), kLegend + "80123456: -r-:--:w--: 001\r\n");
}

// Flag fields are li/read/write, then signed/unsigned, then word/half/byte. Combined accesses to
// one address merge their flags and add their counts, as the lw and sh case shows.
TEST(AbsoluteReportTest, FlagsFollowTheMnemonic) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> words;
        std::string lines;
    };
    const Case kCases[] = {
        {"lh", {LuiV0(0x8012), AtV0(kLh)}, "80123456: -r-:s-:-h-: 001\r\n"},
        {"lb", {LuiV0(0x8012), AtV0(kLb)}, "80123456: -r-:s-:--b: 001\r\n"},
        {"lbu", {LuiV0(0x8012), AtV0(kLbu)}, "80123456: -r-:-u:--b: 001\r\n"},
        {"lhu", {LuiV0(0x8012), AtV0(kLhu)}, "80123456: -r-:-u:-h-: 001\r\n"},
        {"lwl", {LuiV0(0x8012), AtV0(kLwl)}, "80123456: -r-:--:w--: 001\r\n"},
        {"sw", {LuiV0(0x8012), AtV0(kSw)}, "80123456: --w:--:w--: 001\r\n"},
        {"sb", {LuiV0(0x8012), AtV0(kSb)}, "80123456: --w:--:--b: 001\r\n"},
        {"lw and sh combine",
         {LuiV0(0x8012), AtV0(kLw), LuiV0(0x8012), AtV0(kSh)},
         "80123456: -rw:--:wh-: 002\r\n"},
        {"li through addiu",
         {LuiV0(0x8012), IType(kAddiu, kV0, kV0, 0x3456)},
         "80123456: i--:--:---: 001\r\n"},
        {"li through ori",
         {LuiV0(0x801F), IType(kOri, kV0, kV0, 0xFFFC)},
         "801FFFFC: i--:--:---: 001\r\n"},
        {"addiu subtracts",
         {LuiV0(0x8013), IType(kAddiu, kV0, kV0, 0x8000)},
         "80128000: i--:--:---: 001\r\n"},
        {"small li", {IType(kAddiu, kZero, kV0, 0x0010), IType(kOri, kZero, kA0, 0x8000)}, ""},
        {"below main RAM", {LuiV0(0x1F80), AtV0(kLw)}, ""},
        {"past 2 MB", {LuiV0(0x8020), AtV0(kLw)}, ""},
        {"pairing lasts one word", {LuiV0(0x8012), 0, AtV0(kLw)}, ""},
        {"other register", {LuiV0(0x8012), IType(kLw, kA0, kA0, 0x3456)}, ""},
        {"addresses ascend",
         {LuiV0(0x8015), AtV0(kSw), LuiV0(0x8012), AtV0(kLw)},
         "80123456: -r-:--:w--: 001\r\n80153456: --w:--:w--: 001\r\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CodeImage image(kReportStart, 0x100);
        // Words start at kReportStart + 8 so that no case lands on the first word, which is not
        // analysed itself.
        image.Put(kReportStart + 8, c.words);
        EXPECT_EQ(AbsoluteLines(image), c.lines);
    }
}

// Only the second word is analysed. With the option set, it reports the store at 0x80100000 + 0x20
// = 0x80100020; without the option, nothing.
TEST(AbsoluteReportTest, GpRelativeAccessesCountOnlyWithTheUsersOption) {
    // The first word is not analysed: its access never shows.
    CodeImage image(kReportStart, 0x100);
    image.Put(kReportStart, {IType(kLw, kGp, kA0, 0x10), IType(kSh, kGp, kA0, 0x20)});
    std::array<std::uint32_t, 32> registers{};
    registers[0] = 0x80100000;  // gp heads the cartridge's register block

    EXPECT_EQ(AbsoluteLines(image, {}, registers), "");
    CDisassembler gpRelative;
    gpRelative.SetOption(DisasmOption::GpRelative, true);
    EXPECT_EQ(AbsoluteLines(image, gpRelative, registers), "80100020: --w:--:-h-: 001\r\n");
    // The report leaves the passed settings object unchanged, so LuiToAddress on it is still off.
    EXPECT_FALSE(gpRelative.Option(DisasmOption::LuiToAddress));  // the user's object as it was
}

// 300 pairs reaching 0x80123456 are capped at 255, and 12 sb pairs with offset 0 give 0x80120000
// with 012. Each pair takes 8 bytes, so 312 pairs fit in 0x2000. Starting at +4 keeps the first
// lui off the unanalysed first word.
TEST(AbsoluteReportTest, CountsStopAt255) {
    CodeImage image(kReportStart, 0x2000);
    std::uint32_t at = kReportStart + 4;
    for (int i = 0; i < 300; ++i, at += 8) image.Put(at, {LuiV0(0x8012), AtV0(kLw)});
    for (int i = 0; i < 12; ++i, at += 8) image.Put(at, {LuiV0(0x8012), IType(kSb, kV0, kA0, 0)});
    // Lines come out in ascending address order, not in the order the pairs were written.
    EXPECT_EQ(AbsoluteLines(image), "80120000: --w:--:--b: 012\r\n80123456: -r-:--:w--: 255\r\n");
}

// 80012340 is called three times and 80000000 once. The two words aimed outside main RAM and the
// plain j are not counted.
TEST(JalReportTest, CountsCallsToMainRam) {
    CodeImage image(kReportStart, 0x100);
    image.Put(kReportStart, {Jal(0x80012340), 0, Jal(0x80012340), Jal(0x80000000),
                             0x0C080000,  // index 0x80000: 80200000, past main RAM
                             0x0FFFFFFF, Jal(0x80012340), 0x08004000 /* j */});
    EXPECT_EQ(JalReport(image.bytes), "address : time(s)\r\n80000000: 001\r\n80012340: 003\r\n");
}

TEST(JalReportTest, CountsStopAt255AndReachTheLastWord) {
    CodeImage image(kReportStart, kReportBytes);
    // 300 calls to one target are capped at 255.
    for (std::uint32_t i = 0; i < 300; ++i) image.Put(kReportStart + 4 * i, Jal(0x801FFFFC));
    // A call in the very last word of the area still counts.
    image.Put(kReportStart + kReportBytes - 4, Jal(0x80010000));
    EXPECT_EQ(JalReport(image.bytes), "address : time(s)\r\n80010000: 001\r\n801FFFFC: 255\r\n");
}

// slti and sltiu share one count per immediate, so $0010 gets 002. The immediate $FFFF is listed
// as its raw four hex digits, and addiu and andi are ignored.
TEST(SltiReportTest, CountsImmediatesOfSltiAndSltiu) {
    CodeImage image(kReportStart, 0x100);
    image.Put(kReportStart, {IType(kSlti, kA0, kV0, 0x0010), IType(kSltiu, kA0, kV0, 0x0010),
                             IType(kSlti, kV0, kV0, 0xFFFF), IType(kAddiu, kA0, kV0, 0x0010),
                             IType(0x0C, kA0, kV0, 0x0020) /* andi */});
    EXPECT_EQ(SltiReport(image.bytes),
              "slti reg, reg, #$XXXX\r\n$XXXX: time(s)\r\n$0010: 002\r\n$FFFF: 001\r\n");
}

// An all-zero image yields nothing but each report's header.
TEST(ReportsTest, ZeroImageGivesTheHeadersOnly) {
    const std::vector<std::uint8_t> zeros(kReportBytes);
    EXPECT_EQ(BuildReport(ReportKind::Absolute, zeros, {}, {}), kLegend);
    EXPECT_EQ(BuildReport(ReportKind::Jal, zeros, {}, {}), "address : time(s)\r\n");
    EXPECT_EQ(BuildReport(ReportKind::Slti, zeros, {}, {}),
              "slti reg, reg, #$XXXX\r\n$XXXX: time(s)\r\n");
}

}  // namespace
}  // namespace tavik
