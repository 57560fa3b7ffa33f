// The server on a real loopback socket: a debugger that stops reading is
// dropped without a poll ever waiting on it, and debuggers that come one right
// after another, as tavik-tool's calls do, are each answered.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "gdbremote/gdb_backend.h"
#include "server_fixture.h"
#include "sim/game/demo_game_symbols.h"

namespace tavik::gdbserve::test {
namespace {

using namespace std::chrono_literals;
using sim::demo_game::kLives;

// A debugger's end of a loopback connection, driven by the test: it sends
// what it is told and reads only when asked. Its receive buffer is small, so
// one that does not read fills the connection soon. Should a poll wait on it
// all the same, it hangs up after kHangUpAfter: the poll comes back, late
// enough to fail the test, instead of never.
class LoopbackDebugger {
  public:
    static constexpr auto kHangUpAfter = 5s;

    explicit LoopbackDebugger(std::uint16_t port)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const int small = 4096;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (finished_.wait_for(lock, kHangUpAfter, [this] { return done_; })) return;
            // A reset rather than an orderly close: it fails a blocked send at once.
            const int fd = fd_.exchange(-1);
            const linger reset{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(fd);
        });
    }
    ~LoopbackDebugger() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_one();
        watchdog_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackDebugger(const LoopbackDebugger&) = delete;
    LoopbackDebugger& operator=(const LoopbackDebugger&) = delete;

    void Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            ASSERT_GT(sent, 0) << "the server hung up";
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    // The reply to `request`, with `server` polled as a timer polls it
    // meanwhile; null when none comes.
    std::optional<std::string> Ask(GdbServer& server, std::string_view request) {
        Send(FramePacket(request));
        std::string bytes;
        for (int poll = 0; poll < 100; ++poll) {
            PollWithinBound(server);
            char buffer[4096];
            for (ssize_t got; (got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
                bytes.append(buffer, static_cast<std::size_t>(got));
            if (const auto packets = Packets(bytes); !packets.empty()) {
                Send("+");
                return packets.front();
            }
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

  private:
    std::atomic<int> fd_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread watchdog_;
};

// The program's timer: a poll every 10 ms, on a thread of its own here.
class TimerPolls {
  public:
    explicit TimerPolls(GdbServer& server)
        : thread_([this, &server] {
              while (!stop_) {
                  PollWithinBound(server);
                  std::this_thread::sleep_for(10ms);
              }
          }) {}
    ~TimerPolls() {
        stop_ = true;
        thread_.join();
    }
    TimerPolls(const TimerPolls&) = delete;
    TimerPolls& operator=(const TimerPolls&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class LoopbackServerTest : public ::testing::Test {
  protected:
    LoopbackServerTest() {
        console.RunFor(200);
        std::string error;
        server = GdbServer::Listen(console, 0, error);
        EXPECT_TRUE(server) << error;
    }

    ManualClock clock;
    sim::SimulatedConsole console{clock};
    std::unique_ptr<GdbServer> server;
};

TEST_F(LoopbackServerTest, ADebuggerThatStopsReadingIsDroppedWithoutHoldingAPoll) {
    ASSERT_TRUE(server);
    {
        LoopbackDebugger debugger(server->Port());
        // 8 MiB of replies asked at once, and none of them read: far past the
        // output buffer and all that the connection holds.
        std::string requests;
        for (int n = 0; n < 512; ++n) requests += FramePacket("m80010000,2000");
        debugger.Send(requests);
        GdbSession::End end = GdbSession::End::None;
        for (int poll = 0; poll < 1000 && end == GdbSession::End::None; ++poll) {
            PollWithinBound(*server);
            end = server->TakeSessionEnd();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(end, GdbSession::End::Dropped);
        EXPECT_TRUE(console.GameRunning()) << "let go with the debugger";
    }
    LoopbackDebugger next(server->Port());
    EXPECT_EQ(next.Ask(*server, Cat("m", HexNumber(kLives.address), ",1")), "03");
}

// As tavik-tool calls in a row do: each reads, lets the game go and closes
// without detaching, and the next connects at once, before the server's timer
// polled again.
TEST_F(LoopbackServerTest, DebuggersComingOneRightAfterAnotherAreEachAnswered) {
    ASSERT_TRUE(server);
    TimerPolls timer(*server);
    const std::string address = "127.0.0.1:" + std::to_string(server->Port());
    for (int call = 0; call < 20; ++call) {
        std::string error;
        const auto backend = ConnectGdb(address, 0x80000000, error);
        ASSERT_TRUE(backend) << "call " << call << ": " << error;
        std::uint8_t lives = 0;
        EXPECT_TRUE(backend->ReadMemory(kLives.address, 1, &lives)) << backend->LastError();
        EXPECT_EQ(lives, 3);
        EXPECT_TRUE(backend->Resume()) << backend->LastError();
    }
}

}  // namespace
}  // namespace tavik::gdbserve::test
