// tavik-tool's simulated console options: --run, --no-game, --caetla, --exe.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "link/link.h"
#include "sim/console_test_exe.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/temp_dir.h"
#include "tool/tool_target.h"

namespace tavik::tool {
namespace {

// Open clears the error and asks OpenTarget for a port. It wraps a returned port in a CLink and
// sets the link's port base from the options. A refused call returns null and leaves the message
// in error.
class ToolTarget : public ::testing::Test {
  protected:
    std::unique_ptr<PortIo> Open(const ToolOptions& options) {
        error.clear();
        auto port = OpenTarget(options, clock, error);
        if (port) link = std::make_unique<CLink>(*port, clock);
        if (link) link->portBase = options.port;
        return port;
    }

    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    test::TempDir dir;
    ManualClock clock;
    std::string error;
    std::unique_ptr<CLink> link;
};

// runMs lets the simulated console run for 2 s before Open returns. At about 60 frames a second,
// less the boot, the demo game's frame counter reads 115 to 120 through the link.
TEST_F(ToolTarget, RunLetsTheDemoGamePlayThatLongFirst) {
    ToolOptions options;
    options.runMs = 2'000;
    auto port = Open(options);
    ASSERT_TRUE(port) << error;
    const std::uint32_t frames = link->ReadWord(sim::demo_game::kFrameCount.address);
    EXPECT_GE(frames, 115u) << "about 60 frames a second, less the boot";
    EXPECT_LE(frames, 120u);
    // A status of 2 or more matches what the console tests see with a game present; they see 1
    // without one.
    EXPECT_GE(link->QueryStatus(false), 2);
}

// With noGame set, the console answers status 1, as it does when the game is switched out.
TEST_F(ToolTarget, NoGameAnswersStatusOne) {
    ToolOptions options;
    options.noGame = true;
    auto port = Open(options);
    ASSERT_TRUE(port) << error;
    EXPECT_EQ(link->QueryStatus(false), 1);
}

// Both settings are opened at port 0x330. DetectCaetla finds the signature only when the option
// put it in the cartridge ROM. Each pass reopens and replaces the previous link.
TEST_F(ToolTarget, CaetlaPutsTheSignatureInTheCartridgeRom) {
    for (bool caetla : {false, true}) {
        SCOPED_TRACE(caetla);
        ToolOptions options;
        options.caetla = caetla;
        options.port = 0x330;
        auto port = Open(options);
        ASSERT_TRUE(port) << error;
        link->DetectCaetla();
        EXPECT_EQ(link->isCaetla, caetla ? 1 : 0);
    }
}

// HelloExe stores "HI" at the start of the screen, and 100 ms of run time lets it do so before the
// text is read.
TEST_F(ToolTarget, ExeStartsTheProgramInPlaceOfTheDemoGame) {
    ToolOptions options;
    options.exePath = WriteFile("hello.exe", test::HelloExe());
    options.runMs = 100;
    auto port = Open(options);
    ASSERT_TRUE(port) << error;
    auto* console = dynamic_cast<sim::SimulatedConsole*>(port.get());
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->ScreenText().substr(0, 2), "HI");
}

// Each refused option set must make Open return null and leave exactly this one-line message, with
// the file path where there is one.
TEST_F(ToolTarget, BadExeAndConflictingOptionsAreRefusedWithOneLine) {
    struct Case {
        const char* name;
        ToolOptions options;
        std::string error;  // the whole line
    };
    ToolOptions garbage;
    // Four bytes are far fewer than the 2048-byte header.
    garbage.exePath = WriteFile("garbage.exe", {'n', 'o', 'p', 'e'});
    ToolOptions missing;
    missing.exePath = dir.File("no-such-program.exe");
    ToolOptions folder;
    folder.exePath = dir.path.string();
    ToolOptions cut;
    auto shortened = test::HelloExe();
    shortened.resize(0x804);
    // 0x804 keeps the 2048-byte header and four program bytes, fewer than the header announces.
    cut.exePath = WriteFile("cut.exe", shortened);
    ToolOptions huge;  // longer than a header and the whole of main RAM
    auto padded = test::HelloExe();
    // 0x800 + 0x200000 + 1 is 2099201 bytes, one more than the 2099200 of a header plus all of
    // main RAM.
    padded.resize(0x800 + 0x200000 + 1);
    huge.exePath = WriteFile("huge.exe", padded);
    // This is a copy of the garbage options with noGame set. The expected message is the conflict,
    // not the bad file.
    ToolOptions both = garbage;
    both.noGame = true;
    // The ports target with runMs set must be refused, since --run needs the simulator.
    ToolOptions ports;
    ports.target = ToolOptions::Target::Ports;
    ports.runMs = 10;
    const Case cases[] = {
        {"not an EXE", garbage,
         "not a PS-X EXE: the file has 4 bytes, less than its 2048-byte header: " +
             garbage.exePath},
        {"missing file", missing, "cannot open the program file: " + missing.exePath},
        {"a folder", folder, "cannot open the program file: " + folder.exePath},
        {"cut short", cut,
         "the PS-X EXE is cut short: its header announces " +
             std::to_string(test::HelloExe().size() - 0x800) +
             " program bytes, the file holds 4: " + cut.exePath},
        {"too long", huge,
         "not a PS-X EXE: the file is longer than 2099200 bytes: " + huge.exePath},
        {"--no-game with --exe", both, "--no-game and --exe cannot be used together"},
        {"--run on the ports", ports, "--run, --no-game and --exe need --target sim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Open(c.options), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace tavik::tool
