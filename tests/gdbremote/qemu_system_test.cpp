// The command set against a second stub written by others: qemu-system's, on
// a Malta board running a bare-metal program of ours. Unlike qemu-user's, it
// has watchpoints of its own and stops a running program on Ctrl-C. Main RAM
// is mapped to where the program keeps its code and its 2 MB block.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "counter_malta_symbols.h"
#include "debug/break_flags.h"
#include "gdbremote/qemu_stub_fixture.h"
#include "support/temp_dir.h"
#include "tool/run_tool.h"

namespace tavik {
namespace {

constexpr std::uint32_t kMaltaRamBase = 0x80100000;
// The major opcodes of lw and sw: what a data break stops at.
constexpr std::uint32_t kLoadWord = 0x23;
constexpr std::uint32_t kStoreWord = 0x2B;

// qemu-system-mipsel with the program as its kernel, held before its first
// instruction (-S) until we let it go. -nodefaults: no network card or
// display, whose option ROMs Debian packages apart.
class QemuSystemTest : public test::QemuStubFixture {
  protected:
    void SetUp() override {
        StartOrSkip("qemu-system-mipsel", "qemu-system-mips",
                    {"-M", "malta", "-nodefaults", "-display", "none", "-kernel",
                     TAVIK_MALTA_PROGRAM, "-S", "-gdb", "tcp:127.0.0.1:{port}"},
                    kMaltaRamBase);
    }

    std::uint32_t Counter() { return link.ReadWord(Console(counter_malta::kCounter)); }

