// The GDB target through a bad line: thousands of mixed commands (reads,
// writes, status, registers, halt, resume, breakpoint runs) from GdbBackend
// to the simulated console's own GDB server (on its own thread, over
// loopback, the console in real time), over a connection that resets,
// gives short reads, sends noise, changes and loses bytes. Every command must
// succeed with the console's true data or fail; none may take longer than its
// limits allow; a connection that failed is given up and a new one made; the
// scratch window of console memory holds what the writes put there; and
// failing is the exception: a fault strikes about one packet in a hundred, so
// nine commands in ten must still succeed (a backend that failed everything
// quickly would pass the rest).
//
// A write that failed may have landed in part (its packets went one by one):
// its bytes are unknown until read or written again.
//
// TAVIK_GDB_SOAK_OPS and TAVIK_GDB_SOAK_SEED run a longer or another soak.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gdbremote/gdb_backend.h"
#include "gdbwire/tcp_stream.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "protocol/cartridge_protocol.h"
#include "sim/game/demo_game_symbols.h"
#include "support/fault_stream.h"
#include "support/served_console.h"

namespace tavik {
namespace {

using test::FaultStream;
using test::StreamFault;
namespace game = sim::demo_game;

constexpr PsxAddress kWindow = 0x80180000;  // RAM the demo game never touches
constexpr std::uint32_t kWindowSize = 0x2000;
constexpr int kReplyLimitMs = 40;
// The longest a command may take: a few waits of the reply limit (a step off
// a breakpoint, a reply resent) and room for a slow machine.
constexpr auto kCommandLimit = std::chrono::milliseconds(20 * kReplyLimitMs + 2000);
constexpr int kHitPolls = 200;
constexpr int kBlockK0 = 7;  // a register the game never reads
constexpr int kSucceedingTenths = 9;

int EnvOr(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

class GdbFaultSoak : public ::testing::Test {
  protected:
    GdbFaultSoak() : random_(static_cast<std::uint32_t>(EnvOr("TAVIK_GDB_SOAK_SEED", 20261212))) {
        known_.assign(kWindowSize, false);
        shadow_.assign(kWindowSize, 0);
    }
    ~GdbFaultSoak() override {
        link_.SetRemote(nullptr);
        backend_.reset();
    }

    // A new connection with faults planned along it; the backend opens on it
    // (a fault may spoil that too: then the next one is tried).
    void Connect(bool faulty) {
        link_.SetRemote(nullptr);
        backend_.reset();
        for (int attempt = 0; attempt < 50 && !backend_; ++attempt) {
            std::string error;
            std::string host;
            std::uint16_t port = 0;
            ASSERT_TRUE(SplitHostPort(served_.Address(), host, port, error));
            auto socket = TcpStream::Connect(host, port, 1000, error);
            ASSERT_NE(socket, nullptr) << error;
            auto line = std::make_unique<FaultStream>(std::move(socket),
                                                      static_cast<std::uint32_t>(random_()));
            if (faulty) PlanFaults(*line);
            backend_ = GdbBackend::Open(std::move(line), AddressMapping(), error, kReplyLimitMs);
            ++connections_;
        }
        ASSERT_NE(backend_, nullptr);
        link_.SetRemote(backend_.get());
    }

    void PlanFaults(FaultStream& line) {
        std::uint64_t at = 0;
        for (int i = 0; i < 40; ++i) {
            at += 2000 + random_() % 40000;
            const auto kind = static_cast<StreamFault>(random_() % 5);
            if (kind == StreamFault::Reset && random_() % 3 != 0) continue;  // rarer
            line.schedule({kind, at, 1 + static_cast<std::uint32_t>(random_() % 40),
                           static_cast<std::uint8_t>(1u << (random_() % 8))});
        }
    }

    void Read() {
        const std::uint32_t offset = random_() % kWindowSize;
        const std::uint32_t count =
            1 + random_() % std::min<std::uint32_t>(512, kWindowSize - offset);
        std::vector<std::uint8_t> bytes(count);
        if (!link_.ReadMemory(kWindow + offset, count, bytes.data())) return;
        ++succeeded_;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (known_[offset + i]) {
                ASSERT_EQ(bytes[i], shadow_[offset + i])
                    << "read at " << std::hex << kWindow + offset + i;
            }
            known_[offset + i] = true;
            shadow_[offset + i] = bytes[i];
        }
    }

    void Write() {
        const std::uint32_t offset = random_() % kWindowSize;
        const std::uint32_t count =
            1 + random_() % std::min<std::uint32_t>(300, kWindowSize - offset);
        std::vector<std::uint8_t> bytes(count);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random_());
        const bool written = link_.WriteMemory(kWindow + offset, count, bytes.data());
        succeeded_ += written;
        for (std::uint32_t i = 0; i < count; ++i) {
            known_[offset + i] = written;
            shadow_[offset + i] = bytes[i];
        }
    }

