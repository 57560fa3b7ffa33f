// tavik-tool break, step and regs --set, and -e running several commands on
// one console: in process to look at the console after them, and as the
// program a script runs, whose output must be what the same commands print
// one after another.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "protocol/register_order.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/machine.h"
#include "tool/command_words.h"
#include "tool/tool_in_process.h"

namespace tavik::test {
namespace {

namespace game = sim::demo_game;

// What regs prints for the machine's registers as they are now.
std::string MachineRegisterLines(sim::Machine& machine) {
    std::string lines;
    // Builds the expected regs output, one line per transferred register, in block order rather
    // than MIPS number order.
    for (int index = 0; index < kTransferredRegisters; ++index) {
        // Linear search from register 0 for the MIPS register whose block slot is this index.
        int mips = 0;
        while (kMipsToBlockIndex[static_cast<std::size_t>(mips)] != index) ++mips;
        // The register's name, a space and eight hex digits, as regs prints each line.
        lines += std::string(kBlockRegisterNames[static_cast<std::size_t>(index)]) + " " +
                 Hex8(machine.Register(mips)) + "\n";
    }
    return lines;
}

std::uint8_t ConsoleByte(sim::SimulatedConsole& console, PsxAddress address) {
    std::uint8_t value = 0;
    console.Memory().Read8(address, value);
    return value;
}

std::uint32_t ConsoleWord(sim::SimulatedConsole& console, PsxAddress address) {
    std::uint32_t value = 0;
    console.Memory().Read32(address, value);
    return value;
}

// Joins the standard output of several runs in order. This is what a single -e call running the
// same commands must print.
std::string AllOut(const std::vector<ToolRun>& runs) {
    std::string out;
    for (const ToolRun& run : runs) out += run.out;
    return out;
}

TEST(ToolBreak, StopsAtTheAddressAndPrintsTheGamesRegisters) {
    // Each case gives either an exact pc or the functions the hit must fall inside, because read
    // and write breaks stop somewhere in the code that makes the access.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::optional<PsxAddress> at;      // the exact hit
        std::vector<game::Symbol> within;  // or the functions it may lie in
    };
    const std::string lives = Hex8(game::kLives.address);
    // The word's aligned address with bit 0 set, not the byte address of lives, so a hit in this
    // case depends on the FFFFFFFC mask leaving the two low bits out of the match.
    const std::string livesWord = Hex8((game::kLives.address & ~3u) | 1u);
    const Case cases[] = {
        {"execute", {"--exec", Hex8(game::kUpdateGame.address)}, game::kUpdateGame.address, {}},
        {"execute at the BIOS call", {"--exec", "B0"}, 0x000000B0u, {}},
        {"write", {"--write", lives}, {}, {game::kLoseLife}},
        {"write, masked to the word",
         {"--write", livesWord, "--mask", "FFFFFFFC"},
         {},
         {game::kLoseLife}},
        {"read",
         {"--read", Hex8(game::kTimer.address)},
         {},
         {game::kUpdateGame, game::kDrawScreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument selects a Caetla cartridge, the one that transfers registers.
        ToolOnConsole tool(true);
        tool.console.RunFor(500);  // the game has started: its first store of lives is behind
        std::vector<std::string> command{"break"};
        command.insert(command.end(), c.args.begin(), c.args.end());
        // A generous timeout, so only a break that never fires fails this test.
        command.insert(command.end(), {"--timeout", "10000"});
        const ToolRun run = tool.Run(command);
        ASSERT_EQ(run.status, tool::kExitOk) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        const PsxAddress hit = tool.link.breakPc;
        if (c.at) {
            EXPECT_EQ(hit, *c.at);
        }
        if (!c.within.empty()) {
            bool inside = false;
            for (const game::Symbol& f : c.within)
                inside = inside || (hit >= f.address && hit < f.address + f.size);
            EXPECT_TRUE(inside) << std::hex << hit;
        }
        EXPECT_EQ(run.out,
                  "break at " + Hex8(hit) + "\n" + MachineRegisterLines(tool.console.GetMachine()));
        EXPECT_FALSE(tool.console.GameRunning()) << "frozen at the hit";
        // After each break, including the masked one, the link's own flags and mask must be back
        // at their defaults.
        EXPECT_EQ(tool.link.breakOnWrite, 1) << "the link's own flags are back";
        EXPECT_EQ(tool.link.dataMask, 0xFFFFFFFFu) << "and its masks";
    }
}

TEST(ToolBreak, ATimeOutFailsAndLeavesNothingArmed) {
    ToolOnConsole tool(true);
    // One second is too short for LoseLife to be reached, so this break must time out.
    const ToolRun run =
        tool.Run({"break", "--exec", Hex8(game::kLoseLife.address), "--timeout", "1000"});
    EXPECT_EQ(run.status, tool::kExitFailed);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err, "tavik-tool: no breakpoint hit within 1000 ms; the breakpoint is cleared\n");
    EXPECT_TRUE(tool.console.GameRunning()) << "the game runs on";

    // LoseLife runs within seconds now (a life goes every four); nothing stops it there.
    const std::uint8_t lives = ConsoleByte(tool.console, game::kLives.address);
    // Five seconds covers one life loss. Exactly one life must go, which shows the breakpoint was
    // cleared and did not freeze the game.
    tool.console.RunFor(5'000);
    EXPECT_TRUE(tool.console.GameRunning());
    EXPECT_EQ(ConsoleByte(tool.console, game::kLives.address), lives - 1);
}

TEST(ToolBreak, StepsWalkFromTheHitAndReturn) {
    ToolOnConsole tool(true);
    // Stops at the BIOS call entry first, since step needs a hit to start from.
    ASSERT_EQ(tool.Run({"break", "--exec", "B0"}).status, tool::kExitOk);
    sim::Machine& machine = tool.console.GetMachine();

    struct Step {
        const char* how;
        PsxAddress expected;
    };
    // 0xB0: lui t0 / addiu t0 / jr t0 / nop, into the BIOS stub's call_b0.
    const Step steps[] = {{"over", 0xB4}, {"over", 0xB8}, {"into", 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        const ToolRun run = tool.Run({"step", step.how});
        ASSERT_EQ(run.status, tool::kExitOk) << run.err;
        const PsxAddress pc = tool.link.breakPc;
        // The target of the into step is checked only by its region after the loop, so an expected
        // value of 0 skips the exact check.
        if (step.expected != 0) {
            EXPECT_EQ(pc, step.expected);
        }
        // After every step, the pc the link reports must agree with the machine's own.
        EXPECT_EQ(machine.Pc(), pc);
        EXPECT_EQ(run.out, "pc " + Hex8(pc) + "\n" + MachineRegisterLines(machine));
    }
    EXPECT_EQ(tool.link.breakPc & 0xFFF00000u, 0xBFC00000u) << "jr t0 went into the BIOS";

    // The into step went through jr, not a call, so there is no return address to go back to.
    const ToolRun noReturn = tool.Run({"step", "return"});
    EXPECT_EQ(noReturn.status, tool::kExitFailed) << "nothing was stepped into with a call";
    EXPECT_EQ(noReturn.err, "tavik-tool: no return address: step into a call first\n");

    // The game's own call: into it, then back to after its delay slot.
    ToolOnConsole fresh(true);
    // Scans main word by word for a jal to UpdateGame: opcode 3 in the top six bits and the
    // target's word address in the low 26 bits.
    const PsxAddress call = [&] {
        for (PsxAddress at = game::kMain.address; at < game::kMain.address + game::kMain.size;
             at += 4)
            if (ConsoleWord(fresh.console, at) ==
                (3u << 26 | ((game::kUpdateGame.address >> 2) & 0x03FFFFFF)))
                return at;
        // 0 means not found, which the assertion below rejects.
        return PsxAddress{0};
    }();
    ASSERT_NE(call, 0u) << "main calls UpdateGame";
    ASSERT_EQ(fresh.Run({"break", "--exec", Hex8(call)}).status, tool::kExitOk);
    const ToolRun into = fresh.Run({"step", "into"});
    // The first 12 characters are "pc ", eight hex digits and the newline.
    EXPECT_EQ(into.out.substr(0, 12), "pc " + Hex8(game::kUpdateGame.address) + "\n");
    const ToolRun back = fresh.Run({"step", "return"});
    // The return lands after the jal's delay slot, two instructions on from the call.
    EXPECT_EQ(back.out.substr(0, 12), "pc " + Hex8(call + 8) + "\n");
}

TEST(ToolBreak, StepNeedsAHitAndACaetlaCartridge) {
    struct Case {
        const char* name;
        bool caetla;
        bool breakFirst;
        const char* err;
    };
    const Case cases[] = {
        {"no hit yet", true, false,
         "tavik-tool: no breakpoint hit to step from: run break first (-e \"break ...\" -e \"step "
         "...\")\n"},
        {"Action Replay", false, true,
         "tavik-tool: stepping needs the registers (not a Caetla cartridge)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOnConsole tool(c.caetla);
        if (c.breakFirst) {
            const ToolRun hit = tool.Run({"break", "--exec", "B0"});
            ASSERT_EQ(hit.status, tool::kExitOk);
            // Without a Caetla cartridge the break still stops, but prints only its address and
            // warns on stderr.
            EXPECT_EQ(hit.out, "break at 000000B0\n") << "no registers to print";
            EXPECT_EQ(hit.err,
                      "tavik-tool: no registers: the cartridge does not transfer them (not a "
                      "Caetla cartridge)\n");
        }
        const ToolRun step = tool.Run({"step", "over"});
        EXPECT_EQ(step.status, tool::kExitFailed);
        EXPECT_TRUE(step.out.empty());
        EXPECT_EQ(step.err, c.err);
    }
}

TEST(ToolBreak, RegsSetChangesTheGamesRegistersButNeverZeroOrAt) {
    ToolOnConsole tool(true);
    // The game is held at a hit, so its registers can be written.
    ASSERT_EQ(tool.Run({"break", "--exec", Hex8(game::kUpdateGame.address)}).status, 0);
    sim::Machine& machine = tool.console.GetMachine();
    // Register 1 is at; its value is kept to show that the refused sets below change nothing.
    const std::uint32_t at = machine.Register(1);
    // Values are hex, with or without a 0x prefix.
    const ToolRun set = tool.Run({"regs", "--set", "a0=1234ABCD", "--set", "s7=0x7"});
    ASSERT_EQ(set.status, tool::kExitOk) << set.err;
    EXPECT_EQ(machine.Register(4), 0x1234ABCDu);
    EXPECT_EQ(machine.Register(23), 7u);
    EXPECT_EQ(set.out, MachineRegisterLines(machine));
    EXPECT_FALSE(tool.console.GameRunning()) << "still held at the hit";

    // zero, at and pc are refused, as is a missing value or one that is not hex. Each is a usage
    // error with the tool's prefix and no output.
    for (const char* refused : {"zero=1", "at=1", "pc=1", "a0", "a0=xyz"}) {
        SCOPED_TRACE(refused);
        const ToolRun run = tool.Run({"regs", "--set", refused});
        EXPECT_EQ(run.status, tool::kExitUsage);
        EXPECT_TRUE(run.out.empty());
        // An rfind at position 0 checks that the text starts with the prefix.
        EXPECT_EQ(run.err.rfind("tavik-tool: ", 0), 0u) << run.err;
    }
    EXPECT_EQ(machine.Register(4), 0x1234ABCDu);
    EXPECT_EQ(machine.Register(1), at);
}

TEST(ToolCommandWords, SplitLikeAShellForPlainWords) {
    struct Case {
        const char* text;
        std::optional<tool::CommandLine> words;
    };
    // Quotes group words as a shell does, single or double, and an empty quoted word is kept.
    // Blank text or an unclosed quote gives nullopt.
    const Case cases[] = {
        {"break --exec 80010010", tool::CommandLine{"break", "--exec", "80010010"}},
        {"  step   over ", tool::CommandLine{"step", "over"}},
        {"read 80000000 10 --out 'a b.mem'",
         tool::CommandLine{"read", "80000000", "10", "--out", "a b.mem"}},
        {"read 0 1 --out \"it's\"", tool::CommandLine{"read", "0", "1", "--out", "it's"}},
        {"write ''", tool::CommandLine{"write", ""}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"read 'x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(tool::SplitCommandWords(c.text, error), c.words);
        // An error message is set exactly when splitting fails.
        EXPECT_EQ(error.empty(), c.words.has_value()) << error;
    }
}

struct ToolSequence : ::testing::Test {
    TempDir dir;
    // Runs the tool binary named by TAVIK_TOOL as a separate process, catching its output in this
    // fixture's folder.
    ToolRun Tool(const std::vector<std::string>& args) { return RunTool(TAVIK_TOOL, args, dir); }
};

TEST_F(ToolSequence, PrintsWhatTheCommandsPrintOneAfterAnother) {
    const std::string updateGame = Hex8(game::kUpdateGame.address);
    const ToolRun run = Tool({"--caetla", "-e", "break --exec " + updateGame, "-e", "step over",
                              "-e", "regs", "-e", "read " + Hex8(game::kLives.address) + " 1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;

    // The same commands run on a fresh in-process console must print the same bytes.
    ToolOnConsole same(true);
    const std::vector<ToolRun> alone{same.Run({"break", "--exec", updateGame}),
                                     same.Run({"step", "over"}), same.Run({"regs"}),
                                     same.Run({"read", Hex8(game::kLives.address), "1"})};
    EXPECT_EQ(run.out, AllOut(alone));
    EXPECT_EQ(run.out.rfind("break at " + updateGame + "\n", 0), 0u);
    // After step over the pc is one instruction on from UpdateGame, and gp's line comes straight
    // after pc's.
    EXPECT_NE(run.out.find("pc " + Hex8(game::kUpdateGame.address + 4) + "\ngp "),
              std::string::npos);
    // The read prints the lives byte as 03.
    EXPECT_NE(run.out.find(Hex8(game::kLives.address) + " 03\n"), std::string::npos);
}

// --quiet-regs: break and step say where the game stopped and nothing more;
// regs still prints the registers it is there for.
TEST_F(ToolSequence, QuietRegsLeavesTheRegistersToRegs) {
    const std::string updateGame = Hex8(game::kUpdateGame.address);
    const ToolRun run = Tool({"--caetla", "--quiet-regs", "-e", "break --exec " + updateGame, "-e",
                              "step over", "-e", "regs"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;

    ToolOnConsole same(true);
    // Setting the flag on the session is the in-process counterpart of --quiet-regs.
    same.session.quietRegs = true;
    const std::vector<ToolRun> alone{same.Run({"break", "--exec", updateGame}),
                                     same.Run({"step", "over"}), same.Run({"regs"})};
    EXPECT_EQ(alone[0].out, "break at " + updateGame + "\n");
    EXPECT_EQ(alone[1].out, "pc " + Hex8(game::kUpdateGame.address + 4) + "\n");
    EXPECT_EQ(alone[2].out, MachineRegisterLines(same.console.GetMachine()));
    EXPECT_EQ(run.out, AllOut(alone));
}

TEST_F(ToolSequence, TheFirstFailingCommandEndsTheCall) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* out;  // what ran before the failure
        const char* errStart;
    };
    // Status 1 marks a command that failed and status 2 a usage error. Output stops at the failing
    // command. An unknown command, an unclosed quote, or -e mixed with a COMMAND is refused before
    // any command runs, so even the first status prints nothing.
    const Case cases[] = {
        {"a break that times out",
         {"--caetla", "-e", "status", "-e", "break --write 80190000 --timeout 200", "-e", "halt"},
         1,
         "00000002 in game\n",
         "tavik-tool: no breakpoint hit within 200 ms"},
        {"a usage error half way",
         {"-e", "status", "-e", "read 80000000", "-e", "status"},
         2,
         "00000002 in game\n",
         "tavik-tool: read needs ADDR and COUNT"},
        {"an unknown command runs nothing",
         {"-e", "status", "-e", "peek 0"},
         2,
         "",
         "tavik-tool: unknown command peek"},
        {"an unclosed quote", {"-e", "read 0 1 --out 'x"}, 2, "", "tavik-tool: -e \"read"},
        {"-e and a COMMAND",
         {"-e", "status", "status"},
         2,
         "",
         "tavik-tool: -e and a COMMAND cannot be used together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        // Only the start of stderr is matched.
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    }
}

}  // namespace
}  // namespace tavik::test
