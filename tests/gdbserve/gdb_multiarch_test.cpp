// Debian's gdb-multiarch, as a user runs it, attached over loopback to
// "tavik-tool --gdb-listen 0 serve" and to "tavik --gdb-listen 0"; and the
// tool's refusals of a serve it cannot do.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"
#include "gdbwire/tcp_stream.h"
#include "platform/clock.h"
#include "sim/game/demo_game_symbols.h"
#include "sim/simulated_console.h"
#include "support/temp_dir.h"

namespace tavik::gdbserve::test {
namespace {

using sim::demo_game::kLives;
using sim::demo_game::kLoseLife;
using sim::demo_game::kTimer;
using sim::demo_game::kUpdateGame;

// Bounds on the waits: far beyond what each takes, so only a hang meets them.
constexpr int kStartMs = 30'000;
constexpr int kGdbMs = 60'000;
constexpr int kExitMs = 30'000;
constexpr std::uint32_t kRunMs = 1000;

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

struct GdbRun {
    std::optional<int> status;
    std::string out;
};

class GdbMultiarchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gdb_ = FindOnPath("gdb-multiarch");
        if (!gdb_)
            GTEST_SKIP() << "gdb-multiarch is not installed (scripts/deps.sh test installs it)";
    }

    // Starts a server program and returns the port it announces.
    std::optional<unsigned> Serve(ChildProcess& server, const std::vector<std::string>& argv,
                                  const std::vector<std::string>& settings = {}) {
        const std::string errPath = dir_.File("server-stderr");
        if (!server.Start(argv, dir_.File("server-stdout"), errPath, settings, dir_.path.string()))
            return std::nullopt;
        const auto port = WaitForServing(server, errPath, kStartMs);
        if (!port) ADD_FAILURE() << "no serving line: " << FileText(errPath);
        return port;
    }

    // gdb-multiarch in batch mode on 127.0.0.1:port, one -ex per command.
    GdbRun RunGdb(unsigned port, const std::vector<std::string>& commands) {
        std::vector<std::string> argv = {*gdb_, "-batch", "-nx", "-ex",
                                         "target remote 127.0.0.1:" + std::to_string(port)};
        for (const std::string& command : commands) {
            argv.push_back("-ex");
            argv.push_back(command);
        }
        ChildProcess gdb;
        const std::string outPath = dir_.File("gdb-stdout");
        // No debuginfod look-ups over the network for a console's addresses.
        if (!gdb.Start(argv, outPath, dir_.File("gdb-stderr"), {"DEBUGINFOD_URLS="})) return {};
        GdbRun run;
        run.status = gdb.Wait(kGdbMs);
        gdb.Kill();
        run.out = FileText(outPath) + FileText(dir_.File("gdb-stderr"));
        return run;
    }

    tavik::test::TempDir dir_;
    std::optional<std::string> gdb_;
};

TEST_F(GdbMultiarchTest, ReadsLivesStopsAtTheUpdateRoutineAndDetaches) {
    // The lives the console holds --run kRunMs in, as the debugger should find them.
    ManualClock clock;
    sim::SimulatedConsole reference(clock);
    reference.RunFor(kRunMs);
    std::uint8_t lives = 0;
    ASSERT_TRUE(reference.Memory().Read8(kLives.address, lives));

    ChildProcess tool;
    const auto port =
        Serve(tool, {TAVIK_TOOL, "--run", std::to_string(kRunMs), "--gdb-listen", "0", "serve"});
    ASSERT_TRUE(port);
    const GdbRun gdb =
        RunGdb(*port, {"x/bx " + Hex(kLives.address), "break *" + Hex(kUpdateGame.address),
                       "continue", "info registers pc"});
    ASSERT_EQ(gdb.status, 0) << gdb.out;
    EXPECT_NE(gdb.out.find(Hex(kLives.address) + ":\t0x0" + std::to_string(lives) + "\n"),
              std::string::npos)
        << gdb.out;
    EXPECT_NE(gdb.out.find("Breakpoint 1, " + Hex(kUpdateGame.address)), std::string::npos)
        << gdb.out;
    EXPECT_TRUE(std::regex_search(gdb.out, std::regex("\npc[: ]+" + Hex(kUpdateGame.address))))
        << gdb.out;
    // gdb detaches when its batch ends, and the tool ends with it.
    EXPECT_EQ(tool.Wait(kExitMs), 0) << FileText(dir_.File("server-stderr"));
}