    void Registers() {
        const std::uint32_t value = random_();
        if (!link_.SetRegister(kBlockK0, value)) return;
        // Held since the set: the value is there to read back.
        if (link_.GetRegisters()) {
            ASSERT_EQ(link_.regs[kBlockK0], value);
            ++succeeded_;
        }
    }

    void BreakpointRun() {
        link_.breakOnExecute = 1;
        link_.breakOnWrite = 0;
        if (!link_.SetBreakpoint(game::kUpdateGame.address) || !link_.Resume()) return;
        for (int poll = 0; poll < kHitPolls; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (link_.PeekByte() != kBreakSignal) continue;
            if (link_.AcknowledgeBreak()) {
                ASSERT_EQ(link_.breakPc, game::kUpdateGame.address);
                ++succeeded_;
            }
            break;
        }
        link_.ClearBreakpoint();
    }

    void Step(int op) {
        // Reads and writes most, a breakpoint run (which waits for a frame) least.
        switch (op % 16) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                Read();
                break;
            case 5:
            case 6:
            case 7:
            case 8:
                Write();
                break;
            case 9:
            case 10: {
                const std::int64_t status = link_.QueryStatus(random_() % 2 == 0);
                if (status != -1) {
                    ASSERT_EQ(status, kStatusInGame);
                    ++succeeded_;
                }
                break;
            }
            case 11:
            case 12:
                Registers();
                break;
            case 13:
            case 14:
                succeeded_ += random_() % 2 == 0 ? link_.Halt() : link_.Resume();
                break;
            default:
                BreakpointRun();
                break;
        }
    }

    std::mt19937 random_;
    test::ServedConsole served_;
    AbsentPortIo noCard_;
    SteadyClock clock_;
    CLink link_{noCard_, clock_};
    std::unique_ptr<GdbBackend> backend_;
    std::vector<bool> known_;
    std::vector<std::uint8_t> shadow_;
    int connections_ = 0;
    int succeeded_ = 0;  // operations that did all they were asked
};

TEST_F(GdbFaultSoak, EveryCommandSucceedsTrulyOrFailsInTime) {
    const int ops = EnvOr("TAVIK_GDB_SOAK_OPS", 3000);
    ASSERT_NO_FATAL_FAILURE(Connect(true));
    for (int i = 0; i < ops; ++i) {
        const int op = static_cast<int>(random_() % 16);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_NO_FATAL_FAILURE(Step(op)) << "op " << i;
        ASSERT_LT(std::chrono::steady_clock::now() - start, kCommandLimit) << "op " << i << " hung";
        if (!backend_->connected()) {
            ASSERT_NO_FATAL_FAILURE(Connect(true));
        }
    }
    EXPECT_GT(connections_, 1) << "the faults never broke a connection: the soak proved little";
    EXPECT_GE(succeeded_ * 10, ops * kSucceedingTenths)
        << succeeded_ << " of " << ops << " operations succeeded";

    // A sound line at the end: the window holds what the writes put there.
    ASSERT_NO_FATAL_FAILURE(Connect(false));
    std::vector<std::uint8_t> window(kWindowSize);
    ASSERT_TRUE(link_.ReadMemory(kWindow, kWindowSize, window.data())) << backend_->LastError();
    // The console itself, once the server's thread has stopped.
    link_.SetRemote(nullptr);
    backend_.reset();
    served_.Stop();
    for (std::uint32_t i = 0; i < kWindowSize; ++i) {
        std::uint8_t inConsole = 0;
        served_.console.Memory().Read8(kWindow + i, inConsole);
        ASSERT_EQ(window[i], inConsole) << std::hex << kWindow + i;
        if (known_[i]) {
            ASSERT_EQ(window[i], shadow_[i]) << std::hex << kWindow + i;
        }
    }
}

}  // namespace
}  // namespace tavik
