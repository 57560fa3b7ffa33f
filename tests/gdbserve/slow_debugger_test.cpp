// Debuggers that keep up badly, played through the scripted connection: one
// that acknowledges late, one that refuses replies, one that reads late, one
// that reads nothing and one that sends everything at once. No poll waits on
// any of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gdbserve/server_channel.h"
#include "gdbwire/hex_text.h"
#include "server_fixture.h"

namespace tavik::gdbserve::test {
namespace {

class SlowDebuggerTest : public GdbServerTest {
  protected:
    void SetUp() override { Attach(); }

    // The reply to "m80010000,2000" as the console's memory has it.
    std::string CodeHex() {
        return BytesToHex(std::span(console.Memory().Span(0x80010000, 0x2000), 0x2000));
    }
};

TEST_F(SlowDebuggerTest, LateAcknowledgementsHoldNoPoll) {
    wire->autoAck = false;
    for (const char* request : {"m80011050,1", "?", "qC"}) {
        wire->SendPacket(request);
        PollWithinBound(server);
        EXPECT_EQ(Packets(wire->Take()).size(), 1u) << request;
    }
    EXPECT_TRUE(server.DebuggerAttached());
    wire->Send("+++");
    wire->autoAck = true;
    EXPECT_EQ(Ask("m80011050,1"), "03");
}

TEST_F(SlowDebuggerTest, ARefusedReplyGoesAgainUntilItIsRefusedTooOften) {
    wire->autoAck = false;
    wire->SendPacket("m80011050,1");
    PollWithinBound(server);
    EXPECT_EQ(wire->Take(), "+$03#63");
    for (int refusal = 1; refusal < ServerChannel::kSendAttempts; ++refusal) {
        wire->Send("-");
        PollWithinBound(server);
        EXPECT_EQ(wire->Take(), "$03#63") << "refusal " << refusal;
    }
    wire->Send("-");
    PollWithinBound(server);
    EXPECT_EQ(server.TakeSessionEnd(), GdbSession::End::Dropped);
    EXPECT_TRUE(console.GameRunning());
}

TEST_F(SlowDebuggerTest, AReplyGoesOutAsTheConnectionTakesIt) {
    wire->room = 100;
    wire->SendPacket("m80010000,2000");
    PollWithinBound(server);
    EXPECT_EQ(wire->fromServer.size(), 100u);
    wire->room = 5000;
    PollWithinBound(server);
    EXPECT_EQ(wire->fromServer.size(), 5100u) << "the rest in later polls, nothing asked";
    wire->room = SIZE_MAX;
    PollWithinBound(server);
    const auto packets = Packets(wire->Take());
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], CodeHex());
    EXPECT_TRUE(server.DebuggerAttached());
}

TEST_F(SlowDebuggerTest, ADebuggerThatLetsTheOutputOverflowIsDropped) {
    wire->room = 0;  // it reads nothing
    const std::string request = FramePacket("m80010000,2000");
    // What each request leaves waiting: the '+' for it and its reply.
    const std::size_t perRequest = 1 + FramePacket(CodeHex()).size();
    std::size_t waiting = 0;
    for (; waiting <= ServerChannel::kOutputLimit; waiting += perRequest) {
        ASSERT_TRUE(server.DebuggerAttached()) << waiting << " bytes waiting";
        wire->Send(request);
        PollWithinBound(server);
    }
    // Past the limit: the next reply has no room.
    wire->Send(request);
    PollWithinBound(server);
    EXPECT_FALSE(server.DebuggerAttached());
    EXPECT_EQ(server.TakeSessionEnd(), GdbSession::End::Dropped);
    EXPECT_TRUE(console.GameRunning());
}

// Requests sent all at once, then a detach: a poll answers a few, the next
// polls the rest, and the detach comes last.
TEST_F(SlowDebuggerTest, RequestsSentAllAtOnceAreAnsweredOverSeveralPolls) {
    constexpr int kRequests = 3 * GdbSession::kRequestsPerPoll;
    for (int n = 0; n < kRequests; ++n) wire->SendPacket("m80011050,1");
    wire->SendPacket("D");
    PollWithinBound(server);
    EXPECT_EQ(Packets(wire->Take()).size(), static_cast<std::size_t>(GdbSession::kRequestsPerPoll));
    std::vector<std::string> replies;
    for (int poll = 0; poll < kRequests && server.DebuggerAttached(); ++poll) {
        PollWithinBound(server);
        for (const std::string& reply : Packets(wire->Take())) replies.push_back(reply);
    }
    ASSERT_EQ(replies.size(),
              static_cast<std::size_t>(kRequests - GdbSession::kRequestsPerPoll + 1));
    EXPECT_EQ(replies.back(), "OK");
    EXPECT_EQ(server.TakeSessionEnd(), GdbSession::End::Detached);
}

}  // namespace
}  // namespace tavik::gdbserve::test