// gdb treats a MIPS watchpoint as one that stops before the access: it steps
// the storing instruction itself and shows the value before and after.
TEST_F(GdbMultiarchTest, WatchOnLivesCatchesTheStore) {
    ChildProcess tool;
    const auto port =
        Serve(tool, {TAVIK_TOOL, "--run", std::to_string(kRunMs), "--gdb-listen", "0", "serve"});
    ASSERT_TRUE(port);
    const GdbRun gdb =
        RunGdb(*port, {"set {short}" + Hex(kTimer.address) + " = 1",  // the round's last second
                       "watch *(unsigned char*)" + Hex(kLives.address), "continue", "x/i $pc - 4"});
    ASSERT_EQ(gdb.status, 0) << gdb.out;
    EXPECT_NE(gdb.out.find("Old value = 3"), std::string::npos) << gdb.out;
    EXPECT_NE(gdb.out.find("New value = 2"), std::string::npos) << gdb.out;
    std::smatch store;
    ASSERT_TRUE(std::regex_search(gdb.out, store, std::regex("(0x[0-9a-f]+):\tsb\t"))) << gdb.out;
    const std::uint32_t storeAt = static_cast<std::uint32_t>(std::stoul(store[1], nullptr, 16));
    EXPECT_GE(storeAt, kLoseLife.address);
    EXPECT_LT(storeAt, kLoseLife.address + kLoseLife.size);
    EXPECT_EQ(tool.Wait(kExitMs), 0);
}

// The server's memory map: gdb shows it, keeps off what is not there and
// writes no ROM (a breakpoint there goes to the interpreter's hardware ones).
TEST_F(GdbMultiarchTest, MemoryMapTellsGdbRamFromRomAndWhatIsNotThere) {
    ChildProcess tool;
    const auto port =
        Serve(tool, {TAVIK_TOOL, "--run", std::to_string(kRunMs), "--gdb-listen", "0", "serve"});
    ASSERT_TRUE(port);
    const GdbRun gdb = RunGdb(
        *port, {"info mem", "x/bx 0x1f801000", "set {char}0xbfc00000 = 1", "break *0xbfc00100"});
    ASSERT_EQ(gdb.status, 0) << gdb.out;
    for (const char* needle :
         {"Using memory regions provided by the target.", "0x00000000 0x00200000 rw",
          "0xffffffff80000000 0xffffffff80200000 rw", "0xffffffff9f800000 0xffffffff9f800400 rw",
          "0xffffffffbfc00000 0xffffffffbfc80000 ro", "Cannot access memory at address 0x1f801000",
          "Cannot access memory at address 0xbfc00000",
          "automatically using hardware breakpoints for read-only addresses"})
        EXPECT_NE(gdb.out.find(needle), std::string::npos) << needle << "\n" << gdb.out;
    EXPECT_EQ(tool.Wait(kExitMs), 0);
}

TEST_F(GdbMultiarchTest, TheProgramServesTheConsoleItShows) {
    ChildProcess program;
    const auto port = Serve(program, {TAVIK_PROGRAM, "--gdb-listen", "0"},
                            {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + dir_.path.string(),
                             "HOME=" + dir_.path.string()});
    ASSERT_TRUE(port);
    const GdbRun gdb = RunGdb(
        *port, {"x/bx " + Hex(kLives.address), "break *" + Hex(kUpdateGame.address), "continue"});
    program.Stop(5000);
    ASSERT_EQ(gdb.status, 0) << gdb.out;
    EXPECT_TRUE(std::regex_search(gdb.out, std::regex(Hex(kLives.address) + ":\t0x0[1-3]\n")))
        << gdb.out;
    EXPECT_NE(gdb.out.find("Breakpoint 1, " + Hex(kUpdateGame.address)), std::string::npos)
        << gdb.out;
}

struct Refusal {
    std::vector<std::string> args;
    int status;
    std::string message;
};

TEST(ToolServeTest, RefusesWhatItCannotServe) {
    tavik::test::TempDir dir;
    std::string error;
    auto taken = TcpListener::Listen(0, error);
    ASSERT_TRUE(taken) << error;
    const std::string busy = std::to_string(taken->Port());
    const std::vector<Refusal> refusals = {
        {{"serve"}, 2, "serve needs --gdb-listen PORT"},
        {{"--gdb-listen", "0", "serve", "now"}, 2, "serve takes no arguments"},
        {{"--gdb-listen", "65536", "serve"}, 2, "--gdb-listen needs a port number"},
        {{"--gdb-listen", "x", "serve"}, 2, "--gdb-listen needs a port number"},
        {{"--gdb-listen", "0", "status"}, 2, "--gdb-listen goes with the serve command alone"},
        {{"--target", "ports", "--gdb-listen", "0", "serve"}, 2, "it needs --target sim"},
        {{"--exe", dir.File("none.exe"), "--gdb-listen", "0", "serve"},
         1,
         "cannot open the program file"},
        {{"--gdb-listen", busy, "serve"}, 1, "cannot listen on port " + busy},
    };
    for (const Refusal& refusal : refusals) {
        std::vector<std::string> argv = {TAVIK_TOOL};
        argv.insert(argv.end(), refusal.args.begin(), refusal.args.end());
        ChildProcess tool;
        ASSERT_TRUE(tool.Start(argv, dir.File("out"), dir.File("err")));
        EXPECT_EQ(tool.Wait(kExitMs), refusal.status) << refusal.message;
        EXPECT_NE(FileText(dir.File("err")).find(refusal.message), std::string::npos)
            << FileText(dir.File("err"));
    }
}

}  // namespace
}  // namespace tavik::gdbserve::test