    // Runs to the next hit of the link's breakpoint at `address` with `flags`.
    bool RunToHit(const BreakFlags& flags, PsxAddress address) {
        flags.ApplyTo(link);
        return link.SetBreakpoint(address) && link.Resume() && WaitForHit();
    }
};

TEST_F(QemuSystemTest, ReadsAndWritesMemoryAndRegisters) {
    // The code as the file holds it: tick's first instruction loads the counter.
    EXPECT_EQ(link.ReadWord(Console(counter_malta::kTick)) >> 26, kLoadWord);
    ExpectWritesReadBack(counter_malta::kScratch);

    // In tick, its argument is the counter at the program's own address.
    ASSERT_TRUE(RunToHit(kExecuteOnly, Console(counter_malta::kTick))) << backend_->LastError();
    EXPECT_EQ(link.regs[kMipsToBlockIndex[4]], counter_malta::kCounter.address);
    ASSERT_TRUE(link.SetRegister(kMipsToBlockIndex[16], 0x12345678));  // s0
    ASSERT_TRUE(link.GetRegisters());
    EXPECT_EQ(link.regs[kMipsToBlockIndex[16]], 0x12345678u);
}

TEST_F(QemuSystemTest, StopsAtEveryKindOfPoint) {
    // tick loads the counter and stores it one up: a data break stops at the
    // instruction that made the access, an execute break at tick itself. Each
    // case runs on from where the one before stopped, the access just made.
    struct Case {
        const char* kind;
        BreakFlags flags;
        bool onCode;
        std::uint32_t opcode;
    } cases[] = {
        {"write", kWriteOnly, false, kStoreWord},
        {"read", {1, 0, 0}, false, kLoadWord},     // in the next call of tick
        {"access", {1, 1, 0}, false, kStoreWord},  // the load was the read's
        {"execute", kExecuteOnly, true, kLoadWord},
    };
    for (const Case& c : cases) {
        const PsxAddress at =
            c.onCode ? Console(counter_malta::kTick) : Console(counter_malta::kCounter);
        ASSERT_TRUE(RunToHit(c.flags, at)) << c.kind << ": " << backend_->LastError();
        EXPECT_GE(link.breakPc, Console(counter_malta::kTick)) << c.kind;
        EXPECT_LT(link.breakPc, Console(counter_malta::kTick) + counter_malta::kTick.size)
            << c.kind;
        EXPECT_EQ(link.ReadWord(link.breakPc) >> 26, c.opcode) << c.kind;
    }
    EXPECT_EQ(link.breakPc, Console(counter_malta::kTick));
}

TEST_F(QemuSystemTest, AStepAfterADataBreakStopsOnTheNextInstruction) {
    const std::string counter = Hex8(Console(counter_malta::kCounter));
    const std::string hit = RunTool({"break", "--write", counter}).out;
    ASSERT_EQ(hit.rfind("break at ", 0), 0u) << hit;
    const PsxAddress store = link.breakPc;
    // The store is done at the hit, as on the cartridge: the step goes no
    // further than the instruction after it, tick is not called again.
    const std::uint32_t stored = Counter();
    const std::string step = RunTool({"step", "into"}).out;
    EXPECT_EQ(step.rfind("pc " + Hex8(store + 4), 0), 0u) << step;
    EXPECT_EQ(Counter(), stored);
}

TEST_F(QemuSystemTest, HaltsAndResumesWithCtrlC) {
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    ASSERT_TRUE(link.Resume());
    pause();
    ASSERT_TRUE(link.Halt()) << backend_->LastError();
    const std::uint32_t halted = Counter();
    pause();
    EXPECT_EQ(Counter(), halted);
    ASSERT_TRUE(link.Resume());
    pause();
    EXPECT_GT(Counter(), halted) << backend_->LastError();  // read after a Ctrl-C
}

TEST_F(QemuSystemTest, ACodeSearchFindsTheCounter) {
    // Each read stops the running program with Ctrl-C and lets it go after.
    ASSERT_TRUE(link.Resume());
    const std::string rows =
        WordsThatGrew([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
    EXPECT_NE(rows.find(Hex8(Console(counter_malta::kCounter))), std::string::npos) << rows;
}

TEST_F(QemuSystemTest, FiftyConnectionsInARowAllWork) {
    // The stub may send a stop reply unasked as a connection opens; every
    // connection still negotiates and reads. Each one lets the program run
    // on as it detaches.
    const std::uint32_t code = link.ReadWord(Console(counter_malta::kTick));
    Disconnect();
    for (int connection = 0; connection < 50; ++connection) {
        std::string error;
        auto backend = ConnectGdb(StubAddress(), kMaltaRamBase, error);
        ASSERT_TRUE(backend) << "connection " << connection << ": " << error;
        link.SetRemote(backend.get());
        EXPECT_EQ(link.ReadWord(Console(counter_malta::kTick)), code)
            << "connection " << connection << ": " << backend->LastError();
        link.SetRemote(nullptr);
    }
}

TEST_F(QemuSystemTest, ARefusedReadIsOneLineAboutTheStub) {
    // With main RAM put where the board has none (kseg2, unmapped), the stub
    // refuses every read: tavik-tool says so in one line, whether the command
    // reads itself or through the memory editor's engine.
    Disconnect();
    test::TempDir dir;
    const std::string said = "tavik-tool: the debugger stub refused to read memory at C0000000 (E";
    const std::vector<std::string> commands[] = {{"read", "80000000", "4"},
                                                 {"view", "80000000", "1"}};
    for (const auto& command : commands) {
        std::vector<std::string> args{"--target",       "gdb",     "--gdb", StubAddress(),
                                      "--gdb-ram-base", "C0000000"};
        args.insert(args.end(), command.begin(), command.end());
        const test::ToolRun run = test::RunTool(TAVIK_TOOL, args, dir);
        EXPECT_EQ(run.status, 1) << command[0];
        EXPECT_EQ(run.err.rfind(said, 0), 0u) << command[0] << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << command[0] << ": " << run.err;
    }
}

TEST_F(QemuSystemTest, WhoWritesAndReadsTheCounterIsTick) {
    // tavik-tool on a connection of its own, as a script runs it: one line,
    // tick's store (or its load), once per call of tick.
    Disconnect();
    test::TempDir dir;
    struct Case {
        const char* kind;
        std::vector<std::string> options;
        const char* mnemonic;
    } cases[] = {{"writers", {}, "sw"}, {"readers", {"--reads"}, "lw"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> args{"--target",
                                      "gdb",
                                      "--gdb",
                                      StubAddress(),
                                      "--gdb-ram-base",
                                      Hex8(kMaltaRamBase),
                                      "writers",
                                      "--size",
                                      "4",
                                      "--for",
                                      "300"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(Hex8(Console(counter_malta::kCounter)));
        const test::ToolRun run = test::RunTool(TAVIK_TOOL, args, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_GE(OnlyLineIn(run.out, counter_malta::kTick, c.mnemonic), 2u);
    }
}

}  // namespace
}  // namespace tavik
