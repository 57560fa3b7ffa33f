// PS-X EXE loading: good files start through the BIOS stub with the header's
// registers; bad files are refused with a clear reason and change nothing.
#include <gtest/gtest.h>

#include <functional>

#include "cpu_test_support.h"
#include "machine_test_support.h"
#include "sim/exe_loader.h"

namespace tavik::sim::test {
namespace {

// beq zero, zero with offset -1 branches from its delay slot back to itself, and the nop fills the
// slot. The result is an endless loop, so a loaded program stays where it started.
const std::vector<std::uint32_t> kSpin = {I(kBeq, 0, 0, 0xFFFF), kNop};

// Each file is built only when its case runs, and reason is matched as a substring of the error
// text.
struct BadFileCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> file;
    const char* reason;  // part of the message the user sees
};

std::vector<std::uint8_t> WithLayout(ExeLayout layout) {
    return MakeExe(kSpin, layout);
}

// Offset 0x1C of a PS-X EXE header holds the program size. The cases use it to claim no program,
// or a size that wraps the address space.
std::vector<std::uint8_t> WithHeaderWord(std::size_t offset, std::uint32_t value) {
    auto file = MakeExe(kSpin);
    PutLe32(file, offset, value);
    return file;
}

// The numbers in the reasons follow from the layouts. kSpin is 8 bytes, so one byte popped leaves
// 7. 0x801FFFFC + 8 - 1 = 0x80200003, past the 2 MiB of main RAM. 0x801FFF00 + 0x200 - 1 =
// 0x802000FF. 0xFFFFFFF0 + 0x80100010 wraps to 0x80100000.
const BadFileCase kBadFiles[] = {
    {"empty file", [] { return std::vector<std::uint8_t>{}; }, "less than its 2048-byte header"},
    {"shorter than the header",
     [] {
         auto file = MakeExe(kSpin);
         file.resize(100);
         return file;
     },
     "the file has 100 bytes"},
    {"wrong magic",
     [] {
         auto file = MakeExe(kSpin);
         // Changing one byte of the magic is enough to fail the check.
         file[3] = 'Y';
         return file;
     },
     "does not start with \"PS-X EXE\""},
    {"no program", [] { return WithHeaderWord(0x1C, 0); }, "holds no program"},
    {"program cut short",
     [] {
         auto file = MakeExe(kSpin);
         file.pop_back();
         return file;
     },
     "header announces 8 program bytes, the file holds 7"},
    {"loads past the end of main RAM", [] { return WithLayout({.loadAddress = 0x801FFFFC}); },
     "0x801FFFFC-0x80200003, outside main RAM"},
    {"loads outside main RAM", [] { return WithLayout({.loadAddress = 0x1F000000}); },
     "outside main RAM"},
    {"loads into KSEG2", [] { return WithLayout({.loadAddress = 0xC0010000}); },
     "outside main RAM"},
    {"loads where the user segment holds no RAM",
     [] { return WithLayout({.loadAddress = 0x20010000, .pc = 0x20010000}); }, "outside main RAM"},
    {"starts where the user segment holds no RAM", [] { return WithLayout({.pc = 0x60010000}); },
     "starts at 0x60010000"},
    {"clears where the user segment holds no RAM",
     [] { return WithLayout({.bssStart = 0x40030000, .bssSize = 0x10}); }, "clears 0x40030000"},
    {"loads over the BIOS area of RAM", [] { return WithLayout({.loadAddress = 0x80000A00}); },
     "above its first 64 KiB"},
    {"size wraps around", [] { return WithHeaderWord(0x1C, 0xFFFFFFF8); }, "cut short"},
    {"starts outside main RAM", [] { return WithLayout({.pc = 0xBFC00000}); },
     "starts at 0xBFC00000"},
    {"starts at an unaligned address", [] { return WithLayout({.pc = 0x80010002}); },
     "starts at 0x80010002"},
    {"clears past main RAM", [] { return WithLayout({.bssStart = 0x801FFF00, .bssSize = 0x200}); },
     "clears 0x801FFF00-0x802000FF"},
    {"stack outside main RAM",
     [] { return WithLayout({.stackBase = 0x80300000, .stackOffset = 0}); }, "stack at 0x80300000"},
    {"stack base and offset wrap past 32 bits",
     [] { return WithLayout({.stackBase = 0xFFFFFFF0, .stackOffset = 0x80100010}); },
     "stack at 0x80100000"},
};

// One frame of the demo game runs first, so the screen and cycle count make a baseline. Every
// refused file must leave both as they were. A further frame afterwards must still show the demo
// title.
TEST(ExeLoaderTest, BadFilesAreRefusedWithAReasonAndChangeNothing) {
    Machine machine;
    machine.Run(Machine::kCyclesPerFrame);
    const std::string screen = machine.ScreenText();
    const std::uint64_t cycles = machine.Cycles();
    for (const BadFileCase& c : kBadFiles) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(machine.LoadExe(c.file(), error));
        // The whole message is printed when the reason is missing from it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(machine.ScreenText(), screen);  // the demo game was not reset
        EXPECT_EQ(machine.Cycles(), cycles);
    }
    machine.Run(Machine::kCyclesPerFrame);
    EXPECT_EQ(machine.ScreenText().substr(0, 16), "TAVIK DEMO QUEST");
}

