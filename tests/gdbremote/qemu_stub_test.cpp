// The whole command set against a stub written by others: qemu-user's, with
// a small Linux program of ours under it. Main RAM is mapped to where the
// program keeps its code and its 2 MB block.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "counter_linux_symbols.h"
#include "gdbremote/gdb_backend.h"
#include "gdbwire/tcp_stream.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "protocol/cartridge_protocol.h"
#include "support/temp_dir.h"
#include "tool/tool_in_process.h"

namespace tavik {
namespace {

using namespace counter_linux;

constexpr std::uint32_t kRamBase = 0x00400000;

std::filesystem::path FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const auto candidate = std::filesystem::path(dir) / program;
        if (!dir.empty() && std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

// The console address of a symbol of the program.
PsxAddress Console(const Symbol& symbol) {
    return 0x80000000 + (symbol.address - kRamBase);
}

// qemu-mipsel -g PORT with the program, waiting for us. It ignores SIGTERM
// while it waits, so it ends with SIGKILL; it gets no terminal.
class QemuUnderStub {
  public:
    bool Start(const std::filesystem::path& qemu, std::string& error) {
        // A free port: ask for one, then hand it over.
        auto probe = TcpListener::Listen(0, error);
        if (!probe) return false;
        port_ = probe->Port();
        probe.reset();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int nowhere = ::open("/dev/null", O_RDWR);
            ::dup2(nowhere, 0);
            ::dup2(nowhere, 1);
            ::dup2(nowhere, 2);
            ::setsid();
            const std::string port = std::to_string(port_);
            ::execl(qemu.c_str(), "qemu-mipsel", "-g", port.c_str(), TAVIK_COUNTER_PROGRAM,
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid_ > 0;
    }
    ~QemuUnderStub() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::uint16_t port() const { return port_; }

  private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

class QemuStubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto qemu = FindOnPath("qemu-mipsel");
        if (qemu.empty())
            GTEST_SKIP() << "qemu-mipsel not found: install Debian's qemu-user (scripts/deps.sh "
                            "does) to test against its debugger stub";
        std::string error;
        ASSERT_TRUE(qemu_.Start(qemu, error)) << error;
        // qemu needs a moment before it listens.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!backend_ && std::chrono::steady_clock::now() < deadline) {
            backend_ = ConnectGdb("127.0.0.1:" + std::to_string(qemu_.port()), kRamBase, error);
            if (!backend_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(backend_) << error;
        link.SetRemote(backend_.get());
    }

    // Lets the program run until the break signal, within a limit.
    bool WaitForHit() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (link.PeekByte() == kBreakSignal) return link.AcknowledgeBreak();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::uint32_t Counter() { return link.ReadWord(Console(kCounter)); }

    QemuUnderStub qemu_;
    std::unique_ptr<GdbBackend> backend_;
    AbsentPortIo noCard;
    SteadyClock clock;
    CLink link{noCard, clock};
};

TEST_F(QemuStubTest, ReadsAndWritesMemoryAndRegisters) {
    // The code as the file holds it: tick's first instruction is no zero word.
    EXPECT_NE(link.ReadWord(Console(kTick)), 0u);
    const std::uint8_t pattern[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    ASSERT_TRUE(link.WriteMemory(Console(kScratch), 4, pattern)) << backend_->LastError();
    EXPECT_EQ(link.ReadWord(Console(kScratch)), 0xEFBEADDEu);

    // A whole snapshot of main RAM reads memory the program maps.
    std::vector<std::uint8_t> snapshot(kMainRamSize);
    ASSERT_TRUE(link.ReadMemory(0x80000000, kMainRamSize, snapshot.data()))
        << backend_->LastError();
    EXPECT_EQ(snapshot[kScratch.address - kRamBase], 0xDE);

    ASSERT_TRUE(link.GetRegisters()) << backend_->LastError();
    // qemu starts the program with its stack pointer near the top of user space.
    EXPECT_GT(link.regs[kMipsToBlockIndex[29]], 0x10000000u);
    ASSERT_TRUE(link.SetRegister(kMipsToBlockIndex[16], 0x12345678));  // s0
    ASSERT_TRUE(link.GetRegisters());
    EXPECT_EQ(link.regs[kMipsToBlockIndex[16]], 0x12345678u);
}

TEST_F(QemuStubTest, StopsAtASoftwareBreakpoint) {
    link.breakOnExecute = 1;
    link.breakOnWrite = 0;
    ASSERT_TRUE(link.SetBreakpoint(Console(kTick))) << backend_->LastError();
    ASSERT_TRUE(link.Resume());
    ASSERT_TRUE(WaitForHit()) << backend_->LastError();
    EXPECT_EQ(link.breakPc, Console(kTick));
    // tick's argument is the counter, at the program's own address.
    EXPECT_EQ(link.regs[kMipsToBlockIndex[4]], kCounter.address);
}

TEST_F(QemuStubTest, StopsAtTheStoreOfAWriteWatchpoint) {
    link.breakOnExecute = 0;
    link.breakOnWrite = 1;
    ASSERT_TRUE(link.SetBreakpoint(Console(kCounter))) << backend_->LastError();
    ASSERT_TRUE(link.Resume());
    ASSERT_TRUE(WaitForHit()) << backend_->LastError();
    // The store is tick's; qemu reports it or the instruction after it.
    EXPECT_GE(link.breakPc, Console(kTick));
    EXPECT_LT(link.breakPc, Console(kTick) + kTick.size);
    // Cleared, the program runs on: tick is called again, and once more with the
    // counter one up.
    const std::uint32_t before = Counter();
    link.breakOnExecute = 1;
    link.breakOnWrite = 0;
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(link.SetBreakpoint(Console(kTick)));
        ASSERT_TRUE(link.Resume());
        ASSERT_TRUE(WaitForHit()) << backend_->LastError();
    }
    EXPECT_EQ(Counter(), before + 1);
}

TEST_F(QemuStubTest, ACodeSearchFindsTheCounter) {
    test::TempDir dir;
    const std::string a = (dir.path / "a.mem").string();
    const std::string b = (dir.path / "b.mem").string();
    const std::string found = (dir.path / "found.rst").string();
    tool::ToolSession session;  // the host's time: qemu runs on its own
    auto run = [&](const std::vector<std::string>& args) {
        auto result = test::RunToolCommand(link, &session, args);
        EXPECT_EQ(result.status, 0)
            << args[0] << ": " << result.err << result.out << backend_->LastError();
        return result;
    };
    // qemu's stub stops a running program only at a breakpoint: each snapshot
    // is taken at a call of tick, one tick apart.
    char tick[16];
    std::snprintf(tick, sizeof tick, "%08X", Console(kTick));
    run({"break", "--exec", tick});
    run({"read", "80000000", "200000", "--out", a});
    run({"break", "--exec", tick});
    run({"read", "80000000", "200000", "--out", b});
    run({"search", "--width", "4", a, "greater", b, "--rst", found});
    const auto rows = run({"rst", found});
    char address[16];
    std::snprintf(address, sizeof address, "%08X", Console(kCounter));
    EXPECT_NE(rows.out.find(address), std::string::npos) << rows.out;
}

}  // namespace
}  // namespace tavik