TEST(ExeLoaderTest, AProgramStartsWithTheHeadersRegistersAndAClearedBss) {
    Machine machine;
    const std::uint32_t bss = 0x80030000;
    // This word sits inside the bss range given below, so a zero there proves the loader cleared
    // it.
    machine.Memory().Write32(bss, 0x12345678);  // must not survive the load
    const auto file = MakeExe(kSpin, {.gp = 0x80019000,
                                      .bssStart = bss,
                                      .bssSize = 0x100,
                                      .stackBase = 0x801F0000,
                                      .stackOffset = 0x100});
    std::string error;
    ASSERT_TRUE(machine.LoadExe(file, error)) << error;
    // The breakpoint is at the program's first instruction, so the run stops before the program
    // changes any register the loader set.
    machine.SetBreakpoint(0x80010000, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    ASSERT_TRUE(machine.Run(Machine::kCyclesPerFrame).breakHit);
    EXPECT_EQ(machine.Register(28), 0x80019000u);  // gp
    // With a stack base of 0x801F0000 and an offset of 0x100, sp = 0x801F0100.
    EXPECT_EQ(machine.Register(29), 0x801F0100u);  // sp = base + offset
    EXPECT_EQ(ReadWord(machine, bss), 0u);
    EXPECT_EQ(ReadWord(machine, 0x80010000), kSpin[0]);
}

TEST(ExeLoaderTest, WithoutAStackInTheHeaderTheBiosDefaultIsUsed) {
    Machine machine;
    std::string error;
    // This header leaves the stack fields at their defaults, so sp comes from the BIOS default.
    ASSERT_TRUE(machine.LoadExe(MakeExe(kSpin), error)) << error;
    machine.SetBreakpoint(0x80010000, 0, 0xFFFFFFFF, 0xFFFFFFFF, kExecuteOnly);
    ASSERT_TRUE(machine.Run(Machine::kCyclesPerFrame).breakHit);
    EXPECT_EQ(machine.Register(29), kDefaultStackTop);
}

TEST(ExeLoaderTest, TheDemoGameReloadsAfterAnotherProgram) {
    Machine machine;
    std::string error;
    ASSERT_TRUE(machine.LoadExe(MakeExe(kSpin), error)) << error;
    // Once another program has replaced it, LoadDemoGame brings the demo back: one frame later the
    // title shows again.
    machine.LoadDemoGame();
    machine.Run(Machine::kCyclesPerFrame);
    EXPECT_EQ(machine.ScreenText().substr(0, 16), "TAVIK DEMO QUEST");
}

}  // namespace
}  // namespace tavik::sim::test
